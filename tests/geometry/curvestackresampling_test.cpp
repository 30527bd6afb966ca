#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/usageerror.h"
#include "foundation/valueerror.h"
#include "geometry/quadmesh.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;

namespace {

using Points = std::initializer_list<std::initializer_list<double>>;

template <class T = double>
Curve<T> contour(bool open, Points points) {
  Curve<T> c(3, static_cast<int>(points.size()), 0, 0, open);
  int p = 0;
  for (auto& point : points) {
    int k = 0;
    for (double x : point) c[p][k++] = static_cast<T>(x);
    ++p;
  }
  return c;
}

// The unit square at depth z, starting at corner `first` (counter-clockwise from (0, 0)).
Curve<double> square(double z, int first = 0, bool open = false) {
  const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Curve<double> c(3, 4, 0, 0, open);
  for (int p = 0; p < 4; ++p) c[p] = vec<double>({corners[(first + p) % 4][0], corners[(first + p) % 4][1], z});
  return c;
}

// A circle of n vertices at depth z.
Curve<double> circle(double z, int n, double radius = 1) {
  Curve<double> c(3, n, 0, 0, false);
  for (int p = 0; p < n; ++p) {
    const double a = 2 * M_PI * p / n;
    c[p] = vec<double>({radius * std::cos(a), radius * std::sin(a), z});
  }
  return c;
}

template <class T>
CurveStack<T> stackOf(std::initializer_list<Curve<T>> levels) {
  CurveStack<T> s;
  bool first = true;
  for (const Curve<T>& c : levels) {
    if (first) s.setOpen(c.isOpen());
    first = false;
    s.append(c);
  }
  return s;
}

// A mesh of `height` levels at depths 0, 2, 4, ...; vertex j of level k is (j + k, 10 j - k, 2 k).
QuadMesh<double> ramp(int height, int width) {
  QuadMesh<double> m(3, height, width, 0, 0, false);
  for (int k = 0; k < height; ++k)
    for (int j = 0; j < width; ++j) m.level(k)[j] = vec<double>({double(j + k), 10.0 * j - k, 2.0 * k});
  return m;
}

void expectNear(const Vector<double>& actual, const Vector<double>& expected, const std::string& what) {
  ASSERT_EQ(actual.getSize(), expected.getSize()) << what;
  for (int i = 0; i < expected.getSize(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " [" << i << "]";
}

}  // namespace

TEST(CurveStackResampling, LevelsAreResampledAlignedAndColumnsSpreadInDepth) {
  // The same square at depths 0, 1 and 2; the middle one starts at the opposite corner and has 8 vertices.
  Curve<double> middle = contour(false, {{1, 1, 1}, {0.5, 1, 1}, {0, 1, 1}, {0, 0.5, 1}, {0, 0, 1}, {0.5, 0, 1},
                                         {1, 0, 1}, {1, 0.5, 1}});
  CurveStack<double> s = stackOf<double>({square(0), middle, square(2)});
  QuadMesh<double> m = s.resample(5, 4);
  EXPECT_EQ(m.getHeight(), 5);
  EXPECT_EQ(m.getWidth(), 4);
  EXPECT_FALSE(m.isOpen());
  EXPECT_NE(m.getServer(), s.getServer());
  for (int k = 0; k < 5; ++k) {
    EXPECT_FALSE(m.level(k).isOpen());
    for (int j = 0; j < 4; ++j)
      expectNear(m.level(k)[j], vec<double>({square(0)[j][0], square(0)[j][1], 0.5 * k}),
                 "level " + std::to_string(k) + " column " + std::to_string(j));
  }
}

TEST(CurveStackResampling, ClosedLevelWithAVertexOfAnotherLengthIsRefused) {
  // Level 1's second vertex is one coordinate short of the stack's space. In space 4 it still has a depth, so
  // the search gets as far as resampling the levels.
  const std::string where = "T Vector<T>::sdistance(const Vector&) const";
  const std::string what = "The two vectors have different sizes";
  for (int space : {3, 4}) {
    SCOPED_TRACE(space);
    Curve<double> a(space, 2, 0, 0, false), b(space, 2, 0, 0, false);
    for (int k = 0; k < space; ++k) a[0][k] = a[1][k] = b[0][k] = b[1][k] = 0;
    a[1][0] = b[1][0] = 1;
    b[0][2] = 2;
    b[1] = Vector<double>(std::vector<double>(space - 1, 1.0));
    CurveStack<double> s = stackOf<double>({a, b});
    expectError<SizeError>([&] { s.resample(2, 2); }, where, what);
    QuadMesh<double> mesh(space, 2, 3, 0, 0, false);
    expectError<SizeError>([&] { s.resample(mesh); }, where, what);
    if (space == 4) {
      unsigned int height = 0, width = 0;
      expectError<SizeError>([&] { s.optimalResampling(1, height, width); }, where, what);
    }
  }
}

TEST(CurveStackResampling, ColumnsAreSpreadByArcLengthOverUnevenLevels) {
  // Levels at depths 0, 1 and 3: four mesh levels lie one unit apart along each column, at 0, 1, 2 and 3.
  CurveStack<double> s = stackOf<double>({square(0), square(1), square(3)});
  QuadMesh<double> m = s.resample(4, 4);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j)
      expectNear(m.level(k)[j], vec<double>({square(0)[j][0], square(0)[j][1], double(k)}),
                 "level " + std::to_string(k) + " column " + std::to_string(j));
}

TEST(CurveStackResampling, OpenStacksAreAlignedToo) {
  CurveStack<double> s = stackOf<double>({square(0, 0, true), square(1, 2, true)});
  QuadMesh<double> m = s.resample(2, 4);
  EXPECT_TRUE(m.isOpen());
  for (int j = 0; j < 4; ++j) EXPECT_EQ(m.level(1)[j][0], m.level(0)[j][0]) << j;
}

TEST(CurveStackResampling, ResamplingIntoAMeshWritesThroughItsServer) {
  CurveStack<double> s = stackOf<double>({square(0), square(2)});
  QuadMesh<double> mesh(3, 3, 4, 0, 0, true);
  QuadMesh<double> sharer(mesh);
  s.resample(mesh);
  EXPECT_FALSE(mesh.isOpen());
  EXPECT_FALSE(mesh.level(2).isOpen());
  expectNear(sharer.level(1)[2], vec<double>({1, 1, 1}), "shared vertex");
  expectNear(mesh.level(2)[3], vec<double>({0, 1, 2}), "last level");
}

TEST(CurveStackResampling, ResampleRefusals) {
  CurveStack<double> s = stackOf<double>({square(0), square(2)});
  const std::string intoMesh = "void CurveStack<T>::resample(QuadMesh<T>&) const";
  expectError<ValueError>([&] { s.resample(-1, 4); }, "QuadMesh<T> CurveStack<T>::resample(int,int) const",
                          "Negative mesh dimensions");
  expectError<SizeError>([&] { s.resample(1 << 16, 1 << 16); }, "QuadMesh<T> CurveStack<T>::resample(int,int) const",
                         "The mesh would be too large");
  QuadMesh<double> flat(2, 2, 4, 0, 0, false);
  expectError<SizeError>([&] { s.resample(flat); }, intoMesh, "The mesh and the curve stack differ in dimension");
  QuadMesh<double> uneven(3, 2, 4, 0, 0, false);
  uneven.level(1).remove(0);
  expectError<SizeError>([&] { s.resample(uneven); }, intoMesh, "Curve size is not constant along the mesh");
  QuadMesh<double> target(3, 2, 4, 0, 0, false);
  expectError<SizeError>([&] { CurveStack<double>().resample(target); }, intoMesh, "This curve stack has no level");
  // Nothing to write: a mesh without vertices only takes the closure.
  QuadMesh<double> none(3, 0, 0, 0, 0, true);
  s.resample(none);
  EXPECT_FALSE(none.isOpen());
}

TEST(CurveStackResampling, SlicesAreInterpolatedAndClampedToTheNearestEndLevel) {
  // ramp(3, 4) has levels at depths 0, 2 and 4: at depth z the mesh's column j holds (j + z/2, 10 j - z/2, z).
  // A depth beyond the column's range takes the nearest end level (z/2 clamped to 0 .. 2). The depths go up
  // and down so that the carried bracket moves both ways.
  const double depths[] = {0, 1, 4, 3.5, -1, 5, 2, 0.5, 4};
  CurveStack<double> s;
  for (double z : depths) s.append(contour(false, {{7, 7, z}}));
  QuadMesh<double> m = s.interpolate(ramp(3, 4));
  ASSERT_EQ(m.getHeight(), 9);
  ASSERT_EQ(m.getWidth(), 4);
  EXPECT_FALSE(m.isOpen());
  for (int i = 0; i < 9; ++i) {
    const double k = std::min(std::max(depths[i] / 2, 0.0), 2.0);
    for (int j = 0; j < 4; ++j)
      expectNear(m.level(i)[j], vec<double>({j + k, 10.0 * j - k, 2 * k}), "depth " + std::to_string(depths[i]));
  }
}

TEST(CurveStackResampling, SliceBracketCarriedOverRepeatedDepths) {
  // Mesh levels at depths 0, 1, 1 and 2; vertex j of level k is (j + 10 k, 0, depth). Depth 1.5 leaves the
  // bracket at levels 2 and 3; depth 1 then keeps it there and takes level 2, where a search from the bottom
  // would stop at level 1.
  const double meshDepths[] = {0, 1, 1, 2};
  QuadMesh<double> mesh(3, 4, 2, 0, 0, false);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 2; ++j) mesh.level(k)[j] = vec<double>({j + 10.0 * k, 0, meshDepths[k]});
  CurveStack<double> s = stackOf<double>({contour(false, {{7, 7, 1.5}}), contour(false, {{7, 7, 1}})});
  QuadMesh<double> m = s.interpolate(mesh);
  for (int j = 0; j < 2; ++j) {
    expectNear(m.level(0)[j], vec<double>({j + 25.0, 0, 1.5}), "depth 1.5 column " + std::to_string(j));
    expectNear(m.level(1)[j], vec<double>({j + 20.0, 0, 1}), "depth 1 column " + std::to_string(j));
  }
}

