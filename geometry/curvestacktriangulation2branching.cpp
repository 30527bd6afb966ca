// curvestacktriangulation2branching.cpp: meshing one contour against several contours of the neighbouring layer
// through a hierarchy of joined contours at intermediate heights.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "foundation/sizeerror.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/trimesh.h"

namespace {

template <class T>
T depth(const Curve<T>& c) {
  return c[0][2];
}

// The stepping of the height search moves by the precision; past this many steps the rest of the interval is
// bisected, so that no input can make it take 2^23 (float) or 2^52 (double) steps.
const int maxHeightSteps = 1024;

}  // namespace

template <class T>
struct CurveStackTriangulation2<T>::JoinRecord {
  unsigned int first;   // group position of the member the first half is meshed with
  unsigned int second;  // group position of the member the second half is meshed with
  unsigned int joined;  // group position of the joined contour
  int firstSize;        // vertex count of the first interpolated contour
  int offset;           // contour offset of the joined contour in the mesh
};

// The single contour and two members resampled to common sizes and aligned once, from which the two contours
// interpolated at any parameter are made.
template <class T>
class CurveStackTriangulation2<T>::PairInterpolation {
public:
  PairInterpolation(const CurveStackTriangulation2<T>& owner, const Curve<T>& single, const Curve<T>& first,
                    const Curve<T>& second)
      : owner(owner),
        e1(single.length() / static_cast<T>(single.getNumVertices())),
        e2(first.length() / static_cast<T>(first.getNumVertices())),
        e3(second.length() / static_cast<T>(second.getNumVertices())),
        z1(depth(single)),
        z2(depth(first)),
        z3(depth(second)) {
    const int m2 = std::max(single.getNumVertices(), first.getNumVertices());
    const int m3 = std::max(single.getNumVertices(), second.getNumVertices());
    s2 = single.resample(m2);
    s3 = single.resample(m3);
    r2 = first.resample(m2);
    r3 = second.resample(m3);
    s2.match(r2);
    s3.match(r3);
  }

  // Both contours at parameter t, at one common height (the reference height is the first member's); returns
  // whether they cross in the x-y projection.
  bool at(T t, Curve<T>& a, Curve<T>& b) const {
    a = owner.curveInterpolation(s2, r2, t, z2, e1, e2);
    b = owner.curveInterpolation(s3, r3, t, z2, e1, e3);
    return a.intersects(b, 0, 1);
  }

  // Bisects [lo, hi] (at least one test) down to the precision, crossing moving lo and no crossing moving hi;
  // returns the last parameter tested, whose contours a and b hold.
  T bisect(T lo, T hi, T precision, Curve<T>& a, Curve<T>& b, bool& crossing) const {
    T t;
    do {
      t = (lo + hi) * T(0.5);
      crossing = at(t, a, b);
      if (crossing)
        lo = t;
      else
        hi = t;
    } while (hi - lo > precision);
    return t;
  }

private:
  const CurveStackTriangulation2<T>& owner;
  Curve<T> s2, s3, r2, r3;
  T e1, e2, e3;

public:
  const T z1, z2, z3;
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
        used(2 * group.size() - 1, false) {}

  ~Junction() {
    while (group.size() > n) group.pop_back();
  }

  void run() {
    for (unsigned int pass = 0; pass + 1 < n; ++pass) joinPass();
    for (const JoinRecord& r : records) meshHalves(r);
    const JoinRecord& last = records.back();
    owner.stackOrderBand(singleFirst, single, singleOffset, *group[last.joined], last.offset);
  }

private:
  struct Candidate {
    T separation;
    Curve<T> first;
    Curve<T> second;
  };

  // A pair's inputs never change during the branching, so its search is done once.
  const Candidate& candidate(unsigned int p, unsigned int q) {
    auto found = cache.find({p, q});
    if (found != cache.end()) return found->second;
    Candidate c;
    c.separation = owner.interpolatedHeightResearch(single, *group[p], *group[q], c.first, c.second, precision);
    return cache.emplace(std::make_pair(p, q), c).first->second;
  }

  void joinPass() {
    const unsigned int k = static_cast<unsigned int>(group.size());
    T best = 0;
    unsigned int a = k, b = k;
    for (unsigned int p = 0; p < k; ++p)
      for (unsigned int q = p + 1; q < k; ++q) {
        if (used[p] || used[q]) continue;
        const Candidate& c = candidate(p, q);
        if (c.separation > best) {
          best = c.separation;
          a = p;
          b = q;
        }
      }
    Curve<T> first, second;
    if (a < k) {
      first = cache[{a, b}].first;
      second = cache[{a, b}].second;
    } else {
      fallback(a, b, first, second);
    }
    addJoined(a, b, first, second);
  }

  // No pair separates (a member at the single contour's height, or a separation lost to rounding): the first
  // pair not yet joined is joined halfway.
  void fallback(unsigned int& a, unsigned int& b, Curve<T>& first, Curve<T>& second) {
    a = 0;
    while (used[a]) ++a;
    b = a + 1;
    while (used[b]) ++b;
    PairInterpolation(owner, single, *group[a], *group[b]).at(T(0.5), first, second);
  }

