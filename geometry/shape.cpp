/*
 * Implements the vertex-wise operations of a shape on top of its vertex client: arithmetic with
 * another shape of the same kind, translation, scaling, multiplication by a matrix, centring,
 * flattening to and from one long vector, and the bounding box. Every operation walks the vertices
 * through vertex iterators, so the shape's own iterators decide which vertices are visited and in
 * what order. Each constructor shown creates a fresh extension set, which the destructor deletes.
 * Where the operations read or write up to `space` coordinates, they first check each vertex's
 * length and raise a SizeError on a mismatch.
 */
#include "geometry/shape.h"

#include <ostream>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/concreteedgeiterator.h"
#include "geometry/constvertexiterator.h"
#include "geometry/shapeset.h"
#include "geometry/vertexiterator.h"
#include "linalg/tovelmatrix.h"

template <class T>
Shape<T>::Shape() : extensions(new ShapeSet<T>()) {}

template <class T>
Shape<T>::Shape(int space, int size, int capacity, int growth)
    : VertexClient<T>(space, size, capacity, growth), extensions(new ShapeSet<T>()) {}

// Neither the name nor the attached shapes travel with a copy.
template <class T>
Shape<T>::Shape(const Shape<T>& s) : VertexClient<T>(s), extensions(new ShapeSet<T>()) {}

template <class T>
Shape<T>::~Shape() {
  delete extensions;
}

template <class T>
Shape<T>& Shape<T>::operator=(const Shape<T>& s) {
  this->assign(s);
  return *this;
}

template <class T>
int Shape<T>::getSpace() const {
  // A shape with no vertex server reports space 0.
  return this->server ? this->server->getSpace() : 0;
}

template <class T>
bool Shape<T>::hasExtensions() const {
  return extensions->getSize() > 0;
}

template <class T>
ConcreteVertexIterator<T>* Shape<T>::vertexIterator() {
  return new ConcreteVertexIterator<T>();
}

template <class T>
ConcreteVertexIterator<T>* Shape<T>::vertexIterator() const {
  return new ConcreteVertexIterator<T>();
}

template <class T>
ConcreteEdgeIterator<T>* Shape<T>::edgeIterator() {
  return new ConcreteEdgeIterator<T>();
}

template <class T>
ConcreteEdgeIterator<T>* Shape<T>::edgeIterator() const {
  return new ConcreteEdgeIterator<T>();
}

namespace {

template <class T>
bool compatible(const Shape<T>& a, const Shape<T>& b) {
  // Equal type, space and size are what pairwise relies on to keep the two vertex walks in step.
  return a.getShapeType() == b.getShapeType() && a.getSpace() == b.getSpace() && a.getSize() == b.getSize();
}

// Applies op(v, w) to the vertices of `shape` paired in walk order with those of `other`.
template <class T, class Op>
void pairwise(Shape<T>& shape, const Shape<T>& other, Op op) {
  VertexIterator<T> it(shape);
  ConstVertexIterator<T> jt(other);
  // The loop stops when this shape's walk ends; jt is advanced alongside it and never tested on
  // its own.
  for (; it.current(); it++, jt++) op(*it.current(), *jt.current());
}

template <class T, class Op>
void eachVertex(Shape<T>& shape, Op op) {
  for (VertexIterator<T> it(shape); it.current(); it++) op(*it.current());
}

}  // namespace

template <class T>
void Shape<T>::requireLength(const Vector<T>& v, int space, const char* where) {
  if (v.getSize() != space) raise<SizeError>(where, "A vertex has another length than the shape's space");
}

template <class T>
void Shape<T>::operator+=(const Shape<T>& s) {
  if (!compatible(*this, s))
    raise<UsageError>("void Shape<T>::operator+=(const Shape&)", "Shapes are not compatible for addition");
  pairwise(*this, s, [](Vector<T>& v, const Vector<T>& w) { v += w; });
}

template <class T>
void Shape<T>::operator-=(const Shape<T>& s) {
  if (!compatible(*this, s))
    raise<UsageError>("void Shape<T>::operator-=(const Shape&)", "Shapes are not compatible for addition");
  pairwise(*this, s, [](Vector<T>& v, const Vector<T>& w) { v -= w; });
}

template <class T>
void Shape<T>::translate(const Vector<T>& t) {
  eachVertex(*this, [&t](Vector<T>& v) { v += t; });
}

