/*
 * Tests for the vertex stack, an ordered set of vertex lists (levels) that normally share one
 * server. The tests cover counting construction and which server a stack adopts, detach packing
 * levels from several servers into one, and appending or prepending stacks. They also cover
 * selection sort by a key coordinate, removal, reversal, concatenation and the closest-point map.
 * The helpers build a one-coordinate level on a server of its own and read a level's first
 * coordinate as its key.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

#include "foundation/sizeerror.h"
#include "geometry/curvestack.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::indexes;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// A level of one-coordinate vertices on a server of its own.
Vertices<float> level(std::initializer_list<float> xs) {
  Vertices<float> v(1, static_cast<int>(xs.size()), 0, 0);
  int p = 0;
  for (float x : xs) v[p++][0] = x;
  return v;
}

// The first coordinate of the first vertex of level i, which is what sort(0) compares in these
// tests.
float key(const VertexStack<float>& s, int i) {
  return s[i][0][0];
}

}  // namespace

TEST(VertexStack, CountingConstructor) {
  // The arguments give space 3, height 3 and 4 vertices per level, so level 2 uses slots 8 to 11.
  // The count of 4 is the stack plus its three levels. Detach leaves the server alone because
  // every level already lies on it.
  VertexStack<float> s(3, 3, 4, 0, 0);
  EXPECT_EQ(s.getHeight(), 3);
  EXPECT_EQ(s.getNumVertices(), 12);
  EXPECT_EQ(s.getSpace(), 3);
  EXPECT_EQ(indexes(s[2]), (std::vector<int>{8, 9, 10, 11}));
  EXPECT_EQ(s.getServer()->getRefs(), 4);
  VertexServer<float>* server = s.getServer();
  s.detach();
  EXPECT_EQ(s.getServer(), server);
}

TEST(VertexStack, EmptyStack) {
  VertexStack<float> s;
  EXPECT_EQ(s.getHeight(), 0);
  EXPECT_EQ(s.getSpace(), 0);
  s.detach();
  EXPECT_EQ(s.getServer(), nullptr);
  EXPECT_EQ(s.cat().getNumVertices(), 0);
  std::ostringstream os;
  s.print("", os);
  EXPECT_EQ(os.str(), "Shape: \n Server: (nil)\n Height: 0\n");
}

// The stack adopts the server and space of the first list appended. Later levels keep their own
// servers until detach.
TEST(VertexStack, InsertAdoptsTheFirstServer) {
  VertexStack<float> s;
  Vertices<float> a = level({1, 2});
  Vertices<float> b(4, 1, 0, 0);
  s.append(a);
  s.append(b);
  EXPECT_EQ(s.getServer(), a.getServer());
  EXPECT_EQ(s[1].getServer(), b.getServer());
  EXPECT_EQ(s.getSpace(), 1);
}

TEST(VertexStack, DetachPacksLevelsFromSeveralServers) {
  VertexStack<float> s;
  Vertices<float> a = level({1, 2});
  Vertices<float> b = level({3});
  s.append(a);
  // Levels of 2, 1 and 2 vertices are packed into one new server of 5 slots, referenced by the
  // stack and its three levels. The third level moves to slots 3 and 4, list a keeps its old
  // server and coordinates, and a second detach changes nothing.
  s.append(b);
  s.append(a);
  s.detach();
  VertexServer<float>* packed = s.getServer();
  EXPECT_EQ(packed->getSize(), 5);
  EXPECT_EQ(packed->getRefs(), 4);
  EXPECT_EQ(indexes(s[2]), (std::vector<int>{3, 4}));
  EXPECT_EQ(s[1][0][0], 3);
  EXPECT_NE(a.getServer(), packed);
  EXPECT_EQ(a[1][0], 2);
  s.detach();
  EXPECT_EQ(s.getServer(), packed);
}

TEST(VertexStack, DetachSeparatesAClone) {
  VertexStack<float> s(1, 1, 2, 0, 0);
  // The clone shares the server until detach. After that, writes to one stack do not reach the
  // other.
  VertexStack<float>* clone = s.clone();
  s.detach();
  EXPECT_NE(s.getServer(), clone->getServer());
  s[0][0][0] = 5;
  (*clone)[0][0][0] = 7;
  EXPECT_EQ(s[0][0][0], 5);
  delete clone;
}

TEST(VertexStack, AppendAndPrependStacks) {
  VertexStack<float> xy, z;
  xy.append(level({1}));
  xy.append(level({2}));
  z.append(level({3}));
  // Both start from z = {3}. Appending xy gives keys 3, 1, 2, and prepending it gives 1, 2, 3.
  VertexStack<float> appended(z), prepended(z);
  appended.append(xy);
  prepended.prepend(xy);
  EXPECT_EQ(key(appended, 0), 3);
  EXPECT_EQ(key(appended, 2), 2);
  EXPECT_EQ(key(prepended, 0), 1);
  EXPECT_EQ(key(prepended, 2), 3);
}

TEST(VertexStack, SortIsASelectionSort) {
  VertexStack<float> s;
  for (float k : {3.f, 1.f, 2.f}) s.append(level({k}));
  s.sort(0);
  EXPECT_EQ(key(s, 0), 1);
  EXPECT_EQ(key(s, 2), 3);
  VertexStack<float> t;
  // Sorting X = 2, Y = 2, Z = 1 first swaps Z into place 0, giving Z, Y, X. Y then stays ahead of
  // X, so equal keys end up reversed. An empty level has no key and throws SizeError.
  Vertices<float> X = level({2}), Y = level({2}), Z = level({1});
  t.append(X);
  t.append(Y);
  t.append(Z);
  t.sort(0);
  EXPECT_EQ(t[0].getServer(), Z.getServer());
  EXPECT_EQ(t[1].getServer(), Y.getServer());
  EXPECT_EQ(t[2].getServer(), X.getServer());
  t.append(Vertices<float>(1, 0, 0, 0));
  EXPECT_THROW(t.sort(0), SizeError);
}

TEST(VertexStack, RemoveReverseAndCat) {
  VertexStack<float> s;
  // Levels {1,10}, {2,20}, {3,30}. Removing level 1 and reversing leaves {3,30} and {1,10}, so cat
  // gives 3, 30, 1, 10 on a server of its own.
  for (float k : {1.f, 2.f, 3.f}) s.append(level({k, 10 * k}));
  s.remove(1);
  s.reverse();
  const Vertices<float> all = s.cat();
  EXPECT_EQ(all.getNumVertices(), 4);
  EXPECT_EQ(all[0][0], 3);
  EXPECT_EQ(all[3][0], 10);
  EXPECT_NE(all.getServer(), s.getServer());
}

TEST(VertexStack, ClosestPointMap) {
  VertexStack<double> s;
  s.append(withPoints<Vertices<double>, double>(1, {{0}, {5}}));
  s.append(withPoints<Vertices<double>, double>(1, {{0}, {9}}));
  // Each entry is a (level, position) pair on a stack of space 2. Vertex 0 of level 1 ties with
  // vertex 0 of level 0, and the earlier one is kept.
  const VertexStack<int> self = s.closestPointMap(s);
  EXPECT_EQ(self.getSpace(), 2);
  EXPECT_EQ(self[0][1], vec<int>({0, 1}));
  EXPECT_EQ(self[1][0], vec<int>({0, 0}));  // an earlier vertex at the same place wins
  EXPECT_EQ(self[1][1], vec<int>({1, 1}));
  VertexStack<double> wide;
  wide.append(withPoints<Vertices<double>, double>(2, {{0, 0}}));
  // A dimension mismatch surfaces from the vector subtraction. An empty other stack throws
  // SizeError as well.
  expectError<SizeError>([&] { s.closestPointMap(wide); }, "Vector<T> Vector<T>::operator-(const Vector&) const",
                         "Incompatible vector dimensions");
  EXPECT_THROW(s.closestPointMap(VertexStack<double>()), SizeError);
}

TEST(VertexStack, AssignFromAVertexListIsABadCast) {
  VertexStack<float> s;
  Vertices<float> v;
  // Through a client reference, assigning a plain list to a stack throws bad_cast.
  VertexClient<float>& target = s;
  EXPECT_THROW(target = v, std::bad_cast);
}
