#include <linkcoder/VectorLevel.h>

#include <algorithm>
#include <atomic>

namespace linkcoder {
namespace {

std::atomic<VectorLevel> cap{VectorLevel::Avx2};

VectorLevel DetectVectorLevel() {
#if defined(__x86_64__) || defined(__i386__)
  // The compiler's check of AVX2 includes the system's saving of its registers.
  if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
  if (__builtin_cpu_supports("ssse3")) return VectorLevel::Ssse3;
#endif
  return VectorLevel::Scalar;
}

}  // namespace

VectorLevel SupportedVectorLevel() {
  static const VectorLevel supported = DetectVectorLevel();
  return supported;
}

VectorLevel ActiveVectorLevel() {
  return std::min(SupportedVectorLevel(), cap.load(std::memory_order_relaxed));
}

void LimitVectorLevel(VectorLevel newCap) { cap.store(newCap, std::memory_order_relaxed); }

}  // namespace linkcoder
