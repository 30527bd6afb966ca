// Feeds arbitrary bytes to the shape-file readers as a file, through both ways a program loads one:
// Shape::loadFile, which picks the class from the file's type code, and the file constructor of each class,
// which reads whatever type the file says. A loaded shape is then loaded again in place and written out,
// so that a reader leaving a half-built shape shows up too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/exception.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/quadmesh.h"
#include "geometry/shape.h"
#include "geometry/trimesh.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"
#include "scratch.h"

namespace {

template <class T>
void reloadAndWrite(Shape<T>& shape, const std::string& path) {
  std::ostringstream text;
  shape.write(text);
  shape.load(path);
  shape.write(text);
}

template <class T>
void throughLoadFile(const std::string& path) {
  try {
    const std::unique_ptr<Shape<T>> shape(Shape<T>::loadFile(path));
    reloadAndWrite(*shape, path);
  } catch (const Exception&) {
  }
}

template <class S>
void throughConstructor(const std::string& path) {
  try {
    S shape(path);
    reloadAndWrite(shape, path);
  } catch (const Exception&) {
  }
}

// The export works in float; int reads its coordinates by another extraction.
template <class T>
void loadAllWays(const std::string& path) {
  throughLoadFile<T>(path);
  throughConstructor<Vertices<T>>(path);
  throughConstructor<Curve<T>>(path);
  throughConstructor<VertexStack<T>>(path);
  throughConstructor<CurveStack<T>>(path);
  throughConstructor<QuadMesh<T>>(path);
  throughConstructor<TriMesh<T>>(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceStandardOutput();
  const std::string path = fuzz::scratchFile("input.cs", data, size);
  loadAllWays<float>(path);
  loadAllWays<int>(path);
  return 0;
}
