// Where the characters of code page 936 bytes begin, as a reader of them
// groups the bytes whether or not each group is a character: a lead byte
// 81..FE takes a second byte 40..FE but 7F, or the three bytes of a GB18030
// form of four (a digit, a lead byte, a digit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace linkcoder {

inline std::size_t Cp936CharacterLength(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < bytes.size() ? static_cast<std::uint8_t>(bytes[at + i]) : 0;
  };
  const auto isLead = [](std::uint8_t b) { return b >= 0x81 && b <= 0xFE; };
  const auto isDigit = [](std::uint8_t b) { return b >= 0x30 && b <= 0x39; };
  if (!isLead(byte(0))) return 1;
  if (isDigit(byte(1)) && isLead(byte(2)) && isDigit(byte(3))) return 4;
  if (byte(1) >= 0x40 && byte(1) <= 0xFE && byte(1) != 0x7F) return 2;
  return 1;
}

}  // namespace linkcoder
