// pairinterpolation.h
#pragma once
#include <cstddef>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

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
  static constexpr int maxLevels = 3;

  // Whether the tests of the pair take long: one contour is made only near the other (see crossesNear).
  static bool large(const InterpolationSide<T>& first, const InterpolationSide<T>& second);
  // The parameter at which the search stops: the interpolations stay between the single contour (height z1) and
  // the member nearer to it. A separation never exceeds it.
  static T clampRatio(T z1, T z2, T z3);

  // levels: how many steps of the bisection are tested at once (see bisect).
  PairInterpolation(const SingleMeasures<T>& single, const InterpolationSide<T>& first,
                    const InterpolationSide<T>& second, int levels = 1);

  // Whether the two contours at parameter t, at one common height (the reference height is the first member's),
  // cross in the x-y projection. Contours whose boxes are apart are not made.
  bool crossesAt(T t) const;
  void contoursAt(T t, Curve<T>& first, Curve<T>& second) const;

  // Bisects [lo, hi] (at least one test) down to the precision, crossing moving lo and no crossing moving hi;
  // returns the last parameter tested. With more than one level, the steps of that many levels are tested at
  // once and the bisection follows its path through them: it tests the same parameters and comes to the same end.
  T bisect(T lo, T hi, T precision, bool& crossing) const;

  // Whether the pair has a separation at all: a first member at the single contour's height is reached by no
  // parameter.
  bool separates() const;
  // The separation parameter of the two members: how far from the single contour towards them their
  // interpolated contours still cross; not a number where there is none. The clamp keeps both interpolations
  // between the single contour and the member nearer to it, whichever side of the pair the single contour lies on.
  T separation(T precision) const;

private:
  // A step of the bisection looked at ahead: the interval it halves, the parameter it tests and what it found.
  // Step 2k + 1 follows step k when its contours do not cross, step 2k + 2 when they do.
  struct Step {
    bool planned = false;
    T lo = 0, hi = 0, t = 0;
    bool crossing = false;
    std::exception_ptr failure;  // raised only if the bisection comes to this step
  };

  static constexpr int maxSteps = (1 << maxLevels) - 1;
  // Below this many vertices a contour is made in full: the search near the other costs about as much.
  static constexpr int nearFrom = 256;
  // The stepping of the separation search moves by the precision; past this many steps the rest of the interval
  // is bisected, so that no input can make it take 2^23 (float) or 2^52 (double) steps.
  static constexpr int maxHeightSteps = 1024;

  // Plans the steps of the next `levels` levels that the bisection can come to; returns the slots they take.
  static int plan(Step* steps, T lo, T hi, T precision, int levels);
  // Tests the planned steps, the first here and each other one on a copy of its own.
  void testSteps(Step* steps, int slots) const;

  // A copy with scratch of its own, for tests run beside this one's.
  PairInterpolation(const PairInterpolation& other);

  T factor(const InterpolationSide<T>& side, T t) const;
  // The crossing test of a large contour against a smaller one: the smaller is made in full, the larger only
  // near it. False when the larger cannot be cut down so; `crossing` is then not set.
  bool crossesNear(T t, bool& crossing) const;
  void make(T t) const;

  const InterpolationSide<T>& a;
  const InterpolationSide<T>& b;
  const int levels;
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
  mutable std::vector<std::unique_ptr<PairInterpolation>> copies;
};
