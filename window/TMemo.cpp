#include "TMemo.h"

#include <malloc.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "LineText.h"

namespace {

// The C library keeps the freed heap of a dropped text for the process; give it back.
void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Long links have no spaces; they wrap too.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Show(new QTextDocument(this));
}

TMemo::~TMemo() = default;

QString TMemo::TextBetween(int from, int to) const { return LinesBetween(*document(), from, to); }

QString TMemo::PlainText() const { return TextBetween(0, document()->characterCount() - 1); }

void TMemo::ShowResult(const QString& text) {
  ReplaceText(text);
  replaced_.reset();
  ReturnFreedMemory();
}

void TMemo::PasteFromClipboard() {
  // The text itself: QClipboard::text() goes through UTF-8, where a lone surrogate becomes "?".
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ReplaceText(data != nullptr ? data->text() : QString());
}

void TMemo::CopySelection() {
  setFocus();
  copy();
}

void TMemo::ReplaceText(const QString& text) { ShowNewDocument(text, {}); }

void TMemo::StartWith(const QString& text) {
  ReplaceText(text);
  replaced_.reset();
}

void TMemo::ShowNewDocument(const QString& before, const QString& after) {
  auto* fresh = new QTextDocument(this);
  fresh->setDefaultFont(font());
  fresh->setUndoRedoEnabled(false);  // the text it starts with is no edit
  QTextCursor cursor(fresh);
  InsertLines(cursor, WithLoneSurrogatesReplaced(before), kPieceLength);
  const int caret = cursor.position();
  InsertLines(cursor, WithLoneSurrogatesReplaced(after), kPieceLength);
  fresh->setUndoRedoEnabled(true);
  Show(fresh);
  cursor = textCursor();
  cursor.setPosition(caret);
  setTextCursor(cursor);
}

void TMemo::Show(QTextDocument* fresh) {
  // Only now: a plain-text layout lays out a paragraph whenever text goes into it.
  fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
  // An edit after Ctrl+Z has brought a replaced text back ends what Ctrl+Shift+Z could restore.
  connect(fresh, &QTextDocument::contentsChanged, this, [this, fresh] {
    if (fresh == document() && replacedIsNewer_) replaced_.reset();
  });
  QTextDocument* shown = document();
  const bool ours = shown->parent() == this;  // else Qt's own first one, which Qt deletes
  setDocument(fresh);
  if (!ours) return;
  shown->setParent(nullptr);
  replaced_.reset(shown);
  replacedIsNewer_ = false;
  ReturnFreedMemory();
}

void TMemo::SwapReplaced() {
  QTextDocument* shown = document();
  QTextDocument* back = replaced_.release();
  back->setParent(this);
  setDocument(back);
  shown->setParent(nullptr);
  replaced_.reset(shown);
  replacedIsNewer_ = !replacedIsNewer_;
  moveCursor(QTextCursor::End);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (replaced_ != nullptr && ((event->matches(QKeySequence::Undo) && !replacedIsNewer_ &&
                                !document()->isUndoAvailable()) ||
                               (event->matches(QKeySequence::Redo) && replacedIsNewer_ &&
                                !document()->isRedoAvailable()))) {
    SwapReplaced();
    return;
  }
  if (StepOverCut(event)) return;
  if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
    // Qt would give the new line the format of the piece it breaks.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertLines(cursor, u"\n", kPieceLength);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool TMemo::StepOverCut(QKeyEvent* event) {
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) return false;
  const bool backspace =
      event->matches(QKeySequence::Backspace) || event->key() == Qt::Key_Backspace;
  const bool atCutBefore = cursor.atBlockStart() && ContinuesLine(cursor.block());
  const bool atCutAfter = cursor.atBlockEnd() && ContinuesLine(cursor.block().next());
  if (backspace && atCutBefore) {
    cursor.movePosition(QTextCursor::PreviousCharacter);
    cursor.deletePreviousChar();
  } else if (event->matches(QKeySequence::Delete) && atCutAfter) {
    cursor.movePosition(QTextCursor::NextCharacter);
    cursor.deleteChar();
  } else {
    return false;
  }
  setTextCursor(cursor);
  return true;
}

QMimeData* TMemo::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData;
  data->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd()));
  return data;
}

// A new document rather than an insertion into this one, which Qt would lay
// out as a whole and whose text it would keep for good.
void TMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const QTextCursor cursor = textCursor();
  ShowNewDocument(TextBetween(0, cursor.selectionStart()) + source->text(),
                  TextBetween(cursor.selectionEnd(), document()->characterCount() - 1));
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  if (popupMenu_ == nullptr) {
    QPlainTextEdit::contextMenuEvent(event);
    return;
  }
  popupMenu_->exec(event->globalPos());
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton &&
      viewport()->rect().contains(event->position().toPoint())) {
    emit Click();
  }
}
