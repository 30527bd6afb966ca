// singlemeasures.cpp
#include "geometry/singlemeasures.h"

#include "geometry/contourdepth.h"
#include "geometry/curve.h"

// The three measures are found once here: the mean edge is the curve's length over its vertex
// count, and the box and height come from PlaneBox::of and contourDepth.
template <class T>
SingleMeasures<T>::SingleMeasures(const Curve<T>& single)
    : edge(single.length() / static_cast<T>(single.getNumVertices())),
      box(PlaneBox<T>::of(single)),
      z(contourDepth(single)) {}

template struct SingleMeasures<float>;
template struct SingleMeasures<double>;
template struct SingleMeasures<long double>;
