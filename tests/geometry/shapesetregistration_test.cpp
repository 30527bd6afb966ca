// ShapeSet<T> pairwise measures, joined stacks, registrations, centroids and means.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <typeinfo>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/usageerror.h"
#include "geometry/quadmesh.h"
#include "geometry/shapeset.h"
#include "linalg/tovelsquarematrix.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::expectNear;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// Each locator holds the position of a matched target vertex; in a stack, component 0 is the
// level.
typedef std::vector<Vector<unsigned int>> Locators;

// A mesh of `height` rings of `width` vertices around (1, 2), ring i at z = i, every ring turned by `turn`
// columns; the radius grows along the ring, so only one turn matches.
template <class T>
QuadMesh<T> tube(int height, int width, bool open, int turn = 0) {
  QuadMesh<T> mesh(3, height, width, 0, 0, open);
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) {
      // Vertex j takes the place of column (j + turn) mod width: with width 6 and turn 2, vertex 0
      // sits where column 2 would, at 120 degrees and radius 2.2, so only a turn of 2 columns
      // brings it back.
      const int column = (j + turn) % width;
      const double a = 2 * M_PI * column / width, r = 2 + 0.1 * column;
      mesh.level(i)[j] = vec<T>({T(1 + r * std::cos(a)), T(2 + r * std::sin(a)), T(i)});
    }
  return mesh;
}

// A stack of two levels spread over three dimensions, shifted by `offset`.
template <class T>
VertexStack<T> block(T offset) {
  VertexStack<T> stack;
  // Three points per level, with the second level off the z = 0 plane, so the points do not all
  // lie in one plane.
  stack.append(withPoints<Vertices<T>, T>(3, {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}));
  stack.append(withPoints<Vertices<T>, T>(3, {{0, 0, 1}, {1, 1, 0.5}, {3, -1, 0.2}}));
  stack.detach();
  // The same offset on every axis: block(5) lies 5 units along (1, 1, 1) from block(0).
  stack.translate(vec<T>({offset, offset, offset}));
  return stack;
}

SquareMatrix<double> identity(int d) {
  SquareMatrix<double> I(static_cast<unsigned int>(d));
  I.setIdentity();
  return I;
}

// The levels of a stack in the plane, each a list of (x, y) points.
typedef std::vector<std::vector<std::array<double, 2>>> PlaneLevels;

// A set of plane stacks that owns its shapes.
class PlaneStackSet {
public:
  // Reserving first keeps push_back from reallocating, so every address handed to the set stays
  // valid.
  explicit PlaneStackSet(const std::vector<PlaneLevels>& entries) {
    stacks.reserve(entries.size());  // the set points into the list
    for (const PlaneLevels& levels : entries) {
      stacks.push_back(planeStack(levels));
      set.addShape(&stacks.back(), false);
    }
  }
  // Copies are refused because a copied set would still point into the original's stacks.
  PlaneStackSet(const PlaneStackSet&) = delete;
  PlaneStackSet& operator=(const PlaneStackSet&) = delete;

  const ShapeSet<double>& shapes() const { return set; }

private:
  static VertexStack<double> planeStack(const PlaneLevels& levels) {
    VertexStack<double> stack;
    for (const auto& points : levels) {
      // One two-dimensional Vertices per level, sized to its point count.
      Vertices<double> level(2, static_cast<int>(points.size()), 0, 0);
      for (std::size_t p = 0; p < points.size(); ++p)
        level[static_cast<int>(p)] = vec<double>({points[p][0], points[p][1]});
      stack.append(level);
    }
    stack.detach();
    return stack;
  }

  // Members are destroyed in reverse order, so the set goes before the stacks it points into.
  std::vector<VertexStack<double>> stacks;
  ShapeSet<double> set;
};

}  // namespace

