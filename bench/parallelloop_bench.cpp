// The pool's costs: a loop of tiny bodies, which pays the wake-up and the hand-out and nothing else, and the
// CPU time that waiting threads use while one index of each loop sleeps, per waiting thread and loop (a thread
// that looked for work throughout would use the whole sleep).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "foundation/parallelloop.h"
#include "tests/foundation/idlewaiting.h"

namespace {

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
  const std::chrono::microseconds sleep(state.range(0));
  double cpu = 0;
  for (auto _ : state) cpu += idlewaiting::cpuSecondsWhileOneIndexSleeps(sleep, 1);
  const double waiting = static_cast<double>(state.iterations()) * (threads > 1 ? threads - 1 : 1);
  state.counters["cpu_us_per_waiting_thread"] = cpu / waiting * 1e6;
  state.counters["threads"] = threads;
}
BENCHMARK(waitWhileOneIndexSleeps)->Arg(5000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
