// One window per user session: a later start hands its link to the window
// that is open (WM_COPYDATA) and that window comes to the front. A lock
// around looking for the window and making it keeps two starts at the same
// moment from both making one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

class StartLock {
 public:
  // Waits until no other start of this session holds the lock.
  StartLock();
  ~StartLock();
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;

  // Once this start's window exists, later starts find it.
  void Release();

 private:
  HANDLE mutex_;
  bool held_;
};

// Hands `text` to `window` and brings it to the front. Gives up after a few
// seconds when the window does not answer.
bool HandOver(HWND window, std::u16string_view text);

// The text of a WM_COPYDATA that HandOver sent, for the input box only: bounded
// in size and never run or opened; nothing for any other.
std::optional<std::u16string> HandedOverText(const COPYDATASTRUCT& data);
