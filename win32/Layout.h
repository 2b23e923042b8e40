// The window's controls as the form lays them out at 96 pixels per inch,
// and what they become at another density.
#pragma once

#include <windows.h>

#include <array>

enum class ControlKind { GroupBox, Button, Label, Memo };

struct ControlPlace {
  int id;
  ControlKind kind;
  const wchar_t* caption;
  RECT rect;  // in the window's client area, at 96 pixels per inch
};

// Command identifiers, also of the context menus' items.
enum ControlId : int {
  kGroupBox1 = 100,
  kGroupBox2,
  kGroupBox3,
  kGroupBox4,
  kButton1,
  kButton2,
  kButton3,
  kButton4,
  kButton5,
  kButton6,
  kLabel1,
  kMemo1,
  kMemo2,
  kN1,
  kN2,
};

// In tab order: the group boxes' children follow each box, the boxes in their
// own order (decode, encode, input, output).
extern const std::array<ControlPlace, 13> kControls;

inline constexpr SIZE kClientSize{505, 269};
inline constexpr POINT kWindowPlace{372, 342};
inline constexpr LONG kFontHeight = 11;
inline constexpr LONG kLabelFontHeight = 16;

inline LONG Scaled(LONG pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }
