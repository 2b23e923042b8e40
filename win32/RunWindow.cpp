#include "RunWindow.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "FormActions.h"
#include "SingleWindow.h"
#include "Unit1.h"

namespace {

// The arguments as the system has them, in UTF-16 (argv holds them in the
// ANSI code page, where a character it lacks is lost).
std::vector<std::wstring> Arguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (arguments == nullptr) return {};
  return {arguments.get() + std::min(count, 1), arguments.get() + count};
}

}  // namespace

int RunWindow(int, char**) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::optional<std::wstring> input = StartingInput(Arguments());
  StartLock lock;
  if (HWND open = FindWindowW(TForm1::kClassName, nullptr)) {
    return HandOver(open, input.value_or(L"")) ? 0 : 1;
  }
  TForm1 form(input);
  if (form.Handle() == nullptr) return 1;
  lock.Release();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form.PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
