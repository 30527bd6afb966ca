// curvestacktriangulation2.cpp: settings, the layer sweep with tags and caps, contour correspondence, pair costs
// and bands. Branching lives in curvestacktriangulation2branching.cpp.
#include "geometry/curvestacktriangulation2.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include "foundation/parallelloop.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/bandstartscreen.h"
#include "geometry/curve.h"
#include "geometry/contourdepth.h"
#include "geometry/coordinaterow.h"
#include "geometry/curvestack.h"
#include "geometry/dijkstra.h"
#include "geometry/polygontriangulation.h"
#include "geometry/trimesh.h"

namespace {

template <class T>
unsigned int wrapNext(unsigned int i, int n) {
  return static_cast<int>(i) < n - 1 ? i + 1 : 0;
}

// Length of the edge from vertex k to its successor (the closing edge for the last vertex).
template <class T>
T edgeLength(const Curve<T>& c, unsigned int k) {
  return c[static_cast<int>(k)].distance(c[static_cast<int>(wrapNext<T>(k, c.getNumVertices()))]);
}

// Index of the smallest of n values read through at(k); the first smallest wins and a value that is not a
// number never wins over one that is.
template <class T, class At>
unsigned int firstSmallest(unsigned int n, At at) {
  unsigned int best = 0;
  for (unsigned int k = 1; k < n; ++k) {
    const T v = at(k);
    const T b = at(best);
    if (v < b || (std::isnan(b) && !std::isnan(v))) best = k;
  }
  return best;
}

}  // namespace

// The contours of one layer that take part in its bands, with their mesh offsets.
template <class T>
struct CurveStackTriangulation2<T>::Layer {
  ContourList contours;
  OffsetList offsets;
  std::vector<bool> capped;
  std::vector<bool> ending;

  void add(const Curve<T>* c, int offset, bool isEnd) {
    contours.push_back(c);
    offsets.push_back(offset);
    capped.push_back(false);
    ending.push_back(isEnd);
  }
};

template <class T>
CurveStackTriangulation2<T>::CurveStackTriangulation2()
    : mesh(nullptr),
      method(CurveStackTriangulationMethod::ArcLength),
      triangulateCaps(false),
      triangulateFirstCaps(false),
      triangulateLastCaps(false),
      costCriterion(6),
      joinedCurves(new CurveStack<T>(3, 0, 0, 0, 0, false)),
      incompleteCaps(0) {}

template <class T>
CurveStackTriangulation2<T>::~CurveStackTriangulation2() {
  delete mesh;
  delete joinedCurves;
}

template <class T>
void CurveStackTriangulation2<T>::setContourTags(const Vector<CurveStackTriangulationContourTag>& contourTags) {
  tags = contourTags;
}

template <class T>
TriMesh<T> CurveStackTriangulation2<T>::getTriMesh() const {
  if (!mesh) return TriMesh<T>(3, 0, 0, 0);
  return TriMesh<T>(*mesh);
}

template <class T>
void CurveStackTriangulation2<T>::check(const CurveStack<T>& stack) const {
  static const char* where = "CurveStackTriangulation2<T>::check(...) const";
  std::vector<const Curve<T>*> contours;
  for (int i = 0; i < stack.getHeight(); ++i)
    if (stack[i].getNumVertices() > 0) contours.push_back(&stack[i]);
  if (contours.size() < 2) raise<UsageError>(where, "Unsufficient depth in stack");
  const bool clockwise = contours[0]->isClockwise(0, 1);
  T z = contourDepth(*contours[0]);
  for (std::size_t i = 1; i < contours.size(); ++i) {
    const T zi = contourDepth(*contours[i]);
    if (z > zi) raise<UsageError>(where, "Stack should be ordered in depth");
    if (contours[i]->isClockwise(0, 1) != clockwise)
      raise<UsageError>(where, "Curves should all have same orientation");
    z = zi;
  }
}

