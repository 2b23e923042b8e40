// Threads that work on a job's pieces side by side, the caller's among them:
// the command line's jobs cut their input into pieces, work on them at once
// and write the results as one thread would have. No thread waits for
// another's result unless the reorder window is full: whichever finishes the
// piece whose turn it is hands it on, and every piece done after it. A thread
// with nothing to do waits without using the processor.
#pragma once

#include <linkcoder/LinkPieces.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace linkcoder::cli {

// How many lanes a job runs: the processors this process may use, at most 8
// (beyond that the writing of the results bounds the jobs), at least one.
std::size_t WorkerCount();

class WorkerPool final : public PieceRunner {
 public:
  // `lanes` threads work on the pieces: the caller's and lanes - 1 of the
  // pool's own, which wait between jobs.
  explicit WorkerPool(std::size_t lanes = WorkerCount());
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  std::size_t Lanes() const override { return lanes_; }
  // Room for two pieces of each lane and two more: a lane that is held up
  // leaves the others that many pieces to go on with.
  std::size_t Window() const override { return lanes_ == 1 ? 1 : 2 * lanes_ + 2; }

  void RunUnordered(std::size_t count, const Work& work) override;
  void RunInOrder(std::size_t count, const Work& work, const Hand& hand) override;

  // Takes the next piece of an input whose pieces are found one after the
  // other (lines read up to the last line end), or says there is none.
  using Fill = std::function<bool(std::size_t piece)>;

  // RunInOrder for pieces that `fill` finds: called one at a time, in the
  // order of the pieces, each by the lane that then works on the piece, only
  // once the piece Window() before it is handed on; the pieces end at the
  // first it finds none.
  void RunFilled(const Fill& fill, const Work& work, const Hand& hand);

 private:
  struct Job;
  void Run(Job& job);
  void Serve(std::size_t lane);

  const std::size_t lanes_;
  Job* job_ = nullptr;
  bool stopping_ = false;
  std::atomic<std::uint32_t> calls_{0};  // changes for each job, and to stop
  std::atomic<std::uint32_t> busy_{0};   // the pool's threads still on the job
  std::vector<std::jthread> threads_;    // last: they stop before the rest goes
};

}  // namespace linkcoder::cli
