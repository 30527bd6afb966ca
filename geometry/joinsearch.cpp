// joinsearch.cpp
#include "geometry/joinsearch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "foundation/parallelloop.h"
#include "geometry/contourdepth.h"
#include "geometry/curve.h"
#include "geometry/pairinterpolation.h"

template <class T>
JoinSearch<T>::JoinSearch(const Curve<T>& single, const ContourList& group, T precision, unsigned int originalCount)
    : single(single), group(group), precision(precision), measures(single), originalCount(originalCount) {}

template <class T>
void JoinSearch<T>::admit(unsigned int position) {
  // Every per-member array grows by one entry here, so each stays indexed by group position.
  boxes.push_back(PlaneBox<T>::of(*group[position]));
  depths.push_back(contourDepth(*group[position]));
  sides.emplace_back();
  sideFailures.emplace_back();
  classes.push_back(contentClass(position));
  used.push_back(false);
  T t0, t1;
  // While the threshold leaves no parameters, as the starting 2 does for a small precision, no
  // pair is searched yet.
  if (!parameters(theta, t0, t1)) return;
  Pairs pairs;
  for (unsigned int x = 0; x < position; ++x)
    if (!used[x] && reachable(x, position, theta)) pairs.push_back({x, position});
  score(pairs);
}

template <class T>
void JoinSearch<T>::markUsed(unsigned int position) {
  used[position] = true;
  sides[position].reset();
}

template <class T>
bool JoinSearch<T>::best(unsigned int& a, unsigned int& b, Curve<T>& first, Curve<T>& second) {
  for (;;) {
    while (!heap.empty() && (used[heap.front().first] || used[heap.front().second])) {
      std::pop_heap(heap.begin(), heap.end(), joinsLater);
      heap.pop_back();
    }
    // A top at or above the threshold beats every pair not yet searched, since those cannot reach
    // the threshold.
    if (!heap.empty() && heap.front().separation >= theta) break;
    if (theta <= lowest) break;
    // Members that lie apart separate close to 1, and a pair is searched only once the threshold can reach
    // it: starting close to 1 keeps the pairs that lie farther apart from being searched at all, while a
    // lowering costs no more than a pass over the boxes.
    T next = theta > 1 ? T(1) - T(1) / 4096 : T(1) - 2 * (T(1) - theta);
    // The threshold falls at least to the best separation known, so that pair is settled on the
    // next pass. From 1 - 1/4096, the doubled step gives 1 - 2/4096, or the top's separation when
    // that is lower.
    if (!heap.empty()) next = std::min(next, heap.front().separation);
    lowerThreshold(std::max(next, lowest));
  }
  if (heap.empty()) return false;
  a = heap.front().first;
  b = heap.front().second;
  // The contours are made again for the pair chosen only, from the same numbers as in its search.
  makeSides({{a, b}});
  PairInterpolation<T>(measures, side(a), side(b)).contoursAt(heap.front().separation, first, second);
  return true;
}

template <class T>
bool JoinSearch<T>::sameContent(const Curve<T>& x, const Curve<T>& y) {
  if (x.getNumVertices() != y.getNumVertices() || x.isOpen() != y.isOpen() || x.getSpace() != y.getSpace())
    return false;
  for (int i = 0; i < x.getNumVertices(); ++i)
    for (int c = 0; c < x.getSpace(); ++c)
      if (!(x[i][c] == y[i][c]) || std::signbit(x[i][c]) != std::signbit(y[i][c])) return false;
  return true;
}

template <class T>
unsigned int JoinSearch<T>::contentClass(unsigned int position) {
  const Curve<T>& c = *group[position];
  std::size_t h = std::hash<int>()(c.getNumVertices());
  for (int i = 0; i < c.getNumVertices(); ++i)
    for (int k = 0; k < c.getSpace(); ++k) h = h * 1000003u ^ std::hash<T>()(c[i][k]);
  std::vector<unsigned int>& same = byHash[h];
  for (unsigned int id : same)
    if (sameContent(*group[representative[id]], c)) return id;
  const unsigned int id = static_cast<unsigned int>(representative.size());
  representative.push_back(position);
  same.push_back(id);
  return id;
}

template <class T>
void JoinSearch<T>::score(const Pairs& pairs) {
  Pairs fresh;
  std::vector<T*> found;
  for (const auto& [p, q] : pairs) {
    // A pair whose contents were searched before, in this call or an earlier one, is not searched
    // again.
    const auto [slot, added] = searched.try_emplace(key(p, q));
    if (!added) continue;
    fresh.push_back({p, q});
    // Pointers into the map stay valid as it grows, since an unordered_map does not move its
    // elements on rehash.
    found.push_back(&slot->second);
  }
  makeSides(fresh);
  // All sides are made first and each task writes only its own slot, so the tasks only read shared
  // state.
  ParallelLoop::run(fresh.size(), [&](std::size_t k) {
    const auto [p, q] = fresh[k];
    *found[k] = PairInterpolation<T>(measures, side(p), side(q)).separation(precision);
  });
  for (const auto& [p, q] : pairs) {
    const JoinCandidate<T> candidate{separationOf(p, q), p, q};
    if (!candidate.joinable()) continue;
    heap.push_back(candidate);
    std::push_heap(heap.begin(), heap.end(), joinsLater);
  }
}

