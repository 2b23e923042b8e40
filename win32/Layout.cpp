#include "Layout.h"

namespace {

// A child's place within its group box, moved into the window's client area.
constexpr RECT In(const RECT& box, int left, int top, int width, int height) {
  return {box.left + left, box.top + top, box.left + left + width, box.top + top + height};
}

constexpr RECT kBox1{368, 8, 368 + 137, 8 + 129};
constexpr RECT kBox2{368, 136, 368 + 137, 136 + 129};
constexpr RECT kBox3{0, 0, 361, 113};
constexpr RECT kBox4{0, 120, 361, 120 + 145};

}  // namespace

const std::array<ControlPlace, 13> kControls = {{
    {kGroupBox1, ControlKind::GroupBox, L"解密区", kBox1},
    {kButton1, ControlKind::Button, L"迅雷解密", In(kBox1, 31, 16, 75, 22)},
    {kButton2, ControlKind::Button, L"快车解密", In(kBox1, 31, 48, 75, 22)},
    {kButton3, ControlKind::Button, L"QQ旋风解密", In(kBox1, 31, 80, 75, 22)},
    {kGroupBox2, ControlKind::GroupBox, L"加密区", kBox2},
    {kButton4, ControlKind::Button, L"迅雷加密", In(kBox2, 31, 16, 75, 22)},
    {kButton5, ControlKind::Button, L"快车加密", In(kBox2, 31, 48, 75, 22)},
    {kButton6, ControlKind::Button, L"QQ旋风加密", In(kBox2, 31, 80, 75, 22)},
    {kLabel1, ControlKind::Label, L"quorvin", In(kBox2, 48, 104, 48, 20)},
    {kGroupBox3, ControlKind::GroupBox, L"输入区", kBox3},
    {kMemo1, ControlKind::Memo, L"请输入你要加密或者解密的下载\r\n链\r\n",
     In(kBox3, 16, 16, 337, 81)},
    {kGroupBox4, ControlKind::GroupBox, L"输出区", kBox4},
    {kMemo2, ControlKind::Memo, L"", In(kBox4, 8, 16, 337, 121)},
}};
