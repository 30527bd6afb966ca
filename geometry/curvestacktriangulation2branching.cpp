// curvestacktriangulation2branching.cpp: meshing one contour against several contours of the neighbouring layer
// through a hierarchy of joined contours at intermediate heights. The join search picks the pairs to join; the
// junction appends the joined contours and meshes their bands.
#include "geometry/curvestacktriangulation2.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "foundation/parallelloop.h"
#include "foundation/sizeerror.h"
#include "geometry/contourdepth.h"
#include "geometry/coordinaterow.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/interpolationside.h"
#include "geometry/joinsearch.h"
#include "geometry/pairinterpolation.h"
#include "geometry/rowinterpolator.h"
#include "geometry/singlemeasures.h"
#include "geometry/trimesh.h"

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
                           !(contourDepth(single) > contourDepth(*group[0]));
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
  CoordinateRow<T>::requireWholeVertices(single, where);
  for (const Curve<T>* c : group) CoordinateRow<T>::requireWholeVertices(*c, where);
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
  for (const Curve<T>* c : {&single, &first, &second})
    CoordinateRow<T>::requireWholeVertices(*c, "T CurveStackTriangulation2<T>::interpolatedHeightResearch(...) const");
  const InterpolationSide<T> towardsFirst(single, first), towardsSecond(single, second);
  const PairInterpolation<T> pair(SingleMeasures<T>(single), towardsFirst, towardsSecond);
  const T s = pair.separation(precision);
  if (pair.separates()) {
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
  for (const Curve<T>* c : {&source, &target})
    CoordinateRow<T>::requireWholeVertices(*c, "Curve<T> CurveStackTriangulation2<T>::curveInterpolation(...) const");
  CoordinateRow<T> f, d;
  f.assign(source);
  d.assign(target);
  const T k =
      f.n > 0 && d.n > 0 ? RowInterpolator<T>::factor(contourDepth(source), contourDepth(target), height, t) : T(0);
  RowInterpolator<T> interpolator;
  return interpolator.contour(f, d, k, sourceEdge, targetEdge).curve();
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
