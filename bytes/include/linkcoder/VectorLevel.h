// Which vector instructions the loops of the libraries use: the best the
// processor has, found once, unless a caller caps it. Every level gives the
// same bytes; the tests and fuzzers cap it to hold each vector loop against
// the scalar one.
#pragma once

#include <atomic>
#include <string_view>

namespace linkcoder {

enum class VectorLevel { Scalar, Ssse3, Avx2, Avx512Vbmi };

// Every level, lowest first.
inline constexpr VectorLevel kVectorLevels[] = {VectorLevel::Scalar, VectorLevel::Ssse3,
                                                VectorLevel::Avx2, VectorLevel::Avx512Vbmi};
inline constexpr VectorLevel kHighestVectorLevel = VectorLevel::Avx512Vbmi;

// "scalar", "ssse3", "avx2", "avx512vbmi".
std::string_view VectorLevelName(VectorLevel level);

// The best level this processor runs.
VectorLevel SupportedVectorLevel();

// The level the loops use now: the supported one, at most the cap.
VectorLevel ActiveVectorLevel();

// Caps the level of every loop from now on, and picks their kernels again;
// kHighestVectorLevel lifts the cap.
void LimitVectorLevel(VectorLevel cap);

// Calls `repick(owner)` now and again each time the cap changes; an owner
// that follows already is not added twice.
void FollowVectorLevel(void (*repick)(const void* owner), const void* owner);

// One library's kernels at the active level, picked when first asked for and
// again when the cap changes: a call pays one load, not a choice. `pick`
// gives the kernels of a level. Constant-initialized, so that it serves in
// any static initializer.
template <typename Kernels>
class KernelsAtLevel {
 public:
  using Pick = const Kernels& (*)(VectorLevel);
  constexpr explicit KernelsAtLevel(Pick pick) : pick_(pick) {}
  KernelsAtLevel(const KernelsAtLevel&) = delete;
  KernelsAtLevel& operator=(const KernelsAtLevel&) = delete;

  const Kernels& operator*() const {
    if (const Kernels* kernels = active_.load(std::memory_order_acquire)) [[likely]] {
      return *kernels;
    }
    FollowVectorLevel(&Repick, this);
    return *active_.load(std::memory_order_acquire);
  }
  const Kernels* operator->() const { return &**this; }

 private:
  static void Repick(const void* owner) {
    const auto& self = *static_cast<const KernelsAtLevel*>(owner);
    self.active_.store(&self.pick_(ActiveVectorLevel()), std::memory_order_release);
  }

  Pick pick_;
  mutable std::atomic<const Kernels*> active_{nullptr};
};

}  // namespace linkcoder
