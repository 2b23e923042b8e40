#include "Coder3to4Simd.h"

#include "Coder3to4Kernels.h"
#include "CoderMIME.h"
#include "VectorLevel.h"

namespace linkcoder {

#if defined(__x86_64__) || defined(__i386__)

std::size_t EncodeGroupsSimd(const char* in, std::size_t size, std::string_view table, char* out) {
  std::size_t done = 0;
  switch (ActiveVectorLevel()) {
    case VectorLevel::Avx2:
      done = table == Base64Alphabet ? kernels::EncodeMimeAvx2(in, size, out)
                                     : kernels::EncodeAvx2(in, size, table.data(), out);
      [[fallthrough]];  // the last blocks that AVX2 may not load
    case VectorLevel::Ssse3:
      return done + kernels::EncodeSsse3(in + done, size - done, table.data(), out + done / 3 * 4);
    case VectorLevel::Scalar:
      break;
  }
  return 0;
}

std::size_t DecodeAlphabetGroupsSimd(const char* in, std::size_t size, char* out) {
  switch (ActiveVectorLevel()) {
    case VectorLevel::Avx2:
      return kernels::DecodeAvx2(in, size, out);
    case VectorLevel::Ssse3:
      return kernels::DecodeSsse3(in, size, out);
    case VectorLevel::Scalar:
      break;
  }
  return 0;
}

#else

std::size_t EncodeGroupsSimd(const char*, std::size_t, std::string_view, char*) { return 0; }
std::size_t DecodeAlphabetGroupsSimd(const char*, std::size_t, char*) { return 0; }

#endif

bool DecodesInVectors(const CodeTable& table, char fillChar) {
  const auto code = static_cast<unsigned char>(fillChar);
  const bool fillOutside = code == 0 || code > table.size() || table[code - 1] == 255;
  return table == DecodeTable && fillOutside;
}

}  // namespace linkcoder
