// Runs of bytes of one kind, found eight at a time: most of a link, and of a
// page scanned for links, is the Base64 text of payloads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace linkcoder {

// 1 for each byte that a run holds; bytes, not bools, so that eight lookups
// combine with one bitwise and.
using ByteTable = std::array<std::uint8_t, 256>;

constexpr bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The Base64 alphabet and its padding: what a payload's text is made of.
inline constexpr ByteTable kBase64TextBytes = [] {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = IsAsciiLetterOrDigit(static_cast<char>(c)) || c == '+' || c == '/' || c == '=';
  }
  return table;
}();

// Where the run of bytes that `table` holds, from `at` on, ends. Eight bytes
// are looked up at a time, with one branch for them.
inline std::size_t RunEnd(std::string_view text, std::size_t at, const ByteTable& table) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* byte = begin + at;
  const auto* const end = begin + text.size();
  while (end - byte >= 8 && (table[byte[0]] & table[byte[1]] & table[byte[2]] & table[byte[3]] &
                             table[byte[4]] & table[byte[5]] & table[byte[6]] & table[byte[7]])) {
    byte += 8;
  }
  while (byte != end && table[*byte]) ++byte;
  return static_cast<std::size_t>(byte - begin);
}

}  // namespace linkcoder
