// Runs of bytes of one class, found sixteen at a time with SSE2 (every x86-64
// processor has it), else eight at a time from a table, and the long ones
// (WideRunEnd) 32 at a time with AVX2 where the processor has it: most of a
// link, and of a page scanned for links, is the Base64 text of payloads.
#pragma once

#include <linkcoder/VectorLevel.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linkcoder {

// 1 for each byte that a run holds; bytes, not bools, so that eight lookups
// combine with one bitwise and.
using ByteTable = std::array<std::uint8_t, 256>;

constexpr bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A class of bytes: those in its ranges or among its single bytes, or, when
// `outside`, all others.
struct ByteClass {
  struct Range {
    std::uint8_t first;
    std::uint8_t last;
  };
  std::array<Range, 4> ranges{};
  std::size_t rangeCount = 0;
  std::array<std::uint8_t, 6> singles{};
  std::size_t singleCount = 0;
  bool outside = false;
  ByteTable table{};  // the same, a byte at a time
};

constexpr ByteClass MakeByteClass(std::initializer_list<ByteClass::Range> ranges,
                                  std::string_view singles, bool outside = false) {
  ByteClass byteClass;
  for (const ByteClass::Range range : ranges) byteClass.ranges[byteClass.rangeCount++] = range;
  for (const char c : singles) {
    byteClass.singles[byteClass.singleCount++] = static_cast<std::uint8_t>(c);
  }
  byteClass.outside = outside;
  for (int c = 0; c < 256; ++c) {
    bool in = false;
    for (std::size_t i = 0; i < byteClass.rangeCount; ++i) {
      in = in || (c >= byteClass.ranges[i].first && c <= byteClass.ranges[i].last);
    }
    for (std::size_t i = 0; i < byteClass.singleCount; ++i) in = in || c == byteClass.singles[i];
    byteClass.table[c] = in != outside;
  }
  return byteClass;
}

// The Base64 alphabet and its padding: what a payload's text is made of.
inline constexpr ByteClass kBase64TextBytes =
    MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "+/=");
// The alphabet alone: text that decodes three bytes a group, whatever the groups.
inline constexpr ByteClass kBase64AlphabetBytes =
    MakeByteClass({{'A', 'Z'}, {'a', 'z'}, {'0', '9'}}, "+/");

#if defined(__SSE2__)
// For each byte of `block`, all ones when it is of `byteClass`; its ranges
// and bytes unrolled into the loop's constants.
template <const ByteClass& byteClass>
inline __m128i InClass(__m128i block) {
  __m128i in = _mm_setzero_si128();
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          if constexpr (I < byteClass.rangeCount) {
            // Unsigned first <= b <= last, as one signed compare after a shift.
            constexpr ByteClass::Range range = byteClass.ranges[I];
            const __m128i shifted =
                _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - range.first)));
            const __m128i bound =
                _mm_set1_epi8(static_cast<char>(0x80 + (range.last - range.first) + 1));
            in = _mm_or_si128(in, _mm_cmplt_epi8(shifted, bound));
          }
        }(),
        ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(byteClass.ranges)>>{});
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          if constexpr (I < byteClass.singleCount) {
            const __m128i single = _mm_set1_epi8(static_cast<char>(byteClass.singles[I]));
            in = _mm_or_si128(in, _mm_cmpeq_epi8(block, single));
          }
        }(),
        ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(byteClass.singles)>>{});
  if constexpr (byteClass.outside) return _mm_xor_si128(in, _mm_set1_epi8(-1));
  return in;
}
#endif

// Where the run of bytes of `byteClass`, from `at` on, ends. The class is a
// template argument, so that its ranges and bytes are the loop's constants.
template <const ByteClass& byteClass>
std::size_t RunEnd(std::string_view text, std::size_t at) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* byte = begin + at;
  const auto* const end = begin + text.size();
#if defined(__SSE2__)
  const auto inClass = [](const unsigned char* from) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    return static_cast<unsigned>(_mm_movemask_epi8(InClass<byteClass>(block)));
  };
  for (; end - byte >= 16; byte += 16) {
    const unsigned in = inClass(byte);
    if (in != 0xFFFF) return static_cast<std::size_t>(byte - begin) + std::countr_one(in);
  }
  // The last few bytes in a block that ends with the text, those before
  // them taken as in the class: no byte-by-byte loop over a short tail.
  if (byte != end && end - begin >= 16) {
    const unsigned before = (1u << (16 - (end - byte))) - 1;
    const unsigned in = inClass(end - 16) | before;
    return in == 0xFFFF ? text.size()
                        : static_cast<std::size_t>(end - 16 - begin) + std::countr_one(in);
  }
