// curvestacktriangulation2.h
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/curvestacktriangulationcontourtag.h"
#include "linalg/tovelvector.h"

template <class T> class Curve;
template <class T> class CurveStack;
template <class T> class TriMesh;

// How the band between two single contours is chosen. Any other value makes no band at all.
enum class CurveStackTriangulationMethod : std::uint32_t {
  ArcLength = 0,  // keep the normalised arc positions on both contours closest
  LeastCost = 1   // the band of least total squared span length
};

// Meshes a depth-ordered stack of closed contours into one triangle mesh: bands between the contours of
// successive layers, branchings where one contour meets several, and ear-clipped caps. Provided for float,
// double and long double. Every contour that enters the mesh is appended once; its offset (the mesh's vertex
// count just before) plus a vertex position is the mesh index used by its bands, branchings and cap, so
// neighbouring triangles share vertices.
template <class T>
class CurveStackTriangulation2 {
public:
  typedef std::vector<const Curve<T>*> ContourList;
  typedef std::vector<int> OffsetList;
  typedef std::vector<bool> TriangulationCode;

  CurveStackTriangulation2();
  ~CurveStackTriangulation2();
  CurveStackTriangulation2(const CurveStackTriangulation2&) = delete;
  CurveStackTriangulation2& operator=(const CurveStackTriangulation2&) = delete;

  // ---- Settings; they take effect at the next apply ----
  void setMethod(CurveStackTriangulationMethod m) { method = m; }
  void setCostCriterion(const unsigned int& criterion) { costCriterion = criterion; }
  void setTriangulateCaps(bool caps) { triangulateCaps = caps; }
  void setTriangulateFirstCaps(bool caps) { triangulateFirstCaps = caps; }
  void setTriangulateLastCaps(bool caps) { triangulateLastCaps = caps; }
  void setContourTags(const Vector<CurveStackTriangulationContourTag>& contourTags);

  CurveStackTriangulationMethod getMethod() const { return method; }
  unsigned int getCostCriterion() const { return costCriterion; }
  const Vector<CurveStackTriangulationContourTag>& getContourTags() const { return tags; }
  const CurveStack<T>& getJoinedCurves() const { return *joinedCurves; }

  // ---- The sweep (layers, tags, caps) ----
  void check(const CurveStack<T>& stack) const;
  void apply(const CurveStack<T>& stack);
  // A copy sharing the owned mesh's vertex store; an empty three-dimensional mesh before any apply.
  TriMesh<T> getTriMesh() const;
  // Hands the owned mesh over rather than copying it (null before any apply); getTriMesh then gives an empty one.
  std::unique_ptr<TriMesh<T>> releaseTriMesh() { return std::unique_ptr<TriMesh<T>>(std::exchange(mesh, nullptr)); }
  // Number of caps of the last apply whose ear clipping ran out of ears (self-crossing or counter-clockwise
  // contours): those caps hold fewer than n - 2 triangles and leave a hole in the surface.
  unsigned int getNumIncompleteCaps() const { return incompleteCaps; }

  // Adds the ear-clipped cap of one contour whose vertices start at mesh index offset. A reversed cap
  // (the default) turns opposite to the contour and closes a body at its start; a cap that is not reversed
  // turns with the contour and closes a body at its end.
  void appendCurveTriangulation(const Curve<T>& contour, int offset, bool reversed = true);

  // ---- Contour correspondence and pair costs ----
  void localTriangulation(const ContourList& lower, const ContourList& upper, const OffsetList& lowerOffsets,
                          const OffsetList& upperOffsets);
  void findCurveCorrespondances(const ContourList& lower, const ContourList& upper,
                                std::vector<std::vector<unsigned int>>& pairs) const;
  T meshCost(const Curve<T>& lower, const Curve<T>& upper) const;
  T meshCost1(const Curve<T>& lower, const Curve<T>& upper) const;
  T meshCost2(const Curve<T>& lower, const Curve<T>& upper) const;
  // Walks the band code between two contours: step(upperStep, i, i1, j, j1) once per triangle, which moves
  // the lower index from i to i1 or the upper one from j to j1. Returns the number of triangles.
  template <class Step>
  std::size_t walkBand(const Curve<T>& lower, const Curve<T>& upper, Step step) const;
  T meshCost3(const Curve<T>& lower, const Curve<T>& upper) const;
  T meshCost4(const Curve<T>& lower, const Curve<T>& upper) const;
  T meshCost5(const Curve<T>& lower, const Curve<T>& upper) const;