// Contours without vertices take no part (their tags go with them); every other contour needs a finite depth,
// since layers are runs of equal depth and a depth that equals nothing would stall the sweep.
template <class T>
void CurveStackTriangulation2<T>::apply(const CurveStack<T>& stack) {
  static const char* where = "void CurveStackTriangulation2<T>::apply(const CurveStack<T>&)";
  ContourList contours;
  std::vector<CurveStackTriangulationContourTag> contourTags;
  for (int i = 0; i < stack.getHeight(); ++i) {
    const Curve<T>& c = stack[i];
    if (c.getNumVertices() == 0) continue;
    if (c[0].getSize() < 3) raise<UsageError>(where, "Contours need three coordinates");
    CoordinateRow<T>::requireWholeVertices(c, where);
    if (!std::isfinite(contourDepth(c))) raise<UsageError>(where, "Contour depth is not a finite number");
    contours.push_back(&c);
    contourTags.push_back(i < tags.getSize() ? tags[i] : CurveStackTriangulationContourTag::None);
  }
  delete mesh;
  mesh = nullptr;
  mesh = new TriMesh<T>(3, 0, 0, 0);
  // A stack of single contours makes about two triangles per vertex: one band on each side, or a cap.
  std::size_t vertices = 0;
  for (const Curve<T>* c : contours) vertices += static_cast<std::size_t>(c->getNumVertices());
  mesh->reserveTriangles(static_cast<unsigned int>(std::min<std::size_t>(2 * vertices, 1u << 30)));
  incompleteCaps = 0;
  if (!contours.empty()) {
    // The centres and the plan name this stack's contours: they go when the sweep ends, however it ends.
    struct Forget {
      CurveStackTriangulation2<T>& owner;
      ~Forget() {
        owner.plan.reset();
        owner.centres.clear();
      }
    } forget{*this};
    findCentres(contours);
    sweepWithPlan(contours, contourTags);
  }
  mesh->computeNormals();
}

template <class T>
int CurveStackTriangulation2<T>::appendContour(const Curve<T>& contour) {
  const int offset = mesh->getNumVertices();
  mesh->append(contour);
  return offset;
}

// Caps that start a body (first layer, Begin contours) are reversed; caps that end one (End contours, last
// layer) keep the contour's turn. With the bands' winding this uses every edge of a closed body once in each
// direction.
template <class T>
void CurveStackTriangulation2<T>::sweep(const ContourList& contours,
                                        const std::vector<CurveStackTriangulationContourTag>& contourTags) {
  typedef CurveStackTriangulationContourTag Tag;
  const std::size_t n = contours.size();
  const T z0 = contourDepth(*contours[0]);
  Layer previous;
  std::size_t i = 0;
  for (; i < n && contourDepth(*contours[i]) == z0; ++i) {
    if (contourTags[i] == Tag::End) continue;
    const int offset = appendContour(*contours[i]);
    previous.add(contours[i], offset, false);
    if ((contourTags[i] == Tag::Begin && triangulateCaps) || triangulateFirstCaps)
      appendCurveTriangulation(*contours[i], offset, true);
  }
  while (i < n) {
    const T z = contourDepth(*contours[i]);
    Layer current;
    ContourList begins;
    for (; i < n && contourDepth(*contours[i]) == z; ++i) {
      if (contourTags[i] == Tag::Begin) {
        begins.push_back(contours[i]);
        continue;
      }
      const bool isEnd = contourTags[i] == Tag::End;
      const int offset = appendContour(*contours[i]);
      current.add(contours[i], offset, isEnd);
      if (isEnd && triangulateCaps) {
        appendCurveTriangulation(*contours[i], offset, false);
        current.capped.back() = true;
      }
    }
    localTriangulation(previous.contours, current.contours, previous.offsets, current.offsets);
    Layer next;
    for (std::size_t k = 0; k < current.contours.size(); ++k)
      if (!current.ending[k]) next.add(current.contours[k], current.offsets[k], false);
    for (const Curve<T>* b : begins) {
      const int offset = appendContour(*b);
      next.add(b, offset, false);
      if (triangulateCaps) appendCurveTriangulation(*b, offset, true);
    }
    if (i == n && triangulateLastCaps)
      for (std::size_t k = 0; k < current.contours.size(); ++k)
        if (!current.capped[k]) appendCurveTriangulation(*current.contours[k], current.offsets[k], false);
    previous = std::move(next);
  }
}

