/*
 * Tests Curve<T> for the following. Open or closed state, and the shape type it reports. Length
 * and signed twice-area on the unit square, and the order in which edge lengths are summed.
 * Clockwise reordering. Point containment, where only some edges count as inside. Containment of
 * one curve in another, crossings between two curves, and a curve crossing itself. Curves come
 * from the shapetesting helpers, and errors are matched on the thrower's signature and message.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "geometry/edge.h"
#include "shapetesting.h"

using shapetesting::curve;
using shapetesting::expectError;
using shapetesting::indexes;
using shapetesting::vec;

// A default curve is closed. Openness changes the reported shape type, and copies and clones keep
// it. Assigning a plain Vertices through a Shape reference is expected to throw bad_cast, not to
// copy.
TEST(Curve, ClosureAndShapeType) {
  Curve<float> c;
  EXPECT_TRUE(c.isClosed());
  EXPECT_EQ(c.getShapeType(), CLOSED_CURVE);
  c.setOpen(true);
  EXPECT_EQ(c.getShapeType(), OPEN_CURVE);
  Curve<float> copy(c);
  EXPECT_TRUE(copy.isOpen());
  Curve<float>* clone = copy.clone();
  EXPECT_TRUE(clone->isOpen());
  delete clone;
  Vertices<float> plain;
  Shape<float>& target = c;
  EXPECT_THROW(target = plain, std::bad_cast);
}

TEST(Curve, UnitSquareMeasures) {
  // The square runs counter-clockwise in axes 0,1, so twiceArea is +2 there and -2 with the axes
  // swapped. isClockwise follows that sign.
  Curve<double> sq = Curve<double>::square(0, 0, 1);
  EXPECT_EQ(sq.length(), 4);
  EXPECT_EQ(sq.twiceArea(0, 1), 2);
  EXPECT_EQ(sq.twiceArea(1, 0), -2);
  EXPECT_FALSE(sq.isClockwise(0, 1));
  EXPECT_TRUE(sq.isClockwise(1, 0));
  // The open copy loses the closing edge, so its length is 3 and its enclosed area is 0. An empty
  // curve has length 0.
  Curve<double> open(sq, true);
  EXPECT_EQ(open.length(), 3);
  EXPECT_EQ(open.twiceArea(0, 1), 0);
  EXPECT_EQ(Curve<double>().length(), 0);
}

TEST(Curve, ClosingEdgeIsMeasuredFirst) {
  // Rounding shows the order: 1e16 + 1 + 1 loses both ones, 1 + 1 + 1e16 keeps them.
  Curve<double> c = curve<double>(false, {{0, 0}, {1, 0}, {2, 0}, {1e16 + 2, 0}});
  EXPECT_EQ(c.length(), (1e16 + 2) + 1.0 + 1.0 + 1e16);
}

TEST(Curve, IntLengthIsRefused) {
  // Length needs Vector::distance, which int coordinates refuse even for a single vertex.
  Curve<int> c = curve<int>(false, {{0, 0}});
  expectError<TypeError>([&] { c.length(); }, "int Vector<int>::distance(const Vector&) const",
                         "Method not available for type 'int'");
}

TEST(Curve, SetClockwise) {
  Curve<float> sq = Curve<float>::square(0, 0, 1);
  // The counter-clockwise square is reversed so it starts at (0,1) and ends at (0,0), with area
  // -2. A second call leaves it alone.
  sq.setClockwise(true, 0, 1);
  EXPECT_EQ(sq[0], vec<float>({0, 1}));
  EXPECT_EQ(sq[3], vec<float>({0, 0}));
  EXPECT_EQ(sq.twiceArea(0, 1), -2);
  sq.setClockwise(true, 0, 1);
  EXPECT_EQ(sq[0], vec<float>({0, 1}));
  // A curve with no area has no orientation to change, so its vertices stay in order.
  Curve<float> flat = curve<float>(false, {{0, 0}, {1, 0}, {2, 0}});
  flat.setClockwise(true, 0, 1);
  EXPECT_EQ(indexes(flat), (std::vector<int>{0, 1, 2}));
}

TEST(Curve, PointContainmentOnTheUnitSquare) {
  // The lower and right edges and all four corners count as inside; the rest of the left and top
  // edges count as outside. Reversing the curve must give the same answers.
  const struct { float x, y; bool inside; } cases[] = {
      {0.5f, 0.5f, true}, {1.5f, 0.5f, false}, {0.5f, 2, false}, {0, 0, true},     {1, 1, true},
      {1, 0.5f, true},    {0.5f, 0, true},     {0, 0.5f, false}, {0.5f, 1, false}, {0, 1, true}};
  Curve<float> sq = Curve<float>::square(0, 0, 1);
  Curve<float> reversed(sq);
  reversed.reverse();
  for (auto& c : cases) {
    EXPECT_EQ(sq.contains(vec<float>({c.x, c.y}), 0, 1), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(reversed.contains(vec<float>({c.x, c.y}), 0, 1), c.inside) << c.x << "," << c.y;
  }
  // An open curve encloses nothing, even at the square's centre.
  sq.setOpen(true);
  EXPECT_FALSE(sq.contains(vec<float>({0.5f, 0.5f}), 0, 1));
}

TEST(Curve, CurveContainment) {
  Curve<double> sq = Curve<double>::square(0, 0, 1);
  EXPECT_TRUE(sq.contains(Curve<double>::square(0.25, 0.25, 0.5), 0, 1));
  // The vertex at (-0.5,0.5) pokes out through the left edge, so the curve is not contained even
  // though its other vertices are.
  Curve<double> poking = curve<double>(false, {{0.5, 0.5}, {-0.5, 0.5}, {0.5, 0.7}});
  EXPECT_FALSE(sq.contains(poking, 0, 1));
  EXPECT_FALSE(sq.contains(Curve<double>::square(5, 5, 1), 0, 1));  // wholly outside
  Curve<double> open(sq, true);
  // Only a closed curve can contain another.
  EXPECT_FALSE(open.contains(Curve<double>::square(0.25, 0.25, 0.5), 0, 1));
}

TEST(Curve, Intersections) {
  Curve<double> sq = Curve<double>::square(0, 0, 1);
  EXPECT_TRUE(sq.intersects(Curve<double>::square(0.5, 0.5, 1), 0, 1));
  // Touching at the single corner (1,1) counts as intersecting. A square inside without touching
  // the edges does not.
  EXPECT_TRUE(sq.intersects(Curve<double>::square(1, 1, 1), 0, 1));
  EXPECT_FALSE(sq.intersects(Curve<double>::square(2, 2, 1), 0, 1));
  EXPECT_FALSE(sq.intersects(Curve<double>::square(0.25, 0.25, 0.5), 0, 1));
  Curve<double> line = curve<double>(true, {{-1, 0.5}, {2, 0.5}});
  // The horizontal line at y=0.5 crosses edge 1 (right side) and edge 3 (left side).
  EXPECT_EQ(sq.intersectionIndexes(line, 0, 1), (std::vector<int>{1, 3}));
  // The bow tie's first and third edges cross at (0.5,0.5). The plain triangle has no crossing.
  Curve<double> bowTie = curve<double>(false, {{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  EXPECT_TRUE(bowTie.selfIntersects(0, 1));
  EXPECT_FALSE(sq.selfIntersects(0, 1));
  EXPECT_FALSE(curve<double>(false, {{0, 0}, {1, 0}, {0, 1}}).selfIntersects(0, 1));
}
