#include "foundation/parallelloop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/foundation/failingallocation.h"
#include "tests/foundation/idlewaiting.h"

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

// Threads that wait, for work or for a loop to end, sleep after a short look: while one index of each loop
// sleeps for 20 ms, the others idle, and the process uses next to no CPU time. A look lasts at most 0.1 ms of
// the clock however busy the machine is, and a thread waits about once a round, so a sleeping pool stays far
// below the bound whatever the load; a thread that looked for the whole wait would use 20 ms.
TEST(ParallelLoop, WaitingThreadsLeaveTheCoresIdle) {
  const unsigned threads = ParallelLoop::threads();
  if (threads < 2) GTEST_SKIP() << "one thread";
  constexpr int rounds = 25;
  EXPECT_LT(idlewaiting::cpuSecondsWhileOneIndexSleeps(std::chrono::milliseconds(20), rounds),
            rounds * threads * 2e-3);
}

namespace {

const char* const failingAllocation = "VYR_TEST_FAILING_ALLOCATION";
constexpr int childRanTheLoop = 42;

}  // namespace

// Run only as the child of the test below, in a process of its own, so that its loop is the one that makes
// the pool.
TEST(ParallelLoop, ChildMakesThePoolWithAFailingAllocation) {
  const char* armed = std::getenv(failingAllocation);
  if (armed == nullptr) GTEST_SKIP() << "run by the test below";
  ParallelLoop::threads();
  std::vector<std::atomic<int>> runs(1000);
  const std::function<void(std::size_t)> body = [&](std::size_t k) { runs[k].fetch_add(1); };
  failAllocation(std::atol(armed));
  ParallelLoop::run(runs.size(), body);
  failAllocation(-1);
  for (const std::atomic<int>& r : runs)
    if (r.load() != 1) std::_Exit(1);
  std::_Exit(childRanTheLoop);
}

// A thread that cannot start, for lack of memory as for any other reason, leaves the pool with the threads
// it has: the loop still runs every index. The pool's first allocations are its list of threads, then one
// for each thread it starts.
TEST(ParallelLoop, AThreadThatCannotStartLeavesThePoolWithThoseThatStarted) {
  const unsigned threads = ParallelLoop::threads();
  for (unsigned failing = 0; failing < threads; ++failing) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string count = std::to_string(failing);
      ::setenv(failingAllocation, count.c_str(), 1);
      ::execl("/proc/self/exe", "tests_foundation", "--gtest_filter=ParallelLoop.ChildMakesThePoolWithAFailingAllocation",
              static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == childRanTheLoop)
        << "allocation " << failing << " failing: status " << status;
  }
}
