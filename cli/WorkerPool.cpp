#include "WorkerPool.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "Processors.h"
#include "Waiting.h"

namespace linkcoder::cli {

std::size_t WorkerCount() {
  constexpr std::size_t kMost = 8;
  return std::min(UsableProcessors(), kMost);
}

// One run of pieces, shared by the lanes. A wait is Waiting.h's: a short
// spin, then the system's, so that a waiting lane uses no processor.
struct WorkerPool::Job {
  Job(const Fill& fill, const Work& work, const Hand* hand, std::size_t window)
      : fill(fill), work(work), hand(hand), window(window), done(hand != nullptr ? window : 0) {}

  const Fill& fill;
  const Work& work;
  const Hand* hand;  // nullptr: the pieces are not handed on, and no order is kept
  const std::size_t window;

  std::mutex filling;      // one lane fills at a time
  std::size_t filled = 0;  // pieces filled
  bool ended = false;      // fill found no more

  // For each place in the window, 1 + the last piece done there.
  std::vector<std::atomic<std::size_t>> done;
  std::atomic<std::size_t> handed{0};  // pieces handed on
  std::atomic<bool> handing{false};    // a lane is handing pieces on
  // Changes when a piece is handed on, or the job fails: what a lane waits on
  // for room in the window.
  std::atomic<std::uint32_t> progress{0};

  std::atomic<bool> failed{false};
  std::mutex failureLock;
  std::exception_ptr failure;

  void Fail() {
    {
      const std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
    failed = true;
    progress.fetch_add(1);
    WakeAll(progress);
  }

  // Waits until `piece` has room in the window; false when the job failed.
  bool WaitForRoom(std::size_t piece) {
    if (hand == nullptr) return true;
    for (;;) {
      const std::uint32_t seen = progress.load();
      if (failed) return false;
      if (piece < handed.load() + window) return true;
      WaitWhile(progress, seen);
    }
  }

  // Marks `piece` done and hands on, in order, every piece done whose turn
  // it is, unless another lane is at it: that lane then hands this one on.
  void Done(std::size_t piece) {
    // All seq_cst: a lane that finds `handing` taken has stored its piece
    // before, and the lane that hands looks for it after it lets go.
    done[piece % window].store(piece + 1);
    for (;;) {
      if (handing.exchange(true)) return;
      std::size_t next = handed.load();
      while (!failed && done[next % window].load() == next + 1) {
        (*hand)(next);
        handed.store(++next);
        progress.fetch_add(1);
        WakeAll(progress);
      }
      handing.store(false);
      if (failed || done[next % window].load() != next + 1) return;
    }
  }

  void RunLane(std::size_t lane) {
    try {
      for (;;) {
        std::size_t piece = 0;
        {
          const std::lock_guard lock(filling);
          if (ended || failed || !WaitForRoom(filled)) return;
          if (!fill(filled)) {
            ended = true;
            return;
          }
          piece = filled++;
        }
        work(piece, lane);
        if (hand != nullptr) Done(piece);
      }
    } catch (...) {
      Fail();
    }
  }
};

WorkerPool::WorkerPool(std::size_t lanes) : lanes_(std::max<std::size_t>(1, lanes)) {
  for (std::size_t lane = 1; lane < lanes_; ++lane)
    threads_.emplace_back([this, lane] { Serve(lane); });
}

WorkerPool::~WorkerPool() {
  stopping_ = true;
  calls_.fetch_add(1);
  WakeAll(calls_);
}

void WorkerPool::Serve(std::size_t lane) {
  std::uint32_t seen = 0;
  for (;;) {
    WaitWhile(calls_, seen);
    seen = calls_.load();
    if (stopping_) return;
    job_->RunLane(lane);
    if (busy_.fetch_sub(1) == 1) WakeOne(busy_);
  }
}

void WorkerPool::Run(Job& job) {
  job_ = &job;
  busy_ = static_cast<std::uint32_t>(threads_.size());
  calls_.fetch_add(1);
  WakeAll(calls_);
  job.RunLane(0);
  for (std::uint32_t busy = busy_.load(); busy != 0; busy = busy_.load()) WaitWhile(busy_, busy);
  if (job.failure) std::rethrow_exception(job.failure);
}

void WorkerPool::RunUnordered(std::size_t count, const Work& work) {
  const Fill fill = [count](std::size_t piece) { return piece < count; };
  Job job(fill, work, nullptr, Window());
  Run(job);
}

void WorkerPool::RunInOrder(std::size_t count, const Work& work, const Hand& hand) {
  RunFilled([count](std::size_t piece) { return piece < count; }, work, hand);
}

void WorkerPool::RunFilled(const Fill& fill, const Work& work, const Hand& hand) {
  Job job(fill, work, &hand, Window());
  Run(job);
}

}  // namespace linkcoder::cli
