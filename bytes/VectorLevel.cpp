/*
 * Holds the cap on the vector level and the list of those who pick kernels by it. A follower is
 * called once when it joins and again at each new cap, both under one mutex, so that a cap set
 * while it joins is not missed. Reading the level takes no lock, so a follower can ask for it from
 * inside its call.
 */
#include <linkcoder/VectorLevel.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace linkcoder {
namespace {

std::atomic<VectorLevel> cap{kHighestVectorLevel};

VectorLevel DetectVectorLevel() {
#if defined(__x86_64__) || defined(__i386__)
  // The compiler's checks include the system's saving of the registers: of
  // the 512-bit ones and the mask registers for AVX-512.
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi")) {
    return VectorLevel::Avx512Vbmi;
  }
  if (__builtin_cpu_supports("avx2")) return VectorLevel::Avx2;
  if (__builtin_cpu_supports("ssse3")) return VectorLevel::Ssse3;
#endif
  return VectorLevel::Scalar;
}

// Whoever picks kernels by the level, told again when the cap changes.
struct Followers {
  std::mutex mutex;
  std::vector<std::pair<void (*)(const void*), const void*>> list;
};

Followers& TheFollowers() {
  static Followers followers;
  return followers;
}

}  // namespace

std::string_view VectorLevelName(VectorLevel level) {
  switch (level) {
    case VectorLevel::Scalar:
      return "scalar";
    case VectorLevel::Ssse3:
      return "ssse3";
    case VectorLevel::Avx2:
      return "avx2";
    case VectorLevel::Avx512Vbmi:
      return "avx512vbmi";
  }
  return "unknown";
}

VectorLevel SupportedVectorLevel() {
  static const VectorLevel supported = DetectVectorLevel();
  return supported;
}

VectorLevel ActiveVectorLevel() {
  // The enumerators run from lowest to highest, so a cap above the processor's level changes
  // nothing: the lesser of Avx2 and Avx512Vbmi is Avx2.
  return std::min(SupportedVectorLevel(), cap.load(std::memory_order_relaxed));
}

void LimitVectorLevel(VectorLevel newCap) {
  Followers& followers = TheFollowers();
  const std::lock_guard lock(followers.mutex);
  cap.store(newCap, std::memory_order_relaxed);
  // The cap is stored first because a repick reads it. The mutex is not recursive, so a repick
  // must not follow or limit in turn.
  for (const auto& [repick, owner] : followers.list) repick(owner);
}

void FollowVectorLevel(void (*repick)(const void* owner), const void* owner) {
  Followers& followers = TheFollowers();
  const std::lock_guard lock(followers.mutex);
  const auto follower = std::make_pair(repick, owner);
  // Entries are never removed: an owner has to outlive every later change of the cap.
  if (std::find(followers.list.begin(), followers.list.end(), follower) == followers.list.end()) {
    followers.list.push_back(follower);
  }
  repick(owner);
}

}  // namespace linkcoder