TEST(CurveStackResampling, SliceOfASingleLevelMeshIsThatLevel) {
  CurveStack<double> s = stackOf<double>({contour(false, {{0, 0, -3}}), contour(false, {{0, 0, 9}})});
  QuadMesh<double> m = s.interpolate(ramp(1, 2));
  for (int i = 0; i < 2; ++i) expectNear(m.level(i)[1], vec<double>({1, 10, 0}), "level " + std::to_string(i));
}

TEST(CurveStackResampling, InterpolateRefusals) {
  const std::string where = "QuadMesh<T> CurveStack<T>::interpolate(const QuadMesh<T>&) const";
  CurveStack<double> s = stackOf<double>({square(1)});
  QuadMesh<double> flat(2, 2, 3, 0, 0, false);
  expectError<SizeError>([&] { s.interpolate(flat); }, "T Vector<T>::scalarProduct(const Vector&) const",
                         "The two vectors have different sizes");
  QuadMesh<double> uneven = ramp(2, 3);
  uneven.level(1).remove(0);
  expectError<SizeError>([&] { s.interpolate(uneven); }, where, "Curve size is not constant along the mesh");
  CurveStack<double> hollow;
  hollow.append(Curve<double>(3, 0, 0, 0, false));
  expectError<SizeError>([&] { hollow.interpolate(ramp(2, 3)); }, where, "A level of the curve stack has no depth");
  // Nothing to slice: the result has no vertex, and the error measure's tree refuses it.
  EXPECT_EQ(CurveStack<double>().interpolate(ramp(2, 3)).getNumVertices(), 0);
  expectError<UsageError>([&] { CurveStack<double>().resamplingError(ramp(2, 3)); },
                          "void KDTree<T>::setShape(Shape<T>&)", "The shape is empty");
}

