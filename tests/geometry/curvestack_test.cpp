/*
 * Exercises CurveStack: construction with a vertex count per level, the closure and type checks on
 * inserted curves, stack append and prepend, openness passed down to levels, branching read from
 * successive level depths, server sharing by copies, conversion from a VertexStack, and the
 * closest point map. The helper `at` builds one-vertex contours whose third coordinate gives a
 * level its depth, so order and branching can be read off that coordinate. Errors are checked
 * through expectError with the throwing method's signature and message.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "geometry/curvestack.h"
#include "shapetesting.h"

using shapetesting::curve;
using shapetesting::expectError;
using shapetesting::indexes;
using shapetesting::vec;

namespace {

// A closed 3-D contour of one vertex at depth z.
Curve<float> at(float z, bool open = false) {
  // Space 3 with a single vertex; `open` sets the contour's closure, so a closed stack only
  // accepts calls with the default.
  Curve<float> c(3, 1, 0, 0, open);
  c[0] = vec<float>({0, 0, z});
  return c;
}

}  // namespace

TEST(CurveStack, CountingConstructor) {
  // Two levels of four vertices each draw from one server of 8 vertices, so level 1 holds indexes
  // 4 to 7.
  CurveStack<float> s(3, 2, 4, 0, 0, false);
  EXPECT_EQ(s.getHeight(), 2);
  EXPECT_EQ(s.getServer()->getSize(), 8);
  EXPECT_EQ(indexes(s[1]), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_TRUE(s[1].isClosed());
  EXPECT_EQ(s.getShapeType(), CLOSED_CURVE_STACK);
  // Three references for a stack with two levels.
  EXPECT_EQ(s.getServer()->getRefs(), 3);
  VertexServer<float>* server = s.getServer();
  s.detach();
  EXPECT_EQ(s.getServer(), server);
  // Even with no level the stack has a server, and its shape type follows the open flag.
  CurveStack<float> empty(3, 0, 0, 0, 0, true);
  EXPECT_NE(empty.getServer(), nullptr);
  EXPECT_EQ(empty.getShapeType(), OPEN_CURVE_STACK);
  EXPECT_FALSE(empty.isBranching());
}

TEST(CurveStack, InsertionChecks) {
  CurveStack<float> s(3, 0, 0, 0, 0, true);
  // A closed curve on an open stack throws from insert, and the stack stays at height 0.
  expectError<TypeError>([&] { s.append(at(0)); }, "void CurveStack<T>::insert(...)", "Closure mismatch");
  EXPECT_EQ(s.getHeight(), 0);
  Curve<float> open = at(0, true);
  s.append(open);
  // An accepted level refers to the appended curve's server.
  EXPECT_EQ(s[0].getServer(), open.getServer());
  Vertices<float> plain(3, 1, 0, 0);
  // Plain Vertices are not curves: append and insert both throw std::bad_cast, and the height
  // stays 1.
  EXPECT_THROW(s.append(plain), std::bad_cast);
  EXPECT_THROW(s.insert(0, plain), std::bad_cast);
  EXPECT_EQ(s.getHeight(), 1);
}

TEST(CurveStack, StackFormsGoThroughTheChecks) {
  CurveStack<float> own, two;
  own.append(at(0));
  two.append(at(1));
  two.append(at(2));
  // Each copy starts from `own` alone, so depths read 0,1,2 after append and 1,2,0 after prepend.
  CurveStack<float> appended(own), prepended(own);
  appended.append(two);
  prepended.prepend(two);
  EXPECT_EQ(appended[2][0][2], 2);
  EXPECT_EQ(prepended[0][0][2], 1);
  EXPECT_EQ(prepended[2][0][2], 0);
  VertexStack<float> plain;
  plain.append(Vertices<float>(3, 1, 0, 0));
  EXPECT_THROW(own.append(plain), std::bad_cast);
}

TEST(CurveStack, SetOpenReachesEveryLevel) {
  CurveStack<float> s;
  for (float z : {0.f, 1.f, 2.f}) s.append(at(z));
  // Opening the stack opens each of its three levels.
  s.setOpen(true);
  EXPECT_EQ(s.getShapeType(), OPEN_CURVE_STACK);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s[i].isOpen());
}

TEST(CurveStack, BranchingComparesSuccessiveDepths) {
  // {0,1,1,2} repeats depth 1 on successive levels; {0,1,0} comes back to 0 without a repeat; one
  // level cannot branch.
  const struct { std::vector<float> depths; bool branching; } cases[] = {
      {{0, 1, 1, 2}, true}, {{0, 1, 0}, false}, {{3}, false}};
  for (auto& c : cases) {
    CurveStack<float> s;
    for (float z : c.depths) s.append(at(z));
    EXPECT_EQ(s.isBranching(), c.branching);
  }
  CurveStack<float> withEmpty;
  withEmpty.append(at(1));
  // An empty level between two depth-1 levels does not make them successive.
  withEmpty.append(Curve<float>(3, 0, 0, 0, false));
  withEmpty.append(at(1));
  EXPECT_FALSE(withEmpty.isBranching());
}

TEST(CurveStack, CopiesShareAndKeepLevelClosures) {
  CurveStack<float> s;
  s.append(at(0));
  s.append(at(1));
  s.level(1).setOpen(true);
  CurveStack<float> copy(s);
  EXPECT_TRUE(copy[1].isOpen());
  EXPECT_FALSE(copy[0].isOpen());
  // The copy shares the server, so this write shows in s.
  copy[0][0][0] = 9;
  EXPECT_EQ(s[0][0][0], 9);
  CurveStack<float> assigned;
  assigned.setOpen(true);
  // Assignment takes the source's closure and each level's own.
  assigned = s;
  EXPECT_FALSE(assigned.isOpen());
  EXPECT_TRUE(assigned[1].isOpen());
  VertexStack<float> plain;
  VertexClient<float>& target = assigned;
  // Assigning a plain VertexStack through the base reference throws std::bad_cast.
  EXPECT_THROW(target = plain, std::bad_cast);
}

TEST(CurveStack, ConvertingConstructorAndLevelAccess) {
  VertexStack<float> plain;
  plain.append(Vertices<float>(3, 2, 0, 0));
  plain.append(Vertices<float>(3, 1, 0, 0));
  // Each converted level shares its server with the matching plain level, and `plain` keeps its
  // height.
  CurveStack<float> converted(plain, true);
  EXPECT_EQ(converted.getHeight(), 2);
  EXPECT_TRUE(converted[1].isOpen());
  EXPECT_EQ(converted[0].getServer(), plain[0].getServer());
  EXPECT_EQ(plain.getHeight(), 2);
  EXPECT_EQ(&converted.getFirstCurve(), &converted.level(0));
  EXPECT_EQ(&converted.getLastCurve(), &converted.level(1));
  // An empty stack has no first or last curve, so both calls throw SizeError.
  EXPECT_THROW(CurveStack<float>().getFirstCurve(), SizeError);
  EXPECT_THROW(CurveStack<float>().getLastCurve(), SizeError);
}

TEST(CurveStack, ClosestPointMapIsAClosedIntStack) {
  CurveStack<double> s;
  Curve<double> c = curve<double>(false, {{0, 0}, {1, 0}});
  s.append(c);
  // The map of a stack onto itself is a closed stack of int vectors; the entry for vertex 1 of
  // level 0 is (0, 1).
  const CurveStack<int> map = s.closestPointMap(s);
  EXPECT_FALSE(map.isOpen());
  EXPECT_EQ(map[0][1], vec<int>({0, 1}));
}
