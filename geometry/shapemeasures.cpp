// Measures and nearest neighbours of Shape<T>: they walk any shape through its vertex iterator, so vertex
// lists, stacks and meshes are measured alike. The nested searches run over one gathered list of vertex
// pointers instead of re-walking the shape through virtual iterator calls; the order, and so every
// tie-break, is that of the walk.
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/constvertexiterator.h"
#include "geometry/shape.h"
#include "geometry/vertexiterator.h"

namespace {

// The vertices of a shape in walk order, with their locators when asked for.
template <class T>
std::vector<const Vector<T>*> gather(const Shape<T>& shape, std::vector<Vector<unsigned int>>* locators) {
  std::vector<const Vector<T>*> points;
  points.reserve(shape.getSize());
  for (ConstVertexIterator<T> it(shape); it.current(); it++) {
    points.push_back(it.current());
    if (locators) locators->push_back(it.locator());
  }
  return points;
}

// The first smallest squared distance from p to the points, comparing with < (a NaN never wins later).
template <class T>
T smallestSquare(const Vector<T>& p, const std::vector<const Vector<T>*>& points) {
  T best = p.sdistance(*points[0]);
  for (std::size_t j = 1; j < points.size(); ++j) {
    const T q = p.sdistance(*points[j]);
    if (q < best) best = q;
  }
  return best;
}

}  // namespace

template <class T>
Vector<T> Shape<T>::cog() const {
  const int n = getSize();
  if (n == 0) raise<SizeError>("Vector<T> Shape<T>::cog() const", "This shape contains no vertex");
  Vector<T> centre(static_cast<unsigned int>(getSpace()));
  centre.setZeros();
  for (ConstVertexIterator<T> it(*this); it.current(); it++) centre += *it.current();
  centre /= static_cast<T>(n);
  return centre;
}

template <class T>
Vector<T> Shape<T>::squareDistances(const Shape<T>& s) const {
  static const char* where = "Vector<T> Shape<T>::squareDistances(const Shape<T>&) const";
  if (&s == this) raise<ValueError>(where, "Argument shape is equal to this");
  const int n = getSize();
  if (n != s.getSize()) raise<SizeError>(where, "The two shapes have distinct sizes");
  Vector<T> result(static_cast<unsigned int>(n));
  ConstVertexIterator<T> it(*this), jt(s);
  for (int i = 0; i < n; ++i, it++, jt++) {
    // A walk shorter than the count it reported must not be read past.
    if (!it.current() || !jt.current()) raise<SizeError>(where, "The two shapes have distinct sizes");
    result[i] = it.current()->sdistance(*jt.current());
  }
  return result;
}

template <class T>
T Shape<T>::rmsDistance(const Shape<T>& s) const {
  const Vector<T> squares = squareDistances(s);
  return static_cast<T>(std::sqrt(squares.mean()));
}

template <class T>
Vector<T> Shape<T>::squareNearestNeighborDistances() const {
  const std::vector<const Vector<T>*> points = gather(*this, nullptr);
  const int n = static_cast<int>(points.size());
  Vector<T> result(static_cast<unsigned int>(n));
  if (n == 1) result[0] = T(0);
  if (n < 2) return result;
  for (int i = 0; i < n; ++i) {
    // Other by position: a coincident vertex counts and gives 0.
    bool first = true;
    T best = T(0);
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const T q = points[i]->sdistance(*points[j]);
      if (first || q < best) best = q;
      first = false;
    }
    result[i] = best;
  }
  return result;
}

template <class T>
Vector<T> Shape<T>::squareNearestNeighborDistances(const Shape<T>& s) const {
  if (&s == this)
    raise<ValueError>("Vector<T> Shape<T>::squareNearestNeighborDistances(const Shape<T>&) const",
                      "Argument s is equal to this");
  const std::vector<const Vector<T>*> points = gather(*this, nullptr);
  const std::vector<const Vector<T>*> others = gather(s, nullptr);
  Vector<T> result(static_cast<unsigned int>(points.size()));
  if (!points.empty() && others.empty()) raise<SizeError>("T Vector<T>::min() const", "This vector is empty.");
  for (std::size_t i = 0; i < points.size(); ++i) result[static_cast<int>(i)] = smallestSquare(*points[i], others);
  return result;
}

template <class T>
Vector<T> Shape<T>::nearestNeighborDistances(const Shape<T>& s) const {
  if constexpr (std::is_integral_v<T>) {
    (void)s;
    raise<TypeError>("Vector<int> Shape<int>::nearestNeighborDistances(const Shape&) const",
                     "Method not available for type 'int'");
  } else {
    Vector<T> result = squareNearestNeighborDistances(s);
    for (int i = 0; i < result.getSize(); ++i) result[i] = std::sqrt(result[i]);
    return result;
  }
}

template <class T>
void Shape<T>::stats(T& mean, T& max) {
  mean = T(0);
  max = T(0);
  const int n = getSize();
  if (n == 0) return;
  for (VertexIterator<T> it(*this); it.current(); it++) {
    const T r = it.current()->norm();
    if (r > max) max = r;
    mean += r;
  }
  mean /= static_cast<T>(n);
}

template <class T>
std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors() const {
  std::vector<Vector<unsigned int>> locators;
  const std::vector<const Vector<T>*> points = gather(*this, &locators);
  std::vector<Vector<unsigned int>> result(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Distance 0, the vertex itself or one at the same place, never counts.
    T best = std::numeric_limits<T>::max();
    for (std::size_t j = 0; j < points.size(); ++j) {
      const T q = points[i]->sdistance(*points[j]);
      if (q > T(0) && q < best) {
        result[i] = locators[j];
        best = q;
      }
    }
  }
  return result;
}

template <class T>
std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors(const Shape<T>& s) const {
  std::vector<Vector<unsigned int>> locators;
  const std::vector<const Vector<T>*> points = gather(*this, nullptr);
  const std::vector<const Vector<T>*> others = gather(s, &locators);
  std::vector<Vector<unsigned int>> result(points.size());
  if (!points.empty() && others.empty())
    raise<SizeError>("std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors(const Shape<T>&) const",
                     "The argument shape contains no vertex");
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::size_t nearest = 0;
    T best = points[i]->sdistance(*others[0]);
    for (std::size_t j = 1; j < others.size(); ++j) {
      const T q = points[i]->sdistance(*others[j]);
      if (q < best) {
        best = q;
        nearest = j;
      }
    }
    result[i] = locators[nearest];
  }
  return result;
}

// The members above, for the fixed list of coordinate types (the rest of Shape<T> is instantiated with it).
#define VYR_SHAPE_MEASURES(T)                                                                     \
  template Vector<T> Shape<T>::cog() const;                                                       \
  template Vector<T> Shape<T>::squareDistances(const Shape<T>&) const;                            \
  template T Shape<T>::rmsDistance(const Shape<T>&) const;                                        \
  template Vector<T> Shape<T>::squareNearestNeighborDistances() const;                            \
  template Vector<T> Shape<T>::squareNearestNeighborDistances(const Shape<T>&) const;             \
  template Vector<T> Shape<T>::nearestNeighborDistances(const Shape<T>&) const;                   \
  template void Shape<T>::stats(T&, T&);                                                          \
  template std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors() const;                  \
  template std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors(const Shape<T>&) const;

VYR_SHAPE_MEASURES(int)
VYR_SHAPE_MEASURES(float)
VYR_SHAPE_MEASURES(double)
VYR_SHAPE_MEASURES(long double)