TEST(CurveStackResampling, ErrorIsTheLargestDistanceToTheNearestSliceVertex) {
  // Mesh: the unit square at depths 0 and 2. Level 0 at depth 1 strays 2 from the slice; level 1 lies on the
  // top level; level 2 lies 1 beyond the top level, whose slice is that level.
  QuadMesh<double> mesh(3, 2, 4, 0, 0, false);
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 4; ++j) mesh.level(k)[j] = square(2.0 * k)[j];
  CurveStack<double> s = stackOf<double>({contour(false, {{0, 0, 1}, {3, 0, 1}}), contour(false, {{1, 1, 2}}),
                                          contour(false, {{0, 1, 3}})});
  expectNear(s.resamplingError(mesh), vec<double>({2, 0, 1}), "errors");
}

TEST(CurveStackResampling, ErrorTakesTheNearestVertexOfEverySlice) {
  // Each level's vertex lies 10 from its own slice's vertex and 2 from the other slice's.
  QuadMesh<double> mesh(3, 2, 1, 0, 0, false);
  mesh.level(0)[0] = vec<double>({10, 0, 0});
  mesh.level(1)[0] = vec<double>({0, 0, 2});
  CurveStack<double> s = stackOf<double>({contour(false, {{0, 0, 0}}), contour(false, {{10, 0, 2}})});
  expectNear(s.resamplingError(mesh), vec<double>({2, 2}), "errors");
}

