// singlemeasures.h
#pragma once
#include "geometry/planebox.h"

template <class T> class Curve;

// What every pair of a branching needs of the single contour, found once for all of them. Provided for float,
// double and long double.
template <class T>
struct SingleMeasures {
  explicit SingleMeasures(const Curve<T>& single);

  const T edge;  // the mean edge length
  const PlaneBox<T> box;
  const T z;  // the height
};
