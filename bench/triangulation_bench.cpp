// triangulation_bench.cpp: meshing contour stacks, in contours per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/polygontriangulation.h"
#include "geometry/trimesh.h"

namespace {

// A clockwise ellipse of n vertices, as contours reach the triangulation on the export road.
Curve<float> ellipse(int n, float cx, float cy, float rx, float ry, float z) {
  Curve<float> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;
    c[i][0] = static_cast<float>(cx + rx * std::cos(a));
    c[i][1] = static_cast<float>(cy + ry * std::sin(a));
    c[i][2] = z;
  }
  return c;
}

enum class Shape { One, Two, Branching };

// Layers of one contour, of two side by side, or alternating one wide contour and two small ones.
CurveStack<float> makeStack(Shape shape, int layers, int n) {
  CurveStack<float> s(3, 0, 0, 0, 0, false);
  for (int k = 0; k < layers; ++k) {
    const float z = static_cast<float>(k);
    const float wobble = 1.0f + 0.1f * std::sin(0.3f * k);
    if (shape == Shape::One || (shape == Shape::Branching && k % 2 == 0)) {
      s.append(ellipse(n, 0, 0, 4 * wobble, 2 * wobble, z));
    } else {
      s.append(ellipse(n, -2, 0, wobble, wobble, z));
      s.append(ellipse(n, 2, 0, wobble, wobble, z));
    }
  }
  return s;
}

void run(benchmark::State& state, Shape shape, CurveStackTriangulationMethod method) {
  const CurveStack<float> stack = makeStack(shape, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    CurveStackTriangulation2<float> tri;
    tri.setMethod(method);
    tri.setTriangulateFirstCaps(true);
    tri.setTriangulateLastCaps(true);
    tri.apply(stack);
    benchmark::DoNotOptimize(tri.getTriMesh().getNumTriangles());
  }
  state.counters["contours/s"] =
      benchmark::Counter(static_cast<double>(stack.getHeight()) * state.iterations(), benchmark::Counter::kIsRate);
}

void OneContourPerLayer(benchmark::State& state) { run(state, Shape::One, CurveStackTriangulationMethod::ArcLength); }
void TwoContoursPerLayer(benchmark::State& state) { run(state, Shape::Two, CurveStackTriangulationMethod::ArcLength); }
void BranchingLayers(benchmark::State& state) { run(state, Shape::Branching, CurveStackTriangulationMethod::ArcLength); }
void LeastCostBands(benchmark::State& state) { run(state, Shape::One, CurveStackTriangulationMethod::LeastCost); }

void EarClipping(benchmark::State& state) {
  const Curve<float> c = ellipse(static_cast<int>(state.range(0)), 0, 0, 4, 2, 0);
  for (auto _ : state) {
    PolygonTriangulation<float> clipping;
    clipping.apply(c);
    benchmark::DoNotOptimize(clipping.getTriMesh().getNumTriangles());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(OneContourPerLayer)->Args({50, 100})->Args({200, 100})->Args({200, 400})->Unit(benchmark::kMillisecond);
BENCHMARK(TwoContoursPerLayer)->Args({50, 100})->Args({200, 400})->Unit(benchmark::kMillisecond);
BENCHMARK(BranchingLayers)->Args({10, 50})->Args({10, 100})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(LeastCostBands)->Args({20, 25})->Args({20, 50})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(EarClipping)->Arg(1600)->Arg(6400)->Arg(25600)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);
