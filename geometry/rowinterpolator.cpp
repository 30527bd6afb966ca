// rowinterpolator.cpp
#include "geometry/rowinterpolator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "foundation/sizeerror.h"
#include "geometry/curveresampling.h"

template <class T>
T RowInterpolator<T>::factor(T zF, T zD, T height, T t) {
  return zD != zF ? (height - zF) * t / (zD - zF) : t;
}

template <class T>
int RowInterpolator<T>::sampleCount(T length, T sourceEdge, T targetEdge, int n, int targetCount) {
  const T count = length / (sourceEdge > targetEdge ? targetEdge : sourceEdge);
  const int cap = std::max(1024, 8 * (n + targetCount));
  if (!std::isfinite(count)) return 4;
  if (count >= T(cap)) return cap;
  if (count >= T(4)) return static_cast<int>(count);
  return 4;
}

template <class T>
int RowInterpolator<T>::outline(const CoordinateRow<T>& f, const CoordinateRow<T>& d, T k, T sourceEdge,
                                T targetEdge) {
  static const char* where = "Curve<T> CurveStackTriangulation2<T>::curveInterpolation(...) const";
  const int n = f.n, space = f.space;
  if (n == 0 || d.n < n) raise<SizeError>(where, "Size mismatch");
  if (d.space != space)
    raise<SizeError>("Vector<T> Vector<T>::operator-(const Vector&) const", "Incompatible vector dimensions");
  w.resize(n, space);
  for (std::size_t i = 0; i < w.xyz.size(); ++i) w.xyz[i] = f.xyz[i] + (d.xyz[i] - f.xyz[i]) * k;
  const T length = CurveResampling<T>::closedArcs(w.xyz.data(), n, space, arcs);
  if (!std::isfinite(length)) return 0;
  return sampleCount(length, sourceEdge, targetEdge, n, d.n);
}

template <class T>
const CoordinateRow<T>& RowInterpolator<T>::contour(const CoordinateRow<T>& f, const CoordinateRow<T>& d, T k,
                                                    T sourceEdge, T targetEdge) {
  const int m = outline(f, d, k, sourceEdge, targetEdge);
  if (m == 0) return w;
  samples.resize(m, w.space);
  CurveResampling<T>::polygonSamples(w.xyz.data(), w.n, w.space, arcs, samples.xyz.data(), m);
  return samples;
}

// A chord is no longer than the arc it cuts off (with the rounding of the arc lengths), so both its ends lie
// within that reach of any box it meets, and each end lies on an edge of W.
template <class T>
bool RowInterpolator<T>::chordsNear(const CoordinateRow<T>& f, const CoordinateRow<T>& d, T extent, T k,
                                    T sourceEdge, T targetEdge, const PlaneBox<T>& near, PlaneSegments<T>& chords) {
  if (f.space < 2) return false;
  const T eps = std::numeric_limits<T>::epsilon();
  // No coordinate of W = F + k (D − F) is larger than this, F and D having none larger than extent.
  const T largest = extent * (1 + 2 * std::abs(k)) * (1 + 8 * eps);
  if (!(largest < std::numeric_limits<T>::max() / 8)) return false;
  const int m = outline(f, d, k, sourceEdge, targetEdge);
  if (m == 0) return false;
  const int n = w.n, space = w.space;
  const T perimeter = arcs[n];
  if (!std::isfinite(perimeter)) return false;
  const T spacing = perimeter / T(m);
  const T rounding = 16 * eps * largest + std::numeric_limits<T>::min();
  const T reach = T(1.01) * spacing + 2 * T(n + 8) * eps * perimeter + 2 * rounding;
  PlaneBox<T> region = near;
  for (int a = 0; a < 2; ++a) region.lo[a] -= reach, region.hi[a] += reach;
  if (!region.finite()) return false;

  // Sample i (from 1) lies on edge j (from point j − 1 to point j, the last edge closing the outline) when the
  // arc before j is below i × spacing and the arc at j not: whole runs of samples. The first sample past an arc
  // is guessed by division and settled by the exact test, which the rounding moves by a step at most.
  auto past = [&](int i, T arc) { return T(i) * spacing > arc; };
  auto firstAbove = [&](T arc) {
    const T guess = arc / spacing;
    int i = guess >= T(0) && guess < T(m) ? static_cast<int>(guess) + 1 : (guess >= T(m) ? m : 1);
    while (i > 1 && past(i - 1, arc)) --i;
    while (i < m && !past(i, arc)) ++i;
    return i;
  };
  ranges.clear();
  if (region.meets(PlaneBox<T>::ofPoint(w.at(0)), T(0))) ranges.push_back({0, 0});
  int count = 0;
  for (int j = 1; j <= n; ++j) {
    if (region.apart(w.at(j - 1), w.at(j == n ? 0 : j))) continue;
    const int lo = j == 1 ? 1 : firstAbove(arcs[j - 1]);
    const int hi = j == n ? m - 1 : firstAbove(arcs[j]) - 1;
    if (lo > hi) continue;
    ranges.push_back({lo, hi});
    count += hi - lo + 1;
    if (count > m / 4) return false;
  }

  // Every chord that starts or ends at such a sample.
  std::vector<int>& starts = chordStarts;
  starts.clear();
  for (const auto& [lo, hi] : ranges)
    for (int i = lo - 1; i <= hi; ++i) starts.push_back(i < 0 ? m - 1 : i);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  ends.resize(2 * static_cast<std::size_t>(space));
  T* const from = ends.data();
  T* const to = from + space;
  for (const int c : starts) {
    CurveResampling<T>::polygonSample(w.xyz.data(), n, space, arcs, m, c, from);
    CurveResampling<T>::polygonSample(w.xyz.data(), n, space, arcs, m, c + 1 == m ? 0 : c + 1, to);
    chords.add(from, to);
  }
  return true;
}

template class RowInterpolator<float>;
template class RowInterpolator<double>;
template class RowInterpolator<long double>;
