// The program's one window on Win32: the form's controls laid out at the
// display's density, each event handed to its handler, each handler a line
// that calls the form.
#pragma once

#include <linkcoder/Form.h>
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

class TForm1 {
 public:
  // `handedOver`: the text the program was started with (form::HandedOverText).
  explicit TForm1(const std::optional<std::u16string>& handedOver);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return window_; }

  // A link that a later start hands over, as the form takes it; the window
  // comes to the front.
  void TakeLink(std::u16string_view link);

  // The keys the window answers before the message is dispatched: Tab between
  // the controls, Return on a link button presses it. True when taken.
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
  void Press(linkcoder::form::LinkButton button);
  void ShowMessage(const linkcoder::form::Message& message);
  HWND Control(std::string_view name) const;
  HWND ButtonOf(linkcoder::form::LinkButton button) const;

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

  linkcoder::form::Form form_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT labelFont_ = nullptr;
  HMENU PopupMenu1 = nullptr;
  HMENU PopupMenu2 = nullptr;
};
