// Built with AVX2; see Coder3to4Kernels.h. The same steps as the SSSE3 loops,
// on both 16-byte halves of a register at once.
#include "Coder3to4Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace linkcoder::kernels {
namespace {

__m128i Load16(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
__m256i Load(const char* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
void Store(char* at, __m256i bytes) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes); }

// A block of 24 bytes to encode lies in a register as bytes 4..15 of the low
// half and 0..11 of the high half: one load from 4 bytes before the block.
// The first block of the bytes is read from its start and the last from 8
// bytes before it, and moved into place.
__m256i LoadFirstBlock(const char* in) {
  return _mm256_permutevar8x32_epi32(Load(in), _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6));
}
__m256i LoadMiddleBlock(const char* in) { return Load(in - 4); }
__m256i LoadLastBlock(const char* in) {
  return _mm256_permutevar8x32_epi32(Load(in - 8), _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7));
}

// The 6-bit values of the eight groups of a block, one a byte, in order.
__m256i SixBitValues(__m256i block) {
  // Each 32-bit lane gets the bytes b, a, c, b of its group a b c: its low 16
  // bits are a:b and its high 16 bits b:c.
  const __m256i spread = _mm256_setr_epi8(5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 14, 13, 15, 14, 1,
                                          0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m256i lanes = _mm256_shuffle_epi8(block, spread);
  // a:b >> 10 is value 1 in byte 0, b:c >> 6 ends in value 3 in byte 2;
  // a:b << 4 ends in value 2 in byte 1, b:c << 8 in value 4 in byte 3. Each
  // byte is taken from its shift and cut to 6 bits.
  const __m256i down = _mm256_mulhi_epu16(lanes, _mm256_set1_epi32(0x04000040));
  const __m256i up = _mm256_mullo_epi16(lanes, _mm256_set1_epi32(0x01000010));
  return _mm256_and_si256(_mm256_blendv_epi8(down, up, _mm256_set1_epi32(0xFF00FF00)),
                          _mm256_set1_epi8(0x3F));
}

// Thirty-two 6-bit values to their characters in a table: the low four bits
// pick an entry in each quarter of the table, bits 4 and 5 (moved up to bit 7
// of their byte) pick the quarter.
__m256i LookUp(__m256i values, const __m256i (&quarters)[4]) {
  const __m256i bit4 = _mm256_slli_epi16(values, 3);
  const __m256i bit5 = _mm256_slli_epi16(values, 2);
  const __m256i low = _mm256_blendv_epi8(_mm256_shuffle_epi8(quarters[0], values),
                                         _mm256_shuffle_epi8(quarters[1], values), bit4);
  const __m256i high = _mm256_blendv_epi8(_mm256_shuffle_epi8(quarters[2], values),
                                          _mm256_shuffle_epi8(quarters[3], values), bit4);
  return _mm256_blendv_epi8(low, high, bit5);
}

// Thirty-two 6-bit values to their MIME characters; see the SSSE3 loop.
__m256i MimeCharacters(__m256i values) {
  const __m256i offsets =
      _mm256_setr_epi8(-16, 0, 0, 65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0,
                       65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19);
  const __m256i range = _mm256_sub_epi8(_mm256_max_epu8(values, _mm256_set1_epi8(51)),
                                        _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
  return _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
}

// Encodes blocks of 24 bytes into 32 characters each; the last block ends
// with the bytes and may overlap the one before.
template <typename Characters>
std::size_t EncodeBlocks(const char* in, std::size_t size, char* out, Characters characters) {
  if (size < 32) return 0;
  const char* const end = in + size;
  char* const lastOut = out + (size - 24) / 3 * 4;
  Store(out, characters(SixBitValues(LoadFirstBlock(in))));
  // A middle block is read up to 28 bytes past its start.
  const char* const middleEnd = in + 24 + (size - 28) / 24 * 24;
#pragma GCC unroll 4
  for (in += 24, out += 32; in != middleEnd; in += 24, out += 32) {
    Store(out, characters(SixBitValues(LoadMiddleBlock(in))));
  }
  // 6 to 27 bytes are left; of 27, the last block would leave the first three
  // out, so half a block (in the low half of a register) goes first.
  if (end - in > 24) {
    const __m256i half = _mm256_castsi128_si256(Load16(in - 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm256_castsi256_si128(characters(SixBitValues(half))));
  }
  Store(lastOut, characters(SixBitValues(LoadLastBlock(end - 24))));
  return size;
}

// Each byte's high nibble.
__m256i HighNibbles(__m256i chars) {
  return _mm256_and_si256(_mm256_srli_epi32(chars, 4), _mm256_set1_epi8(0x0F));
}

// Whether all 32 characters are in the alphabet; see the SSSE3 loop.
bool InAlphabet(__m256i chars, __m256i high) {
  const __m256i rowsWithLow =
      _mm256_setr_epi8(0x0A, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0C, 0x05, 0x04,
                       0x04, 0x04, 0x05, 0x0A, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E,
                       0x0C, 0x05, 0x04, 0x04, 0x04, 0x05);
  const __m256i row =
      _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                       0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  // Set when every bit of the row is among those of its low nibble.
  return _mm256_testc_si256(_mm256_shuffle_epi8(rowsWithLow, chars),
                            _mm256_shuffle_epi8(row, high));
}

// The values of alphabet characters.
__m256i Values(__m256i chars, __m256i high) {
  const __m256i shifts = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i slash = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('/'));
  return _mm256_add_epi8(chars, _mm256_shuffle_epi8(shifts, _mm256_add_epi8(high, slash)));
}

// Thirty-two values below 64 to their 24 bytes at `out`, and 4 bytes more.
void StoreBytes(char* out, __m256i values) {
  const __m256i gather = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2,
                                          1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
  const __m256i groups =
      _mm256_shuffle_epi8(_mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000)), gather);
  // Twelve bytes in each half: the second half's store covers the first's last four.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(groups));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(groups, 1));
}

}  // namespace

std::size_t EncodeAvx2(const char* in, std::size_t size, const char* table, char* out) {
  const __m256i quarters[4] = {_mm256_broadcastsi128_si256(Load16(table)),
                               _mm256_broadcastsi128_si256(Load16(table + 16)),
                               _mm256_broadcastsi128_si256(Load16(table + 32)),
                               _mm256_broadcastsi128_si256(Load16(table + 48))};
  return EncodeBlocks(in, size, out, [&](__m256i values) { return LookUp(values, quarters); });
}

std::size_t EncodeMimeAvx2(const char* in, std::size_t size, char* out) {
  return EncodeBlocks(in, size, out, [](__m256i values) { return MimeCharacters(values); });
}

std::size_t DecodeAvx2(const char* in, std::size_t size, char* out) {
  const char* const start = in;
  const char* const end = in + size / 32 * 32;
  for (; in != end; in += 32, out += 24) {
    const __m256i chars = Load(in);
    const __m256i high = HighNibbles(chars);
    if (!InAlphabet(chars, high)) break;
    StoreBytes(out, Values(chars, high));
  }
  return static_cast<std::size_t>(in - start);
}

}  // namespace linkcoder::kernels

#endif
