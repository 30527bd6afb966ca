// curvestacktriangulation2branching.cpp: meshing one contour against several contours of the neighbouring layer
// through a hierarchy of joined contours at intermediate heights.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdint>
#include <exception>
#include <functional>
#include <unordered_map>
#include <memory>
#include <utility>

#include "foundation/parallelloop.h"
#include "foundation/sizeerror.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/curveresampling.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/edge.h"
#include "geometry/trimesh.h"

namespace {

template <class T>
T depth(const Curve<T>& c) {
  return c[0][2];
}

// How far from source towards target an interpolated contour at `height` lies, for parameter t. The box
// screen of the join search relies on computing it exactly as the interpolation does.
template <class T>
T interpolationFactor(T zF, T zD, T height, T t) {
  return zD != zF ? (height - zF) * t / (zD - zF) : t;
}

// The parameter at which the research stops: the interpolations stay between the single contour (height z1)
// and the member nearer to it. A separation never exceeds it.
template <class T>
T clampRatio(T z1, T z2, T z3) {
  const T nearer = std::abs(z3 - z1) < std::abs(z2 - z1) ? z3 : z2;
  return std::abs(nearer - z1) / std::abs(z2 - z1);
}

// The stepping of the height search moves by the precision; past this many steps the rest of the interval is
// bisected, so that no input can make it take 2^23 (float) or 2^52 (double) steps.
const int maxHeightSteps = 1024;

// An x-y box; empty (lo > hi) until something is added.
template <class T>
struct Box {
  T lo[2] = {std::numeric_limits<T>::infinity(), std::numeric_limits<T>::infinity()};
  T hi[2] = {-std::numeric_limits<T>::infinity(), -std::numeric_limits<T>::infinity()};

  void add(T x, T y) {
    lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
    lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
  }
  void add(const Box& b) {
    for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], b.lo[a]), hi[a] = std::max(hi[a], b.hi[a]);
  }
  bool finite() const {
    return std::isfinite(lo[0]) && std::isfinite(lo[1]) && std::isfinite(hi[0]) && std::isfinite(hi[1]);
  }
  T extent() const {
    return std::max(std::max(std::abs(lo[0]), std::abs(hi[0])), std::max(std::abs(lo[1]), std::abs(hi[1])));
  }
  bool meets(const Box& b, T margin) const {
    return lo[0] <= b.hi[0] + margin && b.lo[0] <= hi[0] + margin && lo[1] <= b.hi[1] + margin &&
           b.lo[1] <= hi[1] + margin;
  }
};

template <class T>
Box<T> boxOf(const Curve<T>& c) {
  Box<T> b;
  for (int i = 0; i < c.getNumVertices(); ++i) b.add(c[i][0], c[i][1]);
  return b;
}

// The box of one point's x and y.
template <class T>
Box<T> pointBox(const T* p) {
  Box<T> b;
  b.add(p[0], p[1]);
  return b;
}

// The box of every point f + k (d - f) with f in box s and d in box d.
template <class T>
Box<T> between(const Box<T>& s, const Box<T>& d, T k) {
  Box<T> b;
  for (int a = 0; a < 2; ++a) {
    const T x = (1 - k) * s.lo[a], y = (1 - k) * s.hi[a], u = k * d.lo[a], v = k * d.hi[a];
    b.lo[a] = std::min(x, y) + std::min(u, v);
    b.hi[a] = std::max(x, y) + std::max(u, v);
  }
  return b;
}

// The box of all those boxes for k from k0 to k1: they move linearly in k except where 1 - k or k changes sign.
template <class T>
Box<T> sweptBetween(const Box<T>& s, const Box<T>& d, T k0, T k1) {
  Box<T> b = between(s, d, k0);
  b.add(between(s, d, k1));
  for (T turn : {T(0), T(1)})
    if ((k0 < turn && turn < k1) || (k1 < turn && turn < k0)) b.add(between(s, d, turn));
  return b;
}

// A closed contour's coordinates in a row, vertex after vertex. The join search makes its interpolated contours
// by the thousand, and a curve of vertex objects for each one costs more than the test it serves.
template <class T>
struct Row {
  int space = 0;
  int n = 0;
  std::vector<T> xyz;

  void resize(int count, int dims) {
    n = count;
    space = dims;
    xyz.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(dims));
  }
  void assign(const Curve<T>& c) {
    resize(c.getNumVertices(), c.getSpace());
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < space; ++k) at(i)[k] = c[i][k];
  }
  const T* at(int i) const { return xyz.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(space); }
  T* at(int i) { return xyz.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(space); }

  Curve<T> curve() const {
    Curve<T> c(space, n, 0, 0, false);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < space; ++k) c[i][k] = at(i)[k];
    return c;
  }
  Box<T> box() const {
    Box<T> b;
    for (int i = 0; i < n; ++i) b.add(at(i)[0], at(i)[1]);
    return b;
  }
};

// Whether segment pq lies wholly to one side of box b, so that it cannot meet it (finite coordinates).
template <class T>
bool apart(const T* p, const T* q, const Box<T>& b) {
  return (p[0] < b.lo[0] && q[0] < b.lo[0]) || (p[0] > b.hi[0] && q[0] > b.hi[0]) ||
         (p[1] < b.lo[1] && q[1] < b.lo[1]) || (p[1] > b.hi[1] && q[1] > b.hi[1]);
}

// Segments by the x and y of their two ends, with the box of them all.
template <class T>
struct Segments {
  std::vector<std::array<T, 4>> ends;
  Box<T> box;

  void clear() {
    ends.clear();
    box = Box<T>();
  }
  void add(const T* p, const T* q) {
    ends.push_back({p[0], p[1], q[0], q[1]});
    box.add(p[0], p[1]);
    box.add(q[0], q[1]);
  }
  // The edges of a closed contour whose boxes meet `near`: the others meet no segment inside it.
  void addEdgesNear(const Row<T>& c, const Box<T>& near) {
    if (c.n < 2) return;
    for (int i = 0; i < c.n; ++i) {
      const T* p = c.at(i);
      const T* q = c.at(i + 1 < c.n ? i + 1 : 0);
      if (!apart(p, q, near)) add(p, q);
    }
  }
};

