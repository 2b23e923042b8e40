/*
 * Converts between characters and their GB18030 bytes by way of a numeric key. Writing finds the
 * key of a code point and has AppendForm spell it out; reading takes the key from the bytes with
 * KeyOf and looks up the code point. Both directions ask the same sources in the same order:
 * arithmetic for the supplementary planes, then the private-use list, then the generated runs.
 * They must stay in step, or a form would no longer read back as the character it was written for.
 */
#include "Gb18030Forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "CodePoints.h"
#include "Gb18030Keys.h"

namespace linkcoder {
namespace {

using gb18030::FourByteKey;
using gb18030::PairKey;

// `first` + i maps to `target` + i for each i below `length`.
struct FormRun {
  std::uint32_t first;
  std::uint32_t target;
  std::uint32_t length;
};

// kGb18030Reads: form keys to code points; kGb18030Writes: code points to
// form keys. Each in the order of `first`.
#include "gb18030_tables.inc"

template <std::size_t size>
std::optional<std::uint32_t> Lookup(const std::array<FormRun, size>& runs, std::uint32_t value) {
  // Finds the first run that starts after `value`; the one before it is the only run that can hold
  // the value. This relies on the runs being sorted and not overlapping.
  const auto after =
      std::upper_bound(runs.begin(), runs.end(), value,
                       [](std::uint32_t wanted, const FormRun& run) { return wanted < run.first; });
  if (after == runs.begin()) return std::nullopt;
  const FormRun& run = *(after - 1);
  // Runs may have gaps between them. With `first` 100 and `length` 5, 104 maps to `target` + 4,
  // but 105 has no mapping.
  if (value - run.first >= run.length) return std::nullopt;
  return run.target + (value - run.first);
}

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastScalar = 0x10FFFF;

struct Form {
  char32_t point;
  std::uint32_t key;
};

// The last two bytes come first here, so that the first two can default to 84 31: FourByte(0xE81E,
// 0x90, 0x37, 0x82, 0x35) stands for the bytes 82 35 90 37.
constexpr Form FourByte(char32_t point, std::uint8_t b3, std::uint8_t b4, std::uint8_t b1 = 0x84,
                        std::uint8_t b2 = 0x31) {
  return {point, FourByteKey(b1, b2, b3, b4)};
}

constexpr Form TwoByte(char32_t point, std::uint8_t trail) { return {point, PairKey(0xFE, trail)}; }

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
    TwoByte(0xE816, 0x51),
    TwoByte(0xE817, 0x52),
    TwoByte(0xE818, 0x53),
    FourByte(0xE81E, 0x90, 0x37, 0x82, 0x35),
    FourByte(0xE826, 0x90, 0x38, 0x82, 0x35),
    FourByte(0xE82B, 0x90, 0x39, 0x82, 0x35),
    FourByte(0xE82C, 0x91, 0x30, 0x82, 0x35),
    TwoByte(0xE831, 0x6C),
    FourByte(0xE832, 0x91, 0x31, 0x82, 0x35),
    TwoByte(0xE83B, 0x76),
    FourByte(0xE843, 0x91, 0x32, 0x82, 0x35),
    FourByte(0xE854, 0x91, 0x33, 0x82, 0x35),
    TwoByte(0xE855, 0x91),
    FourByte(0xE864, 0x91, 0x34, 0x82, 0x35),
}};

std::optional<std::uint32_t> KeyOfPoint(char32_t point) {
  if (point >= kFirstSupplementary) {
    if (point > kLastScalar) return std::nullopt;
    // U+10000 gets the first supplementary key, written 90 30 81 30; U+10FFFF gets the last one
    // below kSupplementaryKeysEnd.
    return gb18030::kSupplementaryKeys + (point - kFirstSupplementary);
  }
  const auto moved = std::find_if(kPrivateUse.begin(), kPrivateUse.end(),
                                  [&](const Form& form) { return form.point == point; });
  if (moved != kPrivateUse.end()) return moved->key;
  return Lookup(kGb18030Writes, point);
}

std::optional<char32_t> PointOfKey(std::uint32_t key) {
  if (key >= gb18030::kSupplementaryKeys && key < gb18030::kSupplementaryKeysEnd) {
    return kFirstSupplementary + (key - gb18030::kSupplementaryKeys);
  }
  const auto moved = std::find_if(kPrivateUse.begin(), kPrivateUse.end(),
                                  [&](const Form& form) { return form.key == key; });
  // Searched before the runs so that this list wins: FE 51 reads as U+E816 whatever kGb18030Reads
  // holds for its key.
  if (moved != kPrivateUse.end()) return moved->point;
  return Lookup(kGb18030Reads, key);
}

}  // namespace

bool AppendGb18030Form(char32_t point, std::string& bytes) {
  const std::optional<std::uint32_t> key = KeyOfPoint(point);
  if (!key) return false;
  gb18030::AppendForm(*key, bytes);
  return true;
}

std::size_t ReadGb18030Form(std::string_view bytes, std::string& text) {
  const auto read = [&](std::size_t length) -> std::size_t {
    // KeyOf does not check the size, so both calls below make sure of enough bytes first. A failed
    // read leaves `text` untouched, which lets the two-byte attempt follow a four-byte one.
    const std::optional<char32_t> point = PointOfKey(gb18030::KeyOf(bytes, length));
    if (!point) return 0;
    AppendUtf8(*point, text);
    return length;
  };
  if (gb18030::IsFourByteForm(bytes)) {
    if (const std::size_t length = read(4)) return length;
  }
  return bytes.size() >= 2 ? read(2) : 0;
}

}  // namespace linkcoder
