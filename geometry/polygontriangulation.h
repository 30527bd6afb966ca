// polygontriangulation.h
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/curve.h"
#include "geometry/edge.h"
#include "geometry/segmentboxtree.h"
#include "geometry/triangle.h"
#include "geometry/trimesh.h"

// Triangulates one closed polygon by ear clipping in its x-y projection. The polygon must run clockwise
// (its interior on the right of its boundary); the result is a mesh over the polygon's own vertex list whose
// triangles turn the same way as the polygon. Provided for int, float, double and long double.
template <class T>
class PolygonTriangulation {
public:
  PolygonTriangulation();
  ~PolygonTriangulation();
  PolygonTriangulation(const PolygonTriangulation&) = delete;
  PolygonTriangulation& operator=(const PolygonTriangulation&) = delete;

  void apply(const Curve<T>& curve);
  TriMesh<T>& getTriMesh() { return mesh; }
  const TriMesh<T>& getTriMesh() const { return mesh; }
  // False when the last apply ran out of ears before three vertices were left (a crossing or counter-clockwise
  // polygon): the mesh then holds fewer than n - 2 triangles.
  bool isComplete() const { return complete; }

  // Steps of apply; positions are those of the remaining polygon, not vertex-server slots.
  void init(const Curve<T>& curve);
  bool left(int a, int b, int c) const;
  bool leftOn(int a, int b, int c) const;
  bool inCone(int a, int b) const;
  bool diagonal(int a, int b) const;
  bool weakDiagonal(int a, int b) const;

private:
  // The remaining polygon is a ring of the curve's positions ("nodes"); clipping unlinks a node, so the
  // remaining positions keep their order and the first ear in position order is the lowest node that is one.
  int nodeAt(int position) const;
  T turnOf(int a, int b, int c) const;
  bool isLeft(int a, int b, int c) const { return turnOf(a, b, c) > T(0); }
  bool isLeftOn(int a, int b, int c) const { return turnOf(a, b, c) >= T(0); }
  bool isInCone(int a, int b) const;
  bool isWeakDiagonal(int a, int b) const;
  bool isDiagonal(int a, int b) const { return isInCone(a, b) && isInCone(b, a) && isWeakDiagonal(a, b); }
  bool samePlace(int a, int b) const;
  double x(int node) const;
  double y(int node) const;
  void indexEdges();
  void setEdge(int a, int b);
  int firstEarFrom(int node, int stop) const;
  int clip(int c);

  Curve<T> polygon;
  TriMesh<T> mesh;
  std::vector<char> earFlags;
  std::vector<std::int32_t> prevNodes;
  std::vector<std::int32_t> nextNodes;
  int head;
  int remaining;
  bool complete;
  // The ring's edges by place in the plane, each named by its first node, and the widening of a search for
  // crossings that covers their rounding.
  mutable SegmentBoxTree edgeTree;
  double searchMargin;
  // Scratch shapes re-pointed at the polygon's slots for each test, so a test allocates nothing.
  mutable Triangle<T> scratchTriangle;
  mutable Edge<T> scratchSegment;
  mutable Edge<T> scratchEdge;
};
