// planebox.cpp
#include "geometry/planebox.h"

#include "geometry/curve.h"

template <class T>
PlaneBox<T> PlaneBox<T>::of(const Curve<T>& c) {
  PlaneBox b;
  for (int i = 0; i < c.getNumVertices(); ++i) b.add(c[i][0], c[i][1]);
  return b;
}

template <class T>
PlaneBox<T> PlaneBox<T>::between(const PlaneBox& s, const PlaneBox& d, T k) {
  PlaneBox b;
  for (int a = 0; a < 2; ++a) {
    const T x = (1 - k) * s.lo[a], y = (1 - k) * s.hi[a], u = k * d.lo[a], v = k * d.hi[a];
    b.lo[a] = std::min(x, y) + std::min(u, v);
    b.hi[a] = std::max(x, y) + std::max(u, v);
  }
  return b;
}

template <class T>
PlaneBox<T> PlaneBox<T>::sweptBetween(const PlaneBox& s, const PlaneBox& d, T k0, T k1) {
  PlaneBox b = between(s, d, k0);
  b.add(between(s, d, k1));
  // Box ends are linear in k between the breaks at 0 and 1, so their extremes lie at k0, k1 or a
  // break inside that range.
  for (T turn : {T(0), T(1)})
    if ((k0 < turn && turn < k1) || (k1 < turn && turn < k0)) b.add(between(s, d, turn));
  return b;
}

template struct PlaneBox<float>;
template struct PlaneBox<double>;
template struct PlaneBox<long double>;
