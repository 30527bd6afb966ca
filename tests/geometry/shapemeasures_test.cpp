// Shape<T> measures and nearest neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// A locator lists indices: one for a vertex of Vertices, and level then index for a VertexStack,
// as onStack shows.
typedef std::vector<Vector<unsigned int>> Locators;

Vector<unsigned int> at(unsigned int p) { return vec<unsigned int>({p}); }

// Two levels of one vertex each: (0, 0) and (3, 4).
VertexStack<double> twoLevels() {
  VertexStack<double> stack;
  stack.append(withPoints<Vertices<double>, double>(2, {{0, 0}}));
  stack.append(withPoints<Vertices<double>, double>(2, {{3, 4}}));
  return stack;
}

}  // namespace

// An empty shape has no centre, and the error comes from cog itself.
TEST(ShapeCog, MeanOfTheVertices) {
  expectError<SizeError>([] { Vertices<double>().cog(); }, "Vector<T> Shape<T>::cog() const",
                         "This shape contains no vertex");
  EXPECT_EQ((withPoints<Vertices<double>, double>(2, {{1, 2}}).cog()), vec<double>({1, 2}));
  // The int mean truncates toward zero: (0 + 3) / 2 = 1 and (0 - 3) / 2 = -1. Likewise (1 + 2) / 2
  // = 1 in the next line.
  EXPECT_EQ((withPoints<Vertices<int>, int>(2, {{0, 0}, {3, -3}}).cog()), vec<int>({1, -1}));
  EXPECT_EQ((withPoints<Vertices<int>, int>(2, {{1, 0}, {2, 0}}).cog()), vec<int>({1, 0}));
  // The centre is taken over the vertices of every level: ((0 + 3) / 2, (0 + 4) / 2).
  EXPECT_EQ(twoLevels().cog(), vec<double>({1.5, 2}));
}

TEST(ShapeDistances, PairwiseAndRms) {
  const Vertices<double> a = withPoints<Vertices<double>, double>(2, {{0, 0}, {1, 1}});
  const Vertices<double> b = withPoints<Vertices<double>, double>(2, {{3, 4}, {1, 1}});
  // Pairwise squared distances: (3, 4) - (0, 0) gives 9 + 16 = 25, and the second pair coincides.
  // The RMS is then sqrt((25 + 0) / 2).
  EXPECT_EQ(a.squareDistances(b), vec<double>({25, 0}));
  EXPECT_DOUBLE_EQ(a.rmsDistance(b), std::sqrt(12.5));
  EXPECT_EQ(a.squareDistances(Vertices<double>(a)), vec<double>({0, 0}));  // a sharer is another shape

  const Vertices<double> empty;
  // For a shape paired with itself, the identity check comes before any size check, even when the
  // shape is empty.
  expectError<ValueError>([&] { empty.squareDistances(empty); },
                          "Vector<T> Shape<T>::squareDistances(const Shape<T>&) const",
                          "Argument shape is equal to this");
  expectError<SizeError>([&] { a.squareDistances(empty); },
                         "Vector<T> Shape<T>::squareDistances(const Shape<T>&) const",
                         "The two shapes have distinct sizes");
  // Two distinct empty shapes pass both checks and give an empty distance vector, whose mean then
  // fails.
  expectError<SizeError>([&] { empty.rmsDistance(Vertices<double>()); }, "T Vector<T>::mean() const",
                         "This vector is empty.");
}

