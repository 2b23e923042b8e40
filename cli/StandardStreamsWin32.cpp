#include <windows.h>
// These build on windows.h.
#include <fcntl.h>
#include <io.h>

#include "StandardStreams.h"
#include "Win32Error.h"

namespace linkcoder::cli {

void PrepareStandardStreams() {
  for (int fd = kStandardInput; fd <= kStandardError; ++fd) {
    if (_get_osfhandle(fd) < 0) {
      // No access at all: neither read nor written. The C run-time gives the
      // lowest free number, which is this one: those below are open.
      HANDLE nothing = CreateFileW(L"NUL", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
      if (nothing != INVALID_HANDLE_VALUE) {
        _open_osfhandle(reinterpret_cast<intptr_t>(nothing), _O_RDONLY | _O_BINARY);
      }
    }
    _setmode(fd, _O_BINARY);
  }
  // A write to a pipe whose reader has gone fails with ERROR_NO_DATA, which
  // is broken_pipe (Win32Error): Windows sends no signal.
}

bool IsTerminal(int fd) {
  DWORD mode = 0;
  HANDLE handle = HandleOf(fd);
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

bool SameFile(int first, int second) {
  HANDLE a = HandleOf(first);
  HANDLE b = HandleOf(second);
  if (a == INVALID_HANDLE_VALUE || b == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION one{};
  BY_HANDLE_FILE_INFORMATION other{};
  if (GetFileInformationByHandle(a, &one) && GetFileInformationByHandle(b, &other)) {
    return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
  }
  // Pipes and consoles: the same object behind both handles, which Windows 10
  // tells (its kernelbase.dll, which no import library of mingw names alone).
  using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
  static const auto compare = reinterpret_cast<Compare>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CompareObjectHandles")));
  return a == b || (compare != nullptr && compare(a, b));
}

}  // namespace linkcoder::cli
