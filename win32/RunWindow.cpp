#include "RunWindow.h"

#include <windows.h>
// These build on windows.h.
#include <commctrl.h>
#include <linkcoder/Form.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "EditBox.h"
#include "SingleWindow.h"
#include "Unit1.h"

namespace {

// The arguments as the system has them, in UTF-16 (argv holds them in the
// ANSI code page, which loses what it lacks).
std::vector<std::u16string> Arguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::u16string> texts;
  for (int i = 1; arguments != nullptr && i < count; ++i)
    texts.push_back(FormText(arguments.get()[i]));
  return texts;
}

}  // namespace

int RunWindow(int, char**) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const std::optional<std::u16string> handedOver = linkcoder::form::HandedOverText(Arguments());
  StartLock lock;
  if (HWND open = FindWindowW(TForm1::kClassName, nullptr)) {
    return HandOver(open, handedOver.value_or(u"")) ? 0 : 1;
  }
  TForm1 form(handedOver);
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
