// The three std::ranges algorithms that some library sources use and that
// Emscripten 3.1.6's libc++ lacks, for those sources alone (see
// CMakeLists.txt), until they are written with what both toolchains have.
#pragma once

#include <algorithm>
#include <iterator>

namespace std::ranges {

template <class Range, class Predicate>
constexpr bool all_of(Range&& range, Predicate predicate) {
  return std::all_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class Predicate>
constexpr auto find_if(Range&& range, Predicate predicate) {
  return std::find_if(std::begin(range), std::end(range), predicate);
}

}  // namespace std::ranges