// Whether some segment of a crosses some segment of b, as Curve::intersects tells it for two contours: only
// segments whose boxes meet are put to the test, found by a sweep over them sorted by their left ends.
template <class T>
class EdgeSweep {
public:
  bool crosses(const Segments<T>& a, const Segments<T>& b) {
    items.clear();
    addItems(a, 0);
    addItems(b, 1);
    std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.box.lo[0] < y.box.lo[0]; });
    active[0].clear();
    active[1].clear();
    for (const Item& item : items) {
      std::vector<const Item*>& others = active[1 - item.side];
      std::size_t kept = 0;
      for (const Item* o : others) {
        if (o->box.hi[0] < item.box.lo[0]) continue;  // left behind by the sweep
        others[kept++] = o;
        if (!o->box.meets(item.box, T(0))) continue;
        const std::array<T, 4>& p = a.ends[item.side == 0 ? item.index : o->index];
        const std::array<T, 4>& q = b.ends[item.side == 0 ? o->index : item.index];
        if (Edge<T>::projectionsMeet(&p[0], &p[2], &q[0], &q[2], true)) return true;
      }
      others.resize(kept);
      active[item.side].push_back(&item);
    }
    return false;
  }

private:
  struct Item {
    Box<T> box;
    int side;
    std::size_t index;
  };

  void addItems(const Segments<T>& segments, int side) {
    for (std::size_t i = 0; i < segments.ends.size(); ++i) {
      const std::array<T, 4>& e = segments.ends[i];
      Item item{pointBox(&e[0]), side, i};
      item.box.add(e[2], e[3]);
      items.push_back(item);
    }
  }

  std::vector<Item> items;
  std::vector<const Item*> active[2];
};

// The scratch of one interpolated contour: the contour before resampling, its arc lengths, the samples, and
// the sample ranges and chords of the search near a box.
template <class T>
struct RowScratch {
  Row<T> w;
  std::vector<T> arcs;
  Row<T> samples;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> chords;
  std::vector<T> ends;  // the two ends of a chord
};

// The sample count of an interpolated contour: its length over the finer mean edge length, truncated; a count
// that is not a number or below 4 becomes 4, and a huge one (a member of almost no extent) is capped.
template <class T>
int sampleCount(T length, T sourceEdge, T targetEdge, int n, int targetCount) {
  const T count = length / (sourceEdge > targetEdge ? targetEdge : sourceEdge);
  const int cap = std::max(1024, 8 * (n + targetCount));
  if (!std::isfinite(count)) return 4;
  if (count >= T(cap)) return cap;
  if (count >= T(4)) return static_cast<int>(count);
  return 4;
}

// W = F + k (D − F) into scratch.w, with its arc lengths; returns the sample count its length asks for (see
// curveInterpolation), or 0 when that length is not finite.
template <class T>
int interpolateOutline(const Row<T>& f, const Row<T>& d, T k, T sourceEdge, T targetEdge, RowScratch<T>& scratch) {
  static const char* where = "Curve<T> CurveStackTriangulation2<T>::curveInterpolation(...) const";
  const int n = f.n, space = f.space;
  if (n == 0 || d.n < n) raise<SizeError>(where, "Size mismatch");
  if (d.space != space)
    raise<SizeError>("Vector<T> Vector<T>::operator-(const Vector&) const", "Incompatible vector dimensions");
  Row<T>& w = scratch.w;
  w.resize(n, space);
  for (std::size_t i = 0; i < w.xyz.size(); ++i) w.xyz[i] = f.xyz[i] + (d.xyz[i] - f.xyz[i]) * k;
  const T length = CurveResampling<T>::closedArcs(w.xyz.data(), n, space, scratch.arcs);
  if (!std::isfinite(length)) return 0;
  return sampleCount(length, sourceEdge, targetEdge, n, d.n);
}

// W = F + k (D − F), resampled to the count its length asks for; returns the row holding the result: the
// samples, or W itself when its length is not finite (coordinates that are not numbers cannot be resampled).
template <class T>
const Row<T>& interpolateRow(const Row<T>& f, const Row<T>& d, T k, T sourceEdge, T targetEdge,
                             RowScratch<T>& scratch) {
  const int m = interpolateOutline(f, d, k, sourceEdge, targetEdge, scratch);
  const Row<T>& w = scratch.w;
  if (m == 0) return w;
  scratch.samples.resize(m, w.space);
  CurveResampling<T>::polygonSamples(w.xyz.data(), w.n, w.space, scratch.arcs, scratch.samples.xyz.data(), m);
  return scratch.samples;
}

