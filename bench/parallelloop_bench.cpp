// The pool's costs: a loop of tiny bodies, which pays the wake-up and the hand-out and nothing else, and the
// CPU time that waiting threads use while one index of each loop sleeps, per waiting thread and loop (a thread
// that looked for work throughout would use the whole sleep).
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/parallelloop.h"

namespace {

double processCpuSeconds() {
  timespec used{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + 1e-9 * static_cast<double>(used.tv_nsec);
}

void tinyBodies(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::atomic<std::size_t> sum{0};
  for (auto _ : state) ParallelLoop::run(count, [&](std::size_t k) { sum.fetch_add(k, std::memory_order_relaxed); });
  benchmark::DoNotOptimize(sum.load());
  state.counters["threads"] = ParallelLoop::threads();
}
BENCHMARK(tinyBodies)->Arg(8)->Arg(1000)->UseRealTime();

void waitWhileOneIndexSleeps(benchmark::State& state) {
  const unsigned threads = ParallelLoop::threads();
  const auto sleep = std::chrono::microseconds(state.range(0));
  const double before = processCpuSeconds();
  for (auto _ : state)
    ParallelLoop::run(threads, [&](std::size_t k) {
      if (k == 0) std::this_thread::sleep_for(sleep);
    });
  const double waiting = static_cast<double>(state.iterations()) * (threads > 1 ? threads - 1 : 1);
  state.counters["cpu_us_per_waiting_thread"] = (processCpuSeconds() - before) / waiting * 1e6;
  state.counters["threads"] = threads;
}
BENCHMARK(waitWhileOneIndexSleeps)->Arg(5000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
