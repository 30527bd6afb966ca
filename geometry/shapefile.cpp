// The shape-file operations of Shape<T>: save, load and loadFile.
#include "geometry/shape.h"

#include <fstream>

#include "foundation/fileformaterror.h"
#include "foundation/fileinfo.h"
#include "foundation/filereaderror.h"
#include "foundation/filewriteerror.h"
#include "foundation/wholefile.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/quadmesh.h"
#include "geometry/trimesh.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"

namespace {

// The function label that save reports with its write errors, and that the WholeFile is handed as
// well.
const char* const saveWhere = "void Shape::save(const string&,const bool) const";

// The table holds one suffix per ShapeType value, in enum order, so open and closed kinds of one
// structure share a suffix: OPEN_CURVE and CLOSED_CURVE both give "cv".
const char* suffixOf(ShapeType type) {
  static const char* const suffixes[] = {"cv", "cv", "cs", "cs", "qm", "qm", "vx", "vs", "tm"};
  return suffixes[type];
}

// Never returns; raises FileWriteError under save's label for the given file.
[[noreturn]] void refuseSave(const std::string& what, const std::string& file) {
  raiseFile<FileWriteError>(saveWhere, what, file);
}

}  // namespace

// Adds the type's suffix unless the name already ends with it: a curve named "heart" gives
// "heart.cv", while "heart.cv" stays as it is.
template <class T>
std::string Shape<T>::fileName(const std::string& name) const {
  const std::string suffix = suffixOf(getShapeType());
  return FileInfo::suffixName(name) == suffix ? name : name + "." + suffix;
}

template <class T>
void Shape<T>::save(const std::string& name, bool overwrite) const {
  const std::string file = fileName(name);
  // Written whole or not at all, through a fresh stream in the default number format.
  WholeFile out(file, overwrite, {saveWhere});
  // A write error raised without a file gets this one before it is rethrown; one that already
  // names a file keeps it.
  try {
    write(out.stream());
  } catch (FileWriteError& error) {
    if (error.getFile().empty()) error.setFile(file);
    throw;
  }
  // finish is reached only while the stream is still good, so a write that failed without throwing
  // never completes the file.
  if (!out.stream()) refuseSave("Cannot write file", file);
  out.finish();
}

// Reads into this shape from an already opened file; any format error is given this file's name,
// then rethrown.
template <class T>
void Shape<T>::load(const std::string& name) {
  std::ifstream is(name.c_str());
  if (!is) raiseFile<FileReadError>("Shape<T>::load(const string&)", "Cannot open file for reading", name);
  try {
    read(is);
  } catch (FileFormatError& error) {
    error.setFile(name);
    throw;
  }
}

namespace {

// Each open and closed pair of codes builds the same class; a code outside the enum falls past the
// switch to the raise.
template <class T>
Shape<T>* newShapeOfType(int type, const std::string& name) {
  switch (type) {
    case CLOSED_CURVE:
    case OPEN_CURVE:
      return new Curve<T>(name);
    case CLOSED_CURVE_STACK:
    case OPEN_CURVE_STACK:
      return new CurveStack<T>(name);
    case CLOSED_QUAD_MESH:
    case OPEN_QUAD_MESH:
      return new QuadMesh<T>(name);
    case VERTICES:
      return new Vertices<T>(name);
    case VERTEX_STACK:
      return new VertexStack<T>(name);
    case TRIANGLE_MESH:
      return new TriMesh<T>(name);
  }
  raiseFile<FileFormatError>("Shape<T>* Shape<T>::loadFile(const string&)", "Unknown shape type", name);
}

}  // namespace

// Only the header is read here, in a stream closed before the shape is built; the caller owns the
// returned shape, whose name is the file's base name.
template <class T>
Shape<T>* Shape<T>::loadFile(const std::string& name) {
  const char* where = "Shape<T>* Shape<T>::loadFile(const string&)";
  int type = -1;
  {
    std::ifstream is(name.c_str());
    if (!is) raiseFile<FileReadError>(where, "Cannot open file for reading", name);
    char mark = 0;
    if (!(is >> mark) || mark != '#') raiseFile<FileFormatError>(where, "Invalid shape description format", name);
    // A missing or non-numeric type stays -1 and is refused just below.
    if (!(is >> type)) type = -1;
  }
  if (type < 0 || type > TRIANGLE_MESH) raiseFile<FileFormatError>(where, "Unknown shape type", name);
  Shape<T>* shape = newShapeOfType<T>(type, name);
  shape->setName(FileInfo::baseName(name));
  return shape;
}

// Instantiates these three members for each of the four coordinate types.
#define VYR_SHAPE_FILES(T)                                   \
  template void Shape<T>::save(const std::string&, bool) const; \
  template void Shape<T>::load(const std::string&);             \
  template Shape<T>* Shape<T>::loadFile(const std::string&);

VYR_SHAPE_FILES(int)
VYR_SHAPE_FILES(float)
VYR_SHAPE_FILES(double)
VYR_SHAPE_FILES(long double)