// The chords of the contour interpolateRow makes from F, D and k that can meet the box `near`, added to
// `chords`; only they are made, so a large contour tested against a small one costs its outline and arc
// lengths but not its samples. A chord is no longer than the arc it cuts off (with the rounding of the arc
// lengths), so both its ends lie within that reach of any box it meets, and each end lies on an edge of W.
// False, with no chord added, when the contour is not one these bounds hold for (a length that is not finite,
// coordinates near overflow) or when much of it lies near the box: the caller then makes it in full.
template <class T>
bool chordsNear(const Row<T>& f, const Row<T>& d, T extent, T k, T sourceEdge, T targetEdge, const Box<T>& near,
                RowScratch<T>& scratch, Segments<T>& chords) {
  if (f.space < 2) return false;
  const T eps = std::numeric_limits<T>::epsilon();
  // No coordinate of W = F + k (D − F) is larger than this, F and D having none larger than extent.
  const T largest = extent * (1 + 2 * std::abs(k)) * (1 + 8 * eps);
  if (!(largest < std::numeric_limits<T>::max() / 8)) return false;
  const int m = interpolateOutline(f, d, k, sourceEdge, targetEdge, scratch);
  if (m == 0) return false;
  const Row<T>& w = scratch.w;
  const int n = w.n, space = w.space;
  const std::vector<T>& arcs = scratch.arcs;
  const T perimeter = arcs[n];
  if (!std::isfinite(perimeter)) return false;
  const T spacing = perimeter / T(m);
  const T rounding = 16 * eps * largest + std::numeric_limits<T>::min();
  const T reach = T(1.01) * spacing + 2 * T(n + 8) * eps * perimeter + 2 * rounding;
  Box<T> region = near;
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
  scratch.ranges.clear();
  if (region.meets(pointBox(w.at(0)), T(0))) scratch.ranges.push_back({0, 0});
  int count = 0;
  for (int j = 1; j <= n; ++j) {
    if (apart(w.at(j - 1), w.at(j == n ? 0 : j), region)) continue;
    const int lo = j == 1 ? 1 : firstAbove(arcs[j - 1]);
    const int hi = j == n ? m - 1 : firstAbove(arcs[j]) - 1;
    if (lo > hi) continue;
    scratch.ranges.push_back({lo, hi});
    count += hi - lo + 1;
    if (count > m / 4) return false;
  }

  // Every chord that starts or ends at such a sample.
  std::vector<int>& starts = scratch.chords;
  starts.clear();
  for (const auto& [lo, hi] : scratch.ranges)
    for (int i = lo - 1; i <= hi; ++i) starts.push_back(i < 0 ? m - 1 : i);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  scratch.ends.resize(2 * static_cast<std::size_t>(space));
  T* const from = scratch.ends.data();
  T* const to = from + space;
  for (const int c : starts) {
    CurveResampling<T>::polygonSample(w.xyz.data(), n, space, arcs, m, c, from);
    CurveResampling<T>::polygonSample(w.xyz.data(), n, space, arcs, m, c + 1 == m ? 0 : c + 1, to);
    chords.add(from, to);
  }
  return true;
}

// One member's side of a pair: the single contour and the member resampled to a common count and aligned, and
// what the interpolations towards the member need. It depends on the member alone, so the join search makes it
// once for all the pairs a member is in.
template <class T>
struct InterpolationSide {
  InterpolationSide(const Curve<T>& single, const Curve<T>& member)
      : edge(member.length() / static_cast<T>(member.getNumVertices())), z(depth(member)), box(boxOf(member)) {
    const int m = std::max(single.getNumVertices(), member.getNumVertices());
    Curve<T> s = single.resample(m);
    const Curve<T> r = member.resample(m);
    s.match(r);
    zS = depth(s);
    zR = depth(r);
    rowS.assign(s);
    rowR.assign(r);
    for (const Row<T>* row : {&rowS, &rowR})
      for (const T v : row->xyz) extent = std::max(extent, std::abs(v));
  }

  const T edge;  // the member's mean edge length
  const T z;     // the member's height
  const Box<T> box;
  T zS, zR;  // the heights of the resampled single contour and member
  Row<T> rowS, rowR;
  T extent = T(0);  // the largest magnitude of their coordinates
};

// What every pair needs of the single contour, found once for all of them.
template <class T>
struct SingleMeasures {
  explicit SingleMeasures(const Curve<T>& single)
      : edge(single.length() / static_cast<T>(single.getNumVertices())), box(boxOf(single)), z(depth(single)) {}

  const T edge;  // the mean edge length
  const Box<T> box;
  const T z;  // the height
};

// The single contour and two members, from which the two contours interpolated at any parameter are made.
template <class T>
class PairInterpolation {
public:
  static constexpr int maxLevels = 3;

  // Whether the tests of the pair take long: one contour is made only near the other (see crossesNear).
  static bool large(const InterpolationSide<T>& first, const InterpolationSide<T>& second) {
    return std::max(first.rowS.n, second.rowS.n) >= nearFrom;
  }

  // How many levels of bisection steps each of `searches` searches run side by side can test at once without
  // asking for more threads than there are.
  static int lookAhead(std::size_t searches) {
    int levels = 1;
    while (levels < maxLevels && searches * ((std::size_t(2) << levels) - 1) <= ParallelLoop::threads()) ++levels;
    return levels;
  }

  // levels: how many steps of the bisection are tested at once (see bisect).
  PairInterpolation(const SingleMeasures<T>& single, const InterpolationSide<T>& first,
                    const InterpolationSide<T>& second, int levels = 1)
      : a(first),
        b(second),
        levels(std::clamp(levels, 1, maxLevels)),
        e1(single.edge),
        singleBox(single.box),
        scale(std::max(singleBox.extent(), std::max(a.box.extent(), b.box.extent()))),
        z1(single.z),
        z2(a.z),
        z3(b.z) {}

  // Whether the two contours at parameter t, at one common height (the reference height is the first member's),
  // cross in the x-y projection. Contours whose boxes are apart are not made.
  bool crossesAt(T t) const {
    const T k2 = factor(a, t), k3 = factor(b, t);
    const Box<T> boxA = between(singleBox, a.box, k2), boxB = between(singleBox, b.box, k3);
    if (boxA.finite() && boxB.finite() && !boxA.meets(boxB, T(1e-5) * scale * (2 + std::abs(k2) + std::abs(k3))))
      return false;
    bool crossing = false;
    if (crossesNear(t, crossing)) return crossing;
    make(t);
    const Box<T> madeA = madeFirst->box(), madeB = madeSecond->box();
    if (!madeA.finite() || !madeB.finite()) return madeFirst->curve().intersects(madeSecond->curve(), 0, 1);
    segmentsA.clear();
    segmentsB.clear();
    segmentsA.addEdgesNear(*madeFirst, madeB);
    segmentsB.addEdgesNear(*madeSecond, madeA);
    return sweep.crosses(segmentsA, segmentsB);
  }

  void contoursAt(T t, Curve<T>& first, Curve<T>& second) const {
    if (!(made == t)) make(t);
    first = madeFirst->curve();
    second = madeSecond->curve();
  }

