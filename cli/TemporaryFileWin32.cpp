#include <windows.h>
// These build on windows.h.
#include <fcntl.h>
#include <io.h>
#include <linkcoder/Utf16.h>

#include <atomic>
#include <cstdio>
#include <system_error>

#include "TemporaryFile.h"
#include "Win32Error.h"

namespace linkcoder::cli {

std::string TemporaryFile::Folder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return ".";
  return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(folder), length));
}

// Deleted when its handle closes, also when the program ends in any way; no
// other program may open it meanwhile. Appends whatever the file pointer says,
// which reads at offsets move.
TemporaryFile::TemporaryFile(const std::string& folder) {
  static std::atomic<unsigned> made{0};
  for (;;) {
    char name[64];
    std::snprintf(name, sizeof name, "linkcoder-%lu-%u.tmp", GetCurrentProcessId(), made++);
    const bool separated = folder.ends_with('\\') || folder.ends_with('/');
    const std::u16string path = Utf8ToUtf16(folder + (separated ? "" : "\\") + name);
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()),
                              GENERIC_READ | FILE_APPEND_DATA | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      throw std::system_error(LastWin32Error());
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd_ < 0) {
      CloseHandle(file);
      throw std::system_error(errno, std::generic_category());
    }
    return;
  }
}

TemporaryFile::~TemporaryFile() { _close(fd_); }

}  // namespace linkcoder::cli
