#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "geometry/curvestack.h"

namespace {

// A closed contour of n vertices on a circle at depth z, on a server of its own.
Curve<float> contour(int n, float z) {
  Curve<float> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * float(i) / float(n);
    c[i][0] = 10 * std::cos(a);
    c[i][1] = 10 * std::sin(a);
    c[i][2] = z;
  }
  return c;
}

// The export road: build a stack of contours, pack it and write it as shape-file text.
void BM_BuildDetachWrite(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CurveStack<float> stack(3, 0, 0, 0, 0, false);
    for (int level = 0; level < 20; ++level) stack.append(contour(n, float(level)));
    stack.detach();
    std::ostringstream text;
    stack.write(text);
    benchmark::DoNotOptimize(text.str().size());
  }
  state.SetItemsProcessed(state.iterations() * 20 * n);
}
BENCHMARK(BM_BuildDetachWrite)->Arg(100)->Arg(1000)->Arg(10000);

void BM_Read(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CurveStack<float> stack(3, 0, 0, 0, 0, false);
  for (int level = 0; level < 20; ++level) stack.append(contour(n, float(level)));
  std::ostringstream text;
  stack.write(text);
  for (auto _ : state) {
    std::istringstream is(text.str());
    CurveStack<float> read;
    read.read(is);
    benchmark::DoNotOptimize(read.getNumVertices());
  }
  state.SetItemsProcessed(state.iterations() * 20 * n);
}
BENCHMARK(BM_Read)->Arg(100)->Arg(1000)->Arg(10000);

// Exhaustive by definition: the cost grows with the product of the two vertex counts.
void BM_ClosestPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Curve<float> a = contour(n, 0), b = contour(n, 1);
  for (auto _ : state) {
    int i = 0, j = 0;
    a.closestPoints(b, i, j);
    benchmark::DoNotOptimize(i + j);
  }
}
BENCHMARK(BM_ClosestPoints)->Arg(100)->Arg(1000);

void BM_Intersects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Curve<float> a = contour(n, 0);
  Curve<float> b = contour(n, 0);
  b.detach();
  b.scale(0.5f);
  for (auto _ : state) benchmark::DoNotOptimize(a.intersects(b, 0, 1));
}
BENCHMARK(BM_Intersects)->Arg(100)->Arg(1000);

}  // namespace