  // Bisects [lo, hi] (at least one test) down to the precision, crossing moving lo and no crossing moving hi;
  // returns the last parameter tested. With more than one level, the steps of that many levels are tested at
  // once and the bisection follows its path through them: it tests the same parameters and comes to the same end.
  T bisect(T lo, T hi, T precision, bool& crossing) const {
    for (;;) {
      Step steps[maxSteps];
      testSteps(steps, plan(steps, lo, hi, precision, levels));
      for (int node = 0, level = 0;; node = 2 * node + (crossing ? 2 : 1)) {
        const Step& step = steps[node];
        if (step.failure) std::rethrow_exception(step.failure);
        crossing = step.crossing;
        if (crossing)
          lo = step.t;
        else
          hi = step.t;
        if (!(hi - lo > precision)) return step.t;
        if (++level == levels) break;
      }
    }
  }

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

  // Plans the steps of the next `levels` levels that the bisection can come to; returns the slots they take.
  static int plan(Step* steps, T lo, T hi, T precision, int levels) {
    const int slots = (1 << levels) - 1;
    steps[0].planned = true;
    steps[0].lo = lo;
    steps[0].hi = hi;
    for (int k = 0; k < slots; ++k) {
      Step& step = steps[k];
      if (!step.planned) continue;
      step.t = (step.lo + step.hi) * T(0.5);
      if (2 * k + 2 >= slots) continue;
      Step& apart = steps[2 * k + 1];
      Step& crossing = steps[2 * k + 2];
      apart.planned = step.t - step.lo > precision;
      apart.lo = step.lo;
      apart.hi = step.t;
      crossing.planned = step.hi - step.t > precision;
      crossing.lo = step.t;
      crossing.hi = step.hi;
    }
    return slots;
  }

  // Tests the planned steps, the first here and each other one on a copy of its own.
  void testSteps(Step* steps, int slots) const {
    if (slots == 1) {
      steps[0].crossing = crossesAt(steps[0].t);
      return;
    }
    while (static_cast<int>(copies.size()) + 1 < slots)
      copies.push_back(std::unique_ptr<PairInterpolation>(new PairInterpolation(*this)));
    ParallelLoop::run(static_cast<std::size_t>(slots), [&](std::size_t k) {
      Step& step = steps[k];
      if (!step.planned) return;
      try {
        step.crossing = (k == 0 ? *this : *copies[k - 1]).crossesAt(step.t);
      } catch (...) {
        step.failure = std::current_exception();
      }
    });
  }

  // A copy with scratch of its own, for tests run beside this one's.
  PairInterpolation(const PairInterpolation& other)
      : a(other.a),
        b(other.b),
        levels(other.levels),
        e1(other.e1),
        singleBox(other.singleBox),
        scale(other.scale),
        z1(other.z1),
        z2(other.z2),
        z3(other.z3) {}

  T factor(const InterpolationSide<T>& side, T t) const { return interpolationFactor(side.zS, side.zR, z2, t); }

  // The crossing test of a large contour against a smaller one: the smaller is made in full, the larger only
  // near it. False when the larger cannot be cut down so; `crossing` is then not set.
  bool crossesNear(T t, bool& crossing) const {
    const bool firstLarger = a.rowS.n >= b.rowS.n;
    const InterpolationSide<T>& larger = firstLarger ? a : b;
    const InterpolationSide<T>& smaller = firstLarger ? b : a;
    if (larger.rowS.n < nearFrom) return false;
    made = std::numeric_limits<T>::quiet_NaN();  // neither scratch will hold a whole contour of t
    RowScratch<T>& largerScratch = firstLarger ? scratchA : scratchB;
    RowScratch<T>& smallerScratch = firstLarger ? scratchB : scratchA;
    const Row<T>& small =
        interpolateRow(smaller.rowS, smaller.rowR, factor(smaller, t), e1, smaller.edge, smallerScratch);
    const Box<T> smallBox = small.box();
    if (!smallBox.finite()) return false;
    Segments<T>& chords = firstLarger ? segmentsA : segmentsB;
    Segments<T>& edges = firstLarger ? segmentsB : segmentsA;
    chords.clear();
    if (!chordsNear(larger.rowS, larger.rowR, larger.extent, factor(larger, t), e1, larger.edge, smallBox,
                    largerScratch, chords))
      return false;
    edges.clear();
    edges.addEdgesNear(small, chords.box);
    crossing = sweep.crosses(segmentsA, segmentsB);
    return true;
  }

  // Below this many vertices a contour is made in full: the search near the other costs about as much.
  static constexpr int nearFrom = 256;

  void make(T t) const {
    made = t;
    madeFirst = &interpolateRow(a.rowS, a.rowR, factor(a, t), e1, a.edge, scratchA);
    madeSecond = &interpolateRow(b.rowS, b.rowR, factor(b, t), e1, b.edge, scratchB);
  }

  const InterpolationSide<T>& a;
  const InterpolationSide<T>& b;
  const int levels;
  const T e1;  // the single contour's mean edge length
  const Box<T> singleBox;
  const T scale;
  mutable EdgeSweep<T> sweep;
  mutable Segments<T> segmentsA, segmentsB;
  mutable RowScratch<T> scratchA, scratchB;
  mutable T made = std::numeric_limits<T>::quiet_NaN();  // the parameter whose contours were made last
  mutable const Row<T>* madeFirst = nullptr;
  mutable const Row<T>* madeSecond = nullptr;
  mutable std::vector<std::unique_ptr<PairInterpolation>> copies;

public:
  const T z1, z2, z3;
};

// Whether the pair has a separation at all: a first member at the single contour's height is reached by no
// parameter.
template <class T>
bool separates(const PairInterpolation<T>& pair) {
  return std::isfinite((pair.z2 - pair.z1) / (pair.z2 - pair.z1));
}

