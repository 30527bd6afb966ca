// Costs of the vector operations that sit in inner loops (distances, products) and of those whose cost
// grows faster than the size (correlation with the kernel, median through a sort, histogram bisection).
#include <benchmark/benchmark.h>

#include "foundation/randomgenerator.h"
#include "linalg/tovelvector.h"

namespace {

// Fills n values from uniformLF(-100, 100) of a generator initialised with the given seed.
Vector<float> randomVector(int n, long seed) {
  RandomGenerator g;
  g.init(seed);
  Vector<float> v(static_cast<unsigned int>(n));
  for (int i = 0; i < n; ++i) v[i] = static_cast<float>(g.uniformLF(-100.0, 100.0));
  return v;
}

// SetComplexityN hands the size to Complexity(), which fits the time of sdistance against sizes
// from 3 to 100000.
void BM_Sdistance(benchmark::State& state) {
  const Vector<float> a = randomVector(static_cast<int>(state.range(0)), 1);
  const Vector<float> b = randomVector(static_cast<int>(state.range(0)), 2);
  for (auto _ : state) benchmark::DoNotOptimize(a.sdistance(b));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Sdistance)->Arg(3)->Arg(1000)->Arg(100000)->Complexity();

void BM_SumOfVectors(benchmark::State& state) {
  const Vector<float> a = randomVector(static_cast<int>(state.range(0)), 1);
  Vector<float> b = randomVector(static_cast<int>(state.range(0)), 2);
  for (auto _ : state) {
    // b accumulates a on every iteration, so its values keep growing; ClobberMemory stops the
    // in-place sum from being dropped as unused.
    b += a;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SumOfVectors)->Arg(3)->Arg(1000)->Arg(100000);

// The signal stays 100000 long while the kernel grows from 3 to 63, so the times show how corr
// scales with kernel length.
void BM_Correlation(benchmark::State& state) {
  const Vector<float> x = randomVector(100000, 3);
  const Vector<float> k = randomVector(static_cast<int>(state.range(0)), 4);
  for (auto _ : state) benchmark::DoNotOptimize(x.corr(k));
}
BENCHMARK(BM_Correlation)->Arg(3)->Arg(15)->Arg(63);

void BM_Median(benchmark::State& state) {
  const Vector<float> x = randomVector(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) benchmark::DoNotOptimize(x.median());
  state.SetComplexityN(state.range(0));
}
// oNLogN fits the median's time to n log n over sizes 1000 to 100000.
BENCHMARK(BM_Median)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oNLogN);

void BM_Histogram(benchmark::State& state) {
  const Vector<float> x = randomVector(100000, 6);
  const int nbins = static_cast<int>(state.range(0));
  // Bins of width 200/nbins starting at -100 cover the data's range exactly; 16 bins are 12.5
  // wide.
  for (auto _ : state) benchmark::DoNotOptimize(x.histogram(-100.f, 200.f / nbins, nbins));
}
BENCHMARK(BM_Histogram)->Arg(16)->Arg(256)->Arg(4096);

}  // namespace
