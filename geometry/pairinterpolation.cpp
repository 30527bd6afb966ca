// pairinterpolation.cpp
#include "geometry/pairinterpolation.h"

#include <algorithm>
#include <cmath>

#include "geometry/curve.h"

// Takes the member height nearer z1 (z2 on a tie) and measures its distance from z1 in units of z2
// - z1. With z1 = 0, z2 = 10, z3 = 4 the ratio is 0.4; with z3 = 15 it is 1.
template <class T>
T PairInterpolation<T>::clampRatio(T z1, T z2, T z3) {
  const T nearer = std::abs(z3 - z1) < std::abs(z2 - z1) ? z3 : z2;
  return std::abs(nearer - z1) / std::abs(z2 - z1);
}

// scale is the largest absolute coordinate of the three boxes; crossesAt widens its box test in
// proportion to it.
template <class T>
PairInterpolation<T>::PairInterpolation(const SingleMeasures<T>& single, const InterpolationSide<T>& first,
                                        const InterpolationSide<T>& second)
    : a(first),
      b(second),
      e1(single.edge),
      singleBox(single.box),
      scale(std::max(singleBox.extent(), std::max(a.box.extent(), b.box.extent()))),
      z1(single.z),
      z2(a.z),
      z3(b.z) {}

template <class T>
bool PairInterpolation<T>::crossesAt(T t) const {
  const T k2 = factor(a, t), k3 = factor(b, t);
  const PlaneBox<T> boxA = PlaneBox<T>::between(singleBox, a.box, k2);
  const PlaneBox<T> boxB = PlaneBox<T>::between(singleBox, b.box, k3);
  // Each contour lies inside its box, so boxes that stay apart beyond the rounding margin rule out
  // a crossing before either contour is built.
  if (boxA.finite() && boxB.finite() && !boxA.meets(boxB, T(1e-5) * scale * (2 + std::abs(k2) + std::abs(k3))))
    return false;
  bool crossing = false;
  // Large contours are first tried only near the smaller one; both are built in full only when
  // that cannot be done.
  if (crossesNear(t, crossing)) return crossing;
  make(t);
  const PlaneBox<T> madeA = madeFirst->box(), madeB = madeSecond->box();
  if (!madeA.finite() || !madeB.finite()) return madeFirst->curve().intersects(madeSecond->curve(), 0, 1);
  segmentsA.clear();
  segmentsB.clear();
  segmentsA.addEdgesNear(*madeFirst, madeB);
  segmentsB.addEdgesNear(*madeSecond, madeA);
  return sweep.crosses(segmentsA, segmentsB);
}

template <class T>
void PairInterpolation<T>::contoursAt(T t, Curve<T>& first, Curve<T>& second) const {
  // After crossesNear made is NaN, and NaN equals nothing, so contours it left stale are rebuilt.
  if (!(made == t)) make(t);
  first = madeFirst->curve();
  second = madeSecond->curve();
}

template <class T>
T PairInterpolation<T>::bisect(T lo, T hi, T precision, bool& crossing) const {
  for (;;) {
    const T t = (lo + hi) * T(0.5);
    crossing = crossesAt(t);
    if (crossing)
      lo = t;
    else
      hi = t;
    // With lo 0, hi 1 and precision 0.3: t = 0.5 crosses, so lo = 0.5; t = 0.75 does not, so hi =
    // 0.75; width 0.25 ends the loop, returning 0.75 with crossing false.
    if (!(hi - lo > precision)) return t;
  }
}

template <class T>
bool PairInterpolation<T>::separates() const {
  // The quotient is 1 when z2 - z1 is finite and nonzero, and NaN when it is zero or infinite.
  return std::isfinite((z2 - z1) / (z2 - z1));
}

template <class T>
T PairInterpolation<T>::separation(T precision) const {
  if (!separates()) return std::numeric_limits<T>::quiet_NaN();
  bool crossing = false;
  T s = bisect(0, (z2 - z1) / (z2 - z1), precision, crossing);
  // When the last test still crosses, it steps forward one precision at a time, at most
  // maxHeightSteps times, and bisects whatever remains below 1.
  if (crossing && s < 1) {
    T t;
    int steps = 0;
    do {
      t = s + precision;
      crossing = crossesAt(t);
      s = t;
    } while (crossing && t < 1 && ++steps < maxHeightSteps);
    if (crossing && t < 1) s = bisect(s, 1, precision, crossing);
  }
  const T r = clampRatio(z1, z2, z3);
  // Keeps the result strictly below the clamp ratio.
  if (s >= r) s = r - precision;
  return s;
}

template <class T>
T PairInterpolation<T>::factor(const InterpolationSide<T>& side, T t) const {
  return RowInterpolator<T>::factor(side.zS, side.zR, z2, t);
}

template <class T>
bool PairInterpolation<T>::crossesNear(T t, bool& crossing) const {
  // The side whose rowS holds more vertices is the larger; a tie picks a.
  const bool firstLarger = a.rowS.n >= b.rowS.n;
  const InterpolationSide<T>& larger = firstLarger ? a : b;
  const InterpolationSide<T>& smaller = firstLarger ? b : a;
  if (larger.rowS.n < nearFrom) return false;
  made = std::numeric_limits<T>::quiet_NaN();  // neither interpolator will hold a whole contour of t
  RowInterpolator<T>& largerInterpolator = firstLarger ? interpolatorA : interpolatorB;
  RowInterpolator<T>& smallerInterpolator = firstLarger ? interpolatorB : interpolatorA;
  const CoordinateRow<T>& small =
      smallerInterpolator.contour(smaller.rowS, smaller.rowR, factor(smaller, t), e1, smaller.edge);
  const PlaneBox<T> smallBox = small.box();
  if (!smallBox.finite()) return false;
  PlaneSegments<T>& chords = firstLarger ? segmentsA : segmentsB;
  PlaneSegments<T>& edges = firstLarger ? segmentsB : segmentsA;
  chords.clear();
  if (!largerInterpolator.chordsNear(larger.rowS, larger.rowR, larger.extent, factor(larger, t), e1, larger.edge,
                                     smallBox, chords))
    return false;
  edges.clear();
  edges.addEdgesNear(small, chords.box);
  // chords and edges alias segmentsA and segmentsB by side, so the sweep always gets the first
  // member's segments first.
  crossing = sweep.crosses(segmentsA, segmentsB);
  return true;
}

template <class T>
void PairInterpolation<T>::make(T t) const {
  // crossesNear reuses these same interpolators, which is why it marks made as stale.
  made = t;
  madeFirst = &interpolatorA.contour(a.rowS, a.rowR, factor(a, t), e1, a.edge);
  madeSecond = &interpolatorB.contour(b.rowS, b.rowR, factor(b, t), e1, b.edge);
}

template class PairInterpolation<float>;
template class PairInterpolation<double>;
template class PairInterpolation<long double>;