// An empty set against a non-empty one gives empty results from every pair measure, and an empty
// stack from the join.
TEST(ShapeSetPairs, EmptySetGivesEmptyResults) {
  ShapeSet<double> empty, other;
  Vertices<double> v = withPoints<Vertices<double>, double>(1, {{1}});
  other.addShape(&v, false);
  EXPECT_EQ(empty.rmsDistances(other).getSize(), 0);
  EXPECT_TRUE(empty.squareDistances(other).empty());
  EXPECT_TRUE(empty.sdistance(other).empty());
  EXPECT_EQ(empty.matchSurfaces(other).getSize(), 0);
  EXPECT_TRUE(empty.nearestNeighbors(other).empty());
  EXPECT_EQ(empty.centroids().getSize(), 0);
  EXPECT_EQ(empty.asVertexStack().getHeight(), 0);
}

TEST(ShapeSetPairs, DistancesAndNeighbours) {
  Vertices<double> a = withPoints<Vertices<double>, double>(2, {{0, 0}, {3, 4}});
  Vertices<double> b = withPoints<Vertices<double>, double>(2, {{0, 1}, {3, 4}});
  ShapeSet<double> left, right;
  left.addShape(&a, false);
  left.addShape(&b, false);
  right.addShape(&b, false);
  right.addShape(&a, true);
  // Pair 0 compares a with b point by point: squares 1 and 0, so the rms is sqrt(1 / 2); pair 1
  // compares b with a and gives the same.
  EXPECT_EQ(left.rmsDistances(right), vec<double>({std::sqrt(0.5), std::sqrt(0.5)}));
  const std::vector<Vector<double>> squares = left.squareDistances(right);
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares[0], vec<double>({1, 0}));
  const auto neighbours = left.nearestNeighbors(right);
  ASSERT_EQ(neighbours.size(), 2u);
  // Point (0, 0) of a finds (0, 1) at index 0 of b, and (3, 4) finds its twin at index 1.
  EXPECT_EQ(neighbours[0], (Locators{vec<unsigned int>({0}), vec<unsigned int>({1})}));

  // An empty slot: no list from nearestNeighbors, a refusal from the measures that need every pair.
  right.addShape(nullptr, false);
  left.addShape(nullptr, false);
  EXPECT_TRUE(left.nearestNeighbors(right)[2].empty());
  expectError<UsageError>([&] { left.rmsDistances(right); },
                          "Vector<T> ShapeSet<T>::rmsDistances(const ShapeSet<T>&) const", "This set holds an empty slot");
  ShapeSet<double> shorter;
  shorter.addShape(&a, false);
  expectError<SizeError>([&] { left.squareDistances(shorter); },
                         "std::vector<Vector<T> > ShapeSet<T>::squareDistances(const ShapeSet<T>&) const",
                         "The other set holds fewer shapes than this set");
  ShapeSet<int> ints, others;
  Vertices<int> vi = withPoints<Vertices<int>, int>(1, {{1}}), wi = withPoints<Vertices<int>, int>(1, {{2}});
  ints.addShape(&vi, false);
  others.addShape(&wi, false);
  EXPECT_THROW(ints.rmsDistances(others), TypeError);
}

