/*
 * Waits and wakes through std::atomic itself, whose wait returns only once the value has changed.
 */
#include "Waiting.h"

namespace linkcoder::cli {

void WaitWhile(const std::atomic<std::uint32_t>& counter, std::uint32_t seen) {
  counter.wait(seen);
}

void WakeOne(std::atomic<std::uint32_t>& counter) { counter.notify_one(); }

void WakeAll(std::atomic<std::uint32_t>& counter) { counter.notify_all(); }

}  // namespace linkcoder::cli