template <class T>
void CurveStackTriangulation2<T>::appendCurveTriangulation(const Curve<T>& contour, int offset, bool reversed) {
  PolygonTriangulation<T> clipping;
  clipping.apply(contour);
  if (!clipping.isComplete()) ++incompleteCaps;
  const TriMesh<T>& cap = clipping.getTriMesh();
  const unsigned int o = static_cast<unsigned int>(offset);
  for (unsigned int t = 0; t < cap.getNumTriangles(); ++t) {
    const TriangleIndexes& v = cap.getTriangleIndexes(t);
    if (reversed)
      mesh->addTriangle(o + v[0], o + v[2], o + v[1]);
    else
      mesh->addTriangle(o + v[0], o + v[1], o + v[2]);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Contour correspondence

template <class T>
std::vector<std::pair<std::vector<unsigned int>, std::vector<unsigned int>>>
CurveStackTriangulation2<T>::bandGroups(const ContourList& lower, const ContourList& upper) const {
  std::vector<std::pair<std::vector<unsigned int>, std::vector<unsigned int>>> groups;
  if (lower.empty() || upper.empty()) return groups;
  std::vector<std::vector<unsigned int>> pairs;
  findCurveCorrespondances(lower, upper, pairs);
  while (!pairs.empty()) {
    const unsigned int a = pairs.back()[0];
    const unsigned int b = pairs.back()[1];
    pairs.pop_back();
    std::vector<unsigned int> lowerGroup(1, a);
    std::vector<unsigned int> upperGroup(1, b);
    for (std::size_t k = pairs.size(); k-- > 0;) {
      if (pairs[k][0] == a) {
        upperGroup.push_back(pairs[k][1]);
        pairs.erase(pairs.begin() + k);
      } else if (pairs[k][1] == b) {
        lowerGroup.push_back(pairs[k][0]);
        pairs.erase(pairs.begin() + k);
      }
    }
    groups.emplace_back(std::move(lowerGroup), std::move(upperGroup));
  }
  return groups;
}

template <class T>
void CurveStackTriangulation2<T>::localTriangulation(const ContourList& lower, const ContourList& upper,
                                                     const OffsetList& lowerOffsets,
                                                     const OffsetList& upperOffsets) {
  for (const auto& [lowerGroup, upperGroup] : bandGroups(lower, upper))
    meshGroup(lower, upper, lowerOffsets, upperOffsets, lowerGroup, upperGroup);
}

// Bands between single contours cost far more than the rest of the sweep and depend on nothing but their two
// contours, so they are worked out side by side while the sweep runs, layer transition by transition. The layers
// are taken as they stand, tags left aside: a band the sweep does not walk costs only time, and one it walks but
// the plan does not hold is worked out in place, so the mesh is the same either way. A band whose work fails is
// left to the sweep, which meets the failure where it would have.
template <class T>
class CurveStackTriangulation2<T>::BandPlan {
public:
  BandPlan(const CurveStackTriangulation2<T>& owner, const ContourList& contours) : owner(owner), contours(contours) {
    for (std::size_t i = 0; i < contours.size(); ++i) {
      if (i == 0 || contourDepth(*contours[i]) != contourDepth(*contours[i - 1])) layerStarts.push_back(i);
      layerOf.emplace(contours[i], layerStarts.size() - 1);
    }
    layerStarts.push_back(contours.size());
    transitions = layerStarts.size() < 3 ? 0 : layerStarts.size() - 2;
    slots = std::make_unique<Slot[]>(transitions);
  }

  std::size_t size() const { return transitions; }

  // Works out transition k unless another thread has taken it or the sweep has ended.
  void work(std::size_t k) {
    int free = 0;
    if (ended.load(std::memory_order_relaxed) || !slots[k].state.compare_exchange_strong(free, 1)) return;
    // Pair costs that walk bands, asked for by this work, are worked out in place, never waited for.
    const Working working;
    // Layers of very many contours are left to the sweep: their cost matrices, side by side on every thread,
    // would take far more memory than the sweep's one at a time.
    if (layerSize(k) * layerSize(k + 1) <= maxPairs) {
      try {
        const ContourList lower = layer(k), upper = layer(k + 1);
        for (const auto& [lowerGroup, upperGroup] : owner.bandGroups(lower, upper)) {
          if (lowerGroup.size() != 1 || upperGroup.size() != 1) continue;
          const Curve<T>* l = lower[lowerGroup[0]];
          const Curve<T>* u = upper[upperGroup[0]];
          Band band;
          owner.computeTriangulationCode(band.code, band.lowerStart, band.upperStart, *l, *u);
          slots[k].bands.emplace_back(std::make_pair(l, u), std::move(band));
        }
      } catch (...) {
        slots[k].bands.clear();
      }
    }
    // Whatever happened, the slot is done: the sweep may be waiting for it.
    slots[k].state.store(2, std::memory_order_release);
    slots[k].state.notify_all();
  }

  // Runs the sweep on this thread; only it reads the plan.
  template <class Sweep>
  void consume(Sweep sweep) {
    consumer.store(std::this_thread::get_id());
    try {
      sweep();
    } catch (...) {
      ended.store(true);
      throw;
    }
    ended.store(true);
  }

  // The band of (lower, upper), waited for or worked out here when its transition is under way or not yet
  // taken; null where the plan holds none or the caller is not the sweep.
  const Band* find(const Curve<T>& lower, const Curve<T>& upper) {
    if (Working::depth > 0 || consumer.load() != std::this_thread::get_id()) return nullptr;
    const auto l = layerOf.find(&lower), u = layerOf.find(&upper);
    if (l == layerOf.end() || u == layerOf.end() || u->second != l->second + 1) return nullptr;
    const std::size_t k = l->second;
    work(k);
    // While another thread finishes this transition, the sweep waits; on a machine of few cores its wait would
    // idle a large share of them, so there it works out later transitions meanwhile.
    const bool help = ParallelLoop::threads() < 4;
    for (std::size_t later = k + 1; slots[k].state.load(std::memory_order_acquire) != 2;) {
      while (help && later < transitions && slots[later].state.load(std::memory_order_relaxed) != 0) ++later;
      if (help && later < transitions)
        work(later);
      else
        slots[k].state.wait(1, std::memory_order_acquire);
    }
    for (const auto& [pair, band] : slots[k].bands)
      if (pair.first == &lower && pair.second == &upper) return &band;
    return nullptr;
  }

private:
  std::size_t layerSize(std::size_t k) const { return layerStarts[k + 1] - layerStarts[k]; }
  ContourList layer(std::size_t k) const {
    return ContourList(contours.begin() + static_cast<std::ptrdiff_t>(layerStarts[k]),
                       contours.begin() + static_cast<std::ptrdiff_t>(layerStarts[k + 1]));
  }

  struct Working {
    static thread_local int depth;
    Working() { ++depth; }
    ~Working() { --depth; }
  };

  static constexpr std::size_t maxPairs = std::size_t(1) << 16;

  // 0: free, 1: taken, 2: worked out.
  struct Slot {
    std::atomic<int> state{0};
    std::vector<std::pair<std::pair<const Curve<T>*, const Curve<T>*>, Band>> bands;
  };

  const CurveStackTriangulation2<T>& owner;
  const ContourList& contours;
  std::vector<std::size_t> layerStarts;
  std::unordered_map<const Curve<T>*, std::size_t> layerOf;
  std::size_t transitions = 0;
  std::unique_ptr<Slot[]> slots;
  std::atomic<std::thread::id> consumer{};
  std::atomic<bool> ended{false};
};

template <class T>
thread_local int CurveStackTriangulation2<T>::BandPlan::Working::depth = 0;

template <class T>
void CurveStackTriangulation2<T>::findCentres(const ContourList& contours) {
  std::vector<std::optional<Vector<T>>> centreOf(contours.size());
  // A centre that fails is left out: centre() then meets the failure where the sweep asks for it.
  ParallelLoop::run(contours.size(), [&](std::size_t k) {
    try {
      centreOf[k].emplace(contours[k]->cog());
    } catch (...) {
    }
  });
  for (std::size_t k = 0; k < contours.size(); ++k)
    if (centreOf[k]) centres.emplace(contours[k], std::move(*centreOf[k]));
}

// Task 0 is the sweep, the others work out the transitions in order, so the sweep mostly finds its bands done.
template <class T>
void CurveStackTriangulation2<T>::sweepWithPlan(const ContourList& contours,
                                                const std::vector<CurveStackTriangulationContourTag>& contourTags) {
  plan = std::make_unique<BandPlan>(*this, contours);
  ParallelLoop::run(plan->size() + 1, [&](std::size_t k) {
    if (k == 0)
      plan->consume([&] { sweep(contours, contourTags); });
    else
      plan->work(k - 1);
  });
}

template <class T>
void CurveStackTriangulation2<T>::meshGroup(const ContourList& lower, const ContourList& upper,
                                            const OffsetList& lowerOffsets, const OffsetList& upperOffsets,
                                            const std::vector<unsigned int>& lowerGroup,
                                            const std::vector<unsigned int>& upperGroup) {
  const unsigned int a = lowerGroup[0];
  const unsigned int b = upperGroup[0];
  if (lowerGroup.size() == 1 && upperGroup.size() == 1) {
    computeMeshBetweenTwoCurves(*lower[a], lowerOffsets[a], *upper[b], upperOffsets[b]);
    return;
  }
  const T precision = std::numeric_limits<T>::epsilon();
  const bool oneToMany = lowerGroup.size() == 1;
  const std::vector<unsigned int>& members = oneToMany ? upperGroup : lowerGroup;
  const ContourList& side = oneToMany ? upper : lower;
  const OffsetList& sideOffsets = oneToMany ? upperOffsets : lowerOffsets;
  ContourList group;
  OffsetList groupOffsets;
  for (unsigned int m : members) {
    group.push_back(side[m]);
    groupOffsets.push_back(sideOffsets[m]);
  }
  if (oneToMany)
    junctionTriangulation(*lower[a], lowerOffsets[a], group, groupOffsets, precision, true);
  else
    junctionTriangulation(*upper[b], upperOffsets[b], group, groupOffsets, precision, false);
}

// Row-major nL x nU costs. The default criterion compares centroids, so each contour's centroid is taken once.
template <class T>
void CurveStackTriangulation2<T>::costMatrix(const ContourList& lower, const ContourList& upper,
                                             std::vector<T>& costs) const {
  const std::size_t nL = lower.size();
  const std::size_t nU = upper.size();
  costs.resize(nL * nU);
  if (costCriterion >= 2 && costCriterion <= 5) {
    for (std::size_t i = 0; i < nL; ++i)
      for (std::size_t j = 0; j < nU; ++j) costs[i * nU + j] = meshCost(*lower[i], *upper[j]);
    return;
  }
  std::vector<Vector<T>> upperCentres;
  for (const Curve<T>* u : upper) upperCentres.push_back(centre(*u));
  for (std::size_t i = 0; i < nL; ++i) {
    const Vector<T> lowerCentre = centre(*lower[i]);
    for (std::size_t j = 0; j < nU; ++j) costs[i * nU + j] = lowerCentre.sdistance(upperCentres[j]);
  }
}

template <class T>
Vector<T> CurveStackTriangulation2<T>::centre(const Curve<T>& contour) const {
  const auto found = centres.find(&contour);
  return found == centres.end() ? contour.cog() : found->second;
}

template <class T>
void CurveStackTriangulation2<T>::findCurveCorrespondances(const ContourList& lower, const ContourList& upper,
                                                           std::vector<std::vector<unsigned int>>& pairs) const {
  const unsigned int nL = static_cast<unsigned int>(lower.size());
  const unsigned int nU = static_cast<unsigned int>(upper.size());
  if (nL == 0 || nU == 0) return;
  std::vector<T> costs;
  costMatrix(lower, upper, costs);
  auto cost = [&](unsigned int i, unsigned int j) { return costs[i * nU + j]; };

  // Candidates: each lower contour's cheapest upper, then each upper contour's cheapest lower; repeats dropped.
  std::vector<std::vector<unsigned int>> d;
  auto addCandidate = [&](unsigned int i, unsigned int j) {
    for (const auto& p : d)
      if (p[0] == i && p[1] == j) return;
    d.push_back({i, j});
  };
  for (unsigned int i = 0; i < nL; ++i) addCandidate(i, firstSmallest<T>(nU, [&](unsigned int j) { return cost(i, j); }));
  for (unsigned int j = 0; j < nU; ++j) addCandidate(firstSmallest<T>(nL, [&](unsigned int i) { return cost(i, j); }), j);

  // Cross links: from the costliest pair down, a pair whose lower and upper contours both keep another partner
  // goes. Equal costs are taken in candidate order, costs that are not numbers as the costliest.
  const std::size_t m = d.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const T cx = cost(d[x][0], d[x][1]);
    const T cy = cost(d[y][0], d[y][1]);
    if (std::isnan(cx)) return false;
    return std::isnan(cy) || cx < cy;
  });
  std::vector<bool> alive(m, true);
  for (std::size_t k = m; k-- > 0;) {
    const std::size_t p = order[k];
    bool otherUpper = false;
    bool otherLower = false;
    for (std::size_t q = 0; q < m; ++q) {
      if (!alive[q] || q == p) continue;
      if (d[q][0] == d[p][0] && d[q][1] != d[p][1]) otherUpper = true;
      if (d[q][1] == d[p][1] && d[q][0] != d[p][0]) otherLower = true;
    }
    if (otherUpper && otherLower) alive[p] = false;
  }
  for (std::size_t p = 0; p < m; ++p)
    if (alive[p]) pairs.push_back(d[p]);
}

