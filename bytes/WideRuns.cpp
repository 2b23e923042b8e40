/*
 * Gives the wide run loop for each vector level.
 */
#include <linkcoder/ByteRuns.h>
#include <linkcoder/VectorLevel.h>

#include "ByteRunsKernels.h"

namespace linkcoder {
namespace {

constexpr WideRunLoops kInline = {nullptr};

#if defined(__x86_64__) || defined(__i386__)
constexpr WideRunLoops kAvx2 = {kernels::RunEndAvx2};
#endif

const WideRunLoops& LoopsAt(VectorLevel level) {
  switch (level) {
#if defined(__x86_64__) || defined(__i386__)
    case VectorLevel::Avx512Vbmi:
    case VectorLevel::Avx2:
      return kAvx2;
#endif
    // Scalar and Ssse3 land here, and off x86 every level: the null loop makes WideRunEnd fall
    // back to RunEnd.
    default:
      return kInline;
  }
}

}  // namespace

constinit const KernelsAtLevel<WideRunLoops> wideRunLoops(LoopsAt);

}  // namespace linkcoder
