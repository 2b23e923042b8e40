#include <linkcoder/ByteRuns.h>
#include <linkcoder/VectorLevel.h>

#include "ByteRunsKernels.h"

namespace linkcoder {
namespace {

// The loop of one level; nullptr where the inline one serves.
struct Loops {
  std::size_t (*runEnd)(const char* text, std::size_t size, std::size_t at, const std::uint8_t* low,
                        const std::uint8_t* high);
};

constexpr Loops kInline = {nullptr};

#if defined(__x86_64__) || defined(__i386__)
constexpr Loops kAvx2 = {kernels::RunEndAvx2};
#endif

const Loops& LoopsAt(VectorLevel level) {
  switch (level) {
#if defined(__x86_64__) || defined(__i386__)
    case VectorLevel::Avx512Vbmi:
    case VectorLevel::Avx2:
      return kAvx2;
#endif
    default:
      return kInline;
  }
}

constinit const KernelsAtLevel<Loops> loops(LoopsAt);

}  // namespace

std::size_t RunEndInWideVectors(std::string_view text, std::size_t at, const NibbleTables& tables) {
  if (loops->runEnd == nullptr || text.size() < 32) return std::string_view::npos;
  return loops->runEnd(text.data(), text.size(), at, tables.low.data(), tables.high.data());
}

}  // namespace linkcoder
