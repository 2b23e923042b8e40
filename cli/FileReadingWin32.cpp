#include <windows.h>
// These build on windows.h.
#include <fcntl.h>
#include <io.h>
#include <linkcoder/Utf16.h>

#include <system_error>

#include "FileReading.h"
#include "Win32Error.h"

namespace linkcoder::cli {

InputFile::InputFile(const std::string& path) {
  const std::u16string name = Utf8ToUtf16(path);
  // Others may go on writing, renaming or deleting it, as on POSIX.
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::system_error(LastWin32Error(), path);
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(file);
    throw std::system_error(errno, std::generic_category(), path);
  }
}

InputFile::~InputFile() { _close(fd_); }

std::optional<FileExtent> RegularFileRest(int fd) {
  HANDLE file = HandleOf(fd);
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) return std::nullopt;
  const __int64 offset = _lseeki64(fd, 0, SEEK_CUR);
  if (offset < 0 || offset >= size.QuadPart) return std::nullopt;
  return FileExtent{static_cast<std::uint64_t>(offset),
                    static_cast<std::uint64_t>(size.QuadPart - offset)};
}

// A read at an offset moves the file pointer of a handle opened for
// synchronous reading; the callers read such a file by offsets alone.
IoResult ReadAt(int fd, char* into, std::size_t count, std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD asked = count > MAXDWORD ? MAXDWORD : static_cast<DWORD>(count);
  if (ReadFile(HandleOf(fd), into, asked, &got, &at)) return {got, {}};
  if (GetLastError() == ERROR_HANDLE_EOF) return {0, {}};
  return {0, LastWin32Error()};
}

}  // namespace linkcoder::cli
