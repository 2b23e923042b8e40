#include <windows.h>
// These build on windows.h.
#include <linkcoder/Utf16.h>

#include <array>
#include <string>

#include "StandardStreams.h"
#include "StreamWriting.h"
#include "Win32Error.h"

namespace linkcoder::cli {
namespace {

// How many bytes at the end of `bytes` begin a UTF-8 character that the next
// write completes.
std::size_t CutCharacter(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// The start of a character cut between two writes to the console, for each of
// the standard streams.
std::array<std::string, 3> cutOff;

// UTF-8 to a console as its own characters, which no code page stands between.
IoResult WriteConsoleText(int fd, HANDLE console, std::string_view bytes) {
  std::string& held = cutOff.at(static_cast<std::size_t>(fd));
  std::string text = held + std::string(bytes);
  const std::size_t cut = CutCharacter(text);
  held = text.substr(text.size() - cut);
  text.resize(text.size() - cut);
  const std::u16string units = Utf8ToUtf16(text);
  for (std::size_t done = 0; done < units.size();) {
    DWORD put = 0;
    if (!WriteConsoleW(console, units.data() + done, static_cast<DWORD>(units.size() - done), &put,
                       nullptr)) {
      return {0, LastWin32Error()};
    }
    done += put;
  }
  return {bytes.size(), {}};
}

}  // namespace

IoResult WriteSome(int fd, std::string_view bytes) {
  HANDLE handle = HandleOf(fd);
  if (fd <= kStandardError && IsTerminal(fd)) return WriteConsoleText(fd, handle, bytes);
  DWORD put = 0;
  const DWORD count = bytes.size() > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes.size());
  if (WriteFile(handle, bytes.data(), count, &put, nullptr)) return {put, {}};
  return {0, LastWin32Error()};
}

// Windows copies between files and sockets only: the caller copies through a buffer.
IoResult CopyWithinSystem(int, int, std::uint64_t, std::uint64_t) { return {}; }

}  // namespace linkcoder::cli
