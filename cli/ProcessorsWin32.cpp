/*
 * Counts the set bits of the process affinity mask, giving 1 on failure or a zero mask.
 */
#include <windows.h>

#include <bit>

#include "Processors.h"

namespace linkcoder::cli {

std::size_t UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<std::size_t>(std::popcount(static_cast<unsigned long long>(process)));
}

}  // namespace linkcoder::cli
