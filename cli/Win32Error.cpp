#include "Win32Error.h"

#include <io.h>
#include <linkcoder/Utf16.h>

#include <string>

namespace linkcoder::cli {
namespace {

// The system's errors in the system's own words, in the user's language (as
// FormatMessageW gives them, in UTF-8), and equal to the POSIX conditions
// that name the same failure, so that the callers' checks hold.
class Win32Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }

  std::string message(int error) const override {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) return "error " + std::to_string(static_cast<unsigned long>(error));
    std::u16string units(text, text + length);
    LocalFree(text);
    while (!units.empty() &&
           (units.back() == u'\n' || units.back() == u'\r' || units.back() == u' ')) {
      units.pop_back();
    }
    return Utf16ToUtf8(units);
  }

  std::error_condition default_error_condition(int error) const noexcept override {
    switch (static_cast<DWORD>(error)) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
        return std::errc::no_such_file_or_directory;
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
        return std::errc::permission_denied;
      case ERROR_BROKEN_PIPE:
      case ERROR_NO_DATA:  // the pipe is being closed
      case ERROR_PIPE_NOT_CONNECTED:
        return std::errc::broken_pipe;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return std::errc::no_space_on_device;
      case ERROR_NOT_ENOUGH_MEMORY:
      case ERROR_OUTOFMEMORY:
        return std::errc::not_enough_memory;
      case ERROR_INVALID_HANDLE:
        return std::errc::bad_file_descriptor;
      default:
        return {error, *this};
    }
  }
};

}  // namespace

std::error_code Win32Error(DWORD error) {
  static const Win32Category category;
  return {static_cast<int>(error), category};
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace linkcoder::cli
