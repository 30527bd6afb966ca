/*
 * Checks Triangle<T> as a closed curve of three vertices on a vertex server: how it is built from
 * indexes into other points, its plain and unit normals, containment, edge crossings and the
 * nearest point on it. The helpers copy coordinate lists into the three corners, so each case
 * reads as three points. The last test checks that an integer triangle gives the unscaled normal
 * but refuses the geometry that needs real numbers.
 */
#include "geometry/triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/usageerror.h"
#include "geometry/edge.h"

namespace {

template <class T>
Vector<T> vec(std::vector<T> v) {
  return Vector<T>(v);
}

template <class T>
Triangle<T> triangleOf(const std::vector<T>& a, const std::vector<T>& b, const std::vector<T>& c) {
  Triangle<T> t(static_cast<int>(a.size()));
  t[0] = vec(a);
  t[1] = vec(b);
  t[2] = vec(c);
  return t;
}

Triangle<float> unitTriangle() { return triangleOf<float>({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }

Edge<float> edgeOf(const std::vector<float>& a, const std::vector<float>& b) {
  Edge<float> e(3);
  e[0] = vec(a);
  e[1] = vec(b);
  return e;
}

}  // namespace

TEST(Triangle, IsAClosedCurveOfThreeVerticesOnASharedServer) {
  Vertices<float> points(3, 5, 0, 0);
  for (int i = 0; i < 5; ++i) points[i] = vec<float>({float(i), 0, 0});
  // The last three arguments pick points 4, 1 and 3 of the server as corners 0, 1 and 2, so corner
  // 0 has x = 4.
  const Triangle<float> t(points, 4, 1, 3);
  EXPECT_EQ(t.getSize(), 3);
  EXPECT_FALSE(t.isOpen());
  EXPECT_EQ(t.getShapeType(), CLOSED_CURVE);
  EXPECT_EQ(t.getServer(), points.getServer());
  EXPECT_EQ(t[0][0], 4);
  Triangle<float>* copy = t.clone();
  // The clone shares the server, so changing point 1 shows through the clone's corner 1, which is
  // that point.
  points[1][0] = 9;
  EXPECT_EQ((*copy)[1][0], 9);
  delete copy;
}

TEST(Triangle, Normals) {
  EXPECT_EQ(unitTriangle().normal(false), vec<float>({0, 0, 1}));
  EXPECT_EQ(unitTriangle().normal(true), vec<float>({0, 0, 1}));
  // normal(false) is the unscaled cross product: (2,0,0) × (0,2,0) = (0,0,4). For three points on
  // a line, normal(true) gives a zero vector, not an error.
  EXPECT_EQ((triangleOf<float>({0, 0, 0}, {2, 0, 0}, {0, 2, 0}).normal(false)), vec<float>({0, 0, 4}));
  const Triangle<float> line = triangleOf<float>({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ(line.normal(true).norm(), 0.0f);
  try {
    // Corners of two coordinates have no cross product and are refused with SizeError.
    triangleOf<float>({0, 0}, {1, 0}, {0, 1}).normal(false);
    ADD_FAILURE();
  } catch (const SizeError& error) {
    EXPECT_EQ(error.getWhat(), "At least one vector have a size different from 3");
  }
}

TEST(Triangle, Contains) {
  const struct {
    std::vector<float> p;
    bool inside;
  } cases[] = {{{0.25f, 0.25f, 0}, true}, {{0.25f, 0.25f, 5e-7f}, true}, {{0.25f, 0.25f, 2e-6f}, false},
               {{1, 0, 0}, true},         {{0.6f, 0.6f, 0}, false}};
  // Points off the plane count as inside up to a small distance, between 5e-7 and 2e-6 here. A
  // corner counts as inside, and (0.6, 0.6) is outside because x + y = 1.2 > 1.
  for (const auto& c : cases) EXPECT_EQ(unitTriangle().contains(vec(c.p)), c.inside) << c.p[0] << " " << c.p[2];
}

TEST(Triangle, EdgeCrossings) {
  const struct {
    std::vector<float> a, b;
    int result;
    std::vector<float> point;  // empty: not checked
  } cases[] = {
      {{0.25f, 0.25f, -1}, {0.25f, 0.25f, 1}, 1, {0.25f, 0.25f, 0}},
      {{0, 0, -1}, {0, 0, 1}, 2, {}},                          // through V0
      {{0.25f, 0.25f, 0}, {0.25f, 0.25f, 1}, 1, {}},           // ends in the plane inside
      {{0.25f, 0.25f, 1}, {0.25f, 0.25f, 2}, 0, {}},           // stops short
      {{0, 0, 1}, {1, 1, 1}, 0, {}},                           // parallel
      {{-1, 0.25f, 0}, {2, 0.25f, 0}, 2, {-1, 0.25f, 0}},      // in the plane across the outline
      {{0.1f, 0.1f, 0}, {0.2f, 0.2f, 0}, 0, {}},               // in the plane inside
  };
  for (const auto& c : cases) {
    Edge<float> e = edgeOf(c.a, c.b);
    Vector<float> point;
    // The count is 1 for a crossing in the interior, and 2 for a crossing through a corner or
    // along the plane across the outline. The point is checked only where a case gives one.
    EXPECT_EQ(unitTriangle().intersects(e, point), c.result) << c.a[0] << " " << c.a[2];
    if (!c.point.empty()) {
      EXPECT_EQ(point, vec(c.point));
    }
  }
}

TEST(Triangle, ClosestPointRegions) {
  const struct {
    std::vector<double> a, b, c, p, closest;
    double distance;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25, 0.25, 1}, {0.25, 0.25, 0}, 1},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}, {0.5, 0.5, 0}, std::sqrt(4.5)},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}, {0, 0, 0}, std::sqrt(2.0)},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, -0.5, 0}, {1, 0, 0}, std::sqrt(1.25)},
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.5, 2, 0}, {0, 1, 0}, std::sqrt(1.25)},
      {{0, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {0.5, -1, 0}, {0.5, 0, 0}, 1},
      {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2.5, -0.1, 0}, {1.7, 0.7, 0}, std::sqrt(1.28)},
  };
  for (const auto& c : cases) {
    Vector<double> closest(7);  // another length: resized
    // Worked case: for p = (2.5, -0.1) and the edge (1,0)–(2,1), p − (1,0) = (1.5, −0.1) projects
    // to t = 1.4 / 2 = 0.7. That gives (1.7, 0.7), at distance √(0.8² + 0.8²) = √1.28.
    const double d = triangleOf(c.a, c.b, c.c).closestPoint(vec(c.p), closest);
    EXPECT_NEAR(d, c.distance, 1e-12) << c.p[0] << " " << c.p[1];
    ASSERT_EQ(closest.getSize(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(closest[k], c.closest[k], 1e-12);
  }
  double storage[2] = {0, 0};
  // Unlike the owned vector above, which is resized, this view over two doubles is expected to be
  // refused with UsageError.
  Vector<double> shallow = Vector<double>::view(storage, 2);
  EXPECT_THROW(triangleOf<double>({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).closestPoint(vec<double>({0, 0, 1}), shallow),
               UsageError);
}

TEST(Triangle, IntegerTriangleRefusesRealGeometry) {
  const Triangle<int> t = triangleOf<int>({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  EXPECT_EQ(t.normal(false), vec<int>({0, 0, 4}));
  Vector<int> out;
  try {
    t.closestPoint(vec<int>({1}), out);  // refused before the length is looked at
    ADD_FAILURE();
  } catch (const TypeError& error) {
    EXPECT_EQ(error.getWhere(), "int Triangle<int>::closestPoint(...) const");
  }
  // Unit normals and containment are refused with TypeError on integers.
  EXPECT_THROW(t.normal(true), TypeError);
  EXPECT_THROW(t.contains(vec<int>({0, 0, 0})), TypeError);
}
