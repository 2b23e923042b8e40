// Each GB18030 form of two or four bytes as one number, its key, in which the
// forms of consecutive characters are mostly consecutive: the tables of
// Gb18030Forms.cpp hold runs of keys, and the forms of a run are arithmetic.
// A two-byte form is its lead * 256 + its trail; a four-byte form b1 b2 b3 b4
// counts from 81 30 81 30 in mixed radix (10 of b4, 126 of b3, 10 of b2), after
// all two-byte keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace linkcoder::gb18030 {

inline constexpr std::uint32_t kFourByteKeys = 0x10000;
inline constexpr std::uint32_t kFourByteForms = 126 * 10 * 126 * 10;
// U+10000..U+10FFFF, in order, from 90 30 81 30.
inline constexpr std::uint32_t kSupplementaryKeys = kFourByteKeys + (0x90 - 0x81) * 10 * 126 * 10;
inline constexpr std::uint32_t kSupplementaryKeysEnd = kSupplementaryKeys + 0x100000;

constexpr std::uint32_t PairKey(std::uint8_t lead, std::uint8_t trail) {
  return static_cast<std::uint32_t>(lead) << 8 | trail;
}

constexpr std::uint32_t FourByteKey(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                                    std::uint8_t b4) {
  return kFourByteKeys +
         ((static_cast<std::uint32_t>(b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 +
         (b4 - 0x30);
}

// Whether `bytes` start with the shape of a four-byte form: 81..FE 30..39
// 81..FE 30..39. (Two two-byte characters never have it.)
inline bool IsFourByteForm(std::string_view bytes) {
  const auto in = [&](std::size_t i, std::uint8_t low, std::uint8_t high) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    return byte >= low && byte <= high;
  };
  return bytes.size() >= 4 && in(0, 0x81, 0xFE) && in(1, 0x30, 0x39) && in(2, 0x81, 0xFE) &&
         in(3, 0x30, 0x39);
}

// The key of the first `length` (2 or 4) bytes of `bytes`, which have the
// shape of a form of that length.
inline std::uint32_t KeyOf(std::string_view bytes, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  return length == 2 ? PairKey(byte(0), byte(1)) : FourByteKey(byte(0), byte(1), byte(2), byte(3));
}

inline void AppendForm(std::uint32_t key, std::string& bytes) {
  const auto byte = [](std::uint32_t value) { return static_cast<char>(value); };
  if (key < kFourByteKeys) {
    bytes.append({byte(key >> 8), byte(key & 0xFF)});
    return;
  }
  std::uint32_t count = key - kFourByteKeys;
  const char b4 = byte(0x30 + count % 10);
  count /= 10;
  const char b3 = byte(0x81 + count % 126);
  count /= 126;
  const char b2 = byte(0x30 + count % 10);
  bytes.append({byte(0x81 + count / 10), b2, b3, b4});
}

}  // namespace linkcoder::gb18030
