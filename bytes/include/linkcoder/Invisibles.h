// The characters that show as nothing: those Unicode marks
// Default_Ignorable_Code_Point and the format characters (general category
// Cf), as Unicode 15.0 (ICU 72) has them. Pages put them into long links so
// that a line may wrap there (U+200B, U+00AD), and a disguised address hides
// behind them. A test holds the table to ICU.
#pragma once

#include <algorithm>
#include <array>

namespace linkcoder {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

inline constexpr std::array<CodePointRange, 25> kInvisibleRanges = {{
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
}};

constexpr bool IsInvisible(char32_t c) {
  const auto* range = std::lower_bound(
      kInvisibleRanges.begin(), kInvisibleRanges.end(), c,
      [](const CodePointRange& each, char32_t point) { return each.last < point; });
  return range != kInvisibleRanges.end() && range->first <= c;
}

}  // namespace linkcoder