// The separation parameter of two members: how far from the single contour towards them their interpolated
// contours still cross; not a number where there is none. The clamp keeps both interpolations between the
// single contour and the member nearer to it, whichever side of the pair the single contour lies on.
template <class T>
T separation(const PairInterpolation<T>& pair, T precision) {
  if (!separates(pair)) return std::numeric_limits<T>::quiet_NaN();
  bool crossing = false;
  T s = pair.bisect(0, (pair.z2 - pair.z1) / (pair.z2 - pair.z1), precision, crossing);
  if (crossing && s < 1) {
    T t;
    int steps = 0;
    do {
      t = s + precision;
      crossing = pair.crossesAt(t);
      s = t;
    } while (crossing && t < 1 && ++steps < maxHeightSteps);
    if (crossing && t < 1) s = pair.bisect(s, 1, precision, crossing);
  }
  const T r = clampRatio(pair.z1, pair.z2, pair.z3);
  if (s >= r) s = r - precision;
  return s;
}

// The pair of group members to join next: of the members not yet joined, the pair of greatest separation, the
// earlier pair (by first, then second position) of equal ones; only separations above zero count.
//
// A separation is where the two interpolated contours stop crossing, and they cannot cross where their boxes
// are apart. The box of an interpolated contour at a parameter follows from the boxes of the single contour and
// the member, so a pair is searched only once a threshold falls to what its boxes allow; the threshold falls
// (at least doubling its distance from 1) only while no pair searched so far reaches it. Members with the same
// coordinates give the same separations, so each search is done once per pair of contents, and no search is
// ever repeated: a pair's inputs never change during the branching.
template <class T>
class JoinSearch {
public:
  typedef typename CurveStackTriangulation2<T>::ContourList ContourList;

  // The members before position originalCount are the ones given to the branching.
  JoinSearch(const Curve<T>& single, const ContourList& group, T precision, unsigned int originalCount)
      : single(single),
        group(group),
        precision(precision),
        measures(single),
        originalCount(originalCount) {}

  // Takes in group member `position` (members come in position order) and searches its pairs with the
  // members not yet joined that the current threshold lets through.
  void admit(unsigned int position) {
    boxes.push_back(boxOf(*group[position]));
    depths.push_back(depth(*group[position]));
    sides.emplace_back();
    sideFailures.emplace_back();
    classes.push_back(contentClass(position));
    used.push_back(false);
    T t0, t1;
    if (!parameters(theta, t0, t1)) return;
    Pairs pairs;
    for (unsigned int x = 0; x < position; ++x)
      if (!used[x] && reachable(x, position, theta)) pairs.push_back({x, position});
    score(pairs);
  }

  void markUsed(unsigned int position) {
    used[position] = true;
    sides[position].reset();
  }
  bool isUsed(unsigned int position) const { return used[position]; }

  // The best pair and its two interpolated contours; false when no pair separates.
  bool best(unsigned int& a, unsigned int& b, Curve<T>& first, Curve<T>& second) {
    for (;;) {
      while (!heap.empty() && (used[heap.front().p] || used[heap.front().q])) {
        std::pop_heap(heap.begin(), heap.end(), lower);
        heap.pop_back();
      }
      if (!heap.empty() && heap.front().separation >= theta) break;
      if (theta <= lowest) break;
      // Members that lie apart separate close to 1, and a pair is searched only once the threshold can reach
      // it: starting close to 1 keeps the pairs that lie farther apart from being searched at all, while a
      // lowering costs no more than a pass over the boxes.
      T next = theta > 1 ? T(1) - T(1) / 4096 : T(1) - 2 * (T(1) - theta);
      if (!heap.empty()) next = std::min(next, heap.front().separation);
      lowerThreshold(std::max(next, lowest));
    }
    if (heap.empty()) return false;
    a = heap.front().p;
    b = heap.front().q;
    // The contours are made again for the pair chosen only, from the same numbers as in its search.
    makeSides({{a, b}});
    PairInterpolation<T>(measures, side(a), side(b)).contoursAt(heap.front().separation, first, second);
    return true;
  }

private:
  typedef std::vector<std::pair<unsigned int, unsigned int>> Pairs;

  struct Scored {
    T separation;
    unsigned int p, q;
  };

  // Heap order: the greater separation first, then the earlier pair.
  static bool lower(const Scored& x, const Scored& y) {
    if (x.separation != y.separation) return x.separation < y.separation;
    return x.p != y.p ? x.p > y.p : x.q > y.q;
  }

  static bool sameContent(const Curve<T>& x, const Curve<T>& y) {
    if (x.getNumVertices() != y.getNumVertices() || x.isOpen() != y.isOpen() || x.getSpace() != y.getSpace())
      return false;
    for (int i = 0; i < x.getNumVertices(); ++i)
      for (int c = 0; c < x.getSpace(); ++c)
        if (!(x[i][c] == y[i][c]) || std::signbit(x[i][c]) != std::signbit(y[i][c])) return false;
    return true;
  }