template <class T>
void Shape<T>::scale(const Vector<T>& f) {
  static const char* where = "void Shape<T>::scale(const Vector<T>&)";
  const int space = getSpace();
  if (space != f.getSize()) raise<SizeError>(where, "Incorrect number of scales");
  eachVertex(*this, [&f, space](Vector<T>& v) {
    // The length is tested per vertex before indexing, because v[k] is read up to space − 1 and a
    // vertex may be shorter than the space.
    requireLength(v, space, where);
    for (int k = 0; k < space; ++k) v[k] *= f[k];
  });
}

template <class T>
void Shape<T>::scale(const T& f) {
  // The single factor becomes one factor per axis: with space 3 and f = 2, factors is (2, 2, 2),
  // and the per-vertex checks of the vector overload apply.
  Vector<T> factors(static_cast<unsigned int>(getSpace()));
  factors.fill(f);
  scale(factors);
}

template <class T>
void Shape<T>::multiply(const Matrix<T>& M) {
  eachVertex(*this, [&M](Vector<T>& v) { v = M * v; });
}

template <class T>
void Shape<T>::center() {
  // Translating by −cog() moves that point to the origin.
  Vector<T> c = cog();
  c *= T(-1);
  translate(c);
}

template <class T>
void Shape<T>::operator*=(T f) {
  eachVertex(*this, [f](Vector<T>& v) { v *= f; });
}

template <class T>
void Shape<T>::operator/=(T f) {
  eachVertex(*this, [f](Vector<T>& v) { v /= f; });
  // Unlike operator*=, this also divides every attached extension shape, skipping null entries.
  for (int i = 0; i < extensions->getSize(); ++i)
    if ((*extensions)[i]) *(*extensions)[i] /= f;
}

template <class T>
Vector<T> Shape<T>::toVector() const {
  const int space = getSpace();
  // Vertex j's coordinate k sits at j × space + k: with space 3, coordinate 1 of vertex 2 lands at
  // index 7.
  Vector<T> x(static_cast<unsigned int>(getNumVertices() * space));
  int j = 0;
  for (ConstVertexIterator<T> it(*this); it.current(); it++, ++j) {
    const Vector<T>& v = *it.current();
    requireLength(v, space, "Vector<T> Shape<T>::toVector() const");
    for (int k = 0; k < space; ++k) x[j * space + k] = v[k];
  }
  return x;
}

template <class T>
void Shape<T>::fromVector(const Vector<T>& x) {
  static const char* where = "void Shape<T>::fromVector(const Vector<T>&)";
  const int space = getSpace();
  // The same layout as toVector is read back, so x must hold exactly space values per vertex.
  if (x.getSize() != getNumVertices() * space)
    raise<UsageError>(where, "Size mismatch between this shape and the argument vector");
  int j = 0;
  for (VertexIterator<T> it(*this); it.current(); it++, ++j) {
    Vector<T>& v = *it.current();
    requireLength(v, space, where);
    for (int k = 0; k < space; ++k) v[k] = x[j * space + k];
  }
}

template <class T>
BoundingBox<T> Shape<T>::boundingBox() const {
  ConstVertexIterator<T> it(*this);
  if (!it.current()) {
    // A shape with no vertices gives a box collapsed onto the origin, with space coordinates each.
    Vector<T> zeros(static_cast<unsigned int>(getSpace()));
    zeros.fill(T(0));
    return BoundingBox<T>(zeros, zeros);
  }
  static const char* where = "BoundingBox<T> Shape<T>::boundingBox() const";
  const int space = getSpace();
  requireLength(*it.current(), space, where);
  // Starting both corners at the first vertex avoids sentinel extremes, which would not exist for
  // every T (int, for one).
  Vector<T> lo(*it.current());
  Vector<T> hi(*it.current());
  for (it++; it.current(); it++) {
    const Vector<T>& v = *it.current();
    requireLength(v, space, where);
    for (int k = 0; k < space; ++k) {
      if (v[k] < lo[k]) lo[k] = v[k];
      if (v[k] > hi[k]) hi[k] = v[k];
    }
  }
  BoundingBox<T> box;
  box.setVertex1(lo);
  box.setVertex2(hi);
  return box;
}

template <class T>
void Shape<T>::print(const std::string& title, std::ostream& os) const {
  if (!title.empty()) os << title << std::endl;
  // The shape's name is appended to the "Shape: " heading that the vertex client prints.
  VertexClient<T>::print("Shape: " + name, os);
}

template class Shape<int>;
template class Shape<float>;
template class Shape<double>;
template class Shape<long double>;
