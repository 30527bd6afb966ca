/*
 * Checks the two-vertex Edge shape against small tables of exact results: how it is built and
 * shares vertex storage, where a point projects onto it, whether two edges cross once projected
 * onto two chosen coordinates, and where it meets a plane. The edge helper sizes the edge from the
 * length of its first list. In the projection and plane tests the output vector is written only on
 * a hit, so each case seeds it first and checks it afterwards. Errors are checked for mismatched
 * vector sizes and for int elements where a method does not support them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "geometry/edge.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;

namespace {

template <class T>
Edge<T> edge(std::initializer_list<T> a, std::initializer_list<T> b) {
  Edge<T> e(static_cast<int>(a.size()));
  e[0] = vec<T>(a);
  e[1] = vec<T>(b);
  return e;
}

}  // namespace

TEST(Edge, ConstructionIsAlwaysOpen) {
  EXPECT_EQ(Edge<float>().getShapeType(), OPEN_CURVE);
  Edge<float> e(3);
  EXPECT_EQ(e.getServer()->getCapacity(), 2);
  EXPECT_EQ(e.getServer()->getGrowth(), 2);
  Vertices<float> v(2, 4, 0, 0);
  // This edge takes two positions starting at index 3 of v and shares v's server. The clone
  // therefore sees the later write to v[3].
  Edge<float> onList(v, 3, 1);
  EXPECT_EQ(onList.getIndex(0), 3);
  EXPECT_EQ(onList.getServer(), v.getServer());
  Edge<float>* clone = onList.clone();
  v[3] = vec<float>({5, 5});
  EXPECT_EQ((*clone)[0], vec<float>({5, 5}));
  delete clone;
}

TEST(Edge, ClosestPointTable) {
  // On the edge (0,0)-(2,0), the returned parameter is the projection onto the edge's line and is
  // not clamped: (3,1) gives 6 / 4 = 1.5. The point written out is clamped to the segment, here
  // (2,0).
  const struct { double px, py, t, ox, oy; } cases[] = {
      {3, 1, 1.5, 2, 0}, {-1, 1, -0.5, 0, 0}, {1, 5, 0.5, 1, 0}, {2, 0, 1, 2, 0}};
  Edge<double> e = edge<double>({0, 0}, {2, 0});
  for (auto& c : cases) {
    Vector<double> out;
    EXPECT_EQ(e.closestPoint(vec<double>({c.px, c.py}), out), c.t);
    EXPECT_EQ(out, vec<double>({c.ox, c.oy}));
  }
  Vector<double> out;
  // A one-component point cannot be subtracted from two-component vertices.
  expectError<SizeError>([&] { e.closestPoint(vec<double>({1}), out); },
                         "Vector<T> Vector<T>::operator-(const Vector&) const", "Incompatible vector dimensions");
}

TEST(Edge, ClosestPointOfAZeroLengthEdgeIsItsVertex) {
  Edge<double> e = edge<double>({1, 1}, {1, 1});
  Vector<double> out;
  // With no direction to project on, the parameter is 0 and the point is the first vertex.
  EXPECT_EQ(e.closestPoint(vec<double>({3, 3}), out), 0);
  EXPECT_EQ(out, vec<double>({1, 1}));
  Edge<int> ie = edge<int>({1, 1}, {1, 1});
  Vector<int> iout;
  EXPECT_EQ(ie.closestPoint(vec<int>({3, 3}), iout), 0);
}

TEST(Edge, IntClosestPointNeverInterior) {
  Edge<int> e = edge<int>({0, 0}, {4, 0});
  Vector<int> out;
  // The exact parameter is 12 / 16 = 0.75. With int elements it comes back as 0 and the point is
  // the first vertex, while (4,1) gives 16 / 16 = 1.
  EXPECT_EQ(e.closestPoint(vec<int>({3, 1}), out), 0);
  EXPECT_EQ(out, vec<int>({0, 0}));
  EXPECT_EQ(e.closestPoint(vec<int>({4, 1}), out), 1);
  EXPECT_EQ(out, vec<int>({4, 0}));
}

TEST(Edge, ProjectionTests) {
  Edge<double> e = edge<double>({0, 0}, {2, 2});
  const struct { Edge<double> other; bool segment, line; } cases[] = {
      {edge<double>({0, 2}, {2, 0}), true, true},     // crossing interiors
      {edge<double>({2, 2}, {3, 0}), true, true},     // touching at an end
      {edge<double>({1, 1}, {3, 3}), false, false},   // collinear overlap
      {edge<double>({1, 0}, {3, 2}), false, false},   // parallel
      {edge<double>({3, -1}, {4, -3}), false, true},  // the line crosses far from the other edge
      {edge<double>({5, 0}, {6, -2}), false, false}}; // the crossing is beyond this segment
  for (auto& c : cases) {
    EXPECT_EQ(e.projectionIntersects(c.other, 0, 1), c.segment);
    EXPECT_EQ(e.projectionIntersectsLine(c.other, 0, 1), c.line);
  }
  // An edge does not count as crossing itself, just as the collinear overlap gives no single
  // point.
  EXPECT_FALSE(e.projectionIntersects(e, 0, 1));
  // Seeded with one component so that a miss can be seen to leave the vector unchanged.
  Vector<double> out = vec<double>({7});
  EXPECT_TRUE(e.projectionIntersects(cases[0].other, 0, 1, &out));
  EXPECT_EQ(out, vec<double>({1, 1}));
  out = vec<double>({7});
  EXPECT_FALSE(e.projectionIntersects(cases[2].other, 0, 1, &out));
  EXPECT_EQ(out, vec<double>({7}));
}

TEST(Edge, ProjectionIgnoresOtherCoordinates) {
  // Only coordinates 0 and 2 are compared. Coordinate 1 differs widely and has no effect, and the
  // crossing point comes back with two components.
  Edge<float> e = edge<float>({0, 100, 0}, {2, -100, 2});
  Edge<float> f = edge<float>({0, 5, 2}, {2, 5, 0});
  Vector<float> out;
  EXPECT_TRUE(e.projectionIntersects(f, 0, 2, &out));
  EXPECT_EQ(out, vec<float>({1, 1}));
  Edge<int> ie = edge<int>({0, 0}, {3, 3});
  Edge<int> jf = edge<int>({0, 3}, {3, 0});
  Vector<int> iout;
  EXPECT_TRUE(ie.projectionIntersects(jf, 0, 1, &iout));
  EXPECT_EQ(iout, vec<int>({1, 1}));  // 1.5 truncated
}

TEST(Edge, PlaneCrossing) {
  Edge<double> e = edge<double>({0, 0, 0}, {0, 0, 4});
  const Vector<double> n = vec<double>({0, 0, 1});
  // The plane is z = d. A crossing at either end counts. An edge lying in the plane yields 2 with
  // its first vertex, and an edge parallel to the plane but off it yields 0.
  const struct { Edge<double> edge; double d; int result; std::vector<double> point; } cases[] = {
      {e, 1, 1, {0, 0, 1}}, {e, 0, 1, {0, 0, 0}}, {e, 4, 1, {0, 0, 4}}, {e, 5, 0, {}},
      {edge<double>({0, 0, 2}, {1, 0, 2}), 2, 2, {0, 0, 2}}, {edge<double>({0, 0, 2}, {1, 0, 2}), 3, 0, {}}};
  for (auto& c : cases) {
    Vector<double> out = vec<double>({-1});
    EXPECT_EQ(c.edge.intersects(n, c.d, out), c.result);
    EXPECT_EQ(out, c.point.empty() ? vec<double>({-1}) : Vector<double>(c.point));
  }
  Vector<double> out;
  expectError<SizeError>([&] { e.intersects(vec<double>({1}), 0, out); },
                         "T Vector<T>::scalarProduct(const Vector&) const", "The two vectors have different sizes");
  Edge<int> ie = edge<int>({0}, {1});
  Vector<int> iout;
  // For int elements the method raises a TypeError instead of computing a crossing.
  expectError<TypeError>([&] { ie.intersects(vec<int>({1}), 0, iout); }, "int Edge<int>::intersects(...)",
                         "Method not available for type 'int'");
}
