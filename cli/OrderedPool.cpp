#include "OrderedPool.h"

#include <sched.h>

#include <algorithm>

namespace linkcoder::cli {

std::size_t WorkerCount() {
  constexpr std::size_t kMost = 8;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return std::clamp<std::size_t>(static_cast<std::size_t>(CPU_COUNT(&allowed)), 1, kMost);
}

}  // namespace linkcoder::cli
