// Measures and nearest neighbours of Shape<T>: they walk any shape through its vertex iterator, so vertex
// lists, stacks and meshes are measured alike. The nested searches run over one gathered list of vertex
// pointers instead of re-walking the shape through virtual iterator calls; the order, and so every
// tie-break, is that of the walk.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/constvertexiterator.h"
#include "geometry/kdtree.h"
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

namespace {

// The position in others of the first smallest squared distance from p, comparing with <.
template <class T>
std::size_t nearestByWalk(const Vector<T>& p, const std::vector<const Vector<T>*>& others) {
  std::size_t nearest = 0;
  T best = p.sdistance(*others[0]);
  for (std::size_t j = 1; j < others.size(); ++j) {
    const T q = p.sdistance(*others[j]);
    if (q < best) {
      best = q;
      nearest = j;
    }
  }
  return nearest;
}

// Below this many distance pairs the direct search costs less than building a tree.
constexpr std::size_t treePairs = 4096;

// Whether a k-d tree answers exactly as the walk would: floating coordinates, all finite, all of one length.
template <class T>
bool treeAnswersAlike(const std::vector<const Vector<T>*>& points, const std::vector<const Vector<T>*>& others) {
  if constexpr (std::is_integral_v<T>) {
    (void)points;
    (void)others;
    return false;  // squared distances wrap around, which the tree's pruning does not allow for
  } else {
    if (points.size() * others.size() < treePairs) return false;
    const int d = others[0]->getSize();
    for (const auto* list : {&points, &others})
      for (const Vector<T>* v : *list) {
        if (v->getSize() != d) return false;
        for (int k = 0; k < d; ++k)
          if (!std::isfinite((*v)[k])) return false;
      }
    return true;
  }
}

// For every point, the walk position in s of its nearest vertex, found with a k-d tree over s; false when
// s cannot have one (vertices on several servers). Ties go to the first vertex in walk order, as in the
// walk: the tree lists the nearest vertices until one is farther than the nearest, and every vertex
// nearer than the last listed one is listed (a subtree is skipped only when its plane is at least that far).
template <class T>
bool nearestByTree(const std::vector<const Vector<T>*>& points, const Shape<T>& s, std::vector<std::size_t>& nearest) {
  KDTree<T> tree;
  try {
    tree.setShape(const_cast<Shape<T>&>(s));  // the tree only reads the shape
  } catch (const UsageError&) {
    return false;
  }
  tree.build();
  // The first walk position of every server slot: a slot listed twice answers for its first listing.
  std::vector<int> rank;
  int position = 0;
  for (ConstVertexIterator<T> it(s); it.current(); it++, ++position) {
    const int slot = it.currentServerIndex();
    if (slot >= static_cast<int>(rank.size())) rank.resize(static_cast<std::size_t>(slot) + 1, -1);
    if (rank[slot] < 0) rank[slot] = position;
  }
  const int m = position;
  Vector<int> ids(static_cast<unsigned int>(m));
  Vector<T> distances(static_cast<unsigned int>(m));
  for (std::size_t i = 0; i < points.size(); ++i) {
    int k = std::min(2, m);
    for (;;) {
      for (int j = 0; j < k; ++j) {
        ids[j] = -1;
        distances[j] = std::numeric_limits<T>::max();
      }
      tree.kNearestNeighbours(ids, distances, 0, *points[i], k);
      if (k == m || distances[0] < distances[k - 1]) break;
      k = std::min(2 * k, m);
    }
    int best = rank[ids[0]];
    for (int j = 1; j < k && distances[j] == distances[0]; ++j) best = std::min(best, rank[ids[j]]);
    nearest[i] = static_cast<std::size_t>(best);
  }
  return true;
}

}  // namespace

template <class T>
std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors(const Shape<T>& s) const {
  std::vector<Vector<unsigned int>> locators;
  const std::vector<const Vector<T>*> points = gather(*this, nullptr);
  const std::vector<const Vector<T>*> others = gather(s, &locators);
  std::vector<Vector<unsigned int>> result(points.size());
  if (!points.empty() && others.empty())
    raise<SizeError>("std::vector<Vector<unsigned int>> Shape<T>::nearestNeighbors(const Shape<T>&) const",
                     "The argument shape contains no vertex");
  std::vector<std::size_t> nearest(points.size());
  if (!treeAnswersAlike(points, others) || !nearestByTree(points, s, nearest))
    for (std::size_t i = 0; i < points.size(); ++i) nearest[i] = nearestByWalk(*points[i], others);
  for (std::size_t i = 0; i < points.size(); ++i) result[i] = locators[nearest[i]];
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
