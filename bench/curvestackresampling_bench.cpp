// Curve-stack resampling into a quadrilateral mesh and its error measure, by stack size (levels × vertices).
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/curvestack.h"
#include "geometry/quadmesh.h"

namespace {

// `levels` closed contours of `vertices` vertices, one per unit of depth, each a wobbly circle turned a little
// from the one below so that the alignment has work to do.
CurveStack<float> tube(int levels, int vertices) {
  CurveStack<float> s(3, levels, vertices, 0, 0, false);
  for (int k = 0; k < levels; ++k)
    for (int i = 0; i < vertices; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(vertices) + 0.01f * k;
      const float r = 10.0f + std::sin(7.0f * a) + 0.5f * std::sin(0.1f * k);
      Vector<float>& v = s.level(k)[i];
      v[0] = r * std::cos(a);
      v[1] = r * std::sin(a);
      v[2] = static_cast<float>(k);
    }
  return s;
}

void BM_CurveStackResample(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0)), vertices = static_cast<int>(state.range(1));
  const CurveStack<float> s = tube(levels, vertices);
  for (auto _ : state) {
    QuadMesh<float> mesh = s.resample(levels, vertices);
    benchmark::DoNotOptimize(mesh.level(levels - 1)[0][0]);
  }
}
BENCHMARK(BM_CurveStackResample)->Args({200, 400})->Args({400, 800})->Unit(benchmark::kMillisecond);

void BM_CurveStackResamplingError(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0)), vertices = static_cast<int>(state.range(1));
  const CurveStack<float> s = tube(levels, vertices);
  const QuadMesh<float> mesh = s.resample(levels, vertices);
  for (auto _ : state) {
    Vector<float> errors = s.resamplingError(mesh);
    benchmark::DoNotOptimize(errors[0]);
  }
}
BENCHMARK(BM_CurveStackResamplingError)->Args({200, 400})->Args({400, 800})->Unit(benchmark::kMillisecond);

}  // namespace
