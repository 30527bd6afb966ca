#pragma once
#include <array>
#include <initializer_list>
#include <vector>

#include "geometry/curve.h"
#include "geometry/trimesh.h"

// Small builders shared by the triangulation tests: a flat contour at a depth, and a mesh's triangles as a list.
namespace triangulationtesting {

typedef std::array<unsigned int, 3> Tri;

template <class T>
Curve<T> polygon(std::initializer_list<std::array<T, 2>> xy, T z = 0, bool open = false) {
  Curve<T> c(3, static_cast<int>(xy.size()), 0, 0, open);
  int i = 0;
  for (const auto& p : xy) {
    c[i][0] = p[0];
    c[i][1] = p[1];
    c[i][2] = z;
    ++i;
  }
  return c;
}

template <class T>
std::vector<Tri> triangles(const TriMesh<T>& mesh) {
  std::vector<Tri> out;
  for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t) {
    const auto& v = mesh.getTriangleIndexes(t);
    out.push_back({v[0], v[1], v[2]});
  }
  return out;
}

}  // namespace triangulationtesting
