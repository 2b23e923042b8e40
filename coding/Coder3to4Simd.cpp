#include "Coder3to4Simd.h"

#include <linkcoder/CoderMIME.h>
#include <linkcoder/VectorLevel.h>

#include "Coder3to4Kernels.h"

namespace linkcoder {

#if defined(__x86_64__) || defined(__i386__)

std::size_t EncodeGroupsSimd(const char* in, std::size_t size, const char* table, bool mimeTable,
                             char* out) {
  switch (ActiveVectorLevel()) {
    case VectorLevel::Avx2:
      if (size >= 32) {
        return mimeTable ? kernels::EncodeMimeAvx2(in, size, out)
                         : kernels::EncodeAvx2(in, size, table, out);
      }
      [[fallthrough]];  // too few bytes for a block of AVX2
    case VectorLevel::Ssse3:
      return mimeTable ? kernels::EncodeMimeSsse3(in, size, out)
                       : kernels::EncodeSsse3(in, size, table, out);
    case VectorLevel::Scalar:
      break;
  }
  return 0;
}

std::size_t DecodeAlphabetGroupsSimd(const char* in, std::size_t size, char* out) {
  std::size_t done = 0;
  switch (ActiveVectorLevel()) {
    case VectorLevel::Avx2:
      done = kernels::DecodeAvx2(in, size, out);
      if (size - done >= 32) return done;  // stopped by a block outside the alphabet
      [[fallthrough]];                     // a last block of 16
    case VectorLevel::Ssse3:
      return done + kernels::DecodeSsse3(in + done, size - done, out + done / 4 * 3);
    case VectorLevel::Scalar:
      break;
  }
  return 0;
}

#else

std::size_t EncodeGroupsSimd(const char*, std::size_t, const char*, bool, char*) { return 0; }
std::size_t DecodeAlphabetGroupsSimd(const char*, std::size_t, char*) { return 0; }

#endif

bool EncodesByArithmetic(std::string_view table) { return table == Base64Alphabet; }

bool DecodesInVectors(const CodeTable& table, char fillChar) {
  const auto code = static_cast<unsigned char>(fillChar);
  const bool fillOutside = code == 0 || code > table.size() || table[code - 1] == 255;
  return table == DecodeTable && fillOutside;
}

}  // namespace linkcoder
