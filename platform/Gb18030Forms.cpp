/*
 * Writes and reads these forms by arithmetic for the supplementary planes and by a search of one
 * small table for the private-use characters. A four-byte form is handled as a single number, its
 * place in the order of such forms, and both directions share that numbering, so what one appends
 * the other reads back. Input outside these sets leaves the output string untouched and gives
 * false or 0.
 */
#include "Gb18030Forms.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "CodePoints.h"

namespace linkcoder {
namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastScalar = 0x10FFFF;

// A four-byte form b1 b2 b3 b4 counts in mixed radix 10, 126, 10 from
// 81 30 81 30; the supplementary planes start at 90 30 81 30.
constexpr std::uint32_t kSupplementaryStart = (0x90 - 0x81) * 12600;

// Takes the digits off from the last byte to the first, undoing Linear(). U+10000 has the number
// 189000, which gives 90 30 81 30; U+10FFFF has 1237575, which gives E3 32 9A 35.
void AppendLinear(std::uint32_t linear, std::string& bytes) {
  const char b4 = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  const char b3 = static_cast<char>(0x81 + linear % 126);
  linear /= 126;
  const char b2 = static_cast<char>(0x30 + linear % 10);
  const char b1 = static_cast<char>(0x81 + linear / 10);
  bytes.append({b1, b2, b3, b4});
}

bool InRange(char c, std::uint8_t low, std::uint8_t high) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= low && byte <= high;
}

constexpr std::uint32_t Linear(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4) {
  return ((static_cast<std::uint32_t>(b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 +
         (b4 - 0x30);
}

// Needs bytes that passed IsFourByteForm(): it reads four of them unchecked, and one below its
// range would make the number meaningless.
std::uint32_t LinearOf(std::string_view form) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(form[i]); };
  return Linear(byte(0), byte(1), byte(2), byte(3));
}

// Lies above every real number: the highest form, FE 39 FE 39, is 1587599, so a search by number
// cannot hit a two-byte entry.
constexpr std::uint32_t kTwoByte = UINT32_MAX;

struct Form {
  char32_t point;
  std::uint32_t linear;  // of a four-byte form, or kTwoByte
  std::array<char, 2> pair;
};

// The arguments come in the order b3, b4, b1, b2, because the first ten entries share 84 31:
// U+E78D is 84 31 82 36.
constexpr Form FourByte(char32_t point, std::uint8_t b3, std::uint8_t b4, std::uint8_t b1 = 0x84,
                        std::uint8_t b2 = 0x31) {
  return {point, Linear(b1, b2, b3, b4), {}};
}

constexpr Form TwoByte(char32_t point, char second) { return {point, kTwoByte, {'\xFE', second}}; }

// Private-use characters whose two-byte forms now stand for standard
// characters (U+FE10..U+FE19, U+9FB4..U+9FBB) take those characters' old
// four-byte forms; six more keep their two-byte forms, which the C library
// gives to CJK characters that have four-byte forms of their own.
constexpr std::array<Form, 24> kPrivateUse = {{
    FourByte(0xE78D, 0x82, 0x36),
    FourByte(0xE78E, 0x82, 0x37),
    FourByte(0xE78F, 0x82, 0x38),
    FourByte(0xE790, 0x82, 0x39),
    FourByte(0xE791, 0x83, 0x30),
    FourByte(0xE792, 0x83, 0x31),
    FourByte(0xE793, 0x83, 0x32),
    FourByte(0xE794, 0x83, 0x33),
    FourByte(0xE795, 0x83, 0x34),
    FourByte(0xE796, 0x83, 0x35),
    TwoByte(0xE816, '\x51'),
    TwoByte(0xE817, '\x52'),
    TwoByte(0xE818, '\x53'),
    FourByte(0xE81E, 0x90, 0x37, 0x82, 0x35),
    FourByte(0xE826, 0x90, 0x38, 0x82, 0x35),
    FourByte(0xE82B, 0x90, 0x39, 0x82, 0x35),
    FourByte(0xE82C, 0x91, 0x30, 0x82, 0x35),
    TwoByte(0xE831, '\x6C'),
    FourByte(0xE832, 0x91, 0x31, 0x82, 0x35),
    TwoByte(0xE83B, '\x76'),
    FourByte(0xE843, 0x91, 0x32, 0x82, 0x35),
    FourByte(0xE854, 0x91, 0x33, 0x82, 0x35),
    TwoByte(0xE855, '\x91'),
    FourByte(0xE864, 0x91, 0x34, 0x82, 0x35),
}};

}  // namespace

bool IsFourByteForm(std::string_view bytes) {
  return bytes.size() >= 4 && InRange(bytes[0], 0x81, 0xFE) && InRange(bytes[1], 0x30, 0x39) &&
         InRange(bytes[2], 0x81, 0xFE) && InRange(bytes[3], 0x30, 0x39);
}

bool AppendGb18030Form(char32_t point, std::string& bytes) {
  if (point >= kFirstSupplementary && point <= kLastScalar) {
    AppendLinear(kSupplementaryStart + (point - kFirstSupplementary), bytes);
    return true;
  }
  const auto* form = std::find_if(kPrivateUse.begin(), kPrivateUse.end(),
                                  [point](const Form& each) { return each.point == point; });
  // The rest of the Basic Multilingual Plane and values past U+10FFFF end here.
  if (form == kPrivateUse.end()) return false;
  if (form->linear != kTwoByte) {
    AppendLinear(form->linear, bytes);
  } else {
    bytes.append(form->pair.data(), form->pair.size());
  }
  return true;
}

std::size_t ReadGb18030Form(std::string_view bytes, std::string& text) {
  if (IsFourByteForm(bytes)) {
    const std::uint32_t linear = LinearOf(bytes);
    if (linear >= kSupplementaryStart) {
      const std::uint32_t offset = linear - kSupplementaryStart;
      // Forms after E3 32 9A 35 have the right shape but would lie past U+10FFFF.
      if (offset > kLastScalar - kFirstSupplementary) return 0;
      AppendUtf8(kFirstSupplementary + offset, text);
      return 4;
    }
    const auto* form = std::find_if(kPrivateUse.begin(), kPrivateUse.end(),
                                    [linear](const Form& each) { return each.linear == linear; });
    // No two-byte entry is missed by stopping here: their second bytes start at 0x51, outside the
    // 30..39 of a four-byte form.
    if (form == kPrivateUse.end()) return 0;
    AppendUtf8(form->point, text);
    return 4;
  }
  if (bytes.size() < 2) return 0;
  const auto* form = std::find_if(kPrivateUse.begin(), kPrivateUse.end(), [&](const Form& each) {
    // The pair of a four-byte entry is two zero bytes, so without the test of `linear` two zero
    // bytes of input would match it.
    return each.linear == kTwoByte && each.pair[0] == bytes[0] && each.pair[1] == bytes[1];
  });
  if (form == kPrivateUse.end()) return 0;
  AppendUtf8(form->point, text);
  return 2;
}

}  // namespace linkcoder