TEST(CurveStackResampling, ErrorOfAStackAgainstItsOwnResamplingIsSmall) {
  CurveStack<double> s = stackOf<double>({circle(0, 40), circle(1, 40), circle(2, 40)});
  Vector<double> e = s.resamplingError(s.resample(3, 40));
  ASSERT_EQ(e.getSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], 0, 1e-12) << i;
}

TEST(CurveStackResampling, IntegerStacks) {
  CurveStack<int> s = stackOf<int>({contour<int>(false, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}),
                                    contour<int>(false, {{0, 0, 2}, {4, 0, 2}, {4, 4, 2}})});
  QuadMesh<int> mesh(3, 2, 3, 0, 0, false);
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 3; ++j) mesh.level(k)[j] = s.level(k)[j];
  expectError<TypeError>([&] { s.resamplingError(mesh); }, "<unknown>", "Undocumented type error");
  expectError<TypeError>([&] { s.interpolate(mesh); }, "int Edge<int>::intersects(...)",
                         "Method not available for type 'int'");
  EXPECT_EQ(CurveStack<int>().interpolate(mesh).getNumVertices(), 0);
  expectError<TypeError>([&] { s.resample(2, 3); }, "void Curve<T>::resamplePolygon(Curve&) const",
                         "Method not available for type 'int'");
  unsigned int height = 0, width = 0;
  expectError<TypeError>([&] { s.optimalResampling(1, height, width); },
                         "void Curve<T>::resamplePolygon(Curve&) const", "Method not available for type 'int'");
}

namespace {

// The level count that the search pairs with width w: depth extent over the spacing of level 0 resampled.
unsigned int levelCount(const CurveStack<double>& s, double extent, int w) {
  const Curve<double> c = s.level(0).resample(w);
  return static_cast<unsigned int>(std::rint(extent / c[0].distance(c[1])));
}

double trial(const CurveStack<double>& s, unsigned int height, unsigned int width) {
  return s.resamplingError(s.resample(height, width)).max();
}

}  // namespace

TEST(CurveStackResampling, OptimalResamplingEndsWithTheSmallerErrorOfTheLastPair) {
  // A bound that every trial meets shrinks the bisection to widths 3 and 4.
  CurveStack<double> s = stackOf<double>({circle(0, 12), circle(1, 12), circle(2, 12), circle(3, 12)});
  unsigned int height = 0, width = 0;
  const double e = s.optimalResampling(1e9, height, width);
  const double e3 = trial(s, levelCount(s, 3, 3), 3), e4 = trial(s, levelCount(s, 3, 4), 4);
  EXPECT_EQ(width, e3 > e4 ? 4u : 3u);
  EXPECT_EQ(height, levelCount(s, 3, width));
  EXPECT_EQ(e, std::min(e3, e4));
}

TEST(CurveStackResampling, OptimalResamplingMetAtTheSmallestWidthReportsIt) {
  CurveStack<double> s = stackOf<double>({contour(false, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                          contour(false, {{0, 0, 4}, {1, 0, 4}, {0, 1, 4}})});
  unsigned int height = 0, width = 99;
  const double e = s.optimalResampling(1e9, height, width);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, levelCount(s, 4, 3));
  EXPECT_EQ(e, trial(s, height, 3));
}

TEST(CurveStackResampling, OptimalResamplingWithinATightBoundDoublesThenBisects) {
  // The middle level bulges out: the first trial's two mesh levels miss it by 1.
  CurveStack<double> s = stackOf<double>({circle(0, 10), circle(0.5, 10, 2), circle(1, 10)});
  unsigned int height = 0, width = 0;
  const double e = s.optimalResampling(0.01, height, width);
  EXPECT_GT(width, 10u);
  EXPECT_EQ(e, trial(s, height, width));
}

TEST(CurveStackResampling, OptimalResamplingStopsWhenTheBoundIsOutOfReach) {
  // Pentagons one unit apart: the first trial has one mesh level and misses the top level by 1; from width
  // 10 on the resampled levels hold the pentagons' vertices. The doubling goes on up to 2^20 vertices and
  // reports the best trial met.
  CurveStack<double> s = stackOf<double>({circle(0, 5), circle(1, 5)});
  unsigned int height = 0, width = 0;
  const double e = s.optimalResampling(-1, height, width);
  EXPECT_GE(width, 10u);
  EXPECT_LE(static_cast<long long>(height) * width, 1LL << 20);
  EXPECT_LT(e, 1e-12);
  EXPECT_EQ(e, trial(s, height, width));
}

