// edgesweep.h
#pragma once
#include <cstddef>
#include <vector>

#include "geometry/planebox.h"
#include "geometry/planesegments.h"

// Whether some segment of a crosses some segment of b, as Curve::intersects tells it for two contours: only
// segments whose boxes meet are put to the test, found by a sweep over them sorted by their left ends. The
// object keeps its scratch from one call to the next. Provided for float, double and long double.
template <class T>
class EdgeSweep {
public:
  bool crosses(const PlaneSegments<T>& a, const PlaneSegments<T>& b);

private:
  struct Item {
    PlaneBox<T> box;
    int side;
    std::size_t index;
  };

  void addItems(const PlaneSegments<T>& segments, int side);

  std::vector<Item> items;
  std::vector<const Item*> active[2];
};
