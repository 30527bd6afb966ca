// polygontriangulation.h
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/curve.h"
#include "geometry/edge.h"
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
  int prev(int i) const;
  int next(int i) const;
  T turn(int a, int b, int c) const;
  void clip(int c);

  Curve<T> polygon;
  TriMesh<T> mesh;
  std::vector<bool> earFlags;
  std::vector<std::int32_t> vertexIndexes;
  bool complete;
  // Scratch shapes re-pointed at the polygon's slots for each test, so a test allocates nothing.
  mutable Triangle<T> scratchTriangle;
  mutable Edge<T> scratchSegment;
  mutable Edge<T> scratchEdge;
};