TEST(ShapeSetPairs, MeshDistancesAndMatching) {
  QuadMesh<double> mesh = tube<double>(3, 6, true);
  QuadMesh<double> same(mesh);
  same.detach();
  QuadMesh<double> closed = tube<double>(3, 6, false);
  QuadMesh<double> turned = tube<double>(3, 6, false, 2);
  QuadMesh<double> openTurned = tube<double>(3, 6, true, 2);
  Curve<double> c = shapetesting::curve<double>(false, {{0, 0}, {1, 0}});
  ShapeSet<double> left, right;
  left.addShape(&mesh, false);
  right.addShape(&same, false);
  left.addShape(&c, false);
  right.addShape(&c, false);
  left.addShape(nullptr, false);
  right.addShape(&mesh, false);
  left.addShape(&turned, false);
  right.addShape(&closed, false);
  left.addShape(&openTurned, false);
  right.addShape(&closed, false);
  // Five pairs: equal meshes, two curves, a null slot against a mesh, then a turned closed mesh
  // and a turned open mesh, each against the closed one.
  const std::vector<Matrix<double>> d = left.sdistance(right);
  ASSERT_EQ(d.size(), 5u);
  Matrix<double> zeros(3, 6);
  zeros.setZeros();
  EXPECT_EQ(d[0], zeros);
  // Pairs that are not two meshes give a 0 by 0 matrix.
  for (int i : {1, 2}) EXPECT_EQ(d[i].getSize1() + d[i].getSize2(), 0) << i;
  // Before matching, the turned columns do not sit on their partner's, so the distance at level 1,
  // vertex 0 is positive.
  EXPECT_GT(d[3](1, 0), 0.0);

  const Vector<double> before = openTurned.level(0)[0];
  // One offset per pair. Open meshes keep offset 0 and are left unmoved, while the closed turned
  // mesh is turned in place until all its distances to the partner are zero.
  const Vector<int> offsets = left.matchSurfaces(right);
  ASSERT_EQ(offsets.getSize(), 5);
  EXPECT_EQ(offsets[0], 0);   // open
  EXPECT_EQ(offsets[4], 0);
  EXPECT_EQ(openTurned.level(0)[0], before);
  EXPECT_NE(offsets[3], 0);   // the closed turned mesh is aligned with its partner
  EXPECT_EQ(left.sdistance(right)[3], zeros);
  // A closed mesh matched with an unchanged copy of itself keeps its place.
  ShapeSet<double> one, copy;
  QuadMesh<double> twin(closed);
  one.addShape(&closed, false);
  copy.addShape(&twin, false);
  EXPECT_EQ(one.matchSurfaces(copy)[0], 0);
  // A partner smaller than its mesh is refused rather than read past.
  QuadMesh<double> small = tube<double>(2, 6, true);
  ShapeSet<double> smallSet;
  smallSet.addShape(&small, false);
  ShapeSet<double> meshSet;
  meshSet.addShape(&mesh, false);
  EXPECT_THROW(meshSet.sdistance(smallSet), SizeError);
}

TEST(ShapeSetJoin, ShapesThenTheirExtensions) {
  Curve<double> c = shapetesting::curve<double>(false, {{0, 0, 0}, {1, 0, 0}});
  c.setOpen(false);
  QuadMesh<double> mesh = tube<double>(3, 4, false);
  mesh.buildCaps();
  ASSERT_TRUE(mesh.hasAllCaps());
  ShapeSet<double> set;
  set.addShape(&c, false);
  set.addShape(nullptr, false);
  set.addShape(&mesh, false);
  const VertexStack<double> joined = set.asVertexStack();
  // One level for the closed curve, three for the mesh and ten for each of its two caps; the null
  // slot gives none.
  ASSERT_EQ(joined.getHeight(), 1 + 3 + 10 + 10);
  EXPECT_EQ(joined[0][1], c[1]);
  EXPECT_EQ(joined[1][0], mesh.level(0)[0]);
  const QuadMesh<double>& first = dynamic_cast<const QuadMesh<double>&>(*mesh.getExtensions()[0]);
  const QuadMesh<double>& second = dynamic_cast<const QuadMesh<double>&>(*mesh.getExtensions()[1]);
  // Indices 4 to 13 hold the first cap and 14 to 23 the second, so index 23 is level 9 of the
  // second cap.
  EXPECT_EQ(joined[4][2], first.level(0)[2]);
  EXPECT_EQ(joined[14][2], second.level(0)[2]);
  EXPECT_EQ(joined[23][2], second.level(9)[2]);
  // Shares the shapes' coordinates.
  mesh.level(0)[0][0] = 42;
  EXPECT_EQ(set.asVertexStack()[1][0][0], 42);
}

