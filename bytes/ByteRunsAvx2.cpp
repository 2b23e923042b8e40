// Built with AVX2; see ByteRunsKernels.h. Each byte's class is looked up by
// its two nibbles, 32 bytes a step: a few instructions, whatever the class.
#include "ByteRunsKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace linkcoder::kernels {

std::size_t RunEndAvx2(const char* text, std::size_t size, std::size_t at, const std::uint8_t* low,
                       const std::uint8_t* high) {
  const __m256i lows =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low)));
  const __m256i highs =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(high)));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  // A bit for each byte of the 32 at `from` that is outside the class.
  const auto outside = [&](const char* from) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i lowBits = _mm256_shuffle_epi8(lows, _mm256_and_si256(block, nibble));
    const __m256i highBits =
        _mm256_shuffle_epi8(highs, _mm256_and_si256(_mm256_srli_epi16(block, 4), nibble));
    const __m256i none =
        _mm256_cmpeq_epi8(_mm256_and_si256(lowBits, highBits), _mm256_setzero_si256());
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
  };
  for (; size - at >= 32; at += 32) {
    const std::uint32_t out = outside(text + at);
    if (out != 0) return at + static_cast<std::size_t>(__builtin_ctz(out));
  }
  if (at == size) return size;
  // The last bytes in a block that ends with the text, those before them
  // already known to be in the class.
  const std::uint32_t out = outside(text + size - 32) >> (32 - (size - at));
  return out == 0 ? size : at + static_cast<std::size_t>(__builtin_ctz(out));
}

}  // namespace linkcoder::kernels
#endif