template <class T>
T CurveStackTriangulation2<T>::meshCost(const Curve<T>& lower, const Curve<T>& upper) const {
  switch (costCriterion) {
    case 2: return meshCost2(lower, upper);
    case 3: return meshCost3(lower, upper);
    case 4: return meshCost4(lower, upper);
    case 5: return meshCost5(lower, upper);
    default: return meshCost1(lower, upper);
  }
}

template <class T>
T CurveStackTriangulation2<T>::meshCost1(const Curve<T>& lower, const Curve<T>& upper) const {
  return lower.cog().sdistance(upper.cog());
}

template <class T>
T CurveStackTriangulation2<T>::meshCost2(const Curve<T>& lower, const Curve<T>& upper) const {
  int i = 0;
  int j = 0;
  lower.closestPoints(upper, i, j);
  return lower[i].sdistance(upper[j]);
}

template <class T>
template <class Step>
std::size_t CurveStackTriangulation2<T>::walkBand(const Curve<T>& lower, const Curve<T>& upper, Step step) const {
  Band computed;
  return walkCode(bandOf(lower, upper, computed), lower.getNumVertices(), upper.getNumVertices(), step);
}

template <class T>
const typename CurveStackTriangulation2<T>::Band& CurveStackTriangulation2<T>::bandOf(const Curve<T>& lower,
                                                                                     const Curve<T>& upper,
                                                                                     Band& computed) const {
  if (const Band* planned = plan ? plan->find(lower, upper) : nullptr) return *planned;
  computeTriangulationCode(computed.code, computed.lowerStart, computed.upperStart, lower, upper);
  return computed;
}