TEST(ShapeDistances, NearestNeighbourDistances) {
  EXPECT_EQ(Vertices<double>().squareNearestNeighborDistances().getSize(), 0);
  // A lone vertex has no neighbour and reports 0. Two coincident vertices are each other's
  // neighbours at 0.
  EXPECT_EQ((withPoints<Vertices<double>, double>(2, {{5, 5}}).squareNearestNeighborDistances()), vec<double>({0}));
  EXPECT_EQ((withPoints<Vertices<double>, double>(2, {{5, 5}, {5, 5}}).squareNearestNeighborDistances()),
            vec<double>({0, 0}));
  // Each level's only vertex finds its neighbour on the other level: 3^2 + 4^2 = 25.
  EXPECT_EQ(twoLevels().squareNearestNeighborDistances(), vec<double>({25, 25}));

  const Vertices<double> line = withPoints<Vertices<double>, double>(1, {{0}, {1}, {3}});
  const Vertices<double> probes = withPoints<Vertices<double>, double>(1, {{2}, {-2}});
  // Probe 2 is 1 away from both 1 and 3, giving 1. Probe -2 is nearest to 0, giving 4. The next
  // line takes square roots: 1 and 2.
  EXPECT_EQ(probes.squareNearestNeighborDistances(line), vec<double>({1, 4}));
  EXPECT_EQ(probes.nearestNeighborDistances(line), vec<double>({1, 2}));
  // An empty other shape fails in min over no candidates, not in a check of its own.
  expectError<SizeError>([&] { probes.squareNearestNeighborDistances(Vertices<double>()); },
                         "T Vector<T>::min() const", "This vector is empty.");
  // An empty shape returns an empty result without searching the other shape.
  EXPECT_EQ(Vertices<double>().squareNearestNeighborDistances(line).getSize(), 0);
  // The shape passed as its own argument is refused even through the non-squared form, which
  // reports the squared form's check.
  expectError<ValueError>([&] { line.nearestNeighborDistances(line); },
                          "Vector<T> Shape<T>::squareNearestNeighborDistances(const Shape<T>&) const",
                          "Argument s is equal to this");
}

TEST(ShapeStats, MeanAndLargestNorm) {
  // The start values 7 prove that an empty shape overwrites both outputs with 0.
  double mean = 7, max = 7;
  Vertices<double> empty;
  empty.stats(mean, max);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(max, 0);
  Vertices<double> v = withPoints<Vertices<double>, double>(2, {{3, 4}, {0, 0}});
  // The norms are 5 and 0, so the mean is 2.5 and the largest is 5.
  v.stats(mean, max);
  EXPECT_EQ(mean, 2.5);
  EXPECT_EQ(max, 5);
}

TEST(ShapeNeighbours, WithinAShapeSkipsCoincidentVertices) {
  // A single vertex gets one locator, default-constructed.
  EXPECT_EQ((withPoints<Vertices<double>, double>(1, {{4}}).nearestNeighbors()), Locators(1));
  // Vertex 1 is 1 away from vertex 0 and 2 away from vertex 2, so it points at 0. Vertex 2, at 3,
  // points at vertex 1.
  EXPECT_EQ((withPoints<Vertices<double>, double>(1, {{0}, {1}, {3}}).nearestNeighbors()),
            (Locators{at(1), at(0), at(1)}));
  // Vertex 1 is 1 away from both 0 and 2, and the first of the tied vertices wins.
  EXPECT_EQ((withPoints<Vertices<double>, double>(1, {{0}, {1}, {2}}).nearestNeighbors())[1], at(0));
  // The two vertices at 0 skip each other, because coincident vertices are not neighbours within a
  // shape. Vertex 2 is equally far from both and takes the first, index 0.
  EXPECT_EQ((withPoints<Vertices<double>, double>(1, {{0}, {0}, {5}}).nearestNeighbors()),
            (Locators{at(2), at(2), at(0)}));
  const Locators onStack = twoLevels().nearestNeighbors();
  EXPECT_EQ(onStack[0], vec<unsigned int>({1, 0}));
  EXPECT_EQ(onStack[1], vec<unsigned int>({0, 0}));
}

