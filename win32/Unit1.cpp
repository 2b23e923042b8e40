/*
 * Makes the program's window and its controls from the form description, then turns window
 * messages into calls on the form and shows what it answers. Creation stores the object's pointer
 * in the window, so WindowProc can pass later messages to Handle, while the two edit boxes go
 * through BoxProc to HandleBox first. Clicks, menu choices and Return on a link button meet in
 * Command, which finds the handler by control name. A press reads Memo1 and writes Memo2. Controls
 * exist before LayOut runs, and LayOut runs again when the display's density changes.
 */
#include "Unit1.h"

#include <windows.h>
// These build on windows.h.
#include <commctrl.h>
#include <linkcoder/FormDescription.h>
#include <shellapi.h>

#include <algorithm>

#include "EditBox.h"
#include "Layout.h"
#include "SingleWindow.h"

namespace form = linkcoder::form;
using form::LinkButton;

namespace {

// The design's "MS Sans Serif" is a bitmap font that has no Chinese and that
// Windows' font linking does not fill in; its TrueType successor does.
constexpr const wchar_t* kFontFamily = L"Microsoft Sans Serif";
// No sizing border and no maximize box: the layout is fixed for a given density. WindowRect passes
// the same styles to the frame calculation, so the two must stay in step.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = Instance();
  windowClass.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // A system colour passed in place of a brush handle is its index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = TForm1::kClassName;
  RegisterClassExW(&windowClass);
}

// A negative height asks for the character height rather than the cell height: 12 pixels at 144
// dpi gives -18. The caller owns the font.
HFONT MakeFont(const form::Font& font, UINT dpi) {
  return CreateFontW(-Scaled(font.pixelHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, font.underline,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFamily);
}

HWND CreateControl(HWND parent, const form::Control& control) {
  const wchar_t* controlClass = L"BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  switch (control.kind) {
    case form::ControlKind::GroupBox:
      style |= BS_GROUPBOX;
      break;
    case form::ControlKind::PushButton:
      style |= WS_TABSTOP | BS_PUSHBUTTON;
      break;
    case form::ControlKind::Label:
      controlClass = L"STATIC";
      // Without SS_NOTIFY a static control sends its parent no clicks, and Label1 would never
      // reach Command.
      style |= SS_NOTIFY | SS_LEFT;
      break;
    case form::ControlKind::Memo:
      controlClass = L"EDIT";
      // Wraps at word boundaries (no horizontal scrolling), no scroll bars.
      style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
  }
  // The size stays zero until LayOut places the control. For a child window the menu argument
  // carries the identifier that Control and Command look up.
  return CreateWindowExW(
      exStyle, controlClass, BoxText(control.caption).c_str(), style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control.name))), Instance(), nullptr);
}

HMENU MenuOf(std::string_view box) {
  HMENU menu = CreatePopupMenu();
  for (const form::PopupMenu& popup : form::kPopupMenus) {
    if (popup.box != box) continue;
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(ControlId(popup.item)),
                BoxText(popup.caption).c_str());
  }
  return menu;
}

// The window's outer rectangle for the client area at `dpi`, at the form's
// place but kept within the screen's work area.
RECT WindowRect(UINT dpi) {
  RECT rect{0, 0, Scaled(form::kClientWidth, dpi), Scaled(form::kClientHeight, dpi)};
  // The frame grows the rectangle outwards, so left and top turn negative; only the differences
  // below are used.
  AdjustWindowRectExForDpi(&rect, kStyle, FALSE, kExStyle, dpi);
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // With a work area of 0..1920 and a width of 600, a wanted left of 1500 becomes min(1500, 1320)
  // = 1320. The outer max comes last, so a window wider than the work area keeps its left edge
  // visible.
  const LONG left =
      std::max(work.left, std::min(Scaled(form::kWindowLeft, dpi), work.right - width));
  const LONG top =
      std::max(work.top, std::min(Scaled(form::kWindowTop, dpi), work.bottom - height));
  return {left, top, left + width, top + height};
}

}  // namespace

TForm1::TForm1(const std::optional<std::u16string>& handedOver) : form_(handedOver) {
  RegisterWindowClass(&TForm1::WindowProc);
  // WindowProc sets window_ from the last argument while this call is still running, so the
  // returned handle is not needed. The size is zero for now because the density is known only once
  // the window exists.
  CreateWindowExW(kExStyle, kClassName, BoxText(form::kWindowCaption).c_str(), kStyle,
                  CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, Instance(), this);
  if (window_ == nullptr) return;
  PopupMenu1 = MenuOf("Memo2");
  PopupMenu2 = MenuOf("Memo1");
  CreateControls();
  const UINT dpi = GetDpiForWindow(window_);
  LayOut(dpi);
  const RECT rect = WindowRect(dpi);
  SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowTextW(Control("Memo1"), BoxText(form_.Opening().input).c_str());
  ShowWindow(window_, SW_SHOWNORMAL);
  SetFocus(ButtonOf(form_.Opening().focus));
}

