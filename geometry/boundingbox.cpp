/*
 * An axis-aligned box between two corner vectors, for int and the three floating types. min, max
 * and width compare the corners per axis, so they work in either corner order. contains and
 * expandUpToPosition take vertex1 as the low corner, which rectify establishes. adjustToResolution
 * grows the box to whole cells, and merge joins two boxes axis by axis.
 */
#include "geometry/boundingbox.h"

#include <cmath>

#include "geometry/constvertexiterator.h"
#include "geometry/vertices.h"

template <class T>
BoundingBox<T>::BoundingBox() {}

template <class T>
BoundingBox<T>::BoundingBox(const Vector<T>& vertex1, const Vector<T>& vertex2) : vertex1(vertex1), vertex2(vertex2) {}

template <class T>
bool BoundingBox<T>::isValid() const {
  return vertex1.getSize() > 0 && vertex1.getSize() == vertex2.getSize();
}

template <class T>
void BoundingBox<T>::rectify() {
  for (int i = 0; i < vertex1.getSize(); ++i)
    if (vertex1[i] > vertex2[i]) std::swap(vertex1[i], vertex2[i]);
}

template <class T>
void BoundingBox<T>::expand(T margin) {
  vertex1 -= margin;
  vertex2 += margin;
}

template <class T>
void BoundingBox<T>::expand(const Vector<T>& margins) {
  vertex1 -= margins;
  vertex2 += margins;
}

template <class T>
void BoundingBox<T>::expandUpToPosition(const Vector<T>& p) {
  for (int i = 0; i < vertex1.getSize(); ++i) {
    // In a rectified box a point below the low corner cannot also lie above the high one, so at
    // most one side moves per axis.
    if (p[i] < vertex1[i])
      vertex1[i] = p[i];
    else if (p[i] > vertex2[i])
      vertex2[i] = p[i];
  }
}

template <class T>
T BoundingBox<T>::min(int i) const {
  return vertex1[i] < vertex2[i] ? vertex1[i] : vertex2[i];
}

template <class T>
T BoundingBox<T>::max(int i) const {
  return vertex1[i] > vertex2[i] ? vertex1[i] : vertex2[i];
}

template <class T>
T BoundingBox<T>::width(int i) const {
  return max(i) - min(i);
}

template <class T>
Vector<T> BoundingBox<T>::widths() const {
  Vector<T> w(static_cast<unsigned int>(vertex1.getSize()));
  for (int i = 0; i < w.getSize(); ++i) w[i] = width(i);
  return w;
}

template <class T>
T BoundingBox<T>::diagonal() const {
  return vertex1.distance(vertex2);
}

template <class T>
Vector<T> BoundingBox<T>::cog() const {
  Vector<T> c = vertex1 + vertex2;
  // For int this division truncates toward zero.
  for (int i = 0; i < c.getSize(); ++i) c[i] /= T(2);
  return c;
}

namespace {

// Cell count of a width, rounded up; exact for int.
template <class T>
int cellCount(T w, T r) {
  // Width 10 with r 3 gives ceil(3.33) = 4 cells.
  return static_cast<int>(std::ceil(w / r));
}

template <>
int cellCount<int>(int w, int r) {
  // Integer division truncates toward zero, so one is added only when there is a remainder and w
  // and r share a sign. For example, 10 / 3 = 3, plus 1, gives 4, while -10 / 3 stays -3, matching
  // ceil(-3.33).
  return w / r + (w % r != 0 && (w > 0) == (r > 0) ? 1 : 0);
}

// Grows [lo, hi] equally on both sides to n whole cells of size r.
template <class T>
void widen(T& lo, T& hi, int n, T r, T w) {
  // Half the shortfall goes to each side: 4 cells of 3 over [0, 10] gives h = 1, so the box
  // becomes [-1, 11].
  const T h = (T(n) * r - w) / T(2);
  lo -= h;
  hi += h;
}

// float: the shortfall in float, the halving and the updates in double.
template <>
void widen<float>(float& lo, float& hi, int n, float r, float w) {
  const float shortfall = float(n) * r - w;
  const double h = double(shortfall) / 2.0;
  lo = float(double(lo) - h);
  hi = float(double(hi) + h);
}

template <>
void widen<int>(int& lo, int& hi, int n, int r, int w) {
  // An odd shortfall is halved in double, and the cast then truncates each new side toward zero.
  const double h = double(n * r - w) / 2.0;
  lo = int(double(lo) - h);
  hi = int(double(hi) + h);
}

}  // namespace

template <class T>
Vector<int> BoundingBox<T>::adjustToResolution(T r) {
  Vector<int> cells(static_cast<unsigned int>(vertex1.getSize()));
  for (int i = 0; i < vertex1.getSize(); ++i) {
    // The width is taken before widening, so widen receives the original width.
    const T w = width(i);
    cells[i] = cellCount(w, r);
    widen(vertex1[i], vertex2[i], cells[i], r, w);
  }
  return cells;
}

template <class T>
bool BoundingBox<T>::contains(const Vector<T>& p) const {
  for (int i = 0; i < vertex1.getSize(); ++i)
    if (vertex1[i] > p[i] || p[i] > vertex2[i]) return false;
  return true;
}

template <class T>
bool BoundingBox<T>::containsAllVertices(const Shape<T>& shape) const {
  // The loop ends when current() returns null, so a shape with no vertices gives true.
  for (ConstVertexIterator<T> it(shape); it.current(); it++)
    if (!contains(*it.current())) return false;
  return true;
}

template <class T>
bool BoundingBox<T>::containsAny(const Shape<T>& shape) const {
  // A shape with no vertices gives false.
  for (ConstVertexIterator<T> it(shape); it.current(); it++)
    if (contains(*it.current())) return true;
  return false;
}

template <class T>
BoundingBox<T> BoundingBox<T>::merge(const BoundingBox<T>& other) const {
  if (isEmpty()) return other;
  if (other.isEmpty()) return *this;
  BoundingBox<T> result(vertex1, vertex2);
  // vertex2 is sized like vertex1, and the loop reads other's corners on that many axes.
  result.vertex2.setSize(vertex1.getSize());
  for (int i = 0; i < vertex1.getSize(); ++i) {
    result.vertex1[i] = vertex1[i] < other.vertex1[i] ? vertex1[i] : other.vertex1[i];
    result.vertex2[i] = vertex2[i] > other.vertex2[i] ? vertex2[i] : other.vertex2[i];
  }
  return result;
}

template <class T>
Vertices<T> BoundingBox<T>::vertices() const {
  const int d = vertex1.getSize();
  // There are 2^d corners. Bit i of j picks vertex1 when set and vertex2 when clear on axis i, so
  // j = 0 is vertex2 and j = count - 1 is vertex1.
  const int count = 1 << d;
  Vertices<T> corners(d, count, 0, 0);
  for (int j = 0; j < count; ++j)
    for (int i = 0; i < d; ++i) corners[j][i] = (j >> i) & 1 ? vertex1[i] : vertex2[i];
  return corners;
}

// Only these four types are instantiated here.
template class BoundingBox<int>;
template class BoundingBox<float>;
template class BoundingBox<double>;
template class BoundingBox<long double>;
