// planesegments.h
#pragma once
#include <array>
#include <vector>

#include "geometry/coordinaterow.h"
#include "geometry/planebox.h"

// Segments by the x and y of their two ends, with the box of them all. Provided for float, double and long
// double.
template <class T>
struct PlaneSegments {
  std::vector<std::array<T, 4>> ends;
  PlaneBox<T> box;

  void clear() {
    ends.clear();
    box = PlaneBox<T>();
  }
  void add(const T* p, const T* q) {
    ends.push_back({p[0], p[1], q[0], q[1]});
    box.add(p[0], p[1]);
    box.add(q[0], q[1]);
  }
  // The edges of a closed contour whose boxes meet `near`: the others meet no segment inside it.
  void addEdgesNear(const CoordinateRow<T>& c, const PlaneBox<T>& near);
};
