#include "foundation/parallelloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(ParallelLoop, RunsEveryIndexOnce) {
  for (std::size_t count : {0u, 1u, 7u, 1000u}) {
    std::vector<std::atomic<int>> runs(count);
    ParallelLoop::run(count, [&](std::size_t k) { runs[k].fetch_add(1); });
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(runs[k].load(), 1) << count << " " << k;
  }
  EXPECT_GE(ParallelLoop::threads(), 1u);
}

// Every body runs even when some throw, and the failure of the lowest index is the one that comes out.
TEST(ParallelLoop, LowestFailureComesOutAfterAllHaveRun) {
  std::atomic<int> ran{0};
  try {
    ParallelLoop::run(200, [&](std::size_t k) {
      ran.fetch_add(1);
      if (k % 50 == 17) throw std::runtime_error(std::to_string(k));
    });
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "17");
  }
  EXPECT_EQ(ran.load(), 200);
}

TEST(ParallelLoop, LoopsInsideLoopsRunEveryIndexOnce) {
  std::vector<std::atomic<int>> runs(16 * 100);
  ParallelLoop::run(16, [&](std::size_t outer) {
    ParallelLoop::run(100, [&](std::size_t inner) { runs[outer * 100 + inner].fetch_add(1); });
  });
  for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), 1) << k;
}

namespace {

// Waits, for a while at most, until `ready` holds; returns whether it does.
template <class Ready>
bool waitFor(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  return ready();
}

}  // namespace

// A loop inside a loop is not left to the one thread that started it: its second index starts while its first
// is still running. Every thread holds an index of the outer loop, so the one that can help is the caller,
// whose own index has ended while the others still run.
TEST(ParallelLoop, TheWaitingCallerHelpsWithALoopInsideItsLoop) {
  const unsigned threads = ParallelLoop::threads();
  if (threads < 2) GTEST_SKIP() << "one thread";
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<unsigned> started{0};
  std::atomic<bool> innerTaken{false}, innerEnded{false}, secondStarted{false}, allStarted{true};
  bool seenByFirst = false;
  ParallelLoop::run(threads, [&](std::size_t) {
    started.fetch_add(1);
    if (!waitFor([&] { return started.load() == threads; })) allStarted.store(false);
    if (std::this_thread::get_id() == caller) return;
    if (innerTaken.exchange(true)) {
      // Kept busy until the inner loop has ended, which its first index's wait bounds.
      while (!innerEnded.load()) std::this_thread::yield();
      return;
    }
    ParallelLoop::run(2, [&](std::size_t inner) {
      if (inner == 1)
        secondStarted.store(true);
      else
        seenByFirst = waitFor([&] { return secondStarted.load(); });
    });
    innerEnded.store(true);
  });
  if (!allStarted.load()) GTEST_SKIP() << "the threads did not all start in time";
  EXPECT_TRUE(innerTaken.load());
  EXPECT_TRUE(seenByFirst);
}
