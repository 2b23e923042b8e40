#include <windows.h>

#include "Waiting.h"

namespace linkcoder::cli {
namespace {

// A lock-free std::atomic of 32 bits holds just the value, as WaitOnAddress
// reads it.
static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
              sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

volatile void* AddressOf(const std::atomic<std::uint32_t>& counter) {
  return const_cast<std::atomic<std::uint32_t>*>(&counter);
}

}  // namespace

void WaitWhile(const std::atomic<std::uint32_t>& counter, std::uint32_t seen) {
  // WaitOnAddress may return before the value changes.
  while (counter.load() == seen) WaitOnAddress(AddressOf(counter), &seen, sizeof seen, INFINITE);
}

void WakeOne(std::atomic<std::uint32_t>& counter) {
  WakeByAddressSingle(const_cast<void*>(AddressOf(counter)));
}

void WakeAll(std::atomic<std::uint32_t>& counter) {
  WakeByAddressAll(const_cast<void*>(AddressOf(counter)));
}

}  // namespace linkcoder::cli
