// Built with SSSE3; see Coder3to4Kernels.h.
#include "Coder3to4Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace linkcoder::kernels {
namespace {

__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The characters of the values that fall in one 16-entry quarter of the
// table, 0 for the others. Shifted into the quarter, a value in it is 0..15;
// adding 0x70 with saturation keeps those below 0x80 and lifts every other to
// 0x80 or more, which a shuffle answers with 0.
__m128i LookUpQuarter(__m128i values, __m128i quarter, char start) {
  const __m128i local = _mm_sub_epi8(values, _mm_set1_epi8(start));
  return _mm_shuffle_epi8(quarter, _mm_adds_epu8(local, _mm_set1_epi8(0x70)));
}

// Sixteen 6-bit values to their characters.
__m128i LookUp(__m128i values, const __m128i (&quarters)[4]) {
  return _mm_or_si128(
      _mm_or_si128(LookUpQuarter(values, quarters[0], 0), LookUpQuarter(values, quarters[1], 16)),
      _mm_or_si128(LookUpQuarter(values, quarters[2], 32), LookUpQuarter(values, quarters[3], 48)));
}

}  // namespace

std::size_t EncodeSsse3(const char* in, std::size_t size, const char* table, char* out) {
  const __m128i quarters[4] = {Load(table), Load(table + 16), Load(table + 32), Load(table + 48)};
  // Each 32-bit lane gets the bytes b, a, c, b of its group a b c, so that its
  // low 16 bits are a:b and its high 16 bits b:c.
  const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
  std::size_t done = 0;
  for (; size - done >= 16; done += 12, out += 16) {
    const __m128i bytes = _mm_shuffle_epi8(Load(in + done), spread);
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

std::size_t DecodeSsse3(const char* in, std::size_t size, char* out) {
  // A character is in the alphabet when the class bits of its low nibble and
  // of its high nibble share none: each high nibble of the alphabet has one
  // bit (0x10 for those with no alphabet character), and a low nibble has the
  // bits of the high nibbles whose row lacks it.
  const __m128i lowClasses = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                           0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m128i highClasses = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10,
                                            0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  // What to add to a character to get its value, by its high nibble; the
  // entry before "+"'s row is "/"'s.
  const __m128i shifts = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i nibble = _mm_set1_epi8(0x0F);
  // The three bytes of each 32-bit group value, most significant first.
  const __m128i gather = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  std::size_t done = 0;
  for (; size - done >= 16; done += 16, out += 12) {
    const __m128i chars = Load(in + done);
    const __m128i high = _mm_and_si128(_mm_srli_epi32(chars, 4), nibble);
    const __m128i clash = _mm_and_si128(_mm_shuffle_epi8(lowClasses, _mm_and_si128(chars, nibble)),
                                        _mm_shuffle_epi8(highClasses, high));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(clash, _mm_setzero_si128())) != 0xFFFF) break;
    const __m128i slash = _mm_cmpeq_epi8(chars, _mm_set1_epi8('/'));
    const __m128i values = _mm_add_epi8(chars, _mm_shuffle_epi8(shifts, _mm_add_epi8(high, slash)));
    // c1 c2 c3 c4 -> c1 << 6 | c2 and c3 << 6 | c4 -> one 24-bit value: with
    // every value below 64 the fields do not overlap, so adding is OR-ing.
    const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
    const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(groups, gather));
  }
  return done;
}

}  // namespace linkcoder::kernels

#endif