  // ---- Bands between two single contours ----
  void computeMeshBetweenTwoCurves(const Curve<T>& lower, unsigned int lowerOffset, const Curve<T>& upper,
                                   unsigned int upperOffset);
  void computeTriangulationCode(TriangulationCode& code, unsigned int& lowerStart, unsigned int& upperStart,
                                const Curve<T>& lower, const Curve<T>& upper) const;
  void findCurvesClosestPoints(unsigned int& lowerStart, unsigned int& upperStart, const Curve<T>& lower,
                               const Curve<T>& upper) const;
  void computeTriangulationCodeGanapathy(TriangulationCode& code, unsigned int& lowerStart,
                                         unsigned int& upperStart, const Curve<T>& lower,
                                         const Curve<T>& upper) const;
  void computeOptimalTriangulationCode(TriangulationCode& code, unsigned int& start, const Curve<T>& lower,
                                       const Curve<T>& upper) const;
  void associationSearch(const unsigned int& count, const unsigned int& depth, std::list<int>& freeValues,
                         std::vector<std::vector<int>>& current, const T& currentCost, T& bestCost,
                         const std::vector<std::vector<T>>& costs, std::vector<std::vector<int>>& best) const;

  // ---- Branching: one contour against several ----
  // singleFirst: the single contour comes earlier in the stack than the group. Every band of the branching
  // follows that order, as the bands between single contours follow the stack's.
  void junctionTriangulation(const Curve<T>& single, const int& singleOffset, ContourList& group,
                             const OffsetList& groupOffsets, T precision, bool singleFirst);
  // The single contour counts as the earlier one unless it lies higher than the group's first member.
  void junctionTriangulation(const Curve<T>& single, const int& singleOffset, ContourList& group,
                             const OffsetList& groupOffsets, T precision);
  T interpolatedHeightResearch(const Curve<T>& single, const Curve<T>& first, const Curve<T>& second,
                               Curve<T>& firstInterpolated, Curve<T>& secondInterpolated,
                               const T& precision) const;
  Curve<T> curveInterpolation(const Curve<T>& source, const Curve<T>& target, const T& t, const T& height,
                              T sourceEdge, T targetEdge) const;
  Curve<T> join(const Curve<T>& a, const Curve<T>& b) const;

private:
  struct Layer;
  // A band's walk: its code and the vertices where it starts on each contour.
  struct Band {
    TriangulationCode code;
    unsigned int lowerStart = 0;
    unsigned int upperStart = 0;
  };
  struct JoinRecord;
  class BandPlan;
  class Junction;

  // The band of two contours: the plan's, or worked out into `computed`.
  const Band& bandOf(const Curve<T>& lower, const Curve<T>& upper, Band& computed) const;
  template <class Step>
  static std::size_t walkCode(const Band& band, int nL, int nU, Step step);
  // Adds the triangles of a band between the nL contour vertices from lowerOffset and the nU from upperOffset.
  void meshBand(const Band& band, int nL, unsigned int lowerOffset, int nU, unsigned int upperOffset);

  void sweep(const ContourList& contours, const std::vector<CurveStackTriangulationContourTag>& contourTags);
  // The groups of contours that localTriangulation meshes together, a lower and an upper list each.
  std::vector<std::pair<std::vector<unsigned int>, std::vector<unsigned int>>> bandGroups(
      const ContourList& lower, const ContourList& upper) const;
  // The centres of all contours, found on all cores before the sweep.
  void findCentres(const ContourList& contours);
  Vector<T> centre(const Curve<T>& contour) const;
  // The sweep, with the bands it is likely to walk worked out on the other cores meanwhile.
  void sweepWithPlan(const ContourList& contours, const std::vector<CurveStackTriangulationContourTag>& contourTags);
  int appendContour(const Curve<T>& contour);
  void meshGroup(const ContourList& lower, const ContourList& upper, const OffsetList& lowerOffsets,
                 const OffsetList& upperOffsets, const std::vector<unsigned int>& lowerGroup,
                 const std::vector<unsigned int>& upperGroup);
  void costMatrix(const ContourList& lower, const ContourList& upper, std::vector<T>& costs) const;
  // The band between a contour nearer the single contour of a branching and one farther from it, the nearer
  // one taken as the earlier in the stack when nearerFirst.
  void stackOrderBand(bool nearerFirst, const Curve<T>& nearer, unsigned int nearerOffset, const Curve<T>& farther,
                      unsigned int fartherOffset);
  // A closed curve over n consecutive mesh vertices starting at offset; it shares the mesh's vertex server.
  Curve<T> meshCurve(int offset, int n) const;

  TriMesh<T>* mesh;
  Vector<CurveStackTriangulationContourTag> tags;
  CurveStackTriangulationMethod method;
  bool triangulateCaps;
  bool triangulateFirstCaps;
  bool triangulateLastCaps;
  unsigned int costCriterion;
  CurveStack<T>* joinedCurves;
  unsigned int incompleteCaps;
  // The band plan and the contour centres of the apply under way.
  std::unique_ptr<BandPlan> plan;
  std::map<const Curve<T>*, Vector<T>> centres;
};
