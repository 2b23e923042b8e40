// Built with AVX2; see Coder3to4Kernels.h. The same steps as the SSSE3 loops,
// on both 16-byte halves of a register at once.
#include "Coder3to4Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace linkcoder::kernels {
namespace {

__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
__m256i LoadBoth(const char* low, const char* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load(low)), Load(high), 1);
}

// Thirty-two 6-bit values to their characters: the low four bits pick an
// entry in each quarter of the table, bits 4 and 5 (moved up to bit 7 of
// their byte) pick the quarter.
__m256i LookUp(__m256i values, const __m256i (&quarters)[4]) {
  const __m256i bit4 = _mm256_slli_epi16(values, 3);
  const __m256i bit5 = _mm256_slli_epi16(values, 2);
  const __m256i low = _mm256_blendv_epi8(_mm256_shuffle_epi8(quarters[0], values),
                                         _mm256_shuffle_epi8(quarters[1], values), bit4);
  const __m256i high = _mm256_blendv_epi8(_mm256_shuffle_epi8(quarters[2], values),
                                          _mm256_shuffle_epi8(quarters[3], values), bit4);
  return _mm256_blendv_epi8(low, high, bit5);
}

// Each byte's high nibble.
__m256i HighNibbles(__m256i chars) {
  return _mm256_and_si256(_mm256_srli_epi32(chars, 4), _mm256_set1_epi8(0x0F));
}

// Not zero in the bytes of characters outside the alphabet; see DecodeSsse3.
__m256i Clash(__m256i chars, __m256i high) {
  const __m256i lowClasses =
      _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B,
                       0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                       0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i highClasses =
      _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  const __m256i low = _mm256_and_si256(chars, _mm256_set1_epi8(0x0F));
  return _mm256_and_si256(_mm256_shuffle_epi8(lowClasses, low),
                          _mm256_shuffle_epi8(highClasses, high));
}

// The values of alphabet characters.
__m256i Values(__m256i chars, __m256i high) {
  const __m256i shifts = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i slash = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('/'));
  return _mm256_add_epi8(chars, _mm256_shuffle_epi8(shifts, _mm256_add_epi8(high, slash)));
}

// Thirty-two values below 64 to their 24 bytes at `out`, and 8 bytes more.
void StoreBytes(char* out, __m256i values) {
  const __m256i gather = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2,
                                          1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  // The twelve bytes of each half, side by side.
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
  const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                      _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, gather), join));
}

// The 6-bit values of the eight groups in the 24 bytes at `in` (28 readable),
// one a byte, in order; see EncodeSsse3.
__m256i SixBitValues(const char* in) {
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, 1, 0,
                                          2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m256i bytes = _mm256_shuffle_epi8(LoadBoth(in, in + 12), spread);
  const __m256i first = _mm256_mulhi_epu16(_mm256_and_si256(bytes, _mm256_set1_epi32(0x0FC0FC00)),
                                           _mm256_set1_epi32(0x04000040));
  const __m256i second = _mm256_mullo_epi16(_mm256_and_si256(bytes, _mm256_set1_epi32(0x003F03F0)),
                                            _mm256_set1_epi32(0x01000010));
  return _mm256_or_si256(first, second);
}

}  // namespace

std::size_t EncodeAvx2(const char* in, std::size_t size, const char* table, char* out) {
  const __m256i quarters[4] = {
      _mm256_broadcastsi128_si256(Load(table)), _mm256_broadcastsi128_si256(Load(table + 16)),
      _mm256_broadcastsi128_si256(Load(table + 32)), _mm256_broadcastsi128_si256(Load(table + 48))};
  std::size_t done = 0;
  for (; size - done >= 28; done += 24, out += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), LookUp(SixBitValues(in + done), quarters));
  }
  return done;
}

std::size_t EncodeMimeAvx2(const char* in, std::size_t size, char* out) {
  // What to add to a value to get its character, by range: 0 for 26..51
  // ("a".."z"), 1 to 10 for 52..61 ("0".."9"), 11 for 62 ("+"), 12 for 63
  // ("/"), 13 for 0..25 ("A".."Z").
  const __m256i shifts =
      _mm256_setr_epi8(71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0, 71, -4, -4,
                       -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 65, 0, 0);
  std::size_t done = 0;
  for (; size - done >= 28; done += 24, out += 32) {
    const __m256i values = SixBitValues(in + done);
    const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
    const __m256i range = _mm256_or_si256(_mm256_subs_epu8(values, _mm256_set1_epi8(51)),
                                          _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_add_epi8(values, _mm256_shuffle_epi8(shifts, range)));
  }
  return done;
}

std::size_t DecodeAvx2(const char* in, std::size_t size, char* out) {
  std::size_t done = 0;
  // Two blocks a step, one test for both.
  for (; size - done >= 64; done += 64, out += 48) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done + 32));
    const __m256i firstHigh = HighNibbles(first);
    const __m256i secondHigh = HighNibbles(second);
    const __m256i clash = _mm256_or_si256(Clash(first, firstHigh), Clash(second, secondHigh));
    if (!_mm256_testz_si256(clash, clash)) break;
    StoreBytes(out, Values(first, firstHigh));
    StoreBytes(out + 24, Values(second, secondHigh));
  }
  for (; size - done >= 32; done += 32, out += 24) {
    const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
    const __m256i high = HighNibbles(chars);
    const __m256i clash = Clash(chars, high);
    if (!_mm256_testz_si256(clash, clash)) break;
    StoreBytes(out, Values(chars, high));
  }
  return done;
}

}  // namespace linkcoder::kernels

#endif
