#include "Encode3to4Simd.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace linkcoder {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// The characters of the values that fall in one 16-entry quarter of the
// table, 0 for the others. Shifted into the quarter, a value in it is 0..15;
// adding 0x70 with saturation keeps those below 0x80 and lifts every other to
// 0x80 or more, which a shuffle answers with 0.
__attribute__((target("ssse3"))) inline __m128i LookUpQuarter(__m128i values, __m128i quarter,
                                                              char start) {
  const __m128i local = _mm_sub_epi8(values, _mm_set1_epi8(start));
  return _mm_shuffle_epi8(quarter, _mm_adds_epu8(local, _mm_set1_epi8(0x70)));
}

// Sixteen 6-bit values to their characters.
__attribute__((target("ssse3"))) inline __m128i LookUp(__m128i values,
                                                       const __m128i (&quarters)[4]) {
  return _mm_or_si128(
      _mm_or_si128(LookUpQuarter(values, quarters[0], 0), LookUpQuarter(values, quarters[1], 16)),
      _mm_or_si128(LookUpQuarter(values, quarters[2], 32), LookUpQuarter(values, quarters[3], 48)));
}

__attribute__((target("ssse3"))) std::size_t EncodeSsse3(const char* in, std::size_t size,
                                                         std::string_view table, char* out) {
  const __m128i quarters[4] = {
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16)),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 32)),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 48)),
  };
  // Each 32-bit lane gets the bytes b, a, c, b of its group a b c, so that its
  // low 16 bits are a:b and its high 16 bits b:c.
  const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
  std::size_t done = 0;
  for (; size - done >= 16; done += 12, out += 16) {
    const __m128i bytes =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done)), spread);
    // Values 1 and 3 (a >> 2 and c's high bits with b's low) move down by
    // multiplying high halves; values 2 and 4 move up by multiplying low ones.
    const __m128i first = _mm_mulhi_epu16(_mm_and_si128(bytes, _mm_set1_epi32(0x0FC0FC00)),
                                          _mm_set1_epi32(0x04000040));
    const __m128i second = _mm_mullo_epi16(_mm_and_si128(bytes, _mm_set1_epi32(0x003F03F0)),
                                           _mm_set1_epi32(0x01000010));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     LookUp(_mm_or_si128(first, second), quarters));
  }
  return done;
}

}  // namespace

std::size_t EncodeGroupsSimd(const char* in, std::size_t size, std::string_view table, char* out) {
  static const bool hasSsse3 = __builtin_cpu_supports("ssse3");
  return hasSsse3 ? EncodeSsse3(in, size, table, out) : 0;
}

#else

std::size_t EncodeGroupsSimd(const char*, std::size_t, std::string_view, char*) { return 0; }

#endif

}  // namespace linkcoder