template <class T>
template <class Step>
std::size_t CurveStackTriangulation2<T>::walkCode(const Band& band, int nL, int nU, Step step) {
  const TriangulationCode& code = band.code;
  unsigned int i = band.lowerStart;
  unsigned int j = band.upperStart;
  for (bool upperStep : code) {
    if (upperStep) {
      const unsigned int j1 = wrapNext<T>(j, nU);
      step(true, i, i, j, j1);
      j = j1;
    } else {
      const unsigned int i1 = wrapNext<T>(i, nL);
      step(false, i, i1, j, j);
      i = i1;
    }
  }
  return code.size();
}

template <class T>
T CurveStackTriangulation2<T>::meshCost3(const Curve<T>& lower, const Curve<T>& upper) const {
  T sum = 0;
  const std::size_t steps = walkBand(lower, upper, [&](bool, unsigned int, unsigned int i1, unsigned int,
                                                       unsigned int j1) { sum += lower[i1].distance(upper[j1]); });
  return sum / static_cast<T>(steps);
}

template <class T>
T CurveStackTriangulation2<T>::meshCost4(const Curve<T>& lower, const Curve<T>& upper) const {
  T sum = 0;
  walkBand(lower, upper, [&](bool upperStep, unsigned int i, unsigned int i1, unsigned int j, unsigned int j1) {
    if (upperStep)
      sum += (upper[j1] - upper[j]).vectorProduct(lower[i] - upper[j]).norm();
    else
      sum += (lower[i1] - lower[i]).vectorProduct(upper[j] - lower[i]).norm();
  });
  return sum;
}