TEST(ShapeSetRegistration, WholeSetTransforms) {
  VertexStack<double> a = block<double>(0), b = block<double>(5);
  ShapeSet<double> set;
  set.addShape(&a, false);
  set.addShape(nullptr, false);
  set.addShape(&b, false);
  Vector<double> t;
  SquareMatrix<double> R;
  // t is minus the centre of every vertex of a and b taken together, and R has determinant 1.
  set.computePAT(t, R);
  VertexStack<double> all;
  all.append(a);
  all.append(b);
  expectNear<double>(t, -all.cog(), 1e-12);
  EXPECT_NEAR(R.det(), 1.0, 1e-12);

  // Registration onto an unchanged copy, and onto a copy turned and moved by a known transform.
  VertexStack<double> a2(a), b2(b);
  a2.detach();
  b2.detach();
  ShapeSet<double> target;
  target.addShape(&a2, false);
  target.addShape(&b2, false);
  Vector<double> tl, ti;
  SquareMatrix<double> Rl, Ri;
  // Registering onto detached copies of the same stacks gives the identity and no translation,
  // even though this set has a null slot between a and b and the target has none.
  set.computeLSRegistration(target, tl, Rl);
  expectNear<double>(Rl, identity(3), 1e-12);
  expectNear<double>(tl, vec<double>({0, 0, 0}), 1e-12);
  ShapeSet<double> paired;
  paired.addShape(&a, false);
  paired.addShape(&b, false);
  paired.computeICPLSRegistration(target, ti, Ri);
  expectNear<double>(Ri, identity(3), 1e-12);
  expectNear<double>(ti, vec<double>({0, 0, 0}), 1e-12);
  // The quaternion has unit norm (0.64 + 0.04 + 0.16 + 0.16 = 1), so R0 is a rotation; turning and
  // moving both target stacks by it must be recovered by the fit.
  const SquareMatrix<double> R0(Quaternion<double>{0.8, 0.2, -0.4, 0.4}, false);
  for (VertexStack<double>* s : {&a2, &b2}) {
    s->multiply(R0);
    s->translate(vec<double>({1, 2, 3}));
  }
  set.computeLSRegistration(target, tl, Rl);
  expectNear<double>(Rl, R0, 1e-12);
  expectNear<double>(tl, vec<double>({1, 2, 3}), 1e-11);

  // applyPAT moves the stacks themselves, so the stack rebuilt from a and b has its centre at the
  // origin.
  set.applyPAT();
  all = VertexStack<double>();
  all.append(a);
  all.append(b);
  expectNear<double>(all.cog(), vec<double>({0, 0, 0}), 1e-12);

  // Only vertex stacks are joined; int has no decomposition.
  Vertices<double> loose = withPoints<Vertices<double>, double>(3, {{0, 0, 0}});
  set.addShape(&loose, false);
  // A plain Vertices cannot be read as a vertex stack, hence std::bad_cast.
  EXPECT_THROW(set.computePAT(t, R), std::bad_cast);
  ShapeSet<int> ints;
  VertexStack<int> si(3, 1, 3, 0, 0);
  ints.addShape(&si, false);
  Vector<int> tint;
  SquareMatrix<int> Rint;
  EXPECT_THROW(ints.computePAT(tint, Rint), TypeError);
  EXPECT_THROW(ints.computeLSRegistration(ints, tint, Rint), TypeError);
}

