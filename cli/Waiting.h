// Waiting until a counter changes, and waking those who wait for it, with the
// system's own wait, so that a waiting lane uses no processor: a futex on
// Linux (std::atomic's wait, which spins a little first), WaitOnAddress on
// Windows, where GCC 12's std::atomic wait can lose a wake-up and leave a lane
// waiting for ever.
#pragma once

#include <atomic>
#include <cstdint>

namespace linkcoder::cli {

// Returns once `counter` holds other than `seen` (at once when it does).
void WaitWhile(const std::atomic<std::uint32_t>& counter, std::uint32_t seen);

// Wakes one of those waiting for `counter`, or all of them.
void WakeOne(std::atomic<std::uint32_t>& counter);
void WakeAll(std::atomic<std::uint32_t>& counter);

}  // namespace linkcoder::cli
