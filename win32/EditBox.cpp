/*
 * Reads and replaces the text of Win32 edit controls, with the new text coming from a caller or
 * the clipboard, and rewrites line breaks to CR LF.
 */
#include "EditBox.h"

std::wstring TextOf(HWND box) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)), L'\0');
  // The extra one is for the terminator, which lands on the string's own.
  const int copied = GetWindowTextW(box, text.data(), static_cast<int>(text.size()) + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void ReplaceText(HWND box, std::wstring_view text) {
  // Emptying an empty box would take the place of the edit that Ctrl+Z undoes.
  if (text.empty() && GetWindowTextLengthW(box) == 0) return;
  const std::wstring terminated(text);
  // Setting the window text would clear the undo buffer, so everything is selected and replaced
  // with the undo flag TRUE.
  SendMessageW(box, EM_SETSEL, 0, -1);
  SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(terminated.c_str()));
}

namespace {

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
      // GlobalSize may exceed the text, so wcsnlen stops at the terminator or the block's end,
      // whichever comes first.
      text.assign(locked, wcsnlen(locked, GlobalSize(data) / sizeof(wchar_t)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

void ReplaceWithClipboard(HWND box) { ReplaceText(box, ClipboardText(box)); }

std::wstring WithBoxLineBreaks(std::wstring_view text) {
  std::wstring lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      lines += L"\r\n";
      ++i;
    } else if (c == L'\r' || c == L'\n') {
      lines += L"\r\n";
    } else {
      lines += c;
    }
  }
  return lines;
}
