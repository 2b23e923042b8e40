// The program's one window on Win32: the form's controls laid out at the
// screen's density, each event handed to its handler, each handler a line
// that calls the form.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

class TForm1 {
 public:
  // `input`, when given, takes the place of the prompt in the input box; the
  // focus starts on the decode button of its scheme, so that Return decodes it.
  explicit TForm1(const std::optional<std::wstring>& input);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return window_; }

  // A link that a later start hands over: into the input box as an edit that
  // Ctrl+Z takes back, the window to the front, the focus on its decode button.
  void TakeLink(const std::wstring& link);

  // The keys the window itself answers before the message is dispatched: Tab
  // between the controls, Return on a button presses it. True when taken.
  bool PreTranslateMessage(MSG& message);

  static constexpr const wchar_t* kClassName = L"linkcoder.TForm1";

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                  DWORD_PTR form);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  LRESULT HandleBox(HWND box, UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void LayOut(UINT dpi);
  void Command(int id);
  void Press(int button);
  void ShowMessage(const std::wstring& message);
  HWND Control(int id) const { return GetDlgItem(window_, id); }

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Memo1Click();
  void N1Click();
  void N2Click();
  void Label1Click();

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT labelFont_ = nullptr;
  HMENU PopupMenu1 = nullptr;
  HMENU PopupMenu2 = nullptr;
};
