#include "TMemo.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include "CodePage.h"

namespace {

// Texts longer than this wrap anywhere, not at word boundaries.
constexpr qsizetype kWordWrapLimit = 1 << 16;

// Bytes as the box shows them: read as text, each CR LF one line break.
QString BoxText(std::string_view bytes) {
  QString text = QString::fromStdString(linkcoder::BytesToText(bytes).data);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return text;
}

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Long links have no spaces; they wrap too.
  FitWrapMode(0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QPlainTextEdit::textChanged, this,
          [this] { FitWrapMode(document()->characterCount()); });
}

void TMemo::FitWrapMode(qsizetype length) {
  const QTextOption::WrapMode mode = length > kWordWrapLimit
                                         ? QTextOption::WrapAnywhere
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (wordWrapMode() != mode) setWordWrapMode(mode);
}

std::string TMemo::BoxLines() const {
  // The raw text keeps no-break spaces, which toPlainText() turns into spaces.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
  text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
  return text.toStdString();
}

std::string TMemo::Text() const {
  return linkcoder::AddressToBytes(BoxLines(), linkcoder::Charset::Cp936).data;
}

std::string TMemo::LinkText() const {
  return linkcoder::LinkToBytes(BoxLines(), linkcoder::Charset::Cp936);
}

void TMemo::SetText(std::string_view bytes) {
  selectAll();
  ReplaceSelection(BoxText(bytes.substr(0, bytes.find('\0'))));
}

void TMemo::PasteFromClipboard() { ReplaceSelection(QGuiApplication::clipboard()->text()); }

void TMemo::ReplaceSelection(const QString& text) {
  QTextCursor cursor = textCursor();
  // Before the text goes in, so that it is laid out once.
  FitWrapMode(document()->characterCount() - (cursor.selectionEnd() - cursor.selectionStart()) +
              text.size());
  cursor.insertText(text);  // with a selection: one edit that removes and inserts
  setTextCursor(cursor);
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
