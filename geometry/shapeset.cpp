/*
 * Keeps a named list of shape pointers alongside a parallel list of reference flags. The two
 * vectors are grown and shrunk together, so index i of one always describes index i of the other.
 * Slots may hold null: numVertices, clone and save skip such slots, while onlyShapeType and
 * average refuse them. clear deletes every listed shape; removeShape, referenceShapeSet and the
 * destructor leave them alive. clone gives the new set its own copies.
 */
#include "geometry/shapeset.h"

#include "foundation/usageerror.h"

namespace {
const char* const nullEntry = "This set holds an empty slot";
}

template <class T>
ShapeSet<T>::ShapeSet() {}

template <class T>
ShapeSet<T>::~ShapeSet() {}

template <class T>
void ShapeSet<T>::addShape(Shape<T>* shape, bool reference) {
  // Both pushes must stay paired; a flag without its shape would misalign every later index.
  shapes.push_back(shape);
  referenceFlags.push_back(reference);
}

template <class T>
void ShapeSet<T>::removeShape(Shape<T>* shape) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    // Only the first slot holding this pointer is removed, and the shape itself is not deleted.
    if (shapes[i] != shape) continue;
    shapes.erase(shapes.begin() + i);
    referenceFlags.erase(referenceFlags.begin() + i);
    return;
  }
}

template <class T>
void ShapeSet<T>::clear() {
  // Referenced and non-referenced shapes alike are deleted, so shapes shared with another set
  // become dangling there.
  for (Shape<T>* shape : shapes) delete shape;
  shapes.clear();
  referenceFlags.clear();
}

template <class T>
int ShapeSet<T>::numVertices() const {
  int n = 0;
  for (const Shape<T>* shape : shapes)
    if (shape) n += shape->getSize();
  return n;
}

// An empty slot has no type: it is refused rather than read.
template <class T>
bool ShapeSet<T>::onlyShapeType(ShapeType type) const {
  if (shapes.empty()) return false;
  for (const Shape<T>* shape : shapes) {
    if (!shape) raise<UsageError>("bool ShapeSet<T>::onlyShapeType(ShapeType) const", nullEntry);
    if (shape->getShapeType() != type) return false;
  }
  return true;
}

template <class T>
bool ShapeSet<T>::onlyReference() const {
  if (shapes.empty()) return false;
  for (bool flag : referenceFlags)
    if (!flag) return false;
  return true;
}

template <class T>
ShapeSet<T> ShapeSet<T>::referenceShapeSet() const {
  // The result shares the pointers, has no name, and must not be cleared while this set still
  // lists them.
  ShapeSet<T> result;
  for (size_t i = 0; i < shapes.size(); ++i)
    if (referenceFlags[i]) result.addShape(shapes[i], true);
  return result;
}

template <class T>
ShapeSet<T>* ShapeSet<T>::clone() const {
  ShapeSet<T>* result = new ShapeSet<T>();
  result->name = name;
  for (size_t i = 0; i < shapes.size(); ++i)
    result->addShape(shapes[i] ? shapes[i]->clone() : nullptr, referenceFlags[i]);
  return result;
}

template <class T>
Shape<T>* ShapeSet<T>::average() const {
  const int n = getSize();
  if (n < 1) return nullptr;
  const char* where = "Shape<T>& ShapeSet<T>::average() const";
  if (!shapes[0]) raise<UsageError>(where, nullEntry);
  if (!onlyShapeType(shapes[0]->getShapeType()))
    raise<UsageError>(where, "Shapes in this set are not of the same type");
  Shape<T>* result = shapes[0]->clone();
  try {
    result->detach();
    // Each entry is added into the copy of the first one. For n = 3 the result is (s0 + s1 + s2) /
    // 3.
    for (int i = 1; i < n; ++i) *result += *shapes[i];
    *result /= T(n);
  } catch (...) {
    delete result;
    throw;
  }
  return result;
}

namespace {

// Set and shape names may come from files: one that could lead out of the directory is refused.
void checkNamePart(const std::string& part) {
  if (part.find('/') != std::string::npos || part.rfind("..", 0) == 0)
    raise<UsageError>("void ShapeSet<T>::save(const string&, bool) const", "Invalid name for a shape file: " + part);
}

}  // namespace

template <class T>
void ShapeSet<T>::save(const std::string& directory, bool overwrite) const {
  checkNamePart(name);
  for (const Shape<T>* shape : shapes)
    if (shape) checkNamePart(shape->getName());
  // An empty directory is the current one, not the file-system root.
  const bool slashed = directory.empty() || directory.back() == '/';
  // For directory "out" and set name "set", a shape named "a" goes to "out/set-a", and so does
  // directory "out/".
  const std::string prefix = directory + (slashed ? "" : "/") + name + "-";
  for (const Shape<T>* shape : shapes)
    if (shape) shape->save(prefix + shape->getName(), overwrite);
}

template class ShapeSet<int>;
template class ShapeSet<float>;
template class ShapeSet<double>;
template class ShapeSet<long double>;
