// Strict UTF-8 validation (one sequence: Utf8Sequence.h).
// The checks go a word or a vector at a time over ASCII, which most of a link or an address is.
#pragma once

#include <linkcoder/Utf8Sequence.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkcoder {

bool IsValidUtf8(std::string_view text);

bool IsAscii(std::string_view text);

// How many bytes at the start of `text` are ASCII.
std::size_t AsciiPrefixLength(std::string_view text);

// How many of the eight bytes of `word`, loaded from memory as they lie, are
// ASCII before the first that is not.
inline std::size_t AsciiPrefixLength(std::uint64_t word) {
  const std::uint64_t highBits = word & 0x8080808080808080;
  if (highBits == 0) return sizeof word;
  const int bit = std::endian::native == std::endian::little ? std::countr_zero(highBits)
                                                             : std::countl_zero(highBits);
  return static_cast<std::size_t>(bit) / 8;
}

// ASCII from the space to "~": text that one line shows as it is, with
// nothing in it that a terminal acts on.
bool IsPrintableAscii(std::string_view text);

// Whether `text` holds a CR or a LF.
bool HasLineBreak(std::string_view text);

// The bytes of `text` before its first LF (all of them when it has none), and
// whether they are ASCII: the search and the check in one pass.
struct LineSpan {
  std::size_t length;
  bool ascii;
};
LineSpan FindLineEnd(std::string_view text);

}  // namespace linkcoder
