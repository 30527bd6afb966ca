// Triangle-mesh and curve-resampling costs on the export road, by input size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "geometry/curve.h"
#include "geometry/curveresampling.h"
#include "geometry/trimesh.h"

namespace {

// A closed contour of n vertices on a wobbly circle.
Curve<float> contour(int n) {
  Curve<float> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const float r = 10.0f + std::sin(7.0f * a);
    c[i][0] = r * std::cos(a);
    c[i][1] = r * std::sin(a);
    c[i][2] = 0.0f;
  }
  return c;
}

// A tube of `rings` contours of `perRing` vertices, banded as the contour triangulation bands them.
TriMesh<float> tube(int rings, int perRing) {
  TriMesh<float> mesh(3, 0, 0, 0);
  for (int k = 0; k < rings; ++k) {
    Curve<float> ring = contour(perRing);
    for (int i = 0; i < perRing; ++i) ring[i][2] = static_cast<float>(k);
    mesh.append(ring);
  }
  for (int k = 0; k + 1 < rings; ++k)
    for (int i = 0; i < perRing; ++i) {
      const unsigned int a = k * perRing + i, b = k * perRing + (i + 1) % perRing;
      mesh.addTriangle(a, b + perRing, a + perRing);
      mesh.addTriangle(a, b, b + perRing);
    }
  return mesh;
}

void BM_ResamplePolygon(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Curve<float> in = contour(n);
  Curve<float> out;
  CurveResampling<float> resampling;
  for (auto _ : state) {
    resampling.apply(in, out, n);
    benchmark::DoNotOptimize(out[n - 1][0]);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ResamplePolygon)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void BM_TriMeshNormalsAndWrite(benchmark::State& state) {
  const int rings = static_cast<int>(state.range(0));
  TriMesh<float> mesh = tube(rings, 200);
  for (auto _ : state) {
    mesh.computeNormals();
    std::ostringstream os;
    mesh.write(os);
    benchmark::DoNotOptimize(os.str().size());
  }
  state.SetComplexityN(static_cast<int64_t>(mesh.getNumTriangles()));
}
BENCHMARK(BM_TriMeshNormalsAndWrite)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

void BM_TriMeshRead(benchmark::State& state) {
  std::ostringstream os;
  TriMesh<float> mesh = tube(static_cast<int>(state.range(0)), 200);
  mesh.computeNormals();
  mesh.write(os);
  const std::string text = os.str();
  for (auto _ : state) {
    std::istringstream is(text);
    TriMesh<float> back;
    back.read(is);
    benchmark::DoNotOptimize(back.getNumTriangles());
  }
  state.SetComplexityN(static_cast<int64_t>(mesh.getNumTriangles()));
}
BENCHMARK(BM_TriMeshRead)->Arg(10)->Arg(100)->Complexity();

}  // namespace
