// contourdepth.h
#pragma once
#include "geometry/curve.h"

// The depth of a contour of a depth-ordered stack: the third coordinate of its first vertex, which all its
// vertices share.
template <class T>
T contourDepth(const Curve<T>& c) {
  return c[0][2];
}