  unsigned int contentClass(unsigned int position) {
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

  std::uint64_t key(unsigned int p, unsigned int q) const {
    return static_cast<std::uint64_t>(classes[p]) << 32 | classes[q];
  }

  T separationOf(unsigned int p, unsigned int q) const { return searched.find(key(p, q))->second; }

  // Searches the pairs whose contents were not searched before, side by side on the machine's cores, and puts
  // the pairs that separate on the heap. A failure comes out as the first failing pair in order would have
  // raised it, searched alone: its first member's side, then its second's, then its search.
  void score(const Pairs& pairs) {
    Pairs fresh;
    std::vector<T*> found;
    for (const auto& [p, q] : pairs) {
      const auto [slot, added] = searched.try_emplace(key(p, q));
      if (!added) continue;
      fresh.push_back({p, q});
      found.push_back(&slot->second);
    }
    makeSides(fresh);
    // The searches of large pairs take far longer than the others: cores left over test their steps ahead.
    std::size_t large = 0;
    for (const auto& [p, q] : fresh)
      large += !sideFailures[p] && !sideFailures[q] && PairInterpolation<T>::large(*sides[p], *sides[q]);
    const int levels = PairInterpolation<T>::lookAhead(large);
    ParallelLoop::run(fresh.size(), [&](std::size_t k) {
      const auto [p, q] = fresh[k];
      const InterpolationSide<T>& first = side(p);
      const InterpolationSide<T>& second = side(q);
      const PairInterpolation<T> pair(measures, first, second, PairInterpolation<T>::large(first, second) ? levels : 1);
      *found[k] = separation(pair, precision);
    });
    for (const auto& [p, q] : pairs) {
      const T s = separationOf(p, q);
      if (!(s > 0)) continue;
      heap.push_back({s, p, q});
      std::push_heap(heap.begin(), heap.end(), lower);
    }
  }

  // The sides the pairs need that are not made yet; one that fails keeps its failure for the pairs that need it.
  void makeSides(const Pairs& pairs) {
    std::vector<unsigned int> missing;
    std::vector<bool> listed(sides.size());
    for (const auto& [p, q] : pairs)
      for (const unsigned int position : {p, q})
        if (!sides[position] && !listed[position]) {
          listed[position] = true;
          missing.push_back(position);
        }
    ParallelLoop::run(missing.size(), [&](std::size_t k) {
      const unsigned int position = missing[k];
      try {
        sides[position] = std::make_unique<InterpolationSide<T>>(single, *group[position]);
      } catch (...) {
        sideFailures[position] = std::current_exception();
      }
    });
  }

  const InterpolationSide<T>& side(unsigned int position) const {
    if (sideFailures[position]) std::rethrow_exception(sideFailures[position]);
    return *sides[position];
  }

  // Whether the pair's separation can reach theta: the search ends within one precision step above the last
  // parameter at which the contours crossed, so they must be able to cross at some parameter from just below
  // theta up to just above 1. A first member at the single contour's height gives no separation at all.
  bool reachable(unsigned int p, unsigned int q, T threshold) const {
    const T z1 = measures.z, z2 = depths[p], z3 = depths[q];
    if (!std::isfinite((z2 - z1) / (z2 - z1))) return false;
    const T r = clampRatio(z1, z2, z3);
    if (std::isfinite(r) && precision > 0 && r < threshold) return false;
    T t0, t1;
    if (!parameters(threshold, t0, t1)) return false;
    const T c3 = (z2 - z1) / (z3 - z1);  // the second member's interpolation runs this much faster
    const Box<T>& singleBox = measures.box;
    if (!std::isfinite(c3) || !singleBox.finite() || !boxes[p].finite() || !boxes[q].finite()) return true;
    const Box<T> a = sweptBetween(singleBox, boxes[p], t0, t1);
    const Box<T> b = sweptBetween(singleBox, boxes[q], c3 * t0, c3 * t1);
    const T scale = std::max(singleBox.extent(), std::max(boxes[p].extent(), boxes[q].extent()));
    return a.meets(b, margin(scale, c3));
  }

  // The parameters from just below the threshold to just above 1; false when there are none.
  bool parameters(T threshold, T& t0, T& t1) const {
    t1 = 1 + 4 * precision;
    t0 = std::max(threshold - 4 * precision - T(1e-6), T(0));
    return t0 <= t1;
  }

  // Rounding of the interpolated coordinates, generously.
  static T margin(T scale, T c3) { return T(1e-5) * scale * (2 + std::abs(c3)) + std::numeric_limits<T>::min(); }

  // Searches every pair not yet joined that the lower threshold lets through and the current one did not.
  void lowerThreshold(T next) {
    const unsigned int k = static_cast<unsigned int>(boxes.size());
    Pairs pairs;
    auto consider = [&](unsigned int p, unsigned int q) {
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

  // How many members (those given to the branching, when they lie at one height with finite boxes) have their
  // pairs found by a sweep over the boxes their interpolations can take; the others' pairs are tried in turn.
  unsigned int sweepable() const {
    if (boxes.size() < originalCount) return 0;
    for (unsigned int p = 0; p < originalCount; ++p)
      if (!boxes[p].finite() || !(depths[p] == depths[0])) return 0;
    return originalCount;
  }

  template <class Consider>
  void sweepOriginals(unsigned int n, T next, Consider consider) {
    T t0, t1;
    if (n == 0 || !parameters(next, t0, t1)) return;
    std::vector<std::pair<Box<T>, unsigned int>> hulls;
    T scale = measures.box.extent();
    for (unsigned int p = 0; p < n; ++p) scale = std::max(scale, boxes[p].extent());
    const T pad = margin(scale, T(1));
    for (unsigned int p = 0; p < n; ++p)
      if (!used[p]) hulls.push_back({sweptBetween(measures.box, boxes[p], t0, t1), p});
    std::sort(hulls.begin(), hulls.end(),
              [](const auto& x, const auto& y) { return x.first.lo[0] < y.first.lo[0]; });
    for (std::size_t i = 0; i < hulls.size(); ++i)
      for (std::size_t j = i + 1; j < hulls.size() && hulls[j].first.lo[0] <= hulls[i].first.hi[0] + pad; ++j)
        if (hulls[i].first.meets(hulls[j].first, pad))
          consider(std::min(hulls[i].second, hulls[j].second), std::max(hulls[i].second, hulls[j].second));
  }

  const Curve<T>& single;
  const ContourList& group;
  const T precision;
  const SingleMeasures<T> measures;
  const unsigned int originalCount;
  const T lowest = T(-1);  // every pair is through at this threshold
  T theta = T(2);          // no pair is through yet
  std::vector<Box<T>> boxes;
  std::vector<T> depths;
  std::vector<unsigned int> classes;
  std::vector<bool> used;
  std::vector<unsigned int> representative;
  std::unordered_map<std::size_t, std::vector<unsigned int>> byHash;
  std::unordered_map<std::uint64_t, T> searched;  // the separation of each pair of contents searched
  std::vector<std::unique_ptr<InterpolationSide<T>>> sides;  // of the members not yet joined, once asked for
  std::vector<std::exception_ptr> sideFailures;
  std::vector<Scored> heap;
};

}  // namespace

template <class T>
struct CurveStackTriangulation2<T>::JoinRecord {
  unsigned int first;   // group position of the member the first half is meshed with
  unsigned int second;  // group position of the member the second half is meshed with
  unsigned int joined;  // group position of the joined contour
  int firstSize;        // vertex count of the first interpolated contour
  int offset;           // contour offset of the joined contour in the mesh
};

// One branching: the joining passes over the group and the bands of the joined contours. The joined contours
// it appends to the group are removed again when it ends, also on an error. The joined contours lie between the
// single contour and the group in stack order, so every band takes the side nearer the single contour as the
// earlier one when the single contour comes first, and as the later one otherwise.
template <class T>
class CurveStackTriangulation2<T>::Junction {
public:
  Junction(CurveStackTriangulation2<T>& owner, const Curve<T>& single, int singleOffset, ContourList& group,
           const OffsetList& groupOffsets, T precision, bool singleFirst)
      : owner(owner),
        single(single),
        singleOffset(singleOffset),
        group(group),
        groupOffsets(groupOffsets),
        precision(precision),
        singleFirst(singleFirst),
        n(static_cast<unsigned int>(group.size())),
        search(single, group, precision, n) {
    for (unsigned int p = 0; p < n; ++p) search.admit(p);
  }

  ~Junction() {
    while (group.size() > n) group.pop_back();
  }

  void run() {
    for (unsigned int pass = 0; pass + 1 < n; ++pass) joinPass();
    for (std::size_t from = 0; from < records.size(); from += recordsPerRun)
      meshHalves(from, std::min(records.size(), from + recordsPerRun));
    const JoinRecord& last = records.back();
    owner.stackOrderBand(singleFirst, single, singleOffset, *group[last.joined], last.offset);
  }

private:
  void joinPass() {
    unsigned int a = 0, b = 0;
    Curve<T> first, second;
    if (!search.best(a, b, first, second)) fallback(a, b, first, second);
    addJoined(a, b, first, second);
  }

  // No pair separates (a member at the single contour's height, or a separation lost to rounding): the first
  // pair not yet joined is joined halfway.
  void fallback(unsigned int& a, unsigned int& b, Curve<T>& first, Curve<T>& second) {
    a = 0;
    while (search.isUsed(a)) ++a;
    b = a + 1;
    while (search.isUsed(b)) ++b;
    const InterpolationSide<T> towardsA(single, *group[a]), towardsB(single, *group[b]);
    PairInterpolation<T>(SingleMeasures<T>(single), towardsA, towardsB).contoursAt(T(0.5), first, second);
  }

  void addJoined(unsigned int a, unsigned int b, const Curve<T>& first, const Curve<T>& second) {
    const unsigned int k = static_cast<unsigned int>(group.size());
    Curve<T> joined = owner.join(first, second);
    owned.push_back(std::make_unique<Curve<T>>(joined));
    group.push_back(owned.back().get());
    owner.joinedCurves->append(joined);
    records.push_back({a, b, k, first.getNumVertices(), owner.appendContour(joined)});
    search.markUsed(a);
    search.markUsed(b);
    search.admit(k);
  }

  int offsetOf(unsigned int position) const {
    return position < n ? groupOffsets[position] : records[position - n].offset;
  }

  // A band between a half of a joined contour and the member it was interpolated towards.
  struct HalfBand {
    Curve<T> half;
    unsigned int halfOffset = 0;
    const Curve<T>* member = nullptr;
    unsigned int memberOffset = 0;
    Band band;
    std::exception_ptr failure;
  };

  // The halves take the side nearer the single contour.
  const Curve<T>& lowerOf(const HalfBand& b) const { return singleFirst ? b.half : *b.member; }
  const Curve<T>& upperOf(const HalfBand& b) const { return singleFirst ? *b.member : b.half; }

  void describe(HalfBand& b, int offset, int size, unsigned int member) const {
    b.half = owner.meshCurve(offset, size);
    b.halfOffset = static_cast<unsigned int>(offset);
    b.member = group[member];
    b.memberOffset = offsetOf(member);
  }

  // The bands of the halves of records [from, to): each half meets the member it was interpolated towards. A
  // band's walk depends on its two contours alone, so the walks are worked out on the machine's cores and meshed
  // in order; a walk that failed fails when its band comes.
  void meshHalves(std::size_t from, std::size_t to) {
    std::vector<HalfBand> bands(2 * (to - from));
    for (std::size_t k = from; k < to; ++k) {
      const JoinRecord& r = records[k];
      const int nA = r.firstSize;
      const int nB = group[r.joined]->getNumVertices() - nA - 2;
      describe(bands[2 * (k - from)], r.offset + 1, nA, r.first);
      describe(bands[2 * (k - from) + 1], r.offset + nA + 2, nB, r.second);
    }
    ParallelLoop::run(bands.size(), [&](std::size_t k) {
      HalfBand& b = bands[k];
      try {
        owner.computeTriangulationCode(b.band.code, b.band.lowerStart, b.band.upperStart, lowerOf(b), upperOf(b));
      } catch (...) {
        b.failure = std::current_exception();
      }
    });
    for (const HalfBand& b : bands) {
      if (b.failure) std::rethrow_exception(b.failure);
      const unsigned int lowerOffset = singleFirst ? b.halfOffset : b.memberOffset;
      const unsigned int upperOffset = singleFirst ? b.memberOffset : b.halfOffset;
      owner.meshBand(b.band, lowerOf(b).getNumVertices(), lowerOffset, upperOf(b).getNumVertices(), upperOffset);
    }
  }

  // The halves and walks of this many joins at a time are kept.
  static constexpr std::size_t recordsPerRun = 64;

  CurveStackTriangulation2<T>& owner;
  const Curve<T>& single;
  const int singleOffset;
  ContourList& group;
  const OffsetList& groupOffsets;
  const T precision;
  const bool singleFirst;
  const unsigned int n;
  std::vector<JoinRecord> records;
  JoinSearch<T> search;
  std::vector<std::unique_ptr<Curve<T>>> owned;
};

template <class T>
void CurveStackTriangulation2<T>::junctionTriangulation(const Curve<T>& single, const int& singleOffset,
                                                       ContourList& group, const OffsetList& groupOffsets,
                                                       T precision) {
  const bool singleFirst = group.empty() || single.getNumVertices() == 0 || group[0]->getNumVertices() == 0 ||
                           !(depth(single) > depth(*group[0]));
  junctionTriangulation(single, singleOffset, group, groupOffsets, precision, singleFirst);
}

template <class T>
void CurveStackTriangulation2<T>::junctionTriangulation(const Curve<T>& single, const int& singleOffset,
                                                       ContourList& group, const OffsetList& groupOffsets,
                                                       T precision, bool singleFirst) {
  static const char* where = "void CurveStackTriangulation2<T>::junctionTriangulation(...)";
  if (groupOffsets.size() < group.size()) raise<SizeError>(where, "Missing contour offsets");
  if (single.getNumVertices() == 0) raise<SizeError>(where, "A contour without vertices cannot be meshed");
  for (const Curve<T>* c : group)
    if (c->getNumVertices() == 0) raise<SizeError>(where, "A contour without vertices cannot be meshed");
  if (group.empty()) return;
  if (group.size() == 1) {
    stackOrderBand(singleFirst, single, singleOffset, *group[0], groupOffsets[0]);
    return;
  }
  Junction(*this, single, singleOffset, group, groupOffsets, precision, singleFirst).run();
}

template <class T>
void CurveStackTriangulation2<T>::stackOrderBand(bool nearerFirst, const Curve<T>& nearer,
                                                 unsigned int nearerOffset, const Curve<T>& farther,
                                                 unsigned int fartherOffset) {
  if (nearerFirst)
    computeMeshBetweenTwoCurves(nearer, nearerOffset, farther, fartherOffset);
  else
    computeMeshBetweenTwoCurves(farther, fartherOffset, nearer, nearerOffset);
}

template <class T>
Curve<T> CurveStackTriangulation2<T>::meshCurve(int offset, int n) const {
  Curve<T> c;
  c.setServer(*mesh->getServer());
  c.setSize(n, false);
  for (int p = 0; p < n; ++p) c.setIndex(p, mesh->getIndex(offset + p));
  return c;
}

template <class T>
T CurveStackTriangulation2<T>::interpolatedHeightResearch(const Curve<T>& single, const Curve<T>& first,
                                                          const Curve<T>& second, Curve<T>& firstInterpolated,
                                                          Curve<T>& secondInterpolated,
                                                          const T& precision) const {
  const InterpolationSide<T> towardsFirst(single, first), towardsSecond(single, second);
  // A search on its own has the cores to itself: a large pair tests the bisection's steps ahead.
  const int levels = PairInterpolation<T>::large(towardsFirst, towardsSecond) ? PairInterpolation<T>::maxLevels : 1;
  const PairInterpolation<T> pair(SingleMeasures<T>(single), towardsFirst, towardsSecond, levels);
  const T s = separation(pair, precision);
  if (separates(pair)) {
    pair.contoursAt(s, firstInterpolated, secondInterpolated);
  } else {
    // No parameter reaches the first member: no contours either.
    firstInterpolated = Curve<T>();
    secondInterpolated = Curve<T>();
  }
  return s;
}

// Made on coordinates in a row, as the join search makes its contours, so that both give the same numbers.
template <class T>
Curve<T> CurveStackTriangulation2<T>::curveInterpolation(const Curve<T>& source, const Curve<T>& target,
                                                         const T& t, const T& height, T sourceEdge,
                                                         T targetEdge) const {
  Row<T> f, d;
  f.assign(source);
  d.assign(target);
  const T k = f.n > 0 && d.n > 0 ? interpolationFactor(depth(source), depth(target), height, t) : T(0);
  RowScratch<T> scratch;
  return interpolateRow(f, d, k, sourceEdge, targetEdge, scratch).curve();
}

template <class T>
Curve<T> CurveStackTriangulation2<T>::join(const Curve<T>& a, const Curve<T>& b) const {
  static const char* where = "Curve<T> CurveStackTriangulation2<T>::join(...) const";
  const int nA = a.getNumVertices();
  const int nB = b.getNumVertices();
  if (nA == 0 || nB == 0) raise<SizeError>(where, "A contour without vertices cannot be joined");
  Curve<T> joined(a.getSpace(), nA + nB + 2, 0, 0, false);
  int i = 0, j = 0;
  a.closestPoints(b, i, j);
  int p = 0;
  for (int k = 0; k <= nA; ++k) joined[p++] = a[(i + k) % nA];
  for (int k = 0; k <= nB; ++k) joined[p++] = b[(j + k) % nB];
  return joined;
}

// The class is instantiated in curvestacktriangulation2.cpp; the members defined here are instantiated here.
#define VYR_INSTANTIATE_BRANCHING(T)                                                                           \
  template void CurveStackTriangulation2<T>::junctionTriangulation(                                           \
      const Curve<T>&, const int&, CurveStackTriangulation2<T>::ContourList&,                                 \
      const CurveStackTriangulation2<T>::OffsetList&, T);                                                     \
  template void CurveStackTriangulation2<T>::junctionTriangulation(                                           \
      const Curve<T>&, const int&, CurveStackTriangulation2<T>::ContourList&,                                 \
      const CurveStackTriangulation2<T>::OffsetList&, T, bool);                                               \
  template T CurveStackTriangulation2<T>::interpolatedHeightResearch(const Curve<T>&, const Curve<T>&,        \
                                                                     const Curve<T>&, Curve<T>&, Curve<T>&,   \
                                                                     const T&) const;                         \
  template Curve<T> CurveStackTriangulation2<T>::curveInterpolation(const Curve<T>&, const Curve<T>&,         \
                                                                    const T&, const T&, T, T) const;          \
  template Curve<T> CurveStackTriangulation2<T>::join(const Curve<T>&, const Curve<T>&) const;                \
  template void CurveStackTriangulation2<T>::stackOrderBand(bool, const Curve<T>&, unsigned int,              \
                                                            const Curve<T>&, unsigned int);                   \
  template Curve<T> CurveStackTriangulation2<T>::meshCurve(int, int) const;

VYR_INSTANTIATE_BRANCHING(float)
VYR_INSTANTIATE_BRANCHING(double)
VYR_INSTANTIATE_BRANCHING(long double)
