// Built with AVX2; see Cp936Kernels.h.
#include "Cp936Kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace linkcoder::kernels {

std::size_t ReadCp936PairsAvx2(const char* in, std::size_t size, const void* pairs, char* out) {
  // Leads at the even bytes, trails at the odd ones: each less its range's
  // start, and no more than the range's length less one (unsigned).
  const __m128i starts = _mm_set1_epi16(0x4081);
  const __m128i lasts = _mm_set1_epi16(static_cast<short>(0xBE7D));
  // The twelve UTF-8 bytes of each half's four entries, then both halves side by side.
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                        1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  const auto* const table = static_cast<const int*>(pairs);
  std::size_t done = 0;
  for (; size - done >= 16; done += 16, out += 24) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    const __m128i offsets = _mm_sub_epi8(bytes, starts);
    const __m128i inRange = _mm_cmpeq_epi8(_mm_min_epu8(offsets, lasts), offsets);
    if (_mm_movemask_epi8(inRange) != 0xFFFF) break;
    // Entry number lead * 191 + trail, one for each pair.
    const __m256i entry =
        _mm256_madd_epi16(_mm256_cvtepu8_epi16(offsets), _mm256_set1_epi32(0x000100BF));
    const __m256i entries = _mm256_i32gather_epi32(table, entry, 4);
    const __m256i threeBytes =
        _mm256_cmpeq_epi32(_mm256_srli_epi32(entries, 24), _mm256_set1_epi32(3));
    if (_mm256_movemask_epi8(threeBytes) != -1) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(entries, pack), join));
  }
  return done;
}

}  // namespace linkcoder::kernels

#endif
