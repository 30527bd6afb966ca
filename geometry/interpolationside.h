// interpolationside.h
#pragma once
#include "geometry/coordinaterow.h"
#include "geometry/planebox.h"

template <class T> class Curve;

// One member's side of a pair in a branching: the single contour and the member resampled to a common count and
// aligned, and what the interpolations towards the member need. It depends on the member alone, so the join
// search makes it once for all the pairs a member is in. Provided for float, double and long double.
template <class T>
struct InterpolationSide {
  InterpolationSide(const Curve<T>& single, const Curve<T>& member);

  const T edge;  // the member's mean edge length
  const T z;     // the member's height
  const PlaneBox<T> box;
  T zS, zR;  // the heights of the resampled single contour and member
  CoordinateRow<T> rowS, rowR;
  T extent = T(0);  // the largest magnitude of their coordinates
};
