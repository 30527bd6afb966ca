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

std::string ring(double radius) {
  std::ostringstream data;
  for (int k = 0; k < kVerticesPerContour; ++k) {
    const double a = 2 * M_PI * k / kVerticesPerContour;
    data << ' ' << static_cast<int>(256 + radius * std::cos(a)) << ',' << static_cast<int>(256 + radius * std::sin(a));
  }
  return data.str();
}

// A stack of `slices` slices with one polygon, one polyline and one point model, one item per slice each.
fs::path writeStack(int slices) {
  const fs::path dir = fs::temp_directory_path() / ("vyrexport_bench_" + std::to_string(slices));
  fs::create_directories(dir);
  std::ofstream(dir / "blank.img", std::ios::binary) << "0000" << std::string(8 + 512 * 512, '\0');
  std::ofstream vyr(dir / "bench.vyr");
  vyr << "FileFormatVersion 1.04;\nSTACK \"bench\";\nPIXWIDTH 0.5;\nRELPOSITION 1;\n";
  for (int i = 0; i < slices; ++i) vyr << "SLICE \"s" << i << "\" \"blank.img\";\nSHIFT 1 -1;\nROTATE 0.5;\n";
  const char* models[] = {"Polygon", "Polyline", "Polypoint"};
  for (const char* geometry : models) vyr << "MODEL \"" << geometry << "\";\nPRIMITIVE " << geometry << ";\n";
  for (int i = 0; i < slices; ++i)
    for (const char* geometry : models)
      vyr << "MODELITEM \"" << geometry << "\" \"s" << i << "\";\nMODELITEMDATA" << ring(100 + 50 * std::sin(i * 0.1))
          << ";\n";
  return dir;
}

void BM_ExportAllModels(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0));
  const fs::path dir = writeStack(slices);
  const std::string input = (dir / "bench.vyr").string();
  for (auto _ : state) {
    Stack stack;
    StackReader reader;
    reader.read(stack, input);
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
      triangulation.getTriMesh().save(output, true);
    }
  }
  state.counters["vertices/s"] =
      benchmark::Counter(3.0 * slices * kVerticesPerContour, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(dir);
}
BENCHMARK(BM_ExportAllModels)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
