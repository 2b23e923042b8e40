// Built with SSSE3; see Coder3to4Kernels.h.
#include "Coder3to4Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace linkcoder::kernels {
namespace {

__m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
void Store(char* at, __m128i bytes) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes); }

// The 6-bit values of the four groups in the first 12 of `bytes`, one a byte,
// in order.
__m128i SixBitValues(__m128i bytes) {
  // Each 32-bit lane gets the bytes b, a, c, b of its group a b c, so that its
  // low 16 bits are a:b and its high 16 bits b:c.
  const __m128i spread = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  const __m128i lanes = _mm_shuffle_epi8(bytes, spread);
  // Values 1 and 3 (a >> 2 and c's high bits with b's low) move down by
  // multiplying high halves; values 2 and 4 move up by multiplying low ones.
  const __m128i first =
      _mm_mulhi_epu16(_mm_and_si128(lanes, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
  const __m128i second =
      _mm_mullo_epi16(_mm_and_si128(lanes, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
  return _mm_or_si128(first, second);
}

// The characters of the values that fall in one 16-entry quarter of the
// table, 0 for the others. Shifted into the quarter, a value in it is 0..15;
// adding 0x70 with saturation keeps those below 0x80 and lifts every other to
// 0x80 or more, which a shuffle answers with 0.
__m128i LookUpQuarter(__m128i values, __m128i quarter, char start) {
  const __m128i local = _mm_sub_epi8(values, _mm_set1_epi8(start));
  return _mm_shuffle_epi8(quarter, _mm_adds_epu8(local, _mm_set1_epi8(0x70)));
}

// Sixteen 6-bit values to their characters in a table.
__m128i LookUp(__m128i values, const __m128i (&quarters)[4]) {
  return _mm_or_si128(
      _mm_or_si128(LookUpQuarter(values, quarters[0], 0), LookUpQuarter(values, quarters[1], 16)),
      _mm_or_si128(LookUpQuarter(values, quarters[2], 32), LookUpQuarter(values, quarters[3], 48)));
}

// Sixteen 6-bit values to their MIME characters: each value gets the offset
// of its range, numbered by a maximum and a compare.
__m128i MimeCharacters(__m128i values) {
  // The maximum with 51 leaves 51 below 52 and 52..63 above; the compare's -1
  // above 25 adds one. The shuffle reads the low four bits: 3 for 0..25
  // ("A".."Z"), 4 for 26..51 ("a".."z"), 5 to 14 for 52..61 ("0".."9"), 15 for
  // 62 ("+"), 0 for 63 ("/"). A maximum runs on more ports than a saturating
  // subtract would.
  const __m128i offsets =
      _mm_setr_epi8(-16, 0, 0, 65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19);
  const __m128i range = _mm_sub_epi8(_mm_max_epu8(values, _mm_set1_epi8(51)),
                                     _mm_cmpgt_epi8(values, _mm_set1_epi8(25)));
  return _mm_add_epi8(values, _mm_shuffle_epi8(offsets, range));
}

// Encodes blocks of 12 bytes, each read as 16, into 16 characters each; the
// last block ends with the bytes and may overlap the one before.
template <typename Characters>
std::size_t EncodeBlocks(const char* in, std::size_t size, char* out, Characters characters) {
  if (size < 16) return 0;
  const char* const end = in + size;
  char* const lastOut = out + (size - 12) / 3 * 4;
  // A block is read up to 16 bytes past its start.
  const char* const wholeEnd = in + (size - 4) / 12 * 12;
  for (; in != wholeEnd; in += 12, out += 16) Store(out, characters(SixBitValues(Load(in))));
  // 6 to 15 bytes are left, read in one load that ends with them: the last 12
  // are its bytes 4 to 15; of 15, the first 12 (bytes 1 to 12) go first.
  const __m128i tail = Load(end - 16);
  if (end - in > 12) Store(out, characters(SixBitValues(_mm_srli_si128(tail, 1))));
  Store(lastOut, characters(SixBitValues(_mm_srli_si128(tail, 4))));
  return size;
}

}  // namespace

std::size_t EncodeSsse3(const char* in, std::size_t size, const char* table, char* out) {
  const __m128i quarters[4] = {Load(table), Load(table + 16), Load(table + 32), Load(table + 48)};
  return EncodeBlocks(in, size, out, [&](__m128i values) { return LookUp(values, quarters); });
}

std::size_t EncodeMimeSsse3(const char* in, std::size_t size, char* out) {
  return EncodeBlocks(in, size, out, [](__m128i values) { return MimeCharacters(values); });
}

std::size_t DecodeSsse3(const char* in, std::size_t size, char* out) {
  // A character is in the alphabet when its row (high nibble) holds its low
  // nibble. Each row of the alphabet has a bit, 0x10 stands for the rows
  // without alphabet characters, and a low nibble has the bits of the rows
  // that hold it: the row's bit must be among them. A character from 0x80 has
  // no low nibble's bits (a shuffle gives 0 for it).
  const __m128i rowsWithLow = _mm_setr_epi8(0x0A, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E,
                                            0x0E, 0x0C, 0x05, 0x04, 0x04, 0x04, 0x05);
  const __m128i row = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10,
                                    0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  // What to add to a character to get its value, by its high nibble; the
  // entry before "+"'s row is "/"'s.
  const __m128i shifts = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  // The three bytes of each 32-bit group value, most significant first.
  const __m128i gather = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const char* const start = in;
  const char* const end = in + size / 16 * 16;
  for (; in != end; in += 16, out += 12) {
    const __m128i chars = Load(in);
    const __m128i high = _mm_and_si128(_mm_srli_epi32(chars, 4), _mm_set1_epi8(0x0F));
    const __m128i missing =
        _mm_andnot_si128(_mm_shuffle_epi8(rowsWithLow, chars), _mm_shuffle_epi8(row, high));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(missing, _mm_setzero_si128())) != 0xFFFF) break;
    const __m128i slash = _mm_cmpeq_epi8(chars, _mm_set1_epi8('/'));
    const __m128i values = _mm_add_epi8(chars, _mm_shuffle_epi8(shifts, _mm_add_epi8(high, slash)));
    // c1 c2 c3 c4 -> c1 << 6 | c2 and c3 << 6 | c4 -> one 24-bit value: with
    // every value below 64 the fields do not overlap, so adding is OR-ing.
    const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
    const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    Store(out, _mm_shuffle_epi8(groups, gather));
  }
  return static_cast<std::size_t>(in - start);
}

}  // namespace linkcoder::kernels

#endif
