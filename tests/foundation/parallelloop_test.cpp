#include "foundation/parallelloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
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