template <class T>
void JoinSearch<T>::makeSides(const Pairs& pairs) {
  std::vector<unsigned int> missing;
  std::vector<bool> listed(sides.size());
  for (const auto& [p, q] : pairs)
    for (const unsigned int position : {p, q})
      if (!sides[position] && !listed[position]) {
        listed[position] = true;
        missing.push_back(position);
      }
  // Each task writes only its own position's side or failure, so no two tasks touch the same
  // entry.
  ParallelLoop::run(missing.size(), [&](std::size_t k) {
    const unsigned int position = missing[k];
    try {
      sides[position] = std::make_unique<InterpolationSide<T>>(single, *group[position]);
    } catch (...) {
      sideFailures[position] = std::current_exception();
    }
  });
}

template <class T>
const InterpolationSide<T>& JoinSearch<T>::side(unsigned int position) const {
  if (sideFailures[position]) std::rethrow_exception(sideFailures[position]);
  return *sides[position];
}

template <class T>
bool JoinSearch<T>::reachable(unsigned int p, unsigned int q, T threshold) const {
  const T z1 = measures.z, z2 = depths[p], z3 = depths[q];
  // The quotient is finite only when z2 differs from z1 and both are finite; z2 == z1 gives 0/0.
  if (!std::isfinite((z2 - z1) / (z2 - z1))) return false;
  const T r = PairInterpolation<T>::clampRatio(z1, z2, z3);
  if (std::isfinite(r) && precision > 0 && r < threshold) return false;
  T t0, t1;
  if (!parameters(threshold, t0, t1)) return false;
  // For example, z1 = 0, z2 = 2 and z3 = 4 give c3 = 0.5, so the second member's parameter range
  // is [0.5 t0, 0.5 t1].
  const T c3 = (z2 - z1) / (z3 - z1);  // the second member's interpolation runs this much faster
  const PlaneBox<T>& singleBox = measures.box;
  // Where the boxes cannot bound the contours, the pair cannot be ruled out and is searched.
  if (!std::isfinite(c3) || !singleBox.finite() || !boxes[p].finite() || !boxes[q].finite()) return true;
  const PlaneBox<T> a = PlaneBox<T>::sweptBetween(singleBox, boxes[p], t0, t1);
  const PlaneBox<T> b = PlaneBox<T>::sweptBetween(singleBox, boxes[q], c3 * t0, c3 * t1);
  const T scale = std::max(singleBox.extent(), std::max(boxes[p].extent(), boxes[q].extent()));
  return a.meets(b, margin(scale, c3));
}

template <class T>
bool JoinSearch<T>::parameters(T threshold, T& t0, T& t1) const {
  // Precision 0.01 and threshold 0.5 give t0 = 0.46 - 1e-6 and t1 = 1.04; at threshold 2, t0 lies
  // above t1, so there are none.
  t1 = 1 + 4 * precision;
  t0 = std::max(threshold - 4 * precision - T(1e-6), T(0));
  return t0 <= t1;
}

template <class T>
T JoinSearch<T>::margin(T scale, T c3) {
  // The smallest positive normal keeps the margin above zero even for a zero scale; scale 100 with
  // c3 = 1 gives about 0.003.
  return T(1e-5) * scale * (2 + std::abs(c3)) + std::numeric_limits<T>::min();
}

template <class T>
void JoinSearch<T>::lowerThreshold(T next) {
  const unsigned int k = static_cast<unsigned int>(boxes.size());
  Pairs pairs;
  auto consider = [&](unsigned int p, unsigned int q) {
    // Pairs already reachable at the current threshold were searched when they were admitted or
    // when that threshold was set.
    if (reachable(p, q, next) && !reachable(p, q, theta)) pairs.push_back({p, q});
  };
  const unsigned int n = sweepable();
  sweepOriginals(n, next, consider);
  for (unsigned int q = n; q < k; ++q)
    if (!used[q])
      for (unsigned int p = 0; p < q; ++p)
        if (!used[p]) consider(p, q);
  score(pairs);
  theta = next;
}

template <class T>
unsigned int JoinSearch<T>::sweepable() const {
  if (boxes.size() < originalCount) return 0;
  for (unsigned int p = 0; p < originalCount; ++p)
    if (!boxes[p].finite() || !(depths[p] == depths[0])) return 0;
  return originalCount;
}

template <class T>
template <class Consider>
void JoinSearch<T>::sweepOriginals(unsigned int n, T next, Consider consider) {
  T t0, t1;
  if (n == 0 || !parameters(next, t0, t1)) return;
  std::vector<std::pair<PlaneBox<T>, unsigned int>> hulls;
  T scale = measures.box.extent();
  for (unsigned int p = 0; p < n; ++p) scale = std::max(scale, boxes[p].extent());
  // pad takes the largest scale among all these boxes, so it is no smaller than the margin
  // reachable uses for any of their pairs.
  const T pad = margin(scale, T(1));
  for (unsigned int p = 0; p < n; ++p)
    if (!used[p]) hulls.push_back({PlaneBox<T>::sweptBetween(measures.box, boxes[p], t0, t1), p});
  std::sort(hulls.begin(), hulls.end(),
            [](const auto& x, const auto& y) { return x.first.lo[0] < y.first.lo[0]; });
  // Hulls are sorted by left edge, so once one starts beyond hull i's right edge plus pad, every
  // later one does too.
  for (std::size_t i = 0; i < hulls.size(); ++i)
    for (std::size_t j = i + 1; j < hulls.size() && hulls[j].first.lo[0] <= hulls[i].first.hi[0] + pad; ++j)
      if (hulls[i].first.meets(hulls[j].first, pad))
        consider(std::min(hulls[i].second, hulls[j].second), std::max(hulls[i].second, hulls[j].second));
}

template class JoinSearch<float>;
template class JoinSearch<double>;
template class JoinSearch<long double>;
