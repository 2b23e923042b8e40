// What the window does with its two edit boxes: their whole text, and
// replacing it as an edit that Ctrl+Z takes back.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::wstring TextOf(HWND box);

// Replaces the whole text; Ctrl+Z brings back what was there.
void ReplaceText(HWND box, std::wstring_view text);

// Replaces the whole text with the clipboard's, as one edit; with no text on
// the clipboard the box is left empty.
void ReplaceWithClipboard(HWND box);

// `text` with each line break as the box writes it (CR LF): a lone LF or CR
// shows as no break in a Win32 edit box.
std::wstring WithBoxLineBreaks(std::wstring_view text);
