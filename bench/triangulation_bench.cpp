// triangulation_bench.cpp: meshing contour stacks, in contours per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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
    // The negative angle runs the vertices clockwise. Since i stops at n − 1, the last vertex lies
    // one step short of the first, with no repeat.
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
    // The factor stays between 0.9 and 1.1, so contour sizes vary from layer to layer.
    const float wobble = 1.0f + 0.1f * std::sin(0.3f * k);
    // In Branching, even layers get one wide ellipse and odd layers get two small ones centred at
    // x = ±2. Each step between layers therefore joins one contour to two.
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
  // The first argument is the number of layers and the second the vertices per contour: {200, 400}
  // gives 200 layers of 400-vertex contours.
  const CurveStack<float> stack = makeStack(shape, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    // The triangulation is built fresh each pass, so its setup is timed along with apply.
    CurveStackTriangulation2<float> tri;
    tri.setMethod(method);
    tri.setTriangulateFirstCaps(true);
    tri.setTriangulateLastCaps(true);
    tri.apply(stack);
    benchmark::DoNotOptimize(tri.getTriMesh().getNumTriangles());
  }
  // The stack height times the iterations, divided by the measured time.
  state.counters["contours/s"] =
      benchmark::Counter(static_cast<double>(stack.getHeight()) * state.iterations(), benchmark::Counter::kIsRate);
}

void OneContourPerLayer(benchmark::State& state) { run(state, Shape::One, CurveStackTriangulationMethod::ArcLength); }
void TwoContoursPerLayer(benchmark::State& state) { run(state, Shape::Two, CurveStackTriangulationMethod::ArcLength); }
void BranchingLayers(benchmark::State& state) { run(state, Shape::Branching, CurveStackTriangulationMethod::ArcLength); }
void LeastCostBands(benchmark::State& state) { run(state, Shape::One, CurveStackTriangulationMethod::LeastCost); }

// Lower contours are appended before upper ones. The z values given to ellipse place them on
// slices 0 and 1.
CurveStack<float> twoLayers(const std::vector<Curve<float>>& lower, const std::vector<Curve<float>>& upper) {
  CurveStack<float> s(3, 0, 0, 0, 0, false);
  for (const auto& c : lower) s.append(c);
  for (const auto& c : upper) s.append(c);
  return s;
}

void meshOnce(benchmark::State& state, const CurveStack<float>& stack, CurveStackTriangulationMethod method,
              bool caps) {
  for (auto _ : state) {
    CurveStackTriangulation2<float> tri;
    tri.setMethod(method);
    tri.setTriangulateFirstCaps(caps);
    tri.setTriangulateLastCaps(caps);
    tri.apply(stack);
    benchmark::DoNotOptimize(tri.getTriMesh().getNumTriangles());
  }
  // The first argument is the n used for the complexity fit.
  state.SetComplexityN(state.range(0));
}

// One least-cost band between two ellipses of n vertices each: n x n cost cells.
void LeastCostBand(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // The upper ellipse is shifted and reshaped, so the costs are not all alike. With n = 75 there
  // are 5625 cost cells.
  meshOnce(state, twoLayers({ellipse(n, 0, 0, 4, 2, 0)}, {ellipse(n, 0.3f, 0.1f, 3.5f, 2.2f, 1)}),
           CurveStackTriangulationMethod::LeastCost, false);
}

// With four vertices and equal radii, the corners fall at angles 0, −π/2, π and −3π/2: a diamond
// whose corners lie at distance side from the centre.
Curve<float> square(float x, float y, float side, float z) { return ellipse(4, x, y, side, side, z); }

// n identical squares on one slice branching into one square on the next.
void IdenticalSquaresJoinOne(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // All n lower squares coincide, and the upper square has a corner distance of 1.5.
  meshOnce(state, twoLayers(std::vector<Curve<float>>(n, square(0, 0, 1, 0)), {square(0, 0, 1.5f, 1)}),
           CurveStackTriangulationMethod::ArcLength, false);
}

// n disjoint squares in rows on one slice branching into one square around them on the next.
void DisjointSquaresJoinOne(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Squares sit on a grid 3 apart, with row = ceil(√n) per row. For n = 16, row is 4, the centres
  // run from 0 to 9, middle is 4.5 and the upper square's corner distance is 7.
  const int row = static_cast<int>(std::ceil(std::sqrt(n)));
  std::vector<Curve<float>> squares;
  for (int k = 0; k < n; ++k) squares.push_back(square(3.0f * (k % row), 3.0f * (k / row), 1, 0));
  const float middle = 1.5f * (row - 1);
  meshOnce(state, twoLayers(squares, {square(middle, middle, 1.5f * row + 1, 1)}),
           CurveStackTriangulationMethod::ArcLength, false);
}

// n copies of one point on each of two slices, capped.
void CoincidentPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Zero radii put all n vertices of each contour at (1, 2). Caps are on.
  meshOnce(state, twoLayers({ellipse(n, 1, 2, 0, 0, 0)}, {ellipse(n, 1, 2, 0, 0, 1)}),
           CurveStackTriangulationMethod::ArcLength, true);
}

void EarClipping(benchmark::State& state) {
  // A single flat ellipse clipped into ears, with no stack around it.
  const Curve<float> c = ellipse(static_cast<int>(state.range(0)), 0, 0, 4, 2, 0);
  for (auto _ : state) {
    PolygonTriangulation<float> clipping;
    clipping.apply(c);
    benchmark::DoNotOptimize(clipping.getTriMesh().getNumTriangles());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

// Each pair is {layers, vertices per contour}.
BENCHMARK(OneContourPerLayer)->Args({50, 100})->Args({200, 100})->Args({200, 400})->Unit(benchmark::kMillisecond);
BENCHMARK(TwoContoursPerLayer)->Args({50, 100})->Args({200, 400})->Unit(benchmark::kMillisecond);
BENCHMARK(BranchingLayers)->Args({10, 50})->Args({10, 100})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(LeastCostBands)->Args({20, 25})->Args({20, 50})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(EarClipping)->Arg(1600)->Arg(6400)->Arg(25600)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);
// Range adds the start, every power of the multiplier between the bounds, and the end. This gives
// 75, 128, 256, 512 and 600.
BENCHMARK(LeastCostBand)->RangeMultiplier(2)->Range(75, 600)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(IdenticalSquaresJoinOne)->RangeMultiplier(2)->Range(16, 1024)->Complexity()->Unit(benchmark::kMillisecond);
// This gives 16 to 2048 in doublings plus 3000, timed in wall-clock time.
BENCHMARK(DisjointSquaresJoinOne)->RangeMultiplier(2)->Range(16, 2048)->Arg(3000)->Complexity()->UseRealTime()->Unit(benchmark::kMillisecond);
// This gives 2500, 4096, 8192, 16384 and 20000.
BENCHMARK(CoincidentPoints)->RangeMultiplier(2)->Range(2500, 20000)->Complexity()->Unit(benchmark::kMillisecond);