TForm1::~TForm1() {
  // The window goes first, since its controls still use the fonts deleted below. When the user has
  // already closed it, WM_DESTROY has set window_ to null and it is not destroyed twice.
  if (window_ != nullptr) DestroyWindow(window_);
  if (PopupMenu1 != nullptr) DestroyMenu(PopupMenu1);
  if (PopupMenu2 != nullptr) DestroyMenu(PopupMenu2);
  if (font_ != nullptr) DeleteObject(font_);
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
}

HWND TForm1::Control(std::string_view name) const { return GetDlgItem(window_, ControlId(name)); }

HWND TForm1::ButtonOf(LinkButton button) const { return Control(form::ControlNameOf(button)); }

void TForm1::CreateControls() {
  for (const form::Control& control : form::kControls) {
    HWND created = CreateControl(window_, control);
    if (control.kind == form::ControlKind::Memo) {
      SendMessageW(created, EM_SETLIMITTEXT, 0, 0);  // any length, not 32,767 characters
      // The object's address travels with the subclass and comes back to BoxProc as its last
      // argument, so the object has to outlive the boxes.
      SetWindowSubclass(created, &TForm1::BoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
  }
}

void TForm1::LayOut(UINT dpi) {
  HFONT font = MakeFont(form::kWindowFont, dpi);
  HFONT labelFont = MakeFont(form::kLabelFont, dpi);
  for (const form::Control& control : form::kControls) {
    HWND child = Control(control.name);
    const RECT place = PlaceInWindow(control, dpi);
    MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top,
               TRUE);
    SendMessageW(
        child, WM_SETFONT,
        reinterpret_cast<WPARAM>(control.kind == form::ControlKind::Label ? labelFont : font),
        TRUE);
  }
  // The old fonts are deleted only after each control has been given its new one; a control must
  // not be left drawing with a deleted font. On the first run both are null.
  if (font_ != nullptr) DeleteObject(font_);
  if (labelFont_ != nullptr) DeleteObject(labelFont_);
  font_ = font;
  labelFont_ = labelFont;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // The first message that carries the creation argument. Those that Windows sends earlier find no
  // owner and get the default handling below.
  if (message == WM_NCCREATE) {
    auto* created = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    created->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* owner = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (owner == nullptr) return DefWindowProcW(window, message, w, l);
  return owner->Handle(message, w, l);
}

LRESULT TForm1::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    // BN_CLICKED is 0, as are the label's STN_CLICKED and the high word of a menu choice, so one
    // test lets all three through, while the edit boxes' notification codes are not 0.
    case WM_COMMAND:
      // Clicks of buttons, the label and menu items; not the boxes' notifications.
      if (HIWORD(w) == BN_CLICKED) Command(LOWORD(w));
      return 0;
    // The returned brush fills the label's background and the background colour fills behind its
    // letters, so both use the same system colour. The brush belongs to the system and is not
    // deleted.
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(l) == Control("Label1")) {
        auto* context = reinterpret_cast<HDC>(w);
        SetTextColor(context, RGB(0, 255, 255));  // aqua
        SetBkColor(context, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INACTIVECAPTIONTEXT));
      }
      break;
    // The new density is in the high word of w, and l points to the window rectangle Windows
    // proposes for it.
    case WM_DPICHANGED: {
      LayOut(HIWORD(w));
      const RECT& suggested = *reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_COPYDATA: {
      const std::optional<std::u16string> text =
          HandedOverText(*reinterpret_cast<const COPYDATASTRUCT*>(l));
      // FALSE makes the sender's HandOver report failure. An empty text is still accepted: it only
      // brings the window to the front.
      if (!text) return FALSE;
      TakeLink(*text);
      return TRUE;
    }
    case WM_DESTROY:
      // Cleared here so that the destructor and PreTranslateMessage see that the window is gone.
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

LRESULT CALLBACK TForm1::BoxProc(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                 DWORD_PTR owner) {
  return reinterpret_cast<TForm1*>(owner)->HandleBox(box, message, w, l);
}

LRESULT TForm1::HandleBox(HWND box, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // The box is emptied before the edit control handles the click, which then places the caret
      // in an empty box.
      if (box == Control("Memo1")) Memo1Click();
      break;
    case WM_CONTEXTMENU: {
      // The casts through short keep the sign on a monitor left of or above the main one: 0xFF9C
      // is -100, not 65436.
      POINT at{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      if (l == -1) {  // from the keyboard: at the box's corner
        at = {0, 0};
        ClientToScreen(box, &at);
      }
      // The choice arrives as WM_COMMAND at window_, not at the box. Returning without
      // DefSubclassProc keeps the edit control's own menu from opening as well.
      TrackPopupMenu(box == Control("Memo1") ? PopupMenu2 : PopupMenu1, TPM_RIGHTBUTTON, at.x, at.y,
                     0, window_, nullptr);
      return 0;
    }
    case WM_GETDLGCODE: {
      // Tab moves to the next control; Return stays a line break.
      const LRESULT code = DefSubclassProc(box, message, w, l);
      // l is the key message being asked about, or null for a general question. Clearing the flags
      // for Tab alone lets IsDialogMessageW move the focus; for other keys the edit control's
      // answer stands.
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
  // Checked before IsDialogMessageW, which would treat Return as the dialog's default command
  // instead of a press of the focused button.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    for (const LinkButton button : form::kLinkButtons) {
      if (message.hwnd == ButtonOf(button)) {
        Command(GetDlgCtrlID(message.hwnd));
        return true;
      }
    }
  }
  // When this returns true the message has already been handled, so the caller must neither
  // translate nor dispatch it again.
  return IsDialogMessageW(window_, &message) != 0;
}

void TForm1::Command(int id) {
  using Handler = void (TForm1::*)();
  // Rows name controls and menu items rather than numbers, because ControlId derives the numbers
  // from the form's lists, starting at 100. An identifier without a row does nothing, such as the
  // IDCANCEL (2) that Escape can produce. A new control that reacts to clicks needs a row here.
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"Button1", &TForm1::Button1Click}, {"Button2", &TForm1::Button2Click},
      {"Button3", &TForm1::Button3Click}, {"Button4", &TForm1::Button4Click},
      {"Button5", &TForm1::Button5Click}, {"Button6", &TForm1::Button6Click},
      {"Label1", &TForm1::Label1Click},   {"N1", &TForm1::N1Click},
      {"N2", &TForm1::N2Click},
  };
  for (const auto& [name, handler] : kHandlers) {
    if (ControlId(name) == id) return (this->*handler)();
  }
}

