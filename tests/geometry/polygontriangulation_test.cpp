// polygontriangulation_test.cpp
#include "geometry/polygontriangulation.h"
#include "tests/geometry/triangulationtesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"

namespace {

using triangulationtesting::polygon;
using triangulationtesting::Tri;
using triangulationtesting::triangles;

// Runs one triangulation and returns its triangles as index triples.
template <class T>
std::vector<Tri> clip(const Curve<T>& c) {
  PolygonTriangulation<T> pt;
  pt.apply(c);
  return triangles(pt.getTriMesh());
}

}  // namespace

TEST(PolygonTriangulation, TableOfPolygons) {
  const struct {
    const char* name;
    Curve<float> curve;
    std::vector<Tri> expected;
    bool complete;
  } cases[] = {
      {"cw triangle", polygon<float>({{0, 0}, {0, 1}, {1, 0}}), {{0, 1, 2}}, true},
      {"ccw triangle", polygon<float>({{0, 0}, {1, 0}, {0, 1}}), {{0, 1, 2}}, true},
      {"collinear triangle", polygon<float>({{0, 0}, {1, 0}, {2, 0}}), {{0, 1, 2}}, true},
      {"cw square", polygon<float>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), {{3, 0, 1}, {1, 2, 3}}, true},
      {"ccw square", polygon<float>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), {}, false},
      {"cw L hexagon", polygon<float>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}),
       {{0, 1, 2}, {0, 2, 3}, {5, 0, 3}, {3, 4, 5}}, true},
      {"ccw L hexagon", polygon<float>({{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}), {{1, 2, 3}}, false},
      {"cw pentagon with a straight vertex", polygon<float>({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0}}),
       {{4, 0, 1}, {4, 1, 2}, {2, 3, 4}}, true},
      {"convex cw hexagon", polygon<float>({{0, 0}, {-1, 1}, {0, 2}, {2, 2}, {3, 1}, {2, 0}}),
       {{5, 0, 1}, {5, 1, 2}, {5, 2, 3}, {3, 4, 5}}, true},
      {"four collinear", polygon<float>({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), {{3, 0, 1}, {1, 2, 3}}, true},
  };
  // Clockwise polygons are fully clipped into n - 2 triangles. Counter-clockwise ones stop early,
  // the square with no triangle and the L hexagon with one, and isComplete reports it. A
  // three-vertex polygon yields its one triangle whatever its turn, even when collinear. The mesh
  // keeps one vertex per curve vertex in every case.
  for (const auto& c : cases) {
    PolygonTriangulation<float> pt;
    pt.apply(c.curve);
    EXPECT_EQ(triangles(pt.getTriMesh()), c.expected) << c.name;
    EXPECT_EQ(pt.isComplete(), c.complete) << c.name;
    EXPECT_EQ(pt.getTriMesh().getNumVertices(), c.curve.getNumVertices()) << c.name;
  }
}

TEST(PolygonTriangulation, ConvexPolygonIsAFanFromTheLastVertex) {
  const int n = 12;
  Curve<double> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {  // clockwise circle
    const double a = -2 * 3.14159265358979 * i / n;
    c[i][0] = std::cos(a);
    c[i][1] = std::sin(a);
    c[i][2] = 0;
  }
  std::vector<Tri> fan;
  // Fan from vertex n - 1 over vertices 0 to n - 3, closed by {n-3, n-2, n-1}. For n = 12 that is
  // nine triangles plus one, 10 = n - 2.
  for (unsigned int k = 0; k + 3 < n; ++k) fan.push_back({n - 1, k, k + 1});
  fan.push_back({n - 3, n - 2, n - 1});
  EXPECT_EQ(clip(c), fan);
}

TEST(PolygonTriangulation, AllElementTypesAgree) {
  const std::vector<Tri> expected = {{0, 1, 2}, {0, 2, 3}, {5, 0, 3}, {3, 4, 5}};
  // The same L hexagon as in the float table, with int, double and long double coordinates.
  EXPECT_EQ(clip(polygon<int>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}})), expected);
  EXPECT_EQ(clip(polygon<double>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}})), expected);
  EXPECT_EQ(clip(polygon<long double>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}})), expected);
}

TEST(PolygonTriangulation, DepthPlaysNoPart) {
  // The constant z passed as the second argument leaves the triangles unchanged.
  EXPECT_EQ(clip(polygon<float>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 0)),
            clip(polygon<float>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 7.5f)));
}