  void addJoined(unsigned int a, unsigned int b, const Curve<T>& first, const Curve<T>& second) {
    const unsigned int k = static_cast<unsigned int>(group.size());
    Curve<T> joined = owner.join(first, second);
    owned.push_back(std::make_unique<Curve<T>>(joined));
    group.push_back(owned.back().get());
    owner.joinedCurves->append(joined);
    records.push_back({a, b, k, first.getNumVertices(), owner.appendContour(joined)});
    used[a] = true;
    used[b] = true;
  }

  int offsetOf(unsigned int position) const {
    return position < n ? groupOffsets[position] : records[position - n].offset;
  }

  // Each half of a joined contour meets the member it was interpolated towards.
  void meshHalves(const JoinRecord& r) {
    const int nA = r.firstSize;
    const int nB = group[r.joined]->getNumVertices() - nA - 2;
    const Curve<T> firstHalf = owner.meshCurve(r.offset + 1, nA);
    const Curve<T> secondHalf = owner.meshCurve(r.offset + nA + 2, nB);
    const Curve<T>& memberA = *group[r.first];
    const Curve<T>& memberB = *group[r.second];
    const unsigned int offA = offsetOf(r.first), offB = offsetOf(r.second);
    const unsigned int halfA = r.offset + 1, halfB = r.offset + nA + 2;
    owner.stackOrderBand(singleFirst, firstHalf, halfA, memberA, offA);
    owner.stackOrderBand(singleFirst, secondHalf, halfB, memberB, offB);
  }

  CurveStackTriangulation2<T>& owner;
  const Curve<T>& single;
  const int singleOffset;
  ContourList& group;
  const OffsetList& groupOffsets;
  const T precision;
  const bool singleFirst;
  const unsigned int n;
  std::vector<bool> used;
  std::vector<JoinRecord> records;
  std::map<std::pair<unsigned int, unsigned int>, Candidate> cache;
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

// The separation parameter of two members: how far from the single contour towards them their interpolated
// contours still cross. The clamp keeps both interpolations between the single contour and the member nearer
// to it, whichever side of the pair the single contour lies on.
template <class T>
T CurveStackTriangulation2<T>::interpolatedHeightResearch(const Curve<T>& single, const Curve<T>& first,
                                                          const Curve<T>& second, Curve<T>& firstInterpolated,
                                                          Curve<T>& secondInterpolated,
                                                          const T& precision) const {
  const PairInterpolation pair(*this, single, first, second);
  if (!std::isfinite((pair.z2 - pair.z1) / (pair.z2 - pair.z1))) {
    // A first member at the single contour's height: no parameter reaches it, so there is no separation.
    firstInterpolated = Curve<T>();
    secondInterpolated = Curve<T>();
    return std::numeric_limits<T>::quiet_NaN();
  }
  bool crossing = false;
  T s = pair.bisect(0, (pair.z2 - pair.z1) / (pair.z2 - pair.z1), precision, firstInterpolated,
                    secondInterpolated, crossing);
  if (crossing && s < 1) {
    T t;
    int steps = 0;
    do {
      t = s + precision;
      crossing = pair.at(t, firstInterpolated, secondInterpolated);
      s = t;
    } while (crossing && t < 1 && ++steps < maxHeightSteps);
    if (crossing && t < 1) s = pair.bisect(s, 1, precision, firstInterpolated, secondInterpolated, crossing);
  }
  const T nearer = std::abs(pair.z3 - pair.z1) < std::abs(pair.z2 - pair.z1) ? pair.z3 : pair.z2;
  const T r = std::abs(nearer - pair.z1) / std::abs(pair.z2 - pair.z1);
  if (s >= r) {
    s = r - precision;
    pair.at(s, firstInterpolated, secondInterpolated);
  }
  return s;
}

// The point count of an interpolated contour follows its length over the finer mean edge length; a count that
// is not a number or below 4 becomes 4, and a huge one (a member of almost no extent) is capped.
template <class T>
Curve<T> CurveStackTriangulation2<T>::curveInterpolation(const Curve<T>& source, const Curve<T>& target,
                                                         const T& t, const T& height, T sourceEdge,
                                                         T targetEdge) const {
  static const char* where = "Curve<T> CurveStackTriangulation2<T>::curveInterpolation(...) const";
  const int n = source.getNumVertices();
  if (n == 0 || target.getNumVertices() < n) raise<SizeError>(where, "Size mismatch");
  const int space = source.getSpace();
  Curve<T> w(space, n, 0, 0, false);
  const T zF = depth(source);
  const T zD = depth(target);
  const T k = zD != zF ? (height - zF) * t / (zD - zF) : t;
  for (int i = 0; i < n; ++i) {
    const Vector<T>& f = source[i];
    const Vector<T>& d = target[i];
    if (d.getSize() != f.getSize() || f.getSize() != space)
      raise<SizeError>("Vector<T> Vector<T>::operator-(const Vector&) const", "Incompatible vector dimensions");
    Vector<T>& out = w[i];
    for (int c = 0; c < space; ++c) out[c] = f[c] + (d[c] - f[c]) * k;
  }
  const T length = w.length();
  if (!std::isfinite(length)) return w;  // coordinates that are not numbers cannot be resampled
  const T count = length / (sourceEdge > targetEdge ? targetEdge : sourceEdge);
  const int cap = std::max(1024, 8 * (n + target.getNumVertices()));
  int m = 4;
  if (!std::isfinite(count))
    m = 4;
  else if (count >= T(cap))
    m = cap;
  else if (count >= T(4))
    m = static_cast<int>(count);
  return w.resample(m);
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