template <class T>
T CurveStackTriangulation2<T>::meshCost5(const Curve<T>& lower, const Curve<T>& upper) const {
  const int nL = lower.getNumVertices();
  const int nU = upper.getNumVertices();
  // The contour with more vertices is resampled (or, for equal counts, copied) and turned to match the other.
  const bool resampleUpper = nL < nU;
  const Curve<T>& reference = resampleUpper ? lower : upper;
  Curve<T> r = resampleUpper ? upper.resample(nL) : (nL > nU ? lower.resample(nU) : Curve<T>(lower));
  r.match(reference);
  T sum = 0;
  for (int k = 0; k < r.getNumVertices(); ++k) sum += reference[k].distance(r[k]);
  return sum / static_cast<T>(r.getNumVertices());
}

// ---------------------------------------------------------------------------------------------------------
// Bands

template <class T>
void CurveStackTriangulation2<T>::computeMeshBetweenTwoCurves(const Curve<T>& lower, unsigned int lowerOffset,
                                                              const Curve<T>& upper, unsigned int upperOffset) {
  Band computed;
  meshBand(bandOf(lower, upper, computed), lower.getNumVertices(), lowerOffset, upper.getNumVertices(),
           upperOffset);
}

template <class T>
void CurveStackTriangulation2<T>::meshBand(const Band& band, int nL, unsigned int lowerOffset, int nU,
                                           unsigned int upperOffset) {
  walkCode(band, nL, nU, [&](bool upperStep, unsigned int i, unsigned int i1, unsigned int j, unsigned int j1) {
    if (upperStep)
      mesh->addTriangle(lowerOffset + i, upperOffset + j1, upperOffset + j);
    else
      mesh->addTriangle(lowerOffset + i, lowerOffset + i1, upperOffset + j);
  });
}

