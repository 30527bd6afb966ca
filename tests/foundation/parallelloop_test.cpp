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

// A loop inside a loop is not left to the one thread that started it: its second index starts while its first
// is still running.
TEST(ParallelLoop, IdleThreadsHelpWithALoopInsideALoop) {
  if (ParallelLoop::threads() < 2) GTEST_SKIP() << "one thread";
  std::atomic<bool> secondStarted{false};
  bool seenByFirst = false;
  ParallelLoop::run(2, [&](std::size_t outer) {
    if (outer != 0) return;
    ParallelLoop::run(2, [&](std::size_t inner) {
      if (inner == 1) {
        secondStarted.store(true);
        return;
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!secondStarted.load() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
      seenByFirst = secondStarted.load();
    });
  });
  EXPECT_TRUE(seenByFirst);
}