namespace {

// The square of side 2 with its corners and the midpoints of its sides, at depth z.
Curve<double> squareOfEight(double z) {
  return contour(false, {{0, 0, z}, {1, 0, z}, {2, 0, z}, {2, 1, z}, {2, 2, z}, {1, 2, z}, {0, 2, z}, {0, 1, z}});
}

Curve<double> triangle345(double z) {
  return contour(false, {{0, 0, z}, {4, 0, z}, {0, 3, z}});
}

}  // namespace

TEST(CurveStackResampling, OptimalResamplingKnownAnswers) {
  const double corner = std::sqrt(0.25 + 0.25 + 1.0);
  const struct {
    const char* label;
    CurveStack<double> stack;
    double bound;
    unsigned int height, width;
    double error;
  } cases[] = {
      // Depth extent over vertex spacing rounds to no level; one level is the top square, which the bottom one
      // misses by 0.3 at every vertex at width 4. Width 3 misses it by sqrt(4/9 + 0.09) at (1, 1): width 4 wins.
      {"thinner than half the spacing", stackOf<double>({square(0), square(0.3)}), 0.5, 1, 4, 0.3},
      // No extent at all: one level, met exactly at width 4.
      {"one level", stackOf<double>({square(5)}), 0.5, 1, 4, 0},
      // The widest level (1, spacing 1 at width 8) gives the first height, 1; level 0 would give 2, and its
      // exact first trial would end the doubling. Height 1 misses level 0 by 1, so the doubling goes on to
      // (2, 16), which holds every vertex; the bisection (12, 14, 15 miss level 1's corners or midpoints) ends
      // on width 16 with level 0's count, 4.
      {"widest level is not level 0", stackOf<double>({square(0), squareOfEight(1)}), 0.01, 4, 16, 0},
      // The same stack within 0.5: the doubling again ends at (2, 16), and now the bisection's trials meet the
      // bound or not by their level count, which must be level 0's. Width 12 (spacing 1/3, 3 levels) misses
      // level 1's vertices by 1/3; width 10 (2.5 levels, rounded to even: 2) by 0.4, where level 1's spacing,
      // 0.8, would give one level, which misses by more than 1; width 9 (2 levels) by 4/9. Of the last pair,
      // width 8 with 2 levels holds every vertex.
      {"bisection paired with level 0's count", stackOf<double>({square(0), squareOfEight(1)}), 0.5, 2, 8, 0},
      // Extent 10 over spacing 4: 2.5 levels, rounded to even. The resampled triangle ends at (0.8, 2.4),
      // 1 from the corner (0, 3).
      {"count of exactly n + 0.5", stackOf<double>({triangle345(0), triangle345(10)}), 2, 2, 3, 1},
      // One level at widths 3 and 4 alike: both meshes are the top point, which every corner of the square
      // misses by the same distance. The tie goes to the smaller width.
      {"equal errors at the last pair", stackOf<double>({square(0), contour(false, {{0.5, 0.5, 1}})}), 1e9, 1, 3,
       corner},
  };
  for (const auto& c : cases) {
    unsigned int height = 0, width = 0;
    EXPECT_NEAR(c.stack.optimalResampling(c.bound, height, width), c.error, 1e-12) << c.label;
    EXPECT_EQ(height, c.height) << c.label;
    EXPECT_EQ(width, c.width) << c.label;
  }
}

TEST(CurveStackResampling, OptimalResamplingRefusals) {
  const std::string where = "T CurveStack<T>::optimalResampling(T,unsigned int&,unsigned int&) const";
  unsigned int height = 0, width = 0;
  expectError<SizeError>([&] { CurveStack<double>().optimalResampling(1, height, width); }, where,
                         "This curve stack has no level");
  CurveStack<double> point = stackOf<double>({contour(false, {{1, 1, 0}}), contour(false, {{1, 1, 1}})});
  expectError<ValueError>([&] { point.optimalResampling(1, height, width); }, where,
                          "The reference level has no vertex spacing");
  CurveStack<double> tall = stackOf<double>({square(0), square(1e12)});
  expectError<ValueError>([&] { tall.optimalResampling(1, height, width); }, where,
                          "The level count is out of range");
  CurveStack<double> high = stackOf<double>({square(0), square(1e7)});
  expectError<SizeError>([&] { high.optimalResampling(1, height, width); }, where,
                         "The trial mesh would be too large");
}
