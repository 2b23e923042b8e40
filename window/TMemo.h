// A multi-line edit box with a click signal and a replaceable context menu.
//
// Qt lays out and measures a paragraph as a whole, on every blink of the
// caret too, so a long line is held as pieces of at most kPieceLength
// characters, each its own paragraph marked as continuing the one before.
// The pieces are invisible to everything that reads the box; only the wrapping
// of the line starts afresh at each piece.
#pragma once

#include <QPlainTextEdit>
#include <memory>

class QMenu;

class TMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr qsizetype kPieceLength = 4096;

  explicit TMemo(QWidget* parent = nullptr);
  ~TMemo() override;

  // The whole text as the user sees it, each line break "\n".
  QString PlainText() const;

  // Replaces the whole text with `text`. A result, not an edit: what it
  // replaced is gone, so that a box that shows result after result holds one
  // of them.
  void ShowResult(const QString& text);
  // Replaces the whole text with `text`; a lone surrogate, which is no
  // character, shows as U+FFFD. Ctrl+Z brings back the text it replaced (and
  // that text's own edits), Ctrl+Shift+Z the replacement again; only the last
  // replacement is kept, so that memory stays bounded however often it is done.
  void ReplaceText(const QString& text);
  // Replaces the whole text with the clipboard's text, as ReplaceText does.
  void PasteFromClipboard();
  // Gives the box the focus and copies the user's selection to the clipboard;
  // without one the clipboard stays as it was.
  void CopySelection();
  // Replaces the whole text with `text` as the box's first text: no edit, so
  // Ctrl+Z has nothing to bring back.
  void StartWith(const QString& text);

  // The menu a right click opens instead of the standard one.
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

 signals:
  // A click of the left mouse button inside the box.
  void Click();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // The text from `from` to `to` (document positions), each line break "\n".
  QString TextBetween(int from, int to) const;
  // Shows a new document holding `before` and `after`, the caret between
  // them, and keeps the one shown before for Ctrl+Z.
  void ShowNewDocument(const QString& before, const QString& after);
  void Show(QTextDocument* fresh);
  // Backspace and Delete next to the cut between two pieces take the
  // character beyond it, not the cut that nobody sees; whether it did so.
  bool StepOverCut(QKeyEvent* event);
  // Shows the replaced document again and keeps the one shown instead.
  void SwapReplaced();

  // What the last ReplaceText took away; once Ctrl+Z has shown it again, the
  // replacement, for Ctrl+Shift+Z.
  std::unique_ptr<QTextDocument> replaced_;
  bool replacedIsNewer_ = false;
  QMenu* popupMenu_ = nullptr;
};
