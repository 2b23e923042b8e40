/*
 * Routes group encoding and decoding to the vector loops of one instruction-set level. LoopsAt
 * maps a level to a constant table of three function pointers, and `loops` holds the choice that
 * both entry points call through. The two predicates tell a caller beforehand which encode path
 * its table takes and whether vector decoding agrees with its decoder.
 */
#include "Coder3to4Simd.h"

#include <linkcoder/CoderMIME.h>
#include <linkcoder/VectorLevel.h>

#include "Coder3to4Kernels.h"

namespace linkcoder {
namespace {

// The vector loops of one level.
struct Loops {
  std::size_t (*encode)(const char* in, std::size_t size, const char* table, char* out);
  std::size_t (*encodeMime)(const char* in, std::size_t size, char* out);
  std::size_t (*decode)(const char* in, std::size_t size, char* out);
};

// Returning 0 reports that nothing was done and leaves `out` untouched, so the caller's scalar
// code handles the whole input.
constexpr Loops kScalar = {
    [](const char*, std::size_t, const char*, char*) -> std::size_t { return 0; },
    [](const char*, std::size_t, char*) -> std::size_t { return 0; },
    [](const char*, std::size_t, char*) -> std::size_t { return 0; },
};

#if defined(__x86_64__) || defined(__i386__)

constexpr Loops kSsse3 = {kernels::EncodeSsse3, kernels::EncodeMimeSsse3, kernels::DecodeSsse3};

// AVX2 from 32 bytes or characters; SSSE3 below, and for a last block of 16.
constexpr Loops kAvx2 = {
    [](const char* in, std::size_t size, const char* table, char* out) {
      return size >= 32 ? kernels::EncodeAvx2(in, size, table, out)
                        : kernels::EncodeSsse3(in, size, table, out);
    },
    [](const char* in, std::size_t size, char* out) {
      return size >= 32 ? kernels::EncodeMimeAvx2(in, size, out)
                        : kernels::EncodeMimeSsse3(in, size, out);
    },
    [](const char* in, std::size_t size, char* out) {
      // With 60 alphabet characters, AVX2 takes 32 and leaves 28; SSSE3 then takes 16 more,
      // writing from byte 24, and the result is 48.
      const std::size_t done = kernels::DecodeAvx2(in, size, out);
      if (size - done >= 32) return done;  // stopped by a block outside the alphabet
      return done + kernels::DecodeSsse3(in + done, size - done, out + done / 4 * 3);
    },
};

constexpr Loops kAvx512Vbmi = {
    kernels::EncodeAvx512Vbmi,
    [](const char* in, std::size_t size, char* out) {
      return kernels::EncodeAvx512Vbmi(in, size, Base64Alphabet.data(), out);
    },
    kernels::DecodeAvx512Vbmi,
};

#endif

const Loops& LoopsAt(VectorLevel level) {
  switch (level) {
#if defined(__x86_64__) || defined(__i386__)
    case VectorLevel::Avx512Vbmi:
      return kAvx512Vbmi;
    case VectorLevel::Avx2:
      return kAvx2;
    case VectorLevel::Ssse3:
      return kSsse3;
#endif
    default:
      return kScalar;
  }
}

constinit const KernelsAtLevel<Loops> loops(LoopsAt);

}  // namespace

std::size_t EncodeGroupsSimd(const char* in, std::size_t size, const char* table, bool mimeTable,
                             char* out) {
  // With `mimeTable` set, `table` is never read, so the flag must match the table.
  return mimeTable ? loops->encodeMime(in, size, out) : loops->encode(in, size, table, out);
}

std::size_t DecodeAlphabetGroupsSimd(const char* in, std::size_t size, char* out) {
  return loops->decode(in, size, out);
}

bool EncodesByArithmetic(std::string_view table) { return table == Base64Alphabet; }

bool DecodesInVectors(const CodeTable& table, char fillChar) {
  // Entry `code - 1` belongs to character `code`, so '=' (61) reads entry 60. The tests for 0 and
  // for codes past the end must come first to keep the index in range.
  const auto code = static_cast<unsigned char>(fillChar);
  const bool fillOutside = code == 0 || code > table.size() || table[code - 1] == 255;
  return table == DecodeTable && fillOutside;
}

}  // namespace linkcoder
