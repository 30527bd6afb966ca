// The export road on a generated stack: reading, reconstruction, triangulation and shape files.
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/shape.h"
#include "geometry/trimesh.h"
#include "stack/model.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackreconstruction.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kVerticesPerContour = 400;

std::string ring(double radius, int vertices) {
  std::ostringstream data;
  for (int k = 0; k < vertices; ++k) {
    const double a = 2 * M_PI * k / vertices;
    data << ' ' << static_cast<int>(256 + radius * std::cos(a)) << ',' << static_cast<int>(256 + radius * std::sin(a));
  }
  return data.str();
}

// A stack of `slices` slices with one polygon, one polyline and one point model, one item per slice each
// (only the polygon model with `geometries` 1).
fs::path writeStack(int slices, int vertices = kVerticesPerContour, int geometries = 3) {
  const fs::path dir = fs::temp_directory_path() /
                       ("vyrexport_bench_" + std::to_string(slices) + "_" + std::to_string(vertices));
  fs::create_directories(dir);
  std::ofstream(dir / "blank.img", std::ios::binary) << "0000" << std::string(8 + 512 * 512, '\0');
  std::ofstream vyr(dir / "bench.vyr");
  vyr << "FileFormatVersion 1.04;\nSTACK \"bench\";\nPIXWIDTH 0.5;\nRELPOSITION 1;\n";
  for (int i = 0; i < slices; ++i) vyr << "SLICE \"s" << i << "\" \"blank.img\";\nSHIFT 1 -1;\nROTATE 0.5;\n";
  const char* const models[] = {"Polygon", "Polyline", "Polypoint"};
  for (int m = 0; m < geometries; ++m) vyr << "MODEL \"" << models[m] << "\";\nPRIMITIVE " << models[m] << ";\n";
  for (int i = 0; i < slices; ++i)
    for (int m = 0; m < geometries; ++m)
      vyr << "MODELITEM \"" << models[m] << "\" \"s" << i << "\";\nMODELITEMDATA"
          << ring(100 + 50 * std::sin(i * 0.1), vertices) << ";\n";
  return dir;
}

// One export of every model of the stack in dir, as vyrexport takes it: the mesh copied out, as the export
// once did, or handed over.
void exportAll(const fs::path& dir, bool handOver) {
  Stack stack;
  StackReader reader;
  reader.read(stack, (dir / "bench.vyr").string());
  const StackReconstruction<float> reconstruction(stack);
  for (int m = 0; m < stack.getNumModels(); ++m) {
    const Model& model = stack.getModel(m);
    std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
    const std::string output = (dir / ("bench-" + model.getName())).string();
    shape->save(output, true);
    if (m != 0) continue;
    CurveStackTriangulation2<float> triangulation;
    triangulation.setContourTags(reconstruction.contourTags(model));
    triangulation.apply(dynamic_cast<const CurveStack<float>&>(*shape));
    if (handOver)
      triangulation.releaseTriMesh()->save(output, true);
    else
      triangulation.getTriMesh().save(output, true);
  }
}

void BM_ExportAllModels(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  const fs::path dir = writeStack(slices);
  for (auto _ : state) exportAll(dir, false);
  state.counters["vertices/s"] =
      benchmark::Counter(3.0 * slices * kVerticesPerContour, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(dir);
}
BENCHMARK(BM_ExportAllModels)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The polygon model alone, its mesh handed over, by slices and vertices per contour: doubling either should
// double the time.
void BM_ExportGrowth(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  const int vertices = static_cast<int>(state.range(1));
  const fs::path dir = writeStack(slices, vertices, 1);
  for (auto _ : state) exportAll(dir, true);
  state.counters["vertices/s"] =
      benchmark::Counter(double(slices) * vertices, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(dir);
}
BENCHMARK(BM_ExportGrowth)
    ->Args({200, 800})
    ->Args({400, 800})
    ->Args({800, 800})
    ->Args({400, 1600})
    ->Args({400, 3200})
    ->Args({800, 1600})
    ->Unit(benchmark::kMillisecond);

}  // namespace
