#include "Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "EditBox.h"
#include "FormActions.h"
#include "Layout.h"
#include "SingleWindow.h"

namespace {

constexpr const wchar_t* kCaption = L"quorvin工作室专用 迅雷QQ旋风快车下载链解密工具 - By:quorvin";
constexpr const wchar_t* kTitle = L"linkcoder";  // the program's name, as message boxes' title
constexpr const wchar_t* kAuthorAddress = L"https://quorvin.example/";
constexpr const wchar_t* kFontName = L"Microsoft Sans Serif";  // Windows' MS Sans Serif
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr int kDecodeButtons[] = {kButton1, kButton2, kButton3};

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = Instance();
  windowClass.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = TForm1::kClassName;
  RegisterClassExW(&windowClass);
}

HFONT MakeFont(LONG height, UINT dpi, bool underlined) {
  return CreateFontW(-Scaled(height, dpi), 0, 0, 0, FW_NORMAL, FALSE, underlined, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, kFontName);
}

HWND CreateControl(HWND parent, const ControlPlace& place) {
  const wchar_t* controlClass = L"BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (place.kind) {
    case ControlKind::GroupBox:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::Button:
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case ControlKind::Label:
      controlClass = L"STATIC";
      style |= SS_NOTIFY | SS_LEFT;
      break;
    case ControlKind::Memo:
      controlClass = L"EDIT";
      // Wraps at word boundaries (no horizontal scrolling), no scroll bars.
      style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
  }
  return CreateWindowExW(exStyle, controlClass, place.caption, style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), Instance(),
                         nullptr);
}

HMENU MenuOfOne(int id, const wchar_t* caption) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), caption);
  return menu;
}

// The window's outer rectangle for the client area at `dpi`, placed at the
// design's place but kept within the screen's work area.
RECT WindowRect(UINT dpi) {
  RECT rect{0, 0, Scaled(kClientSize.cx, dpi), Scaled(kClientSize.cy, dpi)};
  AdjustWindowRectExForDpi(&rect, kStyle, FALSE, kExStyle, dpi);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG left = std::max(work.left, std::min(Scaled(kWindowPlace.x, dpi), work.right - width));
  const LONG top = std::max(work.top, std::min(Scaled(kWindowPlace.y, dpi), work.bottom - height));
  return {left, top, left + width, top + height};
}

}  // namespace

TForm1::TForm1(const std::optional<std::wstring>& input) {
  RegisterWindowClass(&TForm1::WindowProc);
  CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                  nullptr, nullptr, Instance(), this);
  if (window_ == nullptr) return;
  PopupMenu1 = MenuOfOne(kN1, L"全部复制");
  PopupMenu2 = MenuOfOne(kN2, L"粘贴");
  CreateControls();
  const UINT dpi = GetDpiForWindow(window_);
  LayOut(dpi);
  const RECT rect = WindowRect(dpi);
  SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (input) SetWindowTextW(Control(kMemo1), WithBoxLineBreaks(*input).c_str());
  ShowWindow(window_, SW_SHOWNORMAL);
  SetFocus(Control(kDecodeButtons[DecodeButtonFor(TextOf(Control(kMemo1)))]));
}

TForm1::~TForm1() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (PopupMenu1 != nullptr) DestroyMenu(PopupMenu1);
  if (PopupMenu2 != nullptr) DestroyMenu(PopupMenu2);
  if (font_ != nullptr) DeleteObject(font_);
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
}

