// coordinaterow.cpp
#include "geometry/coordinaterow.h"

#include "geometry/curve.h"

template <class T>
void CoordinateRow<T>::resize(int count, int dims) {
  n = count;
  space = dims;
  // Both values are widened to size_t before multiplying, so count·dims cannot overflow int.
  // assign rewrites every kept coordinate.
  xyz.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(dims));
}

template <class T>
void CoordinateRow<T>::requireWholeVertices(const Curve<T>& c, const char* where) {
  const int space = c.getSpace();
  for (int i = 0; i < c.getNumVertices(); ++i) Shape<T>::requireLength(c[i], space, where);
}

template <class T>
void CoordinateRow<T>::assign(const Curve<T>& c) {
  resize(c.getNumVertices(), c.getSpace());
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < space; ++k) at(i)[k] = c[i][k];
}

template <class T>
Curve<T> CoordinateRow<T>::curve() const {
  // The curve is always built closed, with zero capacity and growth, because the row keeps no open
  // flag.
  Curve<T> c(space, n, 0, 0, false);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < space; ++k) c[i][k] = at(i)[k];
  return c;
}

template <class T>
PlaneBox<T> CoordinateRow<T>::box() const {
  PlaneBox<T> b;
  // Only coordinates 0 and 1 enter the box, so the row needs a space of at least 2.
  for (int i = 0; i < n; ++i) b.add(at(i)[0], at(i)[1]);
  return b;
}

template struct CoordinateRow<float>;
template struct CoordinateRow<double>;
template struct CoordinateRow<long double>;