#endif
  const ByteTable& table = byteClass.table;
  while (end - byte >= 8 && (table[byte[0]] & table[byte[1]] & table[byte[2]] & table[byte[3]] &
                             table[byte[4]] & table[byte[5]] & table[byte[6]] & table[byte[7]])) {
    byte += 8;
  }
  while (byte != end && table[*byte]) ++byte;
  return static_cast<std::size_t>(byte - begin);
}

// A class as two tables of 16 bits each, looked up by a byte's low and high
// nibble: the byte is in the class when its two entries share a bit. Each bit
// stands for the low nibbles of one or more rows of 16 bytes, so a class of
// at most 8 kinds of row has them, as every class of a link's bytes does.
struct NibbleTables {
  std::array<std::uint8_t, 16> low{};
  std::array<std::uint8_t, 16> high{};
};

constexpr NibbleTables NibbleTablesOf(const ByteClass& byteClass) {
  std::array<std::uint16_t, 8> rows{};  // the low nibbles of each bit's rows
  std::size_t rowCount = 0;
  NibbleTables tables;
  for (std::size_t high = 0; high < 16; ++high) {
    std::uint16_t row = 0;
    for (std::size_t low = 0; low < 16; ++low) {
      if (byteClass.table[high * 16 + low] != 0) row = static_cast<std::uint16_t>(row | 1u << low);
    }
    if (row == 0) continue;
    std::size_t bit = 0;
    while (bit < rowCount && rows[bit] != row) ++bit;
    if (bit == rowCount) {
      if (rowCount == rows.size()) throw "a class of more than 8 kinds of row has no nibble tables";
      rows[rowCount++] = row;
    }
    tables.high[high] = static_cast<std::uint8_t>(1u << bit);
    for (std::size_t low = 0; low < 16; ++low) {
      if ((row >> low & 1) != 0)
        tables.low[low] = static_cast<std::uint8_t>(tables.low[low] | 1u << bit);
    }
  }
  return tables;
}

// The widest vector loop of the runs the processor runs (32 bytes a step
// with AVX2), picked by the vector level (WideRuns.cpp): where the run from
// `at` of the class of tables `low` and `high` ends in the `size` bytes at
// `text`, at least 32 of them. nullptr where RunEnd's own loop is the widest.
struct WideRunLoops {
  std::size_t (*runEnd)(const char* text, std::size_t size, std::size_t at, const std::uint8_t* low,
                        const std::uint8_t* high);
};
extern const KernelsAtLevel<WideRunLoops> wideRunLoops;

// RunEnd for runs long enough to pay for a call: a link's run, the text
// between links.
template <const ByteClass& byteClass>
std::size_t WideRunEnd(std::string_view text, std::size_t at) {
  static constexpr NibbleTables kTables = NibbleTablesOf(byteClass);
  if (text.size() >= 32) {
    if (const auto loop = wideRunLoops->runEnd) {
      return loop(text.data(), text.size(), at, kTables.low.data(), kTables.high.data());
    }
  }
  return RunEnd<byteClass>(text, at);
}

// How many of the bytes of `text` are `byte`: sixteen at a time with SSE2.
inline std::size_t CountOf(std::string_view text, char byte) {
  std::size_t count = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  while (text.size() - at >= 16) {
    // Up to 255 blocks add their bytes' 0 or -1 before the sums are taken.
    __m128i sums = _mm_setzero_si128();
    for (int block = 0; block < 255 && text.size() - at >= 16; ++block, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i halves = _mm_sad_epu8(sums, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
  }
#endif
  for (; at < text.size(); ++at) count += text[at] == byte;
  return count;
}

// Where the last `byte` of `text` is, npos when it holds none: sixteen at a
// time from the end with SSE2.
inline std::size_t LastOf(std::string_view text, char byte) {
  std::size_t end = text.size();
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  for (; end >= 16; end -= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + end - 16));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    if (found != 0) return end - 16 + static_cast<std::size_t>(31 - std::countl_zero(found));
  }
#endif
  while (end > 0) {
    if (text[--end] == byte) return end;
  }
  return std::string_view::npos;
}

}  // namespace linkcoder
