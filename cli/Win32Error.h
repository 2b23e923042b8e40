// The system's error codes as the command line reports them: in the system's
// own words and the user's language, and equal to std::errc's condition where
// POSIX names the same failure (std::errc::broken_pipe for a reader gone).
#pragma once

#include <windows.h>

#include <system_error>

namespace linkcoder::cli {

std::error_code Win32Error(DWORD error);

// The error of the last call that failed on this thread.
inline std::error_code LastWin32Error() { return Win32Error(GetLastError()); }

// The system's handle behind a descriptor of the C run-time.
HANDLE HandleOf(int fd);

}  // namespace linkcoder::cli
