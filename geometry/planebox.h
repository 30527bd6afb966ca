// planebox.h
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

template <class T> class Curve;

// An x-y box; empty (lo > hi) until something is added. Provided for float, double and long double.
template <class T>
struct PlaneBox {
  T lo[2] = {std::numeric_limits<T>::infinity(), std::numeric_limits<T>::infinity()};
  T hi[2] = {-std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity()};

  // The box of a contour's vertices.
  static PlaneBox of(const Curve<T>& c);
  // The box of one point's x and y.
  static PlaneBox ofPoint(const T* p) {
    PlaneBox b;
    b.add(p[0], p[1]);
    return b;
  }
  // The box of every point f + k (d - f) with f in box s and d in box d.
  static PlaneBox between(const PlaneBox& s, const PlaneBox& d, T k);
  // The box of all those boxes for k from k0 to k1: they move linearly in k except where 1 - k or k changes sign.
  static PlaneBox sweptBetween(const PlaneBox& s, const PlaneBox& d, T k0, T k1);

  void add(T x, T y) {
    lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
    lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
  }
  void add(const PlaneBox& b) {
    for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], b.lo[a]), hi[a] = std::max(hi[a], b.hi[a]);
  }
  bool finite() const {
    return std::isfinite(lo[0]) && std::isfinite(lo[1]) && std::isfinite(hi[0]) && std::isfinite(hi[1]);
  }
  T extent() const {
    return std::max(std::max(std::abs(lo[0]), std::abs(hi[0])), std::max(std::abs(lo[1]), std::abs(hi[1])));
  }
  bool meets(const PlaneBox& b, T margin) const {
    return lo[0] <= b.hi[0] + margin && b.lo[0] <= hi[0] + margin && lo[1] <= b.hi[1] + margin &&
           b.lo[1] <= hi[1] + margin;
  }
  // Whether segment pq lies wholly to one side of the box, so that it cannot meet it (finite coordinates).
  bool apart(const T* p, const T* q) const {
    return (p[0] < lo[0] && q[0] < lo[0]) || (p[0] > hi[0] && q[0] > hi[0]) || (p[1] < lo[1] && q[1] < lo[1]) ||
           (p[1] > hi[1] && q[1] > hi[1]);
  }
};
