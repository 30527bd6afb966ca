// Triangle-mesh and curve-resampling costs on the export road, by input size; the mesh and curve-stack
// writers against the floor, bare to_chars formatting the same numbers into a buffer written with fwrite
// (items are numbers, so the rates compare directly).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "geometry/curve.h"
#include "geometry/curveresampling.h"
#include "geometry/curvestack.h"
#include "foundation/wholefile.h"
#include "geometry/trimesh.h"

namespace {

// A closed contour of n vertices on a wobbly circle.
Curve<float> contour(int n) {
  Curve<float> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    // 6.2831853 is 2π. The radius 10 + sin(7a) swings between 9 and 11, giving seven lobes.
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
    // Ring k is set at z = k, so the rings stack one unit apart.
    for (int i = 0; i < perRing; ++i) ring[i][2] = static_cast<float>(k);
    mesh.append(ring);
  }
  // Ring k holds vertices k·perRing to k·perRing + perRing − 1, in the order they were appended.
  // Each vertex, its next neighbour (wrapping through the modulo) and the two vertices above them
  // form a quad. The quad is split into two triangles, giving 2·perRing·(rings − 1) triangles.
  // With perRing 200, k 0 and i 199: a = 199, b = 0, and the triangles are (199, 200, 399) and
  // (199, 0, 200).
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
    // The output curve is reused across passes and asked for the same n vertices as the input.
    resampling.apply(in, out, n);
    benchmark::DoNotOptimize(out[n - 1][0]);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ResamplePolygon)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();

void BM_TriMeshNormalsAndWrite(benchmark::State& state) {
  const int rings = static_cast<int>(state.range(0));
  // With 200 vertices per ring, 10 rings give 2·200·9 = 3600 triangles.
  TriMesh<float> mesh = tube(rings, 200);
  for (auto _ : state) {
    mesh.computeNormals();
    // A new stream each pass, so the written size does not pile up.
    std::ostringstream os;
    mesh.write(os);
    benchmark::DoNotOptimize(os.str().size());
  }
  state.SetComplexityN(static_cast<int64_t>(mesh.getNumTriangles()));
}
BENCHMARK(BM_TriMeshNormalsAndWrite)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// Normals alone: one unit face normal per triangle summed at its corners, then one normalisation per vertex.
void BM_TriMeshNormals(benchmark::State& state) {
  // 1600 vertices per ring: 800 rings give 2·1600·799 = 2556800 triangles.
  TriMesh<float> mesh = tube(static_cast<int>(state.range(0)), 1600);
  for (auto _ : state) {
    mesh.computeNormals();
    benchmark::DoNotOptimize(mesh.getNormal(0)[0]);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.getNumTriangles()));
  state.SetComplexityN(static_cast<int64_t>(mesh.getNumTriangles()));
}
BENCHMARK(BM_TriMeshNormals)->Arg(10)->Arg(100)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

// The stars of a whole mesh, set from a triangle list and then walked through every vertex's neighbours.
void BM_TriMeshStars(benchmark::State& state) {
  TriMesh<float> mesh = tube(static_cast<int>(state.range(0)), 1600);
  // The triangle list is copied out once, before timing, as three-corner vectors that setTriangles
  // can take back.
  std::vector<Vector<unsigned int>> list;
  for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t) {
    const TriangleIndexes& corners = mesh.getTriangleIndexes(t);
    list.push_back(Vector<unsigned int>(std::vector<unsigned int>(corners.begin(), corners.end())));
  }
  for (auto _ : state) {
    mesh.setTriangles(list);
    std::size_t around = 0;
    // Summing the neighbour counts forces the whole walk and gives DoNotOptimize one value to
    // keep.
    for (int v = 0; v < mesh.getNumVertices(); ++v) around += mesh.neighbours(static_cast<unsigned int>(v)).size();
    benchmark::DoNotOptimize(around);
  }
  state.SetComplexityN(static_cast<int64_t>(mesh.getNumTriangles()));
}
BENCHMARK(BM_TriMeshStars)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity();

