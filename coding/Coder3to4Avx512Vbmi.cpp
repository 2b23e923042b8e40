// Built with AVX-512 VBMI; see Coder3to4Kernels.h. A byte permute across a
// whole register (`vpermb`) looks up any 64-character table, so one loop
// serves every encoder, and masked loads and stores take the last groups.
#include "Coder3to4Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>

// GCC 12 takes the undefined register that its headers start these
// intrinsics from for an uninitialized variable (its bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace linkcoder::kernels {
namespace {

struct Bytes64 {
  alignas(64) unsigned char at[64];
};

// Each 32-bit lane gets the bytes b, a, c, b of its group a b c: its low 16
// bits are a:b and its high 16 bits b:c.
constexpr Bytes64 kSpread = [] {
  Bytes64 spread{};
  for (int group = 0; group < 16; ++group) {
    const auto a = static_cast<unsigned char>(3 * group);
    unsigned char* const lane = spread.at + 4 * group;
    lane[0] = a + 1;
    lane[1] = a;
    lane[2] = a + 2;
    lane[3] = a + 1;
  }
  return spread;
}();

// The value of each character code below 128, 0x80 for those outside the
// MIME alphabet: the top bit marks a character the loop leaves.
struct Values128 {
  alignas(64) unsigned char at[128];
};
constexpr Values128 kValues = [] {
  Values128 values{};
  for (unsigned char& value : values.at) value = 0x80;
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int value = 0; value < 64; ++value) {
    values.at[static_cast<unsigned char>(alphabet[value])] = static_cast<unsigned char>(value);
  }
  return values;
}();

// Four blocks of 16 group values (a 32-bit lane each, low byte first) to
// their 192 bytes, most significant first: register r of the three takes
// its bytes from blocks r and r + 1 (indices from 64). The first also puts
// one block's 48 bytes at 0 to 47.
struct Joins {
  Bytes64 of[3];
};
constexpr Joins kJoins = [] {
  Joins joins{};
  for (int at = 0; at < 192; ++at) {
    const int block = at / 48;
    const int byte = at % 48;
    const int reg = at / 64;
    joins.of[reg].at[at % 64] =
        static_cast<unsigned char>((block == reg ? 0 : 64) + 4 * (byte / 3) + 2 - byte % 3);
  }
  return joins;
}();

constexpr Bytes64 kCounting = [] {
  Bytes64 counting{};
  for (int at = 0; at < 64; ++at) counting.at[at] = static_cast<unsigned char>(at);
  return counting;
}();

__m512i Load(const void* at) { return _mm512_loadu_si512(at); }
void Store(void* at, __m512i bytes) { _mm512_storeu_si512(at, bytes); }

// The first `count` (0 to 64) bytes.
__mmask64 First(std::size_t count) {
  return count < 64 ? (__mmask64{1} << count) - 1 : ~__mmask64{0};
}

// A masked load or store costs some 600 cycles here when its 64 bytes reach
// into a page it may not touch (not mapped in yet, or read-only for a
// store), even where the bytes there are masked off. So where the 64 bytes
// from `at` would leave its page and the `count` bytes do not, the access
// takes the last 64 of the page: how far up the bytes then sit.
std::size_t WindowShift(const void* at, std::size_t count) {
  constexpr std::size_t kPage = 4096;  // the smallest
  const std::size_t inPage = reinterpret_cast<std::uintptr_t>(at) % kPage;
  return inPage + 64 > kPage && inPage + count <= kPage ? inPage + 64 - kPage : 0;
}

template <typename Byte>
Byte* Before(Byte* at, std::size_t bytes) {
  return reinterpret_cast<Byte*>(reinterpret_cast<std::uintptr_t>(at) - bytes);
}

// `count` (up to 64) bytes from `in`, the rest 0.
__m512i LoadFirst(const char* in, std::size_t count) {
  const std::size_t shift = WindowShift(in, count);
  const __m512i window = _mm512_maskz_loadu_epi8(First(count) << shift, Before(in, shift));
  if (shift == 0) return window;
  const __m512i down =
      _mm512_add_epi8(Load(kCounting.at), _mm512_set1_epi8(static_cast<char>(shift)));
  return _mm512_maskz_permutexvar_epi8(First(count), down, window);
}

// The first `count` (up to 64) of `bytes` to `out`.
void StoreFirst(char* out, std::size_t count, __m512i bytes) {
  const std::size_t shift = WindowShift(out, count);
  if (shift != 0) {
    const __m512i up =
        _mm512_sub_epi8(Load(kCounting.at), _mm512_set1_epi8(static_cast<char>(shift)));
    bytes = _mm512_permutexvar_epi8(up, bytes);
  }
  _mm512_mask_storeu_epi8(Before(out, shift), First(count) << shift, bytes);
}

class Encoder {
 public:
  explicit Encoder(const char* table)
      : characters_(Load(table)),
        spread_(Load(kSpread.at)),
        spreadUp_(_mm512_add_epi8(spread_, _mm512_set1_epi8(16))),
        // In each 64-bit pair of lanes, where the values of the two groups
        // start: bits 10 and 4 of a:b, 6 and 0 of b:c (at 16), and 32 on.
        fields_(_mm512_set1_epi64(0x3036242A1016040A)) {}

  // The 64 characters of the 16 groups at bytes 0 to 47, or 16 to 63.
  __m512i operator()(__m512i bytes) const {
    return Characters(_mm512_permutexvar_epi8(spread_, bytes));
  }
  __m512i Up(__m512i bytes) const { return Characters(_mm512_permutexvar_epi8(spreadUp_, bytes)); }

 private:
  // Each 8-bit field of the shift has its 6-bit value at the bottom; the
  // table permute reads only those six bits.
  __m512i Characters(__m512i lanes) const {
    return _mm512_permutexvar_epi8(_mm512_multishift_epi64_epi8(fields_, lanes), characters_);
  }

  __m512i characters_;
  __m512i spread_;
  __m512i spreadUp_;
  __m512i fields_;
};

// Each character's value, with the top bit set outside the alphabet.
class Values {
 public:
  Values() : low_(Load(kValues.at)), high_(Load(kValues.at + 64)) {}
  __m512i operator()(__m512i chars) const { return _mm512_permutex2var_epi8(low_, chars, high_); }

 private:
  __m512i low_;
  __m512i high_;
};

__m512i Or3(__m512i a, __m512i b, __m512i c) { return _mm512_ternarylogic_epi32(a, b, c, 0xFE); }

// Where characters have no value: outside the alphabet, or from 0x80 (which
// the permute reads as the code 128 below): the top bit of either.
__mmask64 Outside(__m512i valuesOrChars) { return _mm512_movepi8_mask(valuesOrChars); }
__mmask64 Outside(__m512i values, __m512i chars) { return Outside(_mm512_or_si512(values, chars)); }

// Values below 64, four a lane, to the lane's 24-bit group value.
__m512i GroupValues(__m512i values) {
  // c1 c2 c3 c4 -> c1 << 6 | c2 and c3 << 6 | c4 -> one 24-bit value: with
  // every value below 64 the fields do not overlap, so adding is OR-ing.
  const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140));
  return _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00011000));
}

// Asking for each line of the text for writing 1 KiB before it is written
// made 1 MiB a tenth faster here, where bytes and text outgrow the L2; up to
// 64 KiB, within the L2, it gained nothing, and with 16 MiB, whose bytes and
// text outgrow the L3, it made the loop a twentieth slower. (Every processor
// with these instructions has PREFETCHW.)
bool PrefetchesText(std::size_t size) {
  return size >= (std::size_t{512} << 10) && size < (std::size_t{8} << 20);
}

// The blocks from `in` to `end`, each read 64 bytes from its start.
template <bool kPrefetch>
void EncodeWholeBlocks(const Encoder& encode, const char*& in, const char* end, char*& out) {
#pragma GCC unroll 4
  for (; in != end; in += 48, out += 64) {
    if constexpr (kPrefetch) __builtin_prefetch(out + 1024, 1);
    Store(out, encode(Load(in)));
  }
}

}  // namespace

