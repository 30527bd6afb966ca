// Writing numbers to a file: the floor (std::to_chars into a plain buffer written with fwrite), the same
// through WholeFile's reserve/commit and through its stream; then the mesh and curve-stack writers against
// the floor formatting the very same numbers. Items are numbers, so the rates compare directly.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/wholefile.h"
#include "geometry/curvestack.h"
#include "geometry/trimesh.h"

namespace {

const std::string target = "/tmp/wholefile_bench_" + std::to_string(::getpid());

std::vector<float> values(std::size_t n) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>(i) * 0.37f - 1000.25f;
  return v;
}

// Six significant digits, as the stream writes them by default (an index in decimal), then a separator.
template <class T>
char* formatted(char* at, T value, char separator) {
  if constexpr (std::is_floating_point_v<T>)
    at = std::to_chars(at, at + 32, value, std::chars_format::general, 6).ptr;
  else
    at = std::to_chars(at, at + 32, value).ptr;
  *at = separator;
  return at + 1;
}

char* formatted(char* at, float value) { return formatted(at, value, ' '); }

void floor(benchmark::State& state) {
  const std::vector<float> v = values(static_cast<std::size_t>(state.range(0)));
  const std::size_t size = WholeFile::blockSize;
  std::unique_ptr<char[]> buffer(new char[size]);
  for (auto _ : state) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    char* at = buffer.get();
    for (float x : v) {
      if (static_cast<std::size_t>(buffer.get() + size - at) < 32) {
        std::fwrite(buffer.get(), 1, static_cast<std::size_t>(at - buffer.get()), file);
        at = buffer.get();
      }
      at = formatted(at, x);
    }
    std::fwrite(buffer.get(), 1, static_cast<std::size_t>(at - buffer.get()), file);
    std::fclose(file);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void wholeFileReserve(benchmark::State& state) {
  const std::vector<float> v = values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    WholeFile file(target, true, {"bench"});
    for (float x : v) {
      char* at = file.reserve(32);
      file.commit(static_cast<std::size_t>(formatted(at, x) - at));
    }
    file.finish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void wholeFileStream(benchmark::State& state) {
  const std::vector<float> v = values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    WholeFile file(target, true, {"bench"});
    for (float x : v) file.stream() << x << ' ';
    file.finish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor's buffer and file, refilled a line at a time.
class FloorFile {
public:
  FloorFile() : buffer(new char[WholeFile::blockSize]), at(buffer.get()), file(std::fopen(target.c_str(), "wb")) {}
  ~FloorFile() {
    flush();
    std::fclose(file);
  }
  char* room() {
    if (static_cast<std::size_t>(buffer.get() + WholeFile::blockSize - at) < 256) flush();
    return at;
  }
  void done(char* end) { at = end; }

private:
  void flush() {
    std::fwrite(buffer.get(), 1, static_cast<std::size_t>(at - buffer.get()), file);
    at = buffer.get();
  }
  std::unique_ptr<char[]> buffer;
  char* at;
  std::FILE* file;
};

template <class T>
void floorLine(FloorFile& out, const T* values, int count, bool blankAfterLast) {
  char* at = out.room();
  for (int c = 0; c < count; ++c) at = formatted(at, values[c], c + 1 < count || blankAfterLast ? ' ' : '\n');
  if (blankAfterLast) *at++ = '\n';
  out.done(at);
}

// A tube of rings of perRing vertices on a wobbly circle, banded, with normals: the export's mesh shape.
TriMesh<float> tube(int rings, int perRing) {
  TriMesh<float> mesh(3, 0, 0, 0);
  Curve<float> ring(3, perRing, 0, 0, false);
  for (int k = 0; k < rings; ++k) {
    for (int i = 0; i < perRing; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(perRing);
      const float r = 100.0f + 3 * std::sin(7.0f * a + 0.01f * static_cast<float>(k));
      ring[i][0] = r * std::cos(a) + 256.5f;
      ring[i][1] = r * std::sin(a) - 17.25f;
      ring[i][2] = 0.37f * static_cast<float>(k);
    }
    mesh.append(ring);
  }
  for (int k = 0; k + 1 < rings; ++k)
    for (int i = 0; i < perRing; ++i) {
      const unsigned int a = k * perRing + i, b = k * perRing + (i + 1) % perRing;
      mesh.addTriangle(a, b + perRing, a + perRing);
      mesh.addTriangle(a, b, b + perRing);
    }
  mesh.computeNormals();
  return mesh;
}

std::int64_t meshNumbers(const TriMesh<float>& mesh) {
  return 6 * static_cast<std::int64_t>(mesh.getNumVertices()) + 3 * static_cast<std::int64_t>(mesh.getNumTriangles());
}

void meshFloor(benchmark::State& state) {
  const TriMesh<float> mesh = tube(static_cast<int>(state.range(0)), 1600);
  for (auto _ : state) {
    FloorFile out;
    for (int i = 0; i < mesh.getNumVertices(); ++i) floorLine(out, mesh[i].data(), 3, true);
    for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t)
      floorLine(out, mesh.getTriangleIndexes(t).data(), 3, false);
    for (int i = 0; i < mesh.getNumVertices(); ++i)
      floorLine(out, mesh.getNormal(static_cast<unsigned int>(i)).data(), 3, true);
  }
  state.SetItemsProcessed(state.iterations() * meshNumbers(mesh));
}

void meshSave(benchmark::State& state) {
  const TriMesh<float> mesh = tube(static_cast<int>(state.range(0)), 1600);
  for (auto _ : state) mesh.save(target, true);
  state.SetItemsProcessed(state.iterations() * meshNumbers(mesh));
}

CurveStack<float> contours(int levels) {
  const TriMesh<float> mesh = tube(levels, 1600);
  CurveStack<float> stack(3, 0, 0, 0, 0, false);
  Curve<float> ring(3, 1600, 0, 0, false);
  for (int k = 0; k < levels; ++k) {
    for (int i = 0; i < 1600; ++i) ring[i] = mesh[k * 1600 + i];
    stack.append(ring);
  }
  stack.detach();
  return stack;
}

void curveStackFloor(benchmark::State& state) {
  const CurveStack<float> stack = contours(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FloorFile out;
    for (int k = 0; k < stack.getHeight(); ++k)
      for (int i = 0; i < stack[k].getNumVertices(); ++i) floorLine(out, stack[k][i].data(), 3, false);
  }
  state.SetItemsProcessed(state.iterations() * 3 * stack.getNumVertices());
}

void curveStackSave(benchmark::State& state) {
  const CurveStack<float> stack = contours(static_cast<int>(state.range(0)));
  for (auto _ : state) stack.save(target, true);
  state.SetItemsProcessed(state.iterations() * 3 * stack.getNumVertices());
}

}  // namespace

BENCHMARK(floor)->Arg(1 << 18)->Arg(1 << 21)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFileReserve)->Arg(1 << 18)->Arg(1 << 21)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFileStream)->Arg(1 << 18)->Arg(1 << 21)->Unit(benchmark::kMillisecond);
BENCHMARK(meshFloor)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(meshSave)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(curveStackFloor)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(curveStackSave)->Arg(200)->Unit(benchmark::kMillisecond);
