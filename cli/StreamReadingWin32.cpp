#include <windows.h>
// These build on windows.h.
#include <linkcoder/Utf16.h>

#include <string>
#include <string_view>

#include "StandardStreams.h"
#include "StreamReading.h"
#include "Win32Error.h"

namespace linkcoder::cli {
namespace {

// What a console typed, as UTF-8 with LF line ends, as a POSIX terminal gives
// it; a line that starts with Ctrl+Z ends the input, as the console's own
// programs take it.
IoResult ReadConsoleText(HANDLE console, char* into, std::size_t room) {
  // Up to three UTF-8 bytes a UTF-16 unit; a surrogate pair needs two units.
  std::u16string units(std::max<std::size_t>(room / 3, 2), u'\0');
  DWORD got = 0;
  if (!ReadConsoleW(console, units.data(), static_cast<DWORD>(units.size() - 1), &got, nullptr)) {
    return {0, LastWin32Error()};
  }
  units.resize(got);
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) {
    char16_t low = 0;
    DWORD more = 0;
    if (ReadConsoleW(console, &low, 1, &more, nullptr) && more == 1) units += low;
  }
  if (units.starts_with(u"\x1A")) return {0, {}};
  std::string text = Utf16ToUtf8(units);
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  std::copy(text.begin(), text.end(), into);
  return {text.size(), {}};
}

}  // namespace

IoResult ReadSome(int fd, char* into, std::size_t room) {
  HANDLE handle = HandleOf(fd);
  if (IsTerminal(fd)) return ReadConsoleText(handle, into, room);
  DWORD got = 0;
  const DWORD asked = room > MAXDWORD ? MAXDWORD : static_cast<DWORD>(room);
  if (ReadFile(handle, into, asked, &got, nullptr)) return {got, {}};
  // A pipe whose writer has gone is at its end.
  if (GetLastError() == ERROR_BROKEN_PIPE || GetLastError() == ERROR_HANDLE_EOF) return {0, {}};
  return {0, LastWin32Error()};
}

// A pipe's room is set by the program that made it.
void WidenPipe(int, std::size_t) {}

}  // namespace linkcoder::cli