std::size_t EncodeAvx512Vbmi(const char* in, std::size_t size, const char* table, char* out) {
  const Encoder encode(table);
  const char* const end = in + size;
  if (size < 64) {
    while (in != end) {
      const std::size_t left = static_cast<std::size_t>(end - in);
      const std::size_t count = left < 48 ? left : 48;
      StoreFirst(out, count / 3 * 4, encode(LoadFirst(in, count)));
      in += count;
      out += count / 3 * 4;
    }
    return size;
  }
  // A block is read 64 bytes from its start; the one before the last, where
  // fewer than 64 bytes are left for it, from 16 bytes before; the last one
  // ends with the bytes and overlaps the one before.
  char* const outEnd = out + size / 3 * 4;
  const char* const wholeEnd = in + (size - 16) / 48 * 48;
  if (PrefetchesText(size)) {
    EncodeWholeBlocks<true>(encode, in, wholeEnd, out);
  } else {
    EncodeWholeBlocks<false>(encode, in, wholeEnd, out);
  }
  if (end - in > 48) Store(out, encode.Up(Load(in - 16)));
  if (in != end) Store(outEnd - 64, encode.Up(Load(end - 64)));
  return size;
}

std::size_t DecodeAvx512Vbmi(const char* in, std::size_t size, char* out) {
  const Values values;
  const __m512i join0 = Load(kJoins.of[0].at);
  const __m512i join1 = Load(kJoins.of[1].at);
  const __m512i join2 = Load(kJoins.of[2].at);
  const char* const start = in;
  const char* const end = in + size / 4 * 4;
  // Four blocks of 64 characters a step, their 192 bytes stored as three
  // whole registers.
  for (; end - in >= 256; in += 256, out += 192) {
    const __m512i chars0 = Load(in);
    const __m512i chars1 = Load(in + 64);
    const __m512i chars2 = Load(in + 128);
    const __m512i chars3 = Load(in + 192);
    const __m512i values0 = values(chars0);
    const __m512i values1 = values(chars1);
    const __m512i values2 = values(chars2);
    const __m512i values3 = values(chars3);
    const __m512i some = Or3(values0, chars0, values1);
    const __m512i more = Or3(chars1, values2, chars2);
    if (Outside(Or3(some, more, _mm512_or_si512(values3, chars3))) != 0) break;
    const __m512i groups0 = GroupValues(values0);
    const __m512i groups1 = GroupValues(values1);
    const __m512i groups2 = GroupValues(values2);
    const __m512i groups3 = GroupValues(values3);
    Store(out, _mm512_permutex2var_epi8(groups0, join0, groups1));
    Store(out + 64, _mm512_permutex2var_epi8(groups1, join1, groups2));
    Store(out + 128, _mm512_permutex2var_epi8(groups2, join2, groups3));
  }
  // Single blocks while 80 characters remain: a block's store of a whole
  // register writes 16 bytes past its 48, which the room holds (60 bytes,
  // and the overrun of 4).
  for (; end - in >= 80; in += 64, out += 48) {
    const __m512i chars = Load(in);
    const __m512i blockValues = values(chars);
    if (Outside(blockValues, chars) != 0) break;
    Store(out, _mm512_permutexvar_epi8(join0, GroupValues(blockValues)));
  }
  // The last blocks, and the groups of a block before the first character
  // outside the alphabet: the missing characters of a short block count as
  // NUL, outside too.
  while (in != end) {
    const std::size_t left = static_cast<std::size_t>(end - in);
    const std::size_t count = left < 64 ? left : 64;
    const __m512i chars = LoadFirst(in, count);
    const __m512i blockValues = values(chars);
    const __mmask64 outside = Outside(blockValues, chars);
    const std::size_t inside =
        outside == 0 ? 64 : static_cast<std::size_t>(__builtin_ctzll(outside)) / 4 * 4;
    StoreFirst(out, inside / 4 * 3, _mm512_permutexvar_epi8(join0, GroupValues(blockValues)));
    in += inside;
    out += inside / 4 * 3;
    if (inside != count) break;
  }
  return static_cast<std::size_t>(in - start);
}

}  // namespace linkcoder::kernels

#endif
