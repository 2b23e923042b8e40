// The processors the program may run on.
#pragma once

#include <cstddef>

namespace linkcoder::cli {

// How many processors this process may use (its affinity, as `taskset` sets
// it), at least one.
std::size_t UsableProcessors();

}  // namespace linkcoder::cli
