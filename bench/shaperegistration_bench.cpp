// Nearest neighbours between shapes, least-squares registration and the nearest-pair registration of sets.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/shapeset.h"
#include "geometry/vertexstack.h"
#include "linalg/tovelsquarematrix.h"

namespace {

// A stack of `levels` rings of 100 vertices on a wavy tube, offset by `shift` along every axis.
VertexStack<double> tube(int levels, double shift) {
  // Always 100 vertices per level, so 100·levels counts every vertex.
  VertexStack<double> stack(3, levels, 100, 0, 0);
  for (int i = 0; i < levels; ++i)
    for (int j = 0; j < 100; ++j) {
      const double a = 2 * M_PI * j / 100;
      Vector<double>& v = stack[i][j];
      // The x radius wobbles with 3a + i, so no two neighbouring levels are alike. The shift moves
      // every vertex equally along all three axes.
      v[0] = (2 + 0.3 * std::sin(3 * a + i)) * std::cos(a) + shift;
      v[1] = 2 * std::sin(a) + shift;
      v[2] = 0.1 * i + shift;
    }
  return stack;
}

void BM_NearestNeighbors(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  // The 0.01 offset keeps each vertex's nearest partner close beside it.
  const VertexStack<double> a = tube(levels, 0), b = tube(levels, 0.01);
  for (auto _ : state) benchmark::DoNotOptimize(a.nearestNeighbors(b));
  state.SetComplexityN(100 * levels);
}
BENCHMARK(BM_NearestNeighbors)->Arg(10)->Arg(40)->Arg(160)->Complexity();

void BM_LSRegistration(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  // The 0.5 offset makes the two tubes differ by a pure translation of 0.5 on each axis.
  const VertexStack<double> a = tube(levels, 0), b = tube(levels, 0.5);
  Vector<double> t;
  SquareMatrix<double> R;
  for (auto _ : state) a.computeLSRegistration(t, R, b);
  state.SetComplexityN(100 * levels);
}
BENCHMARK(BM_LSRegistration)->Arg(10)->Arg(40)->Arg(160)->Complexity();

void BM_ICPLSRegistration(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  // Each set holds two tubes five units apart, and each target tube sits 0.01 from its source.
  // That gives 200·levels vertices per set, the count given to SetComplexityN.
  VertexStack<double> a1 = tube(levels, 0), a2 = tube(levels, 5), b1 = tube(levels, 0.01), b2 = tube(levels, 5.01);
  ShapeSet<double> source, target;
  source.addShape(&a1, false);
  source.addShape(&a2, false);
  target.addShape(&b1, false);
  target.addShape(&b2, false);
  Vector<double> t;
  SquareMatrix<double> R;
  for (auto _ : state) source.computeICPLSRegistration(target, t, R);
  state.SetComplexityN(200 * levels);
}
BENCHMARK(BM_ICPLSRegistration)->Arg(10)->Arg(40)->Arg(160)->Complexity();

}  // namespace
