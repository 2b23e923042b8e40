// Look-ups in the tables of code points that tools/ makes from ICU: sorted
// ranges, each perhaps with a value, found by binary search.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace linkcoder {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

// A range of code points that share a value of a property; code points in no
// range have the value 0.
struct CodePointClass {
  char32_t first;
  char32_t last;
  std::uint8_t value;
};

// The last range that starts at or before `point`, or nullptr.
template <class Range, std::size_t N>
const Range* RangeBefore(const Range (&ranges)[N], char32_t point) {
  const Range* after =
      std::upper_bound(std::begin(ranges), std::end(ranges), point,
                       [](char32_t p, const Range& range) { return p < range.first; });
  return after == std::begin(ranges) ? nullptr : std::prev(after);
}

template <std::size_t N>
bool InRanges(const CodePointRange (&ranges)[N], char32_t point) {
  const CodePointRange* range = RangeBefore(ranges, point);
  return range != nullptr && point <= range->last;
}

template <std::size_t N>
std::uint8_t ClassOf(const CodePointClass (&ranges)[N], char32_t point) {
  const CodePointClass* range = RangeBefore(ranges, point);
  return range != nullptr && point <= range->last ? range->value : 0;
}

}  // namespace linkcoder
