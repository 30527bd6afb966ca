/*
 * Tests BoundingBox<T> as the assertions fix it. A default box is invalid, still reports a far
 * point as contained, and leaves the other box unchanged when merged either way. Containment
 * includes the edges, and corners may be given in either order until rectify sorts them. Further
 * tests cover growing and merging, snapping a box to a whole number of cells at a resolution, and
 * the centre, diagonal and corners. Errors are matched on the thrower's signature and message
 * through expectError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "geometry/boundingbox.h"
#include "geometry/vertices.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;
using shapetesting::withPoints;

// The two corners are taken as given and are not sorted, so a box can start with its low corner
// above its high one, as the rectify test does.
template <class T>
BoundingBox<T> box(std::initializer_list<T> lo, std::initializer_list<T> hi) {
  return BoundingBox<T>(vec<T>(lo), vec<T>(hi));
}

TEST(BoundingBox, EmptyBoxIsNeutral) {
  BoundingBox<float> empty;
  EXPECT_FALSE(empty.isValid());
  EXPECT_TRUE(empty.contains(vec<float>({100, -100})));
  BoundingBox<float> b = box<float>({0, 0}, {1, 2});
  EXPECT_EQ(empty.merge(b).getVertex2(), b.getVertex2());
  EXPECT_EQ(b.merge(empty).getVertex1(), b.getVertex1());
  EXPECT_TRUE(b.isValid());
}

TEST(BoundingBox, ContainmentIsClosed) {
  BoundingBox<float> b = box<float>({0, 0}, {10, 5});
  EXPECT_TRUE(b.contains(vec<float>({0, 5})));
  EXPECT_TRUE(b.contains(vec<float>({10, 0})));
  EXPECT_FALSE(b.contains(vec<float>({10.5f, 0})));
  // A NaN coordinate is expected to count as inside.
  EXPECT_TRUE(b.contains(vec<float>({NAN, 1})));
  Vertices<float> none(2, 0, 0, 0);
  // With no vertices, all of them are trivially contained and none can be found inside.
  EXPECT_TRUE(b.containsAllVertices(none));
  EXPECT_FALSE(b.containsAny(none));
  Vertices<float> some = withPoints<Vertices<float>, float>(2, {{20, 0}, {1, 1}});
  EXPECT_FALSE(b.containsAllVertices(some));
  EXPECT_TRUE(b.containsAny(some));
}

TEST(BoundingBox, RectifyAndUnorderedQueries) {
  // With corners (5,1) and (2,3), min, max and width already use the ordered x values (2, 5, 3)
  // before rectify. Rectify then swaps x only, giving (2,1) and (5,3).
  BoundingBox<float> b = box<float>({5, 1}, {2, 3});
  EXPECT_EQ(b.min(0), 2);
  EXPECT_EQ(b.max(0), 5);
  EXPECT_EQ(b.width(0), 3);
  b.rectify();
  EXPECT_EQ(b.getVertex1(), vec<float>({2, 1}));
  EXPECT_EQ(b.getVertex2(), vec<float>({5, 3}));
  EXPECT_EQ(b.widths(), vec<float>({3, 2}));
}

TEST(BoundingBox, GrowthAndMerge) {
  BoundingBox<double> b = box<double>({0, 0}, {10, 10});
  // Only the sides the point lies beyond move: x min to -1 and y max to 20.
  b.expandUpToPosition(vec<double>({-1, 20}));
  EXPECT_EQ(b.getVertex1(), vec<double>({-1, 0}));
  EXPECT_EQ(b.getVertex2(), vec<double>({10, 20}));
  // A scalar margin moves both corners outward on every axis: (-1,0) to (-2,-1) and (10,20) to
  // (11,21). The vector margin that follows moves x only, so (11,21) becomes (12,21).
  b.expand(1.0);
  EXPECT_EQ(b.getVertex1(), vec<double>({-2, -1}));
  b.expand(vec<double>({1, 0}));
  EXPECT_EQ(b.getVertex2(), vec<double>({12, 21}));
  // The merge takes the smaller minimum and the larger maximum on each axis.
  const BoundingBox<double> m = b.merge(box<double>({-5, 3}, {0, 30}));
  EXPECT_EQ(m.getVertex1(), vec<double>({-5, -1}));
  EXPECT_EQ(m.getVertex2(), vec<double>({12, 30}));
  // A margin of the wrong dimension is refused inside Vector's subtraction, so the failure is
  // reported there.
  expectError<SizeError>([&] { b.expand(vec<double>({1})); }, "void Vector<T>::operator-=(const Vector&)",
                         "Incompatible vector dimensions");
}

TEST(BoundingBox, AdjustToResolution) {
  // A width of 10 at resolution 4 needs 3 cells covering 12. The spare 2 is split one on each
  // side, giving x from -1 to 11. A height of 8 is exactly 2 cells and stays put.
  BoundingBox<float> f = box<float>({0, 0}, {10, 8});
  EXPECT_EQ(f.adjustToResolution(4), vec<int>({3, 2}));
  EXPECT_EQ(f.getVertex1(), vec<float>({-1, 0}));
  EXPECT_EQ(f.getVertex2(), vec<float>({11, 8}));
  BoundingBox<int> i = box<int>({0, 0}, {10, 9});
  // The same holds for int: width 10 at 3 gives 4 cells covering 12, so x runs from -1 to 11.
  // Height 9 fits 3 cells exactly.
  EXPECT_EQ(i.adjustToResolution(3), vec<int>({4, 3}));
  EXPECT_EQ(i.getVertex1(), vec<int>({-1, 0}));
  EXPECT_EQ(i.getVertex2(), vec<int>({11, 9}));
  // Width 3 at resolution 2 gives 2 cells covering 4; the spare 1 is split as half a unit on each
  // side.
  BoundingBox<long double> l = box<long double>({0}, {3});
  EXPECT_EQ(l.adjustToResolution(2), vec<int>({2}));
  EXPECT_EQ(l.getVertex1(), vec<long double>({-0.5L}));
}

TEST(BoundingBox, CentreDiagonalAndCorners) {
  // The int centre of (-3,0) to (0,1) would be (-1.5,0.5) and is expected as (-1,0), with both
  // halves dropped toward zero.
  EXPECT_EQ(box<int>({-3, 0}, {0, 1}).cog(), vec<int>({-1, 0}));
  EXPECT_EQ(box<double>({0, 0}, {3, 4}).diagonal(), 5);
  expectError<TypeError>([] { box<int>({0}, {1}).diagonal(); }, "int Vector<int>::distance(const Vector&) const",
                         "Method not available for type 'int'");
  // Corners come in this order: x varies fastest, starting from the upper corner. A default box
  // gives a single vertex.
  const Vertices<float> corners = box<float>({0, 0}, {1, 2}).vertices();
  ASSERT_EQ(corners.getNumVertices(), 4);
  EXPECT_EQ(corners[0], vec<float>({1, 2}));
  EXPECT_EQ(corners[1], vec<float>({0, 2}));
  EXPECT_EQ(corners[2], vec<float>({1, 0}));
  EXPECT_EQ(corners[3], vec<float>({0, 0}));
  EXPECT_EQ(BoundingBox<float>().vertices().getNumVertices(), 1);
}
