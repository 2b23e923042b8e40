// What the window does with its two edit boxes: their whole text, and
// replacing it as an edit that Ctrl+Z takes back. Win32's WCHAR and the
// form's char16_t are both UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring TextOf(HWND box);

inline std::u16string FormText(std::wstring_view text) { return {text.begin(), text.end()}; }
inline std::wstring BoxText(std::u16string_view text) { return {text.begin(), text.end()}; }

// Replaces the whole text; Ctrl+Z brings back what was there.
void ReplaceText(HWND box, std::wstring_view text);

// Replaces the whole text with the clipboard's, as one edit; with no text on
// the clipboard the box is left empty.
void ReplaceWithClipboard(HWND box);

// `text` with each line break as the box writes it (CR LF): a lone LF or CR
// shows as no break in a Win32 edit box.
std::wstring WithBoxLineBreaks(std::wstring_view text);