TEST(ShapeNeighbours, InAnotherShapeAcceptsDistanceZero) {
  const Vertices<double> line = withPoints<Vertices<double>, double>(1, {{0}, {1}, {1}, {3}});
  const Vertices<double> probes = withPoints<Vertices<double>, double>(1, {{1}, {2}, {10}});
  // Probe 1 coincides with line vertices 1 and 2 and takes the first. Probe 2 ties vertex 1 and
  // vertex 3 at distance 1 and takes vertex 1.
  EXPECT_EQ(probes.nearestNeighbors(line), (Locators{at(1), at(1), at(3)}));
  // Unlike the distance methods, searching a shape against itself is allowed here.
  EXPECT_EQ(line.nearestNeighbors(line)[2], at(1));  // the first vertex at the same place
  EXPECT_THROW(probes.nearestNeighbors(Vertices<double>()), SizeError);
  // An empty probe shape returns at once, even though the other shape is not empty.
  EXPECT_TRUE(Vertices<double>().nearestNeighbors(line).empty());
}

namespace {

// Large enough for the tree search: points on a coarse grid, so that many are equally near and many coincide.
// The expected answer is the first nearest vertex of s in walk order, found the direct way.
template <class T>
void treeSearchAnswersAsTheWalk(bool oneServer) {
  unsigned int state = 12345;
  const auto grid = [&state] {
    // A fixed linear congruential sequence, so every run checks the same points. (state >> 16) % 5
    // / 2 takes only the values 0, 0.5, 1, 1.5 and 2, which makes ties and coincidences common.
    state = state * 1103515245u + 12345u;
    return static_cast<T>((state >> 16) % 5) / T(2);
  };
  Vertices<T> probes(3, 120, 0, 0);
  for (int i = 0; i < 120; ++i) probes[i] = vec<T>({grid(), grid(), grid()});
  VertexStack<T> s(3, 3, 50, 0, 0);
  // The appended level holds fixed coordinates, because the loop below overwrites only levels 0 to
  // 2.
  if (!oneServer) s.append(withPoints<Vertices<T>, T>(3, {{T(0.5), 0, 1}, {2, 2, 2}}));
  std::vector<const Vector<T>*> walk;
  Locators locators;
  for (int level = 0; level < s.getHeight(); ++level)
    for (int j = 0; j < s[level].getSize(); ++j) {
      if (level < 3) s[level][j] = vec<T>({grid(), grid(), grid()});
      // The walk lists every vertex level by level and, within a level, by index. This is the
      // order that settles ties.
      walk.push_back(&s[level][j]);
      locators.push_back(vec<unsigned int>({static_cast<unsigned int>(level), static_cast<unsigned int>(j)}));
    }
  const Locators found = probes.nearestNeighbors(s);
  ASSERT_EQ(found.size(), 120u);
  for (int i = 0; i < 120; ++i) {
    std::size_t best = 0;
    for (std::size_t j = 1; j < walk.size(); ++j)
      if (probes[i].sdistance(*walk[j]) < probes[i].sdistance(*walk[best])) best = j;
    EXPECT_EQ(found[i], locators[best]) << i;
  }
}

}  // namespace

TEST(ShapeNeighbours, LargeShapesAnswerAsTheWalkTiesIncluded) {
  treeSearchAnswersAsTheWalk<float>(true);
  treeSearchAnswersAsTheWalk<double>(true);
  treeSearchAnswersAsTheWalk<long double>(true);
  treeSearchAnswersAsTheWalk<double>(false);  // levels on two servers
}

TEST(ShapeMeasures, IntegerShapesRefuseRoots) {
  // Only methods that need a square root or a mean of floating values are refused for int. Squared
  // distances still work: 9 + 16 = 25.
  Vertices<int> v = withPoints<Vertices<int>, int>(2, {{3, 4}});
  const Vertices<int> w = withPoints<Vertices<int>, int>(2, {{0, 0}});
  expectError<TypeError>([&] { v.nearestNeighborDistances(w); },
                         "Vector<int> Shape<int>::nearestNeighborDistances(const Shape&) const",
                         "Method not available for type 'int'");
  expectError<TypeError>([&] { v.rmsDistance(w); }, "int Vector<int>::mean()", "Method not available for type 'int'");
  int mean, max;
  EXPECT_THROW(v.stats(mean, max), TypeError);
  EXPECT_EQ(v.squareDistances(w), vec<int>({25}));
}
