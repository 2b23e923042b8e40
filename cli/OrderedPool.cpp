/*
 * Spreads indexed work over threads that draw the next index from one atomic counter, so a worker
 * with quick pieces takes more of them. SideBySideInOrder wraps the work given to SideBySide and
 * adds a turn counter, which lets done run for an index only after all lower ones.
 */
#include "OrderedPool.h"

#include <algorithm>
#include <atomic>

#include "Processors.h"

namespace linkcoder::cli {

std::size_t WorkerCount() {
  constexpr std::size_t kMost = 8;
  return std::min(UsableProcessors(), kMost);
}

void SideBySide(std::size_t count, std::size_t workers,
                const std::function<void(std::size_t index, std::size_t worker)>& work) {
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::exception_ptr failure;
  const auto serve = [&](std::size_t worker) {
    try {
      for (std::size_t index = next++; index < count; index = next++) work(index, worker);
    } catch (...) {
      next = count;  // the others stop too
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> threads;
    for (std::size_t worker = 1; worker < workers; ++worker) threads.emplace_back(serve, worker);
    // The caller's thread is worker 0, so only workers - 1 threads are started. The jthreads join
    // as this scope closes, so failure is read below with nobody left to write it.
    serve(0);
  }
  if (failure) std::rethrow_exception(failure);
}

void SideBySideInOrder(std::size_t count, std::size_t workers,
                       const std::function<void(std::size_t index, std::size_t worker)>& work,
                       const std::function<void(std::size_t index, std::size_t worker)>& done) {
  std::atomic<std::size_t> turn{0};
  std::atomic<bool> failed{false};
  // A piece ahead of its turn waits only as long as the one before takes to
  // be handed on: spinning, then yielding.
  const auto waitFor = [&](std::size_t index) {
    for (unsigned spins = 0; turn.load(std::memory_order_acquire) != index; ++spins) {
      if (failed.load(std::memory_order_relaxed)) return false;
      if (spins > 1000) std::this_thread::yield();
    }
    return true;
  };
  SideBySide(count, workers, [&](std::size_t index, std::size_t worker) {
    try {
      work(index, worker);
      if (!waitFor(index)) return;
      done(index, worker);
    } catch (...) {
      // A failed index never passes the turn on; this flag releases the workers waiting behind it,
      // which would otherwise spin forever and never be joined.
      failed = true;
      throw;
    }
    turn.store(index + 1, std::memory_order_release);
  });
}

}  // namespace linkcoder::cli