void TForm1::CreateControls() {
  for (const ControlPlace& place : kControls) {
    HWND control = CreateControl(window_, place);
    if (place.kind == ControlKind::Memo) {
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // any length, not 32,767 characters
      SetWindowSubclass(control, &TForm1::BoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
  }
}

void TForm1::LayOut(UINT dpi) {
  HFONT font = MakeFont(kFontHeight, dpi, false);
  HFONT labelFont = MakeFont(kLabelFontHeight, dpi, true);
  for (const ControlPlace& place : kControls) {
    HWND control = Control(place.id);
    MoveWindow(control, Scaled(place.rect.left, dpi), Scaled(place.rect.top, dpi),
               Scaled(place.rect.right - place.rect.left, dpi),
               Scaled(place.rect.bottom - place.rect.top, dpi), TRUE);
    SendMessageW(control, WM_SETFONT,
                 reinterpret_cast<WPARAM>(place.id == kLabel1 ? labelFont : font), TRUE);
  }
  if (font_ != nullptr) DeleteObject(font_);
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
  font_ = font;
  labelFont_ = labelFont;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, w, l);
  return form->Handle(message, w, l);
}

LRESULT TForm1::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      // Clicks of buttons, the label and menu items; not the boxes' notifications.
      if (HIWORD(w) == BN_CLICKED) Command(LOWORD(w));
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(l) == Control(kLabel1)) {
        auto* context = reinterpret_cast<HDC>(w);
        SetTextColor(context, RGB(0, 255, 255));  // aqua
        SetBkColor(context, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INACTIVECAPTIONTEXT));
      }
      break;
    case WM_DPICHANGED: {
      LayOut(HIWORD(w));
      const RECT& suggested = *reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_COPYDATA: {
      const std::optional<std::wstring> text =
          HandedOverText(*reinterpret_cast<const COPYDATASTRUCT*>(l));
      if (!text) return FALSE;
      TakeLink(*text);
      return TRUE;
    }
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

LRESULT CALLBACK TForm1::BoxProc(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR form) {
  return reinterpret_cast<TForm1*>(form)->HandleBox(box, message, w, l);
}

LRESULT TForm1::HandleBox(HWND box, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_LBUTTONDOWN:
      if (box == Control(kMemo1)) Memo1Click();
      break;
    case WM_CONTEXTMENU: {
      POINT at{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      if (l == -1) {  // from the keyboard: at the box's corner
        at = {0, 0};
        ClientToScreen(box, &at);
      }
      TrackPopupMenu(box == Control(kMemo1) ? PopupMenu2 : PopupMenu1, TPM_RIGHTBUTTON, at.x, at.y,
                     0, window_, nullptr);
      return 0;
    }
    case WM_GETDLGCODE: {
      // Tab moves to the next control; Return stays a line break.
      const LRESULT code = DefSubclassProc(box, message, w, l);
      const auto* key = reinterpret_cast<const MSG*>(l);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
        return code & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
      }
      return code;
    }
    default:
      break;
  }
  return DefSubclassProc(box, message, w, l);
}

bool TForm1::PreTranslateMessage(MSG& message) {
  if (window_ == nullptr) return false;
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    const int id = GetDlgCtrlID(message.hwnd);
    if (id >= kButton1 && id <= kButton6 && GetParent(message.hwnd) == window_) {
      Command(id);
      return true;
    }
  }
  return IsDialogMessageW(window_, &message) != 0;
}

void TForm1::Command(int id) {
  switch (id) {
    case kButton1:
      return Button1Click();
    case kButton2:
      return Button2Click();
    case kButton3:
      return Button3Click();
    case kButton4:
      return Button4Click();
    case kButton5:
      return Button5Click();
    case kButton6:
      return Button6Click();
    case kLabel1:
      return Label1Click();
    case kN1:
      return N1Click();
    case kN2:
      return N2Click();
    default:
      return;
  }
}

void TForm1::Press(int button) {
  const Pressed pressed = ::Press(button, TextOf(Control(kMemo1)));
  if (pressed.output) {
    SetWindowTextW(Control(kMemo2), WithBoxLineBreaks(*pressed.output).c_str());
  } else {
    ShowMessage(pressed.message);  // the output box keeps its text
  }
}

void TForm1::ShowMessage(const std::wstring& message) {
  MessageBoxW(window_, message.c_str(), kTitle, MB_OK);
}

void TForm1::TakeLink(const std::wstring& link) {
  if (!link.empty()) {
    ReplaceText(Control(kMemo1), WithBoxLineBreaks(link));
    SetFocus(Control(kDecodeButtons[DecodeButtonFor(TextOf(Control(kMemo1)))]));
  }
  if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  // A message box still open stays in front of the window it blocks.
  SetForegroundWindow(GetLastActivePopup(window_));
}

void TForm1::Button1Click() { Press(0); }
void TForm1::Button2Click() { Press(1); }
void TForm1::Button3Click() { Press(2); }
void TForm1::Button4Click() { Press(3); }
void TForm1::Button5Click() { Press(4); }
void TForm1::Button6Click() { Press(5); }

// Ctrl+Z brings the text back.
void TForm1::Memo1Click() { ReplaceText(Control(kMemo1), L""); }

void TForm1::N1Click() {
  SetFocus(Control(kMemo2));
  SendMessageW(Control(kMemo2), WM_COPY, 0, 0);  // the selection; without one the clipboard stays
}

void TForm1::N2Click() { ReplaceWithClipboard(Control(kMemo1)); }

void TForm1::Label1Click() {
  ShellExecuteW(window_, nullptr, kAuthorAddress, nullptr, nullptr, SW_SHOWNORMAL);
}
