/*
 * Tests for the vertex list, a sequence of indexes into the slots of a shared server. They cover
 * construction and sharing, resizing, insertions that take fresh slots at the server's end, and
 * list editing. They also cover first extremes, cyclic matching on float sums, closest pairs and
 * maps checked against brute force, the axial mean direction, and the dump. The listOf helper
 * gives each slot its own index as its coordinate, so results can be read as indexes or as values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <typeinfo>

#include "foundation/programerror.h"
#include "foundation/sizeerror.h"
#include "geometry/vertexstack.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::indexes;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// A list over a server of `slots` slots whose entries are the given indexes.
Vertices<float> listOf(std::vector<int> entries, int slots = 12) {
  Vertices<float> v(1, slots, 0, 0);
  // Slot i holds the coordinate i, on a server of 12 slots by default.
  for (int i = 0; i < slots; ++i) v.getServer()->vertex(i)[0] = float(i);
  v.setSize(static_cast<int>(entries.size()), false);
  for (size_t p = 0; p < entries.size(); ++p) v.setIndex(static_cast<int>(p), entries[p]);
  return v;
}

}  // namespace

// A copy shares both the server and its slots, so writing through the copy changes v. A default
// list has no space and no vertices.
TEST(Vertices, ConstructionAndSharing) {
  Vertices<float> v(2, 3, 0, 0);
  EXPECT_EQ(indexes(v), (std::vector<int>{0, 1, 2}));
  Vertices<float> copy(v);
  copy[1] = vec<float>({5, 6});
  EXPECT_EQ(v[1], vec<float>({5, 6}));
  Vertices<float> none;
  EXPECT_EQ(none.getSpace(), 0);
  EXPECT_EQ(none.getNumVertices(), 0);
}

TEST(Vertices, SetSizeTable) {
  // With automatic numbering, new positions continue from the last index, not the largest: {7,4}
  // grows with 5, 6, 7. Without it they point at 0, shrinking keeps the leading positions, and an
  // empty list starts at 0.
  const struct { std::vector<int> before; int n; bool automatic; std::vector<int> after; } cases[] = {
      {{4, 7}, 5, true, {4, 7, 8, 9, 10}}, {{7, 4}, 5, true, {7, 4, 5, 6, 7}}, {{4, 7}, 5, false, {4, 7, 0, 0, 0}},
      {{4, 7}, 1, true, {4}},             {{}, 3, true, {0, 1, 2}}};
  for (auto& c : cases) {
    Vertices<float> v = listOf(c.before);
    v.setSize(c.n, c.automatic);
    EXPECT_EQ(indexes(v), c.after);
  }
}

TEST(Vertices, NewVerticesTakeNewSlotsAtTheEnd) {
  Vertices<float> v(1, 3, 0, 0);
  Vertices<float> before(v);
  // The prepend takes slot 3, the next free slot on the server, and the insert takes slot 4. The
  // earlier copy keeps its own index list {0, 1, 2}.
  v.prepend(vec<float>({9}));
  EXPECT_EQ(indexes(v), (std::vector<int>{3, 0, 1, 2}));
  v.insert(1, vec<float>({8}));
  EXPECT_EQ(indexes(v), (std::vector<int>{3, 4, 0, 1, 2}));
  EXPECT_EQ(indexes(before), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(v.getServer()->getSize(), 5);
  // Appending one of its own vertices: the slot it reads from must survive the growth.
  for (int i = 0; i < 50; ++i) v.append(v[0]);
  // After 50 appends there are 55 positions. The last one, 54, holds the prepended value 9.
  EXPECT_EQ(v[54], vec<float>({9}));
}

TEST(Vertices, AppendOfAListSharesOrCopies) {
  Vertices<float> a(1, 2, 0, 0);
  Vertices<float> same(a);
  // A list on the same server appends its indexes without new slots, so self-append doubles 4
  // positions to 8. A list on another server has its vertices copied into new slots: b's server
  // grows from 1 to 3.
  a.append(same);
  EXPECT_EQ(indexes(a), (std::vector<int>{0, 1, 0, 1}));
  a.append(a);
  EXPECT_EQ(a.getNumVertices(), 8);
  Vertices<float> other = withPoints<Vertices<float>, float>(1, {{5}, {6}});
  Vertices<float> b(1, 1, 0, 0);
  b.append(other);
  EXPECT_EQ(b.getServer()->getSize(), 3);
  EXPECT_EQ(b[2], vec<float>({6}));
}

TEST(Vertices, ListEditing) {
  Vertices<float> v = listOf({0, 1, 2, 3, 4});
  // remove(1, 3) drops positions 1 to 3 inclusive, and removeOutside(1, 3) keeps just those. With
  // reversed bounds, removeOutside changes nothing.
  v.remove(1, 3);
  EXPECT_EQ(indexes(v), (std::vector<int>{0, 4}));
  v = listOf({0, 1, 2, 3, 4, 5});
  v.removeOutside(1, 3);
  EXPECT_EQ(indexes(v), (std::vector<int>{1, 2, 3}));
  v.removeOutside(3, 1);
  EXPECT_EQ(indexes(v), (std::vector<int>{1, 2, 3}));
  // setOrigin(k) rotates the list so that position k comes first. A k outside 0 to 4 leaves the
  // list as it is.
  const struct { int k; std::vector<int> after; } origins[] = {
      {2, {2, 3, 4, 0, 1}}, {0, {0, 1, 2, 3, 4}}, {-1, {0, 1, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}}};
  for (auto& c : origins) {
    Vertices<float> w = listOf({0, 1, 2, 3, 4});
    w.setOrigin(c.k);
    EXPECT_EQ(indexes(w), c.after) << c.k;
  }
}

TEST(Vertices, ExtremesAreTheFirstPositions) {
  // The maximum 9 appears first at position 2 and the minimum 0 first at position 3. A single
  // vertex and an empty list both give 0.
  Vertices<float> v = listOf({3, 1, 9, 0, 2, 9, 0});
  EXPECT_EQ(v.findMax(0), 2);
  EXPECT_EQ(v.findMin(0), 3);
  EXPECT_EQ(listOf({5}).findMax(0), 0);
  EXPECT_EQ(listOf({}).findMin(0), 0);
}

TEST(Vertices, FindMatchPrefersTheSmallestShift) {
  // findMatch returns the shift k that maximises the sum over j of a[(j+k)%n]·b[j]. For equal
  // lists of period 2, shifts 0 and 2 tie and the smaller wins. For c and d, only k = 1 pairs the
  // 1s, and match rotates c so that c[0] is 1.
  Vertices<int> a = withPoints<Vertices<int>, int>(1, {{1}, {0}, {1}, {0}});
  Vertices<int> b = withPoints<Vertices<int>, int>(1, {{1}, {0}, {1}, {0}});
  EXPECT_EQ(a.findMatch(b), 0);
  Vertices<int> c = withPoints<Vertices<int>, int>(1, {{0}, {1}, {0}, {0}});
  Vertices<int> d = withPoints<Vertices<int>, int>(1, {{1}, {0}, {0}, {0}});
  EXPECT_EQ(c.findMatch(d), 1);
  c.match(d);
  EXPECT_EQ(c[0][0], 1);
  expectError<SizeError>([&] { a.findMatch(withPoints<Vertices<int>, int>(1, {{1}})); },
                         "int Vertices<T>::findMatch(const Vertices&) const", "Size mismatch");
}

// The shift is chosen on float sums whose rounding depends on the order of the additions: the other's vertices
// repeat with a period, so shifts a period apart add the same terms, only rotated, and only the rounding of the
// summation order (vertex j+k against vertex j, j ascending, coordinates ascending) tells them apart.
TEST(Vertices, FindMatchFollowsTheSummationOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (int trial = 0; trial < 200; ++trial) {
    const int period = 2 + trial % 5, n = period * (2 + trial % 4), d = 1 + trial % 3;
    Vertices<float> a(d, n, 0, 0), b(d, n, 0, 0);
    for (int p = 0; p < n; ++p)
      for (int c = 0; c < d; ++c) {
        // Some coordinates are scaled by 1e7, so adding in a different order rounds to a different
        // float sum.
        const float scale = (p + c) % 3 == 0 ? 1e7f : 1.0f;
        a[p][c] = unit(random) * scale;
        b[p][c] = p < period ? unit(random) * scale : b[p - period][c];
      }
    int expected = 0;
    float best = 0;
    for (int k = 0; k < n; ++k) {
      float sum = 0;
      for (int j = 0; j < n; ++j) sum += a[(j + k) % n].scalarProduct(b[j]);
      // The reference uses a strict comparison, so among equal sums the earliest shift is kept.
      if (k == 0 || sum > best) best = sum, expected = k;
    }
    EXPECT_EQ(a.findMatch(b), expected) << "trial " << trial;
  }
}

TEST(Vertices, FindMatchOfVerticesOfUnequalLengths) {
  Vertices<double> a = withPoints<Vertices<double>, double>(2, {{1, 0}, {0, 1}, {1, 1}});
  Vertices<double> b = withPoints<Vertices<double>, double>(2, {{1, 0}, {0, 1}, {1, 1}});
  b[2] = vec<double>({1, 1, 1});
  // Vertices of unequal lengths fail in scalarProduct. Two empty lists give shift 0.
  expectError<SizeError>([&] { a.findMatch(b); }, "T Vector<T>::scalarProduct(const Vector&) const",
                         "The two vectors have different sizes");
  EXPECT_EQ(Vertices<double>().findMatch(Vertices<double>()), 0);
}

// Large lists take a sweep instead of every pair: the pair found must be the one every pair would give, ties
// (coordinates on a coarse grid, repeated vertices) and a far outlier included.
template <class T>
void expectClosestPairAsEveryPairGives(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> cell(-6, 6);
  std::uniform_real_distribution<double> fine(-3, 3);
  for (int round = 0; round < 40; ++round) {
    const int n = 20 + round, m = 30 + 2 * round;
    const bool coarse = round % 2 == 0;
    const auto fill = [&](int count) {
      Vertices<T> v(3, count, 0, 0);
      for (int p = 0; p < count; ++p)
        for (int c = 0; c < 3; ++c) v[p][c] = static_cast<T>(coarse ? cell(rng) * 0.5 : fine(rng));
      return v;
    };
    Vertices<T> a = fill(n), b = fill(m);
    // Every fifth round has a far outlier.
    if (round % 5 == 0) b[m - 1][0] = static_cast<T>(1e6);
    int expectedI = 0, expectedJ = 0;
    // The brute force uses a strict comparison and scans p and then q, so among equal distances
    // the first pair in that order is the expected one.
    T best = a[0].sdistance(b[0]);
    for (int p = 0; p < n; ++p)
      for (int q = 0; q < m; ++q)
        if (a[p].sdistance(b[q]) < best) {
          best = a[p].sdistance(b[q]);
          expectedI = p;
          expectedJ = q;
        }
    int i = -1, j = -1;
    a.closestPoints(b, i, j);
    EXPECT_EQ(i, expectedI) << "round " << round;
    EXPECT_EQ(j, expectedJ) << "round " << round;
  }
}

TEST(Vertices, ClosestPointsOfLargeListsAsEveryPairGives) {
  expectClosestPairAsEveryPairGives<float>(3);
  expectClosestPairAsEveryPairGives<double>(4);
  expectClosestPairAsEveryPairGives<long double>(5);
}

TEST(Vertices, ClosestPointsTieBreaksAndEmptySides) {
  // Squared distances 1 occur for pairs (0,1), (1,0) and (1,2), and the first of them, (0,1),
  // wins. In the map, vertex 10 ties between 11 at position 0 and 9 at position 2, and position 0
  // is kept.
  Vertices<double> a = withPoints<Vertices<double>, double>(1, {{0}, {10}});
  Vertices<double> b = withPoints<Vertices<double>, double>(1, {{11}, {-1}, {9}});
  int i = -1, j = -1;
  a.closestPoints(b, i, j);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 1);
  const Vector<int> map = a.closestPointMap(b);
  EXPECT_EQ(map[0], 1);
  EXPECT_EQ(map[1], 0);
  Vertices<double> empty(1, 0, 0, 0);
  // closestPoints throws with either side empty. closestPointMap throws only when the other list
  // is empty, and returns an empty map when this list is.
  EXPECT_THROW(a.closestPoints(empty, i, j), SizeError);
  EXPECT_THROW(empty.closestPoints(a, i, j), SizeError);
  EXPECT_THROW(a.closestPointMap(empty), SizeError);
  EXPECT_EQ(empty.closestPointMap(a).getSize(), 0);
}

TEST(Vertices, MeanDirectionIsAxial) {
  // Seen as vectors, (1,0) and (-1,0) would cancel. Treated as axes they agree, so the mean is
  // (1,0) with or without weights.
  Vertices<double> v = withPoints<Vertices<double>, double>(2, {{1, 0}, {-1, 0}});
  for (bool weighted : {false, true}) {
    const Vector<double> m = v.meanDirection(vec<double>({0, 0}), weighted);
    EXPECT_NEAR(m[0], 1, 1e-12);
    EXPECT_NEAR(m[1], 0, 1e-12);
  }
  Vertices<double> empty(2, 0, 0, 0);
  // An empty list gives NaN. Space 3 raises ProgramError, while integer coordinates give an empty
  // vector with no dimension error.
  EXPECT_TRUE(std::isnan(empty.meanDirection(vec<double>({0, 0}), false)[0]));
  Vertices<double> flat(3, 1, 0, 0);
  expectError<ProgramError>([&] { flat.meanDirection(vec<double>({0, 0, 0}), false); },
                            "Vector<T> Vertices<T>::meanDirectionVector(...) const", "Space dimension is not 2");
  Vertices<int> ints(3, 1, 0, 0);
  EXPECT_EQ(ints.meanDirection(vec<int>({0}), true).getSize(), 0);
}

TEST(Vertices, MeanDirectionLeavesOutAVertexOnTheCentre) {
  // The vertex lying on the centre is left out, so only (0,2) counts and the result is the unit
  // (0,1).
  Vertices<double> v = withPoints<Vertices<double>, double>(2, {{0, 2}, {0, 0}});
  const Vector<double> m = v.meanDirection(vec<double>({0, 0}), false);
  EXPECT_NEAR(m[0], 0, 1e-12);
  EXPECT_NEAR(m[1], 1, 1e-12);
}

TEST(Vertices, AssignFromAnotherKindIsABadCast) {
  Vertices<float> v;
  VertexStack<float> s;
  Shape<float>& target = v;
  // Through a Shape reference, assigning a stack to a list throws bad_cast.
  EXPECT_THROW(target = s, std::bad_cast);
}

TEST(Vertices, Dump) {
  Vertices<float> v;
  // A list with no server still holds and dumps its indexes.
  v.setSize(2, false);
  v.setIndex(0, 3);
  v.setIndex(1, 1);
  std::ostringstream os;
  v.print("", os);
  EXPECT_EQ(os.str(), "Shape: \n Server: (nil)\n Size = 2\n Indexes = \n   3\n   1\n");
}
