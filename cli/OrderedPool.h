// Work done on worker threads and taken back in the order it was given: the
// command line's jobs cut their input into chunks, convert them side by side
// and write the results as one thread would have.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace linkcoder::cli {

// How many workers a job runs: the processors this process may use, at most 8
// (beyond that the writing of the results bounds the jobs), at least one.
std::size_t WorkerCount();

// Runs `work(index, worker)` for each index below `count` on `workers`
// threads, each taking the next index as it is free; the first failure is
// raised once all have stopped.
void SideBySide(std::size_t count, std::size_t workers,
                const std::function<void(std::size_t index, std::size_t worker)>& work);

// SideBySide, and after each work `done(index, worker)` on the same thread,
// in the order of the indices: each waits until the one before is done. For
// pieces whose results are written in order straight from the worker's own
// buffers, with no thread between to wake.
void SideBySideInOrder(std::size_t count, std::size_t workers,
                       const std::function<void(std::size_t index, std::size_t worker)>& work,
                       const std::function<void(std::size_t index, std::size_t worker)>& done);

// A ring of slots, each filled by the caller, worked on by a worker and taken
// back by the caller in the order they were given; a slot keeps its buffers
// from one use to the next, so that nothing is allocated for each chunk and
// the memory stays in the cache. A failure of the work is raised where its
// slot is taken back.
template <class Slot>
class OrderedPool {
 public:
  // `work(worker, slot)`: `worker` numbers the thread, from 0, so that each
  // keeps state of its own.
  using Work = std::function<void(std::size_t worker, Slot& slot)>;

  // `make` makes each of the slots.
  OrderedPool(std::size_t workers, std::size_t slots, Work work, const std::function<Slot()>& make)
      : work_(std::move(work)), failures_(slots), done_(slots) {
    slots_.reserve(slots);
    for (std::size_t slot = 0; slot < slots; ++slot) slots_.push_back(make());
    for (std::size_t worker = 0; worker < workers; ++worker) {
      threads_.emplace_back([this, worker] { Serve(worker); });
    }
  }
  // Waits for the work under way, and stops the workers.
  ~OrderedPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  // The slot to fill next; nullptr when every slot is given and not taken back.
  Slot* Free() {
    return given_ - takenBack_ < slots_.size() ? &slots_[given_ % slots_.size()] : nullptr;
  }
  // Gives the slot Free() returned to the workers.
  void Give() {
    {
      const std::lock_guard lock(mutex_);
      done_[given_ % slots_.size()] = false;
      ++given_;
    }
    queued_.notify_one();
  }
  // Whether a slot is given and not taken back.
  bool Pending() const { return takenBack_ < given_; }
  // The oldest slot given, once its work is done.
  Slot& Oldest() {
    const std::size_t index = takenBack_ % slots_.size();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_[index]; });
    if (failures_[index]) std::rethrow_exception(std::exchange(failures_[index], nullptr));
    return slots_[index];
  }
  // Whether Oldest() would not wait.
  bool OldestDone() {
    const std::lock_guard lock(mutex_);
    return Pending() && done_[takenBack_ % slots_.size()];
  }
  // Frees the slot Oldest() returned.
  void TakeBack() {
    const std::lock_guard lock(mutex_);
    ++takenBack_;
  }

 private:
  void Serve(std::size_t worker) {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [&] { return stopping_ || started_ < given_; });
        if (stopping_) return;
        index = started_++ % slots_.size();
      }
      std::exception_ptr failure;
      try {
        work_(worker, slots_[index]);
      } catch (...) {
        failure = std::current_exception();
      }
      bool oldest = false;
      {
        const std::lock_guard lock(mutex_);
        failures_[index] = failure;
        done_[index] = true;
        oldest = index == takenBack_ % slots_.size();
      }
      // Only the oldest slot's end lets the caller go on.
      if (oldest) finished_.notify_one();
    }
  }

  Work work_;
  std::vector<Slot> slots_;
  std::vector<std::exception_ptr> failures_;
  std::vector<char> done_;  // not vector<bool>: each its own byte
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::size_t given_ = 0;      // slots given, ever
  std::size_t started_ = 0;    // of them, taken by a worker
  std::size_t takenBack_ = 0;  // of them, taken back
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: they stop before the rest goes
};

}  // namespace linkcoder::cli
