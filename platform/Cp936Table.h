// Code page 936 as the C library's iconv has it, in tables made from it at
// build time (tools/make_cp936_tables.cpp): reading or writing a character is
// a look-up, not a call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace linkcoder {

// The one to three bytes of one character, as a table holds them.
struct CharBytes {
  std::array<char, 3> bytes;
  std::uint8_t length;  // 0: no character
};

// The UTF-8 of the character of the one- or two-byte sequence at the start of
// `bytes` (not ASCII), with how many bytes it took in `taken`; nullptr when
// code page 936 has no character there.
const CharBytes* ReadCp936(std::string_view bytes, std::size_t& taken);

// The code page 936 bytes of `point` (not ASCII), or nullptr when it lacks it.
const CharBytes* WriteCp936(char32_t point);

}  // namespace linkcoder