TEST(PolygonTriangulation, ErrorsLeaveTheObjectAsItWas) {
  PolygonTriangulation<float> pt;
  pt.apply(polygon<float>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
  const char* where = "void PolygonTriangulation<T>::apply(const Curve<T>&)";
  try {
    // This open curve also has only two vertices yet is reported as open, so openness is checked
    // before the vertex count.
    pt.apply(polygon<float>({{0, 0}, {1, 1}}, 0, true));
    FAIL() << "open curve accepted";
  } catch (const UsageError& e) {
    EXPECT_EQ(e.getWhere(), where);
    EXPECT_EQ(e.getWhat(), "The curve is not a polygon (open curve)");
  }
  try {
    pt.apply(polygon<float>({{0, 0}, {1, 1}}));
    FAIL() << "two vertices accepted";
  } catch (const SizeError& e) {
    EXPECT_EQ(e.getWhere(), where);
    EXPECT_EQ(e.getWhat(), "The polygonal curve contains less than 3 vertices");
  }
  // The failed calls leave the square's two triangles and four vertices in place.
  EXPECT_EQ(pt.getTriMesh().getNumTriangles(), 2u);
  EXPECT_EQ(pt.getTriMesh().getNumVertices(), 4);
}

TEST(PolygonTriangulation, SecondApplyStartsAfresh) {
  PolygonTriangulation<float> pt;
  pt.apply(polygon<float>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}));
  // The triangle replaces the hexagon's mesh rather than adding to it.
  pt.apply(polygon<float>({{0, 0}, {0, 1}, {1, 0}}));
  EXPECT_EQ(triangles(pt.getTriMesh()), (std::vector<Tri>{{0, 1, 2}}));
  EXPECT_EQ(pt.getTriMesh().getNumVertices(), 3);
  EXPECT_TRUE(pt.isComplete());
}

TEST(PolygonTriangulation, TestsOnPositions) {
  PolygonTriangulation<float> pt;
  // init loads the polygon without clipping, so the position tests can be called on vertex
  // indexes. Vertex 3 at (1,1) is the reflex corner.
  pt.init(polygon<float>({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}));
  EXPECT_TRUE(pt.left(0, 5, 4));      // counter-clockwise turn
  EXPECT_FALSE(pt.left(0, 1, 2));     // clockwise turn
  EXPECT_TRUE(pt.leftOn(0, 0, 1));    // degenerate turn counts as on
  EXPECT_TRUE(pt.diagonal(0, 2));     // inside the L
  EXPECT_FALSE(pt.diagonal(2, 4));    // outside the reflex corner
  EXPECT_TRUE(pt.inCone(3, 5));       // into the L from its reflex vertex
  EXPECT_FALSE(pt.inCone(2, 4));      // out of the convex corner
  EXPECT_TRUE(pt.weakDiagonal(1, 3));
}

// A long wobbly clockwise contour, as a capped model's first slice can be: every vertex is used, the triangles
// cover the polygon's area exactly once and all turn its way.
TEST(PolygonTriangulation, LongWobblyContourIsCoveredOnce) {
  const int n = 20000;
  Curve<double> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const double a = -2 * 3.14159265358979 * i / n;
    // The radius stays between 8.5 and 11.5, so each ray from the origin meets the contour once
    // and the polygon is simple. Negative angles make it clockwise.
    const double r = 10 + std::sin(97 * a) + 0.5 * std::sin(1013 * a);
    c[i][0] = r * std::cos(a);
    c[i][1] = r * std::sin(a);
    c[i][2] = 0;
  }
  PolygonTriangulation<double> pt;
  pt.apply(c);
  ASSERT_TRUE(pt.isComplete());
  const TriMesh<double>& mesh = pt.getTriMesh();
  // A complete clipping of n vertices gives n - 2 triangles.
  ASSERT_EQ(mesh.getNumTriangles(), static_cast<unsigned int>(n - 2));
  double area = 0;
  for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t) {
    const auto& k = mesh.getTriangleIndexes(t);
    // Twice the signed area of the triangle, negative for a clockwise turn like the polygon's.
    const double turn = (c[k[1]][0] - c[k[0]][0]) * (c[k[2]][1] - c[k[0]][1]) -
                        (c[k[1]][1] - c[k[0]][1]) * (c[k[2]][0] - c[k[0]][0]);
    EXPECT_LE(turn, 1e-12) << "triangle " << t << " turns against the polygon";
    area += turn;
  }
  // All terms share the polygon's sign, so they cannot cancel, and their sum must equal the
  // polygon's doubled area over coordinates 0 and 1.
  EXPECT_NEAR(area, c.twiceArea(0, 1), 1e-6 * std::abs(area));
}
