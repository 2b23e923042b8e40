/*
 * Runs a WorkerPool through jobs that are ordered, unordered and filled on demand, and checks what
 * the callbacks see. Where a RunWatch is used, its Work and Hand are the callbacks: atomic flags
 * catch overlaps while the lanes run, and the list of pieces handed on is compared with Counting
 * once the run has returned. Two tests bring callbacks of their own, one to hold up a lane and one
 * to throw while filling, working or handing on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "WorkerPool.h"

namespace linkcoder::cli {
namespace {

// Keeps a lane busy for a while of its own, so that pieces finish out of order.
void Dawdle(std::size_t piece) {
  // Seeded by the piece, so a given piece spins for the same number of rounds in each run, from 0
  // to 1999.
  std::minstd_rand random(static_cast<unsigned>(piece));
  // Volatile keeps the compiler from dropping a loop whose sum is never used.
  volatile unsigned sink = 0;
  for (unsigned round = random() % 2000; round > 0; --round) sink = sink + round;
}

// What a run saw: each lane on one piece at a time, one hand at a time, and
// in order, each piece's work begun only with room for it in the window.
class RunWatch {
 public:
  enum class Order { Kept, None };
  // Without an order there is no window to keep to: SIZE_MAX stands for that and makes Work skip
  // its check.
  explicit RunWatch(const WorkerPool& pool, Order order = Order::Kept)
      : window_(order == Order::Kept ? pool.Window() : SIZE_MAX), lanes_(pool.Lanes()) {}

  void Work(std::size_t piece, std::size_t lane) {
    EXPECT_LT(lane, lanes_.size());
    // The exchange sets the flag and gives its old value in one step, so the second of two
    // overlapping pieces finds it true.
    EXPECT_FALSE(lanes_[lane].exchange(true)) << "two pieces at once on lane " << lane;
    if (window_ != SIZE_MAX) {
      // With a window of 8 and 3 pieces handed on, piece 10 may be at work but piece 11 may not.
      // The count only grows, so reading it late cannot fail a piece that had its room.
      EXPECT_LT(piece, handed_.load() + window_) << "piece " << piece << " before its room";
    }
    Dawdle(piece);
    worked_.fetch_add(1);
    lanes_[lane] = false;
  }

  // The list has no lock of its own and relies on the pool handing on one piece at a time, which
  // the flag checks.
  void Hand(std::size_t piece) {
    EXPECT_FALSE(handing_.exchange(true)) << "two hands at once";
    order_.push_back(piece);
    handed_.fetch_add(1);
    handing_ = false;
  }

  std::size_t Worked() const { return worked_; }
  // A reference to the plain list, to be read only after the run has returned.
  const std::vector<std::size_t>& Order() const { return order_; }

 private:
  const std::size_t window_;
  std::vector<std::atomic<bool>> lanes_;
  std::atomic<bool> handing_{false};
  std::atomic<std::size_t> handed_{0};
  std::atomic<std::size_t> worked_{0};
  std::vector<std::size_t> order_;
};

std::vector<std::size_t> Counting(std::size_t count) {
  std::vector<std::size_t> pieces(count);
  for (std::size_t piece = 0; piece < count; ++piece) pieces[piece] = piece;
  return pieces;
}

TEST(WorkerPool, HandsEveryPieceOnOnceInOrder) {
  for (const std::size_t lanes : {1, 2, 3, 8}) {
    WorkerPool pool(lanes);
    // One pool runs all four jobs in turn. The job of 0 must hand on nothing, and 7 pieces leave
    // at least one of eight lanes idle.
    for (const std::size_t count : {0, 1, 7, 5000}) {
      RunWatch watch(pool);
      pool.RunInOrder(
          count, [&](std::size_t piece, std::size_t lane) { watch.Work(piece, lane); },
          [&](std::size_t piece) { watch.Hand(piece); });
      EXPECT_EQ(watch.Order(), Counting(count)) << lanes << " lanes";
    }
  }
}

TEST(WorkerPool, WorksOnEveryPieceOnceWithoutAnOrder) {
  WorkerPool pool(4);
  // Atomic, so that a piece worked on twice at the same moment still counts as 2.
  std::vector<std::atomic<int>> times(20000);
  RunWatch watch(pool, RunWatch::Order::None);
  pool.RunUnordered(times.size(), [&](std::size_t piece, std::size_t lane) {
    watch.Work(piece, lane);
    times[piece].fetch_add(1);
  });
  for (std::size_t piece = 0; piece < times.size(); ++piece) ASSERT_EQ(times[piece], 1) << piece;
}

TEST(WorkerPool, FillsInOrderUntilThereIsNoMore) {
  WorkerPool pool(4);
  RunWatch watch(pool);
  std::vector<std::size_t> filled;
  std::atomic<bool> filling{false};
  pool.RunFilled(
      [&](std::size_t piece) {
        EXPECT_FALSE(filling.exchange(true)) << "two fills at once";
        filled.push_back(piece);
        filling = false;
        // The false for piece 3000 ends the job: that piece is asked for, but neither worked on
        // nor handed on. So 3001 fills are expected, and 3000 hands.
        return piece < 3000;
      },
      [&](std::size_t piece, std::size_t lane) { watch.Work(piece, lane); },
      [&](std::size_t piece) { watch.Hand(piece); });
  std::vector<std::size_t> expected = Counting(3001);
  EXPECT_EQ(filled, expected);
  expected.pop_back();
  EXPECT_EQ(watch.Order(), expected);
}

// The first piece holds its lane until every other piece of its window is
// done: the other lanes go on past it instead of waiting for its turn.
TEST(WorkerPool, ALaneHeldUpHoldsUpNoOtherUntilTheWindowIsFull) {
  WorkerPool pool(4);
  const std::size_t window = pool.Window();
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t othersDone = 0;
  std::vector<std::size_t> order;
  pool.RunInOrder(
      3 * window,
      [&](std::size_t piece, std::size_t) {
        // The wait below lets go of this lock, so the other pieces can get in and count
        // themselves.
        std::unique_lock lock(mutex);
        if (piece == 0) {
          // A bound, so that a pool that waits in order fails instead of hanging.
          EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30),
                                       [&] { return othersDone == window - 1; }));
        } else if (piece < window) {
          // Pieces 1 to window - 1 count, which makes the window - 1 that piece 0 waits for.
          ++othersDone;
          changed.notify_all();
        }
      },
      [&](std::size_t piece) { order.push_back(piece); });
  EXPECT_EQ(order, Counting(3 * window));
}

TEST(WorkerPool, AFailureStopsTheJobAndIsRaisedWhereItRan) {
  enum class Where { Fill, Work, Hand };
  // Below the 1000 pieces of the job, so filling, working and handing on can each come to it.
  constexpr std::size_t kFailing = 300;
  for (const Where where : {Where::Fill, Where::Work, Where::Hand}) {
    WorkerPool pool(4);
    std::vector<std::size_t> order;
    const auto failAt = [&](Where at, std::size_t piece) {
      if (at == where && piece == kFailing)
        throw std::runtime_error("piece " + std::to_string(piece));
    };
    try {
      pool.RunFilled(
          [&](std::size_t piece) {
            failAt(Where::Fill, piece);
            return piece < 1000;
          },
          [&](std::size_t piece, std::size_t) {
            Dawdle(piece);
            failAt(Where::Work, piece);
          },
          [&](std::size_t piece) {
            failAt(Where::Hand, piece);
            order.push_back(piece);
          });
      ADD_FAILURE() << "no failure raised";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), "piece 300");
    }
    // How far the hands got before the stop depends on timing, so the count only has a bound.
    // Piece 300 itself never gets into the list.
    ASSERT_LE(order.size(), kFailing);
    // Whatever was handed on has to be an unbroken run from piece 0.
    EXPECT_EQ(order, Counting(order.size()));
    // Hands go in order, so when the hand of piece 300 throws, exactly pieces 0 to 299 came before
    // it.
    if (where == Where::Hand) {
      EXPECT_EQ(order.size(), kFailing);
    }

    // The pool goes on with the next job.
    RunWatch watch(pool);
    pool.RunInOrder(
        100, [&](std::size_t piece, std::size_t lane) { watch.Work(piece, lane); },
        [&](std::size_t piece) { watch.Hand(piece); });
    EXPECT_EQ(watch.Order(), Counting(100));
  }
}

}  // namespace
}  // namespace linkcoder::cli
