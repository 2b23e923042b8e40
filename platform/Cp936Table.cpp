/*
 * Expands the 16-bit values of the included tables into ready bytes at compile time, so that
 * reading or writing a character is one array access. Both directions return pointers into these
 * static arrays, which stay valid for the whole run. A zero length marks a gap, which the caller
 * gets as nullptr.
 */
#include "Cp936Table.h"

namespace linkcoder {
namespace {

#include "cp936_tables.inc"

std::uint8_t Unsigned(char c) { return static_cast<std::uint8_t>(c); }

// A table value has 16 bits, so three bytes are enough: 0x4E00 gives E4 B8 80.
constexpr CharBytes Utf8Of(char32_t point) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (point == 0) return {};
  if (point < 0x80) return {{byte(point)}, 1};
  if (point < 0x800) return {{byte(0xC0 | point >> 6), byte(0x80 | (point & 0x3F))}, 2};
  return {{byte(0xE0 | point >> 12), byte(0x80 | (point >> 6 & 0x3F)), byte(0x80 | (point & 0x3F))},
          3};
}

constexpr CharBytes BytesOf(std::uint16_t form) {
  if (form == 0) return {};
  if (form < 0x100) return {{static_cast<char>(form)}, 1};
  return {{static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)}, 2};
}

template <std::size_t size, class Make>
constexpr std::array<CharBytes, size> MakeTable(const std::array<std::uint16_t, size>& values,
                                                Make make) {
  std::array<CharBytes, size> table{};
  for (std::size_t i = 0; i < size; ++i) table[i] = make(values[i]);
  return table;
}

constexpr auto kSingles = MakeTable(kCp936Singles, Utf8Of);
constexpr auto kPairs = MakeTable(kCp936Pairs, Utf8Of);
constexpr auto kForms = MakeTable(kCp936Forms, BytesOf);
constexpr std::size_t kTrails = 0xFE - 0x40 + 1;
static_assert(kPairs.size() == (0xFE - 0x81 + 1) * kTrails);

}  // namespace

const CharBytes* ReadCp936(std::string_view bytes, std::size_t& taken) {
  const std::uint8_t first = Unsigned(bytes[0]);
  if (bytes.size() >= 2 && first >= 0x81 && first <= 0xFE) {
    const std::uint8_t second = Unsigned(bytes[1]);
    if (second >= 0x40 && second <= 0xFE) {
      // One row of 191 trails per lead byte: 81 40 is entry 0, FE FE is entry 24065, the last.
      const CharBytes& pair = kPairs[(first - 0x81) * kTrails + (second - 0x40)];
      if (pair.length != 0) {
        taken = 2;
        return &pair;
      }
    }
  }
  // A pair without a character falls back to its first byte alone. That byte must be 0x80 or more,
  // or the index wraps around.
  const CharBytes& single = kSingles[first - 0x80];
  taken = 1;
  return single.length != 0 ? &single : nullptr;
}

const CharBytes* WriteCp936(char32_t point) {
  if (point >= kForms.size() || kForms[point].length == 0) return nullptr;
  return &kForms[point];
}

}  // namespace linkcoder
