// coordinaterow.h
#pragma once
#include <cstddef>
#include <vector>

#include "geometry/planebox.h"

template <class T> class Curve;

// A closed contour's coordinates in a row, vertex after vertex. The join search makes its interpolated contours
// by the thousand, and a curve of vertex objects for each one costs more than the test it serves. Provided for
// float, double and long double.
template <class T>
struct CoordinateRow {
  int space = 0;
  int n = 0;
  std::vector<T> xyz;

  void resize(int count, int dims);
  // Refuses, as raised at `where`, a curve holding a vertex of another length than its space: the rows, and the
  // searches that read contours coordinate by coordinate, take `space` coordinates of every vertex. The
  // triangulation checks its contours so where they come in, once.
  static void requireWholeVertices(const Curve<T>& c, const char* where);
  // The curve's vertices must be whole (see requireWholeVertices).
  void assign(const Curve<T>& c);
  const T* at(int i) const { return xyz.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(space); }
  T* at(int i) { return xyz.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(space); }

  Curve<T> curve() const;
  PlaneBox<T> box() const;
};
