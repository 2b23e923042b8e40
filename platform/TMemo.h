// A multi-line edit box that speaks in code-page bytes, as the window's
// handlers expect: line breaks are CR LF, and a text shows up to its first
// zero byte. Also a click signal and a replaceable context menu.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

class QMenu;

class TMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent = nullptr);

  // The whole text as the bytes of an address: code page 936, each line break CR LF.
  std::string Text() const;
  // The whole text as the bytes of a link: as Text(), but each character that
  // code page 936 lacks is one "?".
  std::string LinkText() const;
  // Replaces the whole text with `bytes` up to their first zero byte, as one
  // edit that Ctrl+Z takes back.
  void SetText(std::string_view bytes);
  // Replaces the selection with the clipboard's text, as one edit.
  void PasteFromClipboard();

  // The menu a right click opens instead of the standard one.
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

 signals:
  // A click of the left mouse button inside the box.
  void Click();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The whole text as UTF-8, each line break CR LF.
  std::string BoxLines() const;
  void ReplaceSelection(const QString& text);
  // Word-boundary wrapping of one long unbroken run costs Qt time that grows
  // with the square of its length; past a length, wrap anywhere instead.
  void FitWrapMode(qsizetype length);

  QMenu* popupMenu_ = nullptr;
};