void BM_TriMeshRead(benchmark::State& state) {
  std::ostringstream os;
  TriMesh<float> mesh = tube(static_cast<int>(state.range(0)), 200);
  mesh.computeNormals();
  mesh.write(os);
  // The text, normals included, is produced once. Each pass parses it from a fresh stream.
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

// The process id in the name keeps runs at the same time apart.
const std::string target = "/tmp/mesh_bench_" + std::to_string(::getpid());
// The floors write this file and the savers it with their extension; they go when the run ends.
struct RemoveTarget {
  // This runs during static destruction, after the benchmarks. For a name that was never written,
  // std::remove only returns nonzero, and that result is ignored.
  ~RemoveTarget() {
    for (const char* extension : {"", ".tm", ".cs"}) std::remove((target + extension).c_str());
  }
} removeTarget;

// Six significant digits, as the stream writes them by default (an index in decimal), then a separator.
template <class T>
char* formatted(char* at, T value, char separator) {
  // Each call may use up to 32 characters plus the separator. The 256-byte reserve in room
  // therefore covers a line of three numbers.
  if constexpr (std::is_floating_point_v<T>)
    at = std::to_chars(at, at + 32, value, std::chars_format::general, 6).ptr;
  else
    at = std::to_chars(at, at + 32, value).ptr;
  *at = separator;
  return at + 1;
}

// The floor's buffer and file, refilled a line at a time.
class FloorFile {
public:
  // The file is opened for binary writing, which truncates it. Each FloorFile is built inside the
  // timed loop, so opening and closing are timed like the savers' own.
  FloorFile() : buffer(new char[WholeFile::blockSize]), at(buffer.get()), file(std::fopen(target.c_str(), "wb")) {}
  ~FloorFile() {
    // The tail left in the buffer must be written before the file closes.
    flush();
    std::fclose(file);
  }
  char* room() {
    // Below 256 free bytes, the buffer is written out first, so a line of up to 3 × 33 + 1
    // characters always fits after the returned pointer.
    if (static_cast<std::size_t>(buffer.get() + WholeFile::blockSize - at) < 256) flush();
    return at;
  }
  // The caller writes into room's pointer and hands back the end, which becomes the next start.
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
  // Values are separated by spaces. With blankAfterLast, the last value also gets a space and the
  // line ends with a newline, giving "x y z \n". Otherwise it ends "a b c\n".
  for (int c = 0; c < count; ++c) at = formatted(at, values[c], c + 1 < count || blankAfterLast ? ' ' : '\n');
  if (blankAfterLast) *at++ = '\n';
  out.done(at);
}

TriMesh<float> tubeWithNormals(int rings, int perRing) {
  TriMesh<float> mesh = tube(rings, perRing);
  mesh.computeNormals();
  return mesh;
}

std::int64_t meshNumbers(const TriMesh<float>& mesh) {
  // Six numbers per vertex (position and normal) and three per triangle. With 200 rings of 1600
  // this is 6·320000 + 3·636800 = 3830400 numbers.
  return 6 * static_cast<std::int64_t>(mesh.getNumVertices()) + 3 * static_cast<std::int64_t>(mesh.getNumTriangles());
}

void meshFloor(benchmark::State& state) {
  const TriMesh<float> mesh = tubeWithNormals(static_cast<int>(state.range(0)), 1600);
  for (auto _ : state) {
    FloorFile out;
    // Positions come first, then triangles, then normals, one line each.
    for (int i = 0; i < mesh.getNumVertices(); ++i) floorLine(out, mesh[i].data(), 3, true);
    for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t)
      floorLine(out, mesh.getTriangleIndexes(t).data(), 3, false);
    for (int i = 0; i < mesh.getNumVertices(); ++i)
      floorLine(out, mesh.getNormal(static_cast<unsigned int>(i)).data(), 3, true);
  }
  state.SetItemsProcessed(state.iterations() * meshNumbers(mesh));
}

void meshSave(benchmark::State& state) {
  const TriMesh<float> mesh = tubeWithNormals(static_cast<int>(state.range(0)), 1600);
  // Every pass writes the whole mesh again to target, with the saver's extension.
  for (auto _ : state) mesh.save(target, true);
  state.SetItemsProcessed(state.iterations() * meshNumbers(mesh));
}

CurveStack<float> contours(int levels) {
  const TriMesh<float> mesh = tube(levels, 1600);
  CurveStack<float> stack(3, 0, 0, 0, 0, false);
  Curve<float> ring(3, 1600, 0, 0, false);
  for (int k = 0; k < levels; ++k) {
    // Ring k takes mesh vertices k·1600 to k·1600 + 1599, the same positions tube gave that ring.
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
  // Three numbers per vertex, counted the same way as in the floor.
  state.SetItemsProcessed(state.iterations() * 3 * stack.getNumVertices());
}

void curveStackSave(benchmark::State& state) {
  const CurveStack<float> stack = contours(static_cast<int>(state.range(0)));
  for (auto _ : state) stack.save(target, true);
  state.SetItemsProcessed(state.iterations() * 3 * stack.getNumVertices());
}

// All four cases use 200 rings of 1600 vertices, so each floor and its saver handle the same
// numbers.
BENCHMARK(meshFloor)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(meshSave)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(curveStackFloor)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(curveStackSave)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