TEST(ShapeSetRegistration, NearestPairsStayWithinTheirPartner) {
  // Entry 1 lies on top of partner 0 but must be paired with partner 1 only, whose levels come after the two
  // of partner 0 in the joined target.
  VertexStack<double> a = block<double>(0), b = block<double>(0.01);
  VertexStack<double> a2 = block<double>(0), b2 = block<double>(3);
  ShapeSet<double> set, target;
  set.addShape(&a, false);
  set.addShape(&b, false);
  target.addShape(&a2, false);
  target.addShape(&b2, false);
  Vector<double> t;
  SquareMatrix<double> R;
  // b lies 0.01 from a, so a search over the whole target would pair its vertices with a2.
  set.computeICPLSRegistration(target, t, R);

  VertexStack<double> source, joined;
  source.append(a);
  source.append(b);
  joined.append(a2);
  joined.append(b2);
  Locators list = a.nearestNeighbors(a2);
  // The pairs for b are found in b2 alone, then their level index is shifted by 2, the height of
  // a2, to point into the joined target.
  for (Vector<unsigned int> locator : b.nearestNeighbors(b2)) {
    locator[0] += 2;
    list.push_back(locator);
  }
  Vector<double> te;
  SquareMatrix<double> Re;
  source.computeLSRegistration(te, Re, joined, list);
  // Exact equality: the set call must do the same arithmetic as the stack call on these pairs.
  EXPECT_EQ(t, te);
  EXPECT_EQ(R, Re);

  const char* where =
      "void ShapeSet<T>::computeICPLSRegistration(const ShapeSet<T>&,Vector<T>&,SquareMatrix<T>&) const";
  ShapeSet<double> gap;
  gap.addShape(&a2, false);
  gap.addShape(nullptr, false);
  // A null slot on either side raises the same UsageError.
  expectError<UsageError>([&] { set.computeICPLSRegistration(gap, t, R); }, where, "This set holds an empty slot");
  expectError<UsageError>([&] { gap.computeICPLSRegistration(set, t, R); }, where, "This set holds an empty slot");
  ShapeSet<double> single;
  single.addShape(&a2, false);
  expectError<SizeError>([&] { set.computeICPLSRegistration(single, t, R); }, where,
                         "The other set holds fewer shapes than this set");
  Vertices<double> loose = withPoints<Vertices<double>, double>(3, {{0, 0, 0}});
  ShapeSet<double> looseSet;
  looseSet.addShape(&loose, false);
  EXPECT_THROW(looseSet.computeICPLSRegistration(looseSet, t, R), std::bad_cast);
}

// Every source vertex has its twin in its partner, so the fit is the identity and the translation is the
// move from the centre of the source to the centre of the whole target, whose unpaired vertices count there
// too: the rest of a taller partner, and the entries beyond this set's.
TEST(ShapeSetRegistration, KnownAnswersWithTwinsInTheTarget) {
  const PlaneLevels triangle = {{{0, 0}, {2, 0}, {0, 1}}}, splitTriangle = {{{0, 0}, {2, 0}}, {{0, 1}}};
  const PlaneLevels farTriangle = {{{10, 0}, {12, 0}, {10, 1}}};
  const PlaneLevels triangleAndLine = {triangle[0], {{0, 5}, {3, 5}, {6, 5}}};
  const PlaneLevels farTriangleAndLine = {farTriangle[0], {{10, 6}, {13, 6}, {16, 6}}};
  const struct {
    const char* name;
    std::vector<PlaneLevels> source, target;
    double tx, ty;
    bool pairedInOrder;  // whether the in-order pairing meets the same twins
  } cases[] = {
      // Source centre (17/3, 1/3); target centres (43/9, 17/9) and (73/9, 20/9).
      {"partner taller than its entry", {triangle, farTriangle}, {triangleAndLine, farTriangle}, -8.0 / 9, 14.0 / 9,
       false},
      {"partner shorter than its entry", {splitTriangle, farTriangle}, {triangle, farTriangleAndLine}, 22.0 / 9,
       17.0 / 9, false},
      // Source centre (2/3, 1/3); target centre (11/4, 5/2).
      {"target set longer than this set", {triangle}, {triangle, {{{9, 9}}}}, 25.0 / 12, 13.0 / 6, true},
  };
  // Case one traced: the source's six vertices sum to (34, 2), centre (17/3, 1/3); the target's
  // nine sum to (43, 17), centre (43/9, 17/9); the difference is (-8/9, 14/9).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each PlaneStackSet keeps its stacks alive for as long as its set is used here.
    const PlaneStackSet source(c.source), target(c.target);
    Vector<double> t;
    SquareMatrix<double> R;
    source.shapes().computeICPLSRegistration(target.shapes(), t, R);
    expectNear<double>(R, identity(2), 1e-12);
    expectNear<double>(t, vec<double>({c.tx, c.ty}), 1e-12);
    // In the first two cases, pairing the joined levels one by one would set the far triangle
    // against the line, or a split level against the far triangle, instead of their twins, so only
    // the nearest-pair fit is checked.
    if (!c.pairedInOrder) continue;
    source.shapes().computeLSRegistration(target.shapes(), t, R);
    expectNear<double>(R, identity(2), 1e-12);
    expectNear<double>(t, vec<double>({c.tx, c.ty}), 1e-12);
  }
}

