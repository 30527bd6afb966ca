#pragma once
#include <vector>

#include "geometry/curve.h"

// Curves written and read as plain lists of points, for tables of resampling cases.
namespace curvepoints {

template <class T>
using Points = std::vector<std::vector<T>>;

template <class T = double>
Curve<T> curveOf(const Points<T>& points, bool open) {
  Curve<T> c(static_cast<int>(points.front().size()), static_cast<int>(points.size()), 0, 0, open);
  for (std::size_t i = 0; i < points.size(); ++i) c[static_cast<int>(i)] = Vector<T>(points[i]);
  return c;
}

template <class T>
Points<T> pointsOf(const Curve<T>& c) {
  Points<T> points;
  for (int i = 0; i < c.getSize(); ++i) points.emplace_back(c[i].data(), c[i].data() + c[i].getSize());
  return points;
}

}  // namespace curvepoints
