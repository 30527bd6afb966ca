// interpolationside.cpp
#include "geometry/interpolationside.h"

#include <algorithm>
#include <cmath>

#include "geometry/contourdepth.h"
#include "geometry/curve.h"

template <class T>
InterpolationSide<T>::InterpolationSide(const Curve<T>& single, const Curve<T>& member)
    : edge(member.length() / static_cast<T>(member.getNumVertices())),
      z(contourDepth(member)),
      box(PlaneBox<T>::of(member)) {
  // Both are resampled to the larger vertex count: a single contour of 12 vertices and a member of
  // 20 both become 20.
  const int m = std::max(single.getNumVertices(), member.getNumVertices());
  Curve<T> s = single.resample(m);
  const Curve<T> r = member.resample(m);
  // Only the single contour's copy is moved to fit the member; r stays as resampled.
  s.match(r);
  zS = contourDepth(s);
  zR = contourDepth(r);
  rowS.assign(s);
  rowR.assign(r);
  // extent starts at zero and takes the largest absolute coordinate of both rows.
  for (const CoordinateRow<T>* row : {&rowS, &rowR})
    for (const T v : row->xyz) extent = std::max(extent, std::abs(v));
}

template struct InterpolationSide<float>;
template struct InterpolationSide<double>;
template struct InterpolationSide<long double>;