void TForm1::Press(LinkButton button) {
  const form::Pressed pressed = form_.Press(button, FormText(TextOf(Control("Memo1"))));
  // Written whether or not there is a message, and before it, because MessageBoxW does not return
  // until the user closes it.
  SetWindowTextW(Control("Memo2"), BoxText(pressed.output).c_str());
  if (pressed.message) ShowMessage(*pressed.message);
}

// The box's one text holds the detail below the message, after a blank line.
void TForm1::ShowMessage(const form::Message& message) {
  std::wstring text = BoxText(message.text);
  if (!message.detail.empty()) text += L"\r\n\r\n" + BoxText(message.detail);
  MessageBoxW(window_, text.c_str(), BoxText(form::kProgramName).c_str(), MB_OK);
}

void TForm1::TakeLink(std::u16string_view link) {
  if (!link.empty()) {
    const form::Taken taken = form_.Take(FormText(TextOf(Control("Memo1"))), link);
    // Replaced as an edit, so Ctrl+Z brings back the input that the link displaced. The output is
    // cleared next, since it belonged to that earlier input.
    ReplaceText(Control("Memo1"), BoxText(taken.input));
    SetWindowTextW(Control("Memo2"), L"");
    SetFocus(ButtonOf(taken.focus));
  }
  // Bringing a minimized window to the foreground does not restore it, so that is done first.
  if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  // A message box still open stays in front of the window it blocks.
  SetForegroundWindow(GetLastActivePopup(window_));
}

void TForm1::Button1Click() { Press(LinkButton::ThunderDecode); }
void TForm1::Button2Click() { Press(LinkButton::FlashGetDecode); }
void TForm1::Button3Click() { Press(LinkButton::QQXuanfengDecode); }
void TForm1::Button4Click() { Press(LinkButton::ThunderEncode); }
void TForm1::Button5Click() { Press(LinkButton::FlashGetEncode); }
void TForm1::Button6Click() { Press(LinkButton::QQXuanfengEncode); }

// Ctrl+Z brings the text back.
void TForm1::Memo1Click() { ReplaceText(Control("Memo1"), L""); }

void TForm1::N1Click() {
  // An edit control without ES_NOHIDESEL hides its selection while unfocused; the focus shows what
  // is being copied.
  SetFocus(Control("Memo2"));
  SendMessageW(Control("Memo2"), WM_COPY, 0, 0);  // the selection; without one the clipboard stays
}

void TForm1::N2Click() { ReplaceWithClipboard(Control("Memo1")); }

void TForm1::Label1Click() {
  // A null verb asks the shell for the default action, so the address opens in whatever program
  // the user has set for it.
  ShellExecuteW(window_, nullptr, BoxText(form::kAuthorAddress).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}