template <class T>
void CurveStackTriangulation2<T>::computeTriangulationCode(TriangulationCode& code, unsigned int& lowerStart,
                                                           unsigned int& upperStart, const Curve<T>& lower,
                                                           const Curve<T>& upper) const {
  switch (method) {
    case CurveStackTriangulationMethod::ArcLength:
      computeTriangulationCodeGanapathy(code, lowerStart, upperStart, lower, upper);
      break;
    case CurveStackTriangulationMethod::LeastCost:
      upperStart = 0;
      computeOptimalTriangulationCode(code, lowerStart, lower, upper);
      break;
    default:
      break;
  }
}

template <class T>
void CurveStackTriangulation2<T>::findCurvesClosestPoints(unsigned int& lowerStart, unsigned int& upperStart,
                                                          const Curve<T>& lower, const Curve<T>& upper) const {
  const int m = std::max(lower.getNumVertices(), upper.getNumVertices());
  Curve<T> resampledLower = lower.resample(m);
  const Curve<T> resampledUpper = upper.resample(m);
  resampledLower.match(resampledUpper);
  upperStart = 0;
  const Vector<T>& target = resampledLower[0];
  lowerStart = 0;
  T nearest = lower[0].distance(target);
  for (int k = 1; k < lower.getNumVertices(); ++k) {
    const T d = lower[k].distance(target);
    if (d < nearest) {
      nearest = d;
      lowerStart = k;
    }
  }
}

