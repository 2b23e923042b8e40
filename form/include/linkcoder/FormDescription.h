// The window's form as the program's design draws it, for every face alike:
// its controls with their places, sizes, captions and tab order, its menus,
// its texts. Sizes are pixels at 96 pixels per inch; a face scales them for
// the display it shows on.
#pragma once

#include <array>
#include <string_view>

namespace linkcoder::form {

inline constexpr std::u16string_view kProgramName = u"linkcoder";  // message boxes' title
inline constexpr std::u16string_view kWindowCaption =
    u"quorvin工作室专用 迅雷QQ旋风快车下载链解密工具 - By:quorvin";
// Where the window's top-left corner goes, and the size of its client area;
// it has a fixed border, a system menu and a minimize button, no maximize.
inline constexpr int kWindowLeft = 372;
inline constexpr int kWindowTop = 342;
inline constexpr int kClientWidth = 505;
inline constexpr int kClientHeight = 269;

// The input box's first text: each line followed by a line break.
inline constexpr std::u16string_view kPrompt = u"请输入你要加密或者解密的下载\r\n链\r\n";

inline constexpr std::u16string_view kAuthorAddress = u"https://quorvin.example/";

struct Font {
  std::u16string_view family;
  int pixelHeight;
  bool underline;
};
inline constexpr Font kWindowFont{u"MS Sans Serif", 11, false};
// Label1's own; aqua on the system's inactive caption text colour.
inline constexpr Font kLabelFont{u"MS Sans Serif", 16, true};

enum class ControlKind { GroupBox, PushButton, Label, Memo };

struct Control {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;       // kWindowName for the window itself
  int left, top, width, height;  // in the parent's client area
  std::u16string_view caption;   // a memo's first text
  int tabOrder;                  // within the parent; -1: not reached by Tab
};

inline constexpr std::string_view kWindowName = "Form1";

// In the order the window creates them. Both edit boxes are multi-line,
// editable, wrap long lines, take Return as a line break and have no scroll
// bars.
inline constexpr std::array<Control, 13> kControls{{
    {"GroupBox1", ControlKind::GroupBox, kWindowName, 368, 8, 137, 129, u"解密区", 0},
    {"Button1", ControlKind::PushButton, "GroupBox1", 31, 16, 75, 22, u"迅雷解密", 0},
    {"Button2", ControlKind::PushButton, "GroupBox1", 31, 48, 75, 22, u"快车解密", 1},
    {"Button3", ControlKind::PushButton, "GroupBox1", 31, 80, 75, 22, u"QQ旋风解密", 2},
    {"GroupBox2", ControlKind::GroupBox, kWindowName, 368, 136, 137, 129, u"加密区", 1},
    {"Button4", ControlKind::PushButton, "GroupBox2", 31, 16, 75, 22, u"迅雷加密", 0},
    {"Button5", ControlKind::PushButton, "GroupBox2", 31, 48, 75, 22, u"快车加密", 1},
    {"Button6", ControlKind::PushButton, "GroupBox2", 31, 80, 75, 22, u"QQ旋风加密", 2},
    {"Label1", ControlKind::Label, "GroupBox2", 48, 104, 48, 20, u"quorvin", -1},
    {"GroupBox3", ControlKind::GroupBox, kWindowName, 0, 0, 361, 113, u"输入区", 2},
    {"Memo1", ControlKind::Memo, "GroupBox3", 16, 16, 337, 81, kPrompt, 0},
    {"GroupBox4", ControlKind::GroupBox, kWindowName, 0, 120, 361, 145, u"输出区", 3},
    {"Memo2", ControlKind::Memo, "GroupBox4", 8, 16, 337, 121, u"", 0},
}};

// The edit boxes' context menus, which take the place of the standard ones:
// one item each, without shortcut or icon.
struct PopupMenu {
  std::string_view name;
  std::string_view box;  // the control it belongs to
  std::string_view item;
  std::u16string_view caption;
};
inline constexpr std::array<PopupMenu, 2> kPopupMenus{{
    {"PopupMenu1", "Memo2", "N1", u"全部复制"},  // copies the output box's selection
    {"PopupMenu2", "Memo1", "N2", u"粘贴"},      // replaces the input with the clipboard's text
}};

}  // namespace linkcoder::form
