// The shape-file operations of Shape<T>: save, load and loadFile.
#include "geometry/shape.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "foundation/fileformaterror.h"
#include "foundation/fileinfo.h"
#include "foundation/filereaderror.h"
#include "foundation/filewriteerror.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/quadmesh.h"
#include "geometry/trimesh.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"

namespace {

const char* const saveWhere = "void Shape::save(const string&,const bool) const";

const char* suffixOf(ShapeType type) {
  static const char* const suffixes[] = {"cv", "cv", "cs", "cs", "qm", "qm", "vx", "vs", "tm"};
  return suffixes[type];
}

[[noreturn]] void refuseSave(const std::string& what, const std::string& file) {
  raiseFile<FileWriteError>(saveWhere, what, file);
}

// Writes all of text to a descriptor we just created; on any failure the file is removed again.
void writeAll(int fd, const std::string& text, const std::string& path) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      refuseSave("Cannot write file", path);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    ::unlink(path.c_str());
    refuseSave("Cannot write file", path);
  }
}

// Creates the file only if nothing, not even a dangling link or an unreadable file, stands at its name.
void createExclusive(const std::string& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) refuseSave(errno == EEXIST ? "File already exists" : "Cannot open file for writing", file);
  writeAll(fd, text, file);
}

// Writes a temporary file beside the target and renames it into place, so the old file stays whole
// until the new one is complete.
void replaceWhole(const std::string& file, const std::string& text) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) refuseSave("Cannot open file for writing", file);
    writeAll(fd, text, temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
      ::unlink(temporary.c_str());
      refuseSave("Cannot open file for writing", file);
    }
    return;
  }
  refuseSave("Cannot open file for writing", file);
}

}  // namespace

template <class T>
std::string Shape<T>::fileName(const std::string& name) const {
  const std::string suffix = suffixOf(getShapeType());
  return FileInfo::suffixName(name) == suffix ? name : name + "." + suffix;
}

template <class T>
void Shape<T>::save(const std::string& name, bool overwrite) const {
  const std::string file = fileName(name);
  if (!overwrite && FileInfo::fileExists(file)) refuseSave("File already exists", file);
  // The whole text is formatted first (a fresh stream, default number format): a writer that fails leaves
  // no file behind, and a file that cannot be created is reported, never taken as written.
  std::ostringstream text;
  write(text);
  if (!text) refuseSave("Cannot write file", file);
  if (overwrite)
    replaceWhole(file, text.str());
  else
    createExclusive(file, text.str());
}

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

template <class T>
Shape<T>* Shape<T>::loadFile(const std::string& name) {
  const char* where = "Shape<T>* Shape<T>::loadFile(const string&)";
  int type = -1;
  {
    std::ifstream is(name.c_str());
    if (!is) raiseFile<FileReadError>(where, "Cannot open file for reading", name);
    char mark = 0;
    if (!(is >> mark) || mark != '#') raiseFile<FileFormatError>(where, "Invalid shape description format", name);
    if (!(is >> type)) type = -1;
  }
  if (type < 0 || type > TRIANGLE_MESH) raiseFile<FileFormatError>(where, "Unknown shape type", name);
  Shape<T>* shape = newShapeOfType<T>(type, name);
  shape->setName(FileInfo::baseName(name));
  return shape;
}

#define VYR_SHAPE_FILES(T)                                   \
  template void Shape<T>::save(const std::string&, bool) const; \
  template void Shape<T>::load(const std::string&);             \
  template Shape<T>* Shape<T>::loadFile(const std::string&);

VYR_SHAPE_FILES(int)
VYR_SHAPE_FILES(float)
VYR_SHAPE_FILES(double)
VYR_SHAPE_FILES(long double)
