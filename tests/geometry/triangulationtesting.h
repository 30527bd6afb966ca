#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/trimesh.h"

// Small builders shared by the triangulation tests: a flat contour at a depth, a mesh's triangles as a list, and
// the orientation checks of a mesh's directed edges.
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

typedef std::map<std::pair<unsigned int, unsigned int>, int> EdgeCounts;

// How often each directed edge runs through the triangles, vertex v counted as id[v].
template <class T>
EdgeCounts directedEdges(const TriMesh<T>& mesh, const std::vector<unsigned int>& id) {
  EdgeCounts edges;
  for (const Tri& t : triangles(mesh))
    for (int k = 0; k < 3; ++k) ++edges[{id[t[k]], id[t[(k + 1) % 3]]}];
  return edges;
}

template <class T>
bool samePlace(const Vector<T>& a, const Vector<T>& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Mesh vertex ids in which each joined contour's repeated bridge vertices count as one vertex. The joined
// contours were appended to the mesh in creation order, so each is looked for after the one before.
template <class T>
std::vector<unsigned int> bridgesMerged(const TriMesh<T>& mesh, const CurveStack<T>* joined) {
  std::vector<unsigned int> id(static_cast<std::size_t>(mesh.getNumVertices()));
  for (std::size_t v = 0; v < id.size(); ++v) id[v] = static_cast<unsigned int>(v);
  int from = 0;
  for (int c = 0; joined && c < joined->getHeight(); ++c) {
    const Curve<T>& j = (*joined)[c];
    const int n = j.getNumVertices();
    int o = from;
    auto matches = [&](int at) {
      for (int p = 0; p < n; ++p)
        if (!samePlace(mesh[at + p], j[p])) return false;
      return true;
    };
    while (o + n <= mesh.getNumVertices() && !matches(o)) ++o;
    EXPECT_LE(o + n, mesh.getNumVertices()) << "joined contour " << c << " is not in the mesh";
    if (o + n > mesh.getNumVertices()) break;
    for (int q = 1; q < n; ++q)
      for (int p = 0; p < q; ++p)
        if (samePlace(j[p], j[q])) {
          id[o + q] = id[o + p];
          break;
        }
    from = o + n;
  }
  return id;
}

// Neighbouring triangles of a consistently wound mesh cross their shared edge in opposite directions.
template <class T>
void expectConsistentlyWound(const TriMesh<T>& mesh, const char* name = "") {
  int repeated = 0;
  for (const auto& [e, count] : directedEdges(mesh, bridgesMerged<T>(mesh, nullptr)))
    if (count > 1) ++repeated;
  EXPECT_EQ(repeated, 0) << name << ": directed edges used more than once";
}

// A closed, consistently wound surface uses every directed edge once and its reverse once; the repeated bridge
// vertices of the joined contours of its branchings count as one.
template <class T>
void expectClosedAndConsistent(const TriMesh<T>& mesh, const CurveStack<T>* joined = nullptr,
                               const char* name = "") {
  const EdgeCounts edges = directedEdges(mesh, bridgesMerged(mesh, joined));
  int repeated = 0, unmatched = 0;
  for (const auto& [e, count] : edges) {
    if (count != 1) ++repeated;
    if (edges.count({e.second, e.first}) != 1) ++unmatched;
  }
  EXPECT_EQ(repeated, 0) << name << ": directed edges used more than once";
  EXPECT_EQ(unmatched, 0) << name << ": directed edges without their reverse";
}

}  // namespace triangulationtesting