// A contour of zero or non-finite length makes no band: its normalised arc positions are not numbers and the
// walk would never choose it. For positive lengths the walk ends after about nL + nU steps; the bound only
// guards against rounding pathologies and then also gives no band.
template <class T>
void CurveStackTriangulation2<T>::computeTriangulationCodeGanapathy(TriangulationCode& code,
                                                                   unsigned int& lowerStart,
                                                                   unsigned int& upperStart,
                                                                   const Curve<T>& lower,
                                                                   const Curve<T>& upper) const {
  lowerStart = 0;
  upperStart = 0;
  const int nL = lower.getNumVertices();
  const int nU = upper.getNumVertices();
  if (nL == 0 || nU == 0) return;
  const T lenL = lower.length();
  const T lenU = upper.length();
  if (!(lenL > 0) || !(lenU > 0) || !std::isfinite(lenL) || !std::isfinite(lenU)) return;
  findCurvesClosestPoints(lowerStart, upperStart, lower, upper);
  unsigned int i = lowerStart;
  unsigned int j = upperStart;
  T eL = edgeLength(lower, i);
  T eU = edgeLength(upper, j);
  T aL = 0, aU = 0, sumL = 0, sumU = 0;
  int cL = 0, cU = 0;
  const std::size_t bound = 4 * (static_cast<std::size_t>(nL) + nU) + 16;
  while (cL < nL || cU < nU) {
    if (code.size() > bound) {
      code.clear();
      return;
    }
    const T gapU = std::abs(aU + eU / lenU - aL);
    const T gapL = std::abs(aL + eL / lenL - aU);
    if (gapU > gapL) {
      code.push_back(false);
      sumL += eL;
      i = (i + 1) % nL;
      aL = sumL / lenL;
      eL = edgeLength(lower, i);
      ++cL;
    } else {
      code.push_back(true);
      sumU += eU;
      j = (j + 1) % nU;
      aU = sumU / lenU;
      eU = edgeLength(upper, j);
      ++cU;
    }
  }
}

// The least-cost band: the starts that can win are screened out and costed exactly, and only the winner's path
// is traced. Both follow the search's own sums and choices when all costs compare; start nL would repeat start
// 0 and never wins.
template <class T>
void CurveStackTriangulation2<T>::computeOptimalTriangulationCode(TriangulationCode& code, unsigned int& start,
                                                                  const Curve<T>& lower,
                                                                  const Curve<T>& upper) const {
  const unsigned int nL = lower.getNumVertices();
  const unsigned int nU = upper.getNumVertices();
  start = 0;
  code.clear();
  if (nL == 0 || nU == 0) return;
  Dijkstra<T> search;
  search.setGrid(lower, upper);
  if (!search.isOrdered()) {
    std::vector<TriangulationCode> paths(nL);
    std::vector<T> costs(nL);
    for (unsigned int k = 0; k < nL; ++k) costs[k] = search.search(k, paths[k]);
    for (unsigned int k = 1; k < nL; ++k)
      if (costs[k] < costs[start]) start = k;
    code = paths[start];
    return;
  }
  BandStartScreen<T> screen(search.getSteps(), static_cast<int>(nL), static_cast<int>(nU));
  T least = 0;
  bool first = true;
  for (unsigned int k : screen.candidates()) {
    const T cost = screen.cost(k);
    if (first || cost < least) {
      least = cost;
      start = k;
      first = false;
    }
  }
  if (!screen.path(start, code)) search.search(start, code);
}

template <class T>
void CurveStackTriangulation2<T>::associationSearch(const unsigned int& count, const unsigned int& depth,
                                                    std::list<int>& freeValues,
                                                    std::vector<std::vector<int>>& current, const T& currentCost,
                                                    T& bestCost, const std::vector<std::vector<T>>& costs,
                                                    std::vector<std::vector<int>>& best) const {
  static const char* where = "void CurveStackTriangulation2<T>::associationSearch(...) const";
  if (depth == count) {
    if (bestCost > currentCost) {
      bestCost = currentCost;
      best = current;
    }
    return;
  }
  if (current.size() < count) current.resize(count);
  if (current[depth].size() < 2) current[depth].resize(2);
  const std::size_t n = freeValues.size();
  for (std::size_t k = 0; k < n; ++k) {
    const int v = freeValues.front();
    if (depth >= costs.size() || v < 0 || static_cast<std::size_t>(v) >= costs[depth].size())
      raise<SizeError>(where, "No cost for this item and value");
    freeValues.pop_front();
    current[depth][0] = static_cast<int>(depth);
    current[depth][1] = v;
    const T e = costs[depth][v] + currentCost;
    if (bestCost > e) associationSearch(count, depth + 1, freeValues, current, e, bestCost, costs, best);
    freeValues.push_back(v);
  }
}

template class CurveStackTriangulation2<float>;
template class CurveStackTriangulation2<double>;
template class CurveStackTriangulation2<long double>;
