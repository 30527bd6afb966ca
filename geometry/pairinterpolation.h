// pairinterpolation.h
#pragma once
#include <limits>

#include "geometry/coordinaterow.h"
#include "geometry/edgesweep.h"
#include "geometry/interpolationside.h"
#include "geometry/planebox.h"
#include "geometry/planesegments.h"
#include "geometry/rowinterpolator.h"
#include "geometry/singlemeasures.h"

template <class T> class Curve;

// The single contour of a branching and two members, from which the two contours interpolated at any parameter
// are made, and the search for the pair's separation. The sides and the measures are kept by reference. Provided
// for float, double and long double.
template <class T>
class PairInterpolation {
public:
  // The parameter at which the search stops: the interpolations stay between the single contour (height z1) and
  // the member nearer to it. A separation never exceeds it.
  static T clampRatio(T z1, T z2, T z3);

  PairInterpolation(const SingleMeasures<T>& single, const InterpolationSide<T>& first,
                    const InterpolationSide<T>& second);

  // Whether the two contours at parameter t, at one common height (the reference height is the first member's),
  // cross in the x-y projection. Contours whose boxes are apart are not made.
  bool crossesAt(T t) const;
  void contoursAt(T t, Curve<T>& first, Curve<T>& second) const;

  // Bisects [lo, hi] (at least one test) down to the precision, crossing moving lo and no crossing moving hi;
  // returns the last parameter tested.
  T bisect(T lo, T hi, T precision, bool& crossing) const;

  // Whether the pair has a separation at all: a first member at the single contour's height is reached by no
  // parameter.
  bool separates() const;
  // The separation parameter of the two members: how far from the single contour towards them their
  // interpolated contours still cross; not a number where there is none. The clamp keeps both interpolations
  // between the single contour and the member nearer to it, whichever side of the pair the single contour lies on.
  T separation(T precision) const;

private:
  // Below this many vertices a contour is made in full: the search near the other costs about as much.
  static constexpr int nearFrom = 256;
  // The stepping of the separation search moves by the precision; past this many steps the rest of the interval
  // is bisected, so that no input can make it take 2^23 (float) or 2^52 (double) steps.
  static constexpr int maxHeightSteps = 1024;

  T factor(const InterpolationSide<T>& side, T t) const;
  // The crossing test of a large contour against a smaller one: the smaller is made in full, the larger only
  // near it. False when the larger cannot be cut down so; `crossing` is then not set.
  bool crossesNear(T t, bool& crossing) const;
  void make(T t) const;

  const InterpolationSide<T>& a;
  const InterpolationSide<T>& b;
  const T e1;  // the single contour's mean edge length
  const PlaneBox<T> singleBox;
  const T scale;
  const T z1, z2, z3;  // the heights of the single contour and the two members
  mutable EdgeSweep<T> sweep;
  mutable PlaneSegments<T> segmentsA, segmentsB;
  mutable RowInterpolator<T> interpolatorA, interpolatorB;
  mutable T made = std::numeric_limits<T>::quiet_NaN();  // the parameter whose contours were made last
  mutable const CoordinateRow<T>* madeFirst = nullptr;
  mutable const CoordinateRow<T>* madeSecond = nullptr;
};
