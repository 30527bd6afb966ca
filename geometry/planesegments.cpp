// planesegments.cpp
#include "geometry/planesegments.h"

template <class T>
void PlaneSegments<T>::addEdgesNear(const CoordinateRow<T>& c, const PlaneBox<T>& near) {
  if (c.n < 2) return;
  for (int i = 0; i < c.n; ++i) {
    const T* p = c.at(i);
    // The last vertex joins back to the first to close the contour; with fewer than two vertices
    // there is no edge.
    const T* q = c.at(i + 1 < c.n ? i + 1 : 0);
    if (!near.apart(p, q)) add(p, q);
  }
}

template struct PlaneSegments<float>;
template struct PlaneSegments<double>;
template struct PlaneSegments<long double>;