TEST(ShapeSetCentroids, OneVertexPerEntry) {
  ShapeSet<int> set;
  Vertices<int> a = withPoints<Vertices<int>, int>(2, {{0, 0}, {3, 1}});
  Vertices<int> b = withPoints<Vertices<int>, int>(2, {{4, 4}});
  set.addShape(&a, false);
  set.addShape(&b, true);
  // Entry 0 has centre (1.5, 0.5), which comes out as (1, 0) with int; b's single point is its own
  // centre, and its reference flag makes no difference.
  const Vertices<int> c = set.centroids();
  ASSERT_EQ(c.getSize(), 2);
  EXPECT_EQ(c[0], vec<int>({1, 0}));
  EXPECT_EQ(c[1], vec<int>({4, 4}));
  set.addShape(nullptr, false);
  expectError<UsageError>([&] { set.centroids(); }, "Vertices<T> ShapeSet<T>::centroids() const",
                          "This set holds an empty slot");
}

TEST(ShapeSetMean, MeanMeshPerEntry) {
  QuadMesh<float> m1 = tube<float>(2, 4, false), m2 = tube<float>(2, 4, false);
  m2.detach();
  m2.translate(vec<float>({2, 0, 0}));
  m1.setName("first");
  m2.setName("second");
  Curve<float> c = shapetesting::curve<float>(false, {{0, 0}, {1, 0}});
  ShapeSet<float> s1, s2, s3;
  s1.addShape(nullptr, false);  // entry 0: a curve and empty slots only
  s2.addShape(&c, true);
  s3.addShape(nullptr, true);
  s1.addShape(&c, false);  // entry 1: the first mesh is found in the second set
  s2.addShape(&m1, true);
  s3.addShape(&m2, false);
  s1.addShape(&m2, false);  // entry 2: a single mesh
  s2.addShape(nullptr, true);
  s3.addShape(&c, true);
  // Entry 0 holds no mesh and gives a null slot; entry 1 averages m1 and m2 and ignores the curve;
  // entry 2 has m2 alone.
  ShapeSet<float> mean = ShapeSet<float>::computeMean({&s1, &s2, &s3});
  EXPECT_EQ(mean.getName(), "mean");
  ASSERT_EQ(mean.getSize(), 3);
  EXPECT_EQ(mean[0], nullptr);
  EXPECT_FALSE(mean.isReference(0));
  ASSERT_NE(mean[1], nullptr);
  // The mean entry takes the name and reference flag of the first mesh met in its entry: m1, added
  // with true in s2.
  EXPECT_EQ(mean[1]->getName(), "first");
  EXPECT_TRUE(mean.isReference(1));
  const QuadMesh<float>& average = dynamic_cast<const QuadMesh<float>&>(*mean[1]);
  // m2 is m1 moved 2 along x, so the mean lies 1 along x from m1.
  EXPECT_FLOAT_EQ(average.level(1)[2][0], m1.level(1)[2][0] + 1);
  // The mean has a server of its own rather than sharing m1's.
  EXPECT_NE(average.getServer(), m1.getServer());
  EXPECT_EQ(mean[2]->getName(), "second");
  EXPECT_FALSE(mean.isReference(2));
  mean.clear();

  // No sets give an empty mean; a null set, or a set shorter than the first, is refused.
  EXPECT_EQ(ShapeSet<float>::computeMean({}).getSize(), 0);
  const char* where = "ShapeSet<T> ShapeSet<T>::computeMean(const std::vector<ShapeSet<T>*>&)";
  expectError<UsageError>([&] { ShapeSet<float>::computeMean({&s1, nullptr}); }, where, "The list holds a null set");
  ShapeSet<float> shorter;
  expectError<SizeError>([&] { ShapeSet<float>::computeMean({&s1, &shorter}); }, where,
                         "A set holds fewer shapes than the first");
}
