#pragma once
#include <time.h>

#include <chrono>
#include <thread>

#include "foundation/parallelloop.h"

// What the pool's waiting threads cost: the scene of its idle-core test, and of the benchmark that reports the
// figure.
namespace idlewaiting {

inline double processCpuSeconds() {
  timespec used{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + 1e-9 * static_cast<double>(used.tv_nsec);
}

// The CPU time, all threads together, of `rounds` loops of one index per thread whose first index sleeps for
// `sleep` while the others wait.
inline double cpuSecondsWhileOneIndexSleeps(std::chrono::microseconds sleep, int rounds) {
  const unsigned threads = ParallelLoop::threads();
  const double before = processCpuSeconds();
  for (int round = 0; round < rounds; ++round)
    ParallelLoop::run(threads, [&](std::size_t k) {
      if (k == 0) std::this_thread::sleep_for(sleep);
    });
  return processCpuSeconds() - before;
}

}  // namespace idlewaiting
