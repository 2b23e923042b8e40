/*
 * Counts the processors in the affinity mask, or gives 1 when the mask cannot be read.
 */
#include <sched.h>

#include <algorithm>

#include "Processors.h"

namespace linkcoder::cli {

std::size_t UsableProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
}

}  // namespace linkcoder::cli
