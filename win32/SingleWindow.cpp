#include "SingleWindow.h"

namespace {

// Marks the hand-over among the WM_COPYDATA that other programs may send.
constexpr ULONG_PTR kHandOverTag = 0x6B6E696C;  // "link"
// Far more than a command line can carry; a longer text is never taken.
constexpr DWORD kMaxHandedOverBytes = DWORD{8} << 20;
constexpr UINT kAnswerMilliseconds = 5000;

}  // namespace

StartLock::StartLock()
    : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\linkcoder.window")), held_(false) {
  // Without the mutex (never seen) the start goes on unguarded.
  if (mutex_ == nullptr) return;
  const DWORD waited = WaitForSingleObject(mutex_, INFINITE);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

StartLock::~StartLock() {
  Release();
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

void StartLock::Release() {
  if (held_) ReleaseMutex(mutex_);
  held_ = false;
}

bool HandOver(HWND window, std::u16string_view text) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  AllowSetForegroundWindow(process);
  COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(text.size() * sizeof(char16_t)),
                      const_cast<char16_t*>(text.data())};
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, kAnswerMilliseconds, &answer) != 0 &&
         answer == TRUE;
}

std::optional<std::u16string> HandedOverText(const COPYDATASTRUCT& data) {
  if (data.dwData != kHandOverTag || data.cbData > kMaxHandedOverBytes ||
      data.cbData % sizeof(char16_t) != 0 || (data.cbData != 0 && data.lpData == nullptr)) {
    return std::nullopt;
  }
  if (data.cbData == 0) return std::u16string();
  return std::u16string(static_cast<const char16_t*>(data.lpData), data.cbData / sizeof(char16_t));
}
