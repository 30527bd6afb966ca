// Shape<T> inertia, principal axes, principal-axes transform, least-squares registration and deformations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "foundation/filewriteerror.h"
#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/usageerror.h"
#include "geometry/curvestack.h"
#include "geometry/vertexstack.h"
#include "linalg/tovelsquarematrix.h"
#include "shapetesting.h"
#include "tests/foundation/filetesting.h"
#include "tests/stack/tempfolder.h"

using shapetesting::expectError;
using shapetesting::expectNear;
using shapetesting::matrix;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// A locator lists indices: one for a vertex of Vertices, and level then index for a VertexStack.
typedef std::vector<Vector<unsigned int>> Locators;

// Eight points spread over all three dimensions, unevenly so that every principal axis is distinct.
template <class T>
Vertices<T> cloud() {
  return withPoints<Vertices<T>, T>(3, {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 1, 0.5},
                                        {3, -1, 0.2}, {-1, 0.5, -0.7}, {2, 1.5, 0.3}});
}

// A rotation about an oblique axis, from a unit quaternion.
template <class T>
SquareMatrix<T> knownRotation() {
  const T w = T(0.8), x = T(0.2), y = T(-0.4), z = T(0.4);  // 0.64 + 0.04 + 0.16 + 0.16 = 1
  // The matrix built from the quaternion is the rotation that the registration tests must recover.
  return SquareMatrix<T>(Quaternion<T>{w, x, y, z}, false);
}

// Every vertex v of the copy becomes M v + t.
template <class T>
Vertices<T> moved(const Vertices<T>& shape, const SquareMatrix<T>& M, const Vector<T>& t) {
  Vertices<T> copy(shape);
  // The copy is detached before multiply and translate change it. The shape passed in is const and
  // is compared with the result later.
  copy.detach();
  copy.multiply(M);
  copy.translate(t);
  return copy;
}

template <class T>
Locators inOrder(int n) {
  Locators list;
  for (int i = 0; i < n; ++i) list.push_back(vec<unsigned int>({static_cast<unsigned int>(i)}));
  return list;
}

// The registration (t, R) takes every vertex of the shape onto its partner in the target.
template <class T>
void expectRegisters(const Vertices<T>& shape, const Vertices<T>& target, const Vector<T>& t,
                     const SquareMatrix<T>& R, double tolerance) {
  // Each vertex is mapped with R and then shifted by t, the same order in which moved built the
  // target.
  for (int i = 0; i < shape.getSize(); ++i) expectNear<T>(R * shape[i] + t, target[i], tolerance);
}

template <class T>
void registersBackAKnownTransform(double tolerance) {
  const Vertices<T> shape = cloud<T>();
  const SquareMatrix<T> R0 = knownRotation<T>();
  const Vector<T> t0 = vec<T>({T(5), T(-2), T(0.5)});
  const Vertices<T> target = moved(shape, R0, t0);
  Vector<T> t;
  SquareMatrix<T> R;
  shape.computeLSRegistration(t, R, target);
  expectNear<T>(R, R0, tolerance);
  // The translation is held to ten times the rotation's tolerance.
  expectNear<T>(t, t0, 10 * tolerance);
  // The same pairs named by a list, and a target whose vertices are listed in reverse.
  Vector<T> tl;
  SquareMatrix<T> Rl;
  shape.computeLSRegistration(tl, Rl, target, inOrder<T>(shape.getSize()));
  expectNear<T>(Rl, R0, tolerance);
  expectNear<T>(tl, t0, 10 * tolerance);
  const int n = shape.getSize();
  Vertices<T> reversed(3, n, 0, 0);
  Locators list;
  // Target vertex i is stored at n - 1 - i and the list names that index for vertex i, so the
  // pairs are the same as before.
  for (int i = 0; i < n; ++i) {
    reversed[n - 1 - i] = target[i];
    list.push_back(vec<unsigned int>({static_cast<unsigned int>(n - 1 - i)}));
  }
  shape.computeLSRegistration(tl, Rl, reversed, list);
  expectNear<T>(Rl, R0, tolerance);
  expectNear<T>(tl, t0, 10 * tolerance);
}

}  // namespace

TEST(ShapeInertia, KnownAnswers) {
  Vector<double> c;
  // The centre is (1, 0), and the deviations in x are -1 and +1, so the xx term is 1 + 1 = 2.
  const SquareMatrix<double> I = withPoints<Vertices<double>, double>(2, {{0, 0}, {2, 0}}).inertia(c);
  EXPECT_EQ(I, matrix<double>({{2, 0}, {0, 0}}));
  EXPECT_EQ(c, vec<double>({1, 0}));
  // Not divided by the count; the off-diagonal terms are mirrored.
  EXPECT_EQ((withPoints<Vertices<double>, double>(2, {{0, 0}, {1, 1}, {2, 2}}).inertia()),
            matrix<double>({{2, 2}, {2, 2}}));
  // The int centre is integral.
  Vector<int> ci;
  // The int centre is 3 / 2 = 1, so the x deviations are -1 and 2, giving 1 + 4 = 5.
  EXPECT_EQ((withPoints<Vertices<int>, int>(2, {{0, 0}, {3, 0}}).inertia(ci)), matrix<int>({{5, 0}, {0, 0}}));
  EXPECT_EQ(ci, vec<int>({1, 0}));
  expectError<SizeError>([] { Vertices<double>().inertia(); }, "Vector<T> Shape<T>::cog() const",
                         "This shape contains no vertex");
  // The centre output is a view over one double, but inertia has to make it two long, and a view
  // cannot be resized.
  double storage[1];
  Vector<double> shallow = Vector<double>::view(storage, 1);
  expectError<UsageError>([&] { withPoints<Vertices<double>, double>(2, {{0, 0}}).inertia(shallow); },
                          "void Vector<T>::setSize(const int)", "This is a shallow vector (cannot be resized)");
}

TEST(ShapePrincipalAxes, KnownAnswers) {
  Vector<double> values;
  EXPECT_EQ((withPoints<Vertices<double>, double>(2, {{0, 0}, {2, 0}}).principalAxes(values)),
            matrix<double>({{1, 0}, {0, 1}}));
  // The values are the inertia's eigenvalues divided by the vertex count: 2 / 2 = 1 and 0 / 2 = 0.
  EXPECT_EQ(values, vec<double>({1, 0}));

  Vertices<double> cross = withPoints<Vertices<double>, double>(2, {{0, -2}, {0, 2}, {1, 0}, {-1, 0}});
  EXPECT_EQ(cross.inertia(), matrix<double>({{2, 0}, {0, 8}}));
  const SquareMatrix<double> axes = cross.principalAxes(values);
  // The cross has inertia diagonal (2, 8) over four vertices, giving 8 / 4 = 2 and 2 / 4 = 0.5.
  // The values come largest first, and the first axis is y.
  expectNear<double>(values, vec<double>({2, 0.5}), 1e-15);
  expectNear<double>(axes.getColumn(0), vec<double>({0, 1}), 1e-15);
  // The second axis is (-1, 0) rather than (1, 0), so the axes matrix [[0, -1], [1, 0]] has
  // determinant +1.
  expectNear<double>(axes.getColumn(1), vec<double>({-1, 0}), 1e-15);
  Vector<double> t;
  SquareMatrix<double> R;
  cross.computePAT(t, R);
  expectNear<double>(t, vec<double>({0, 0}), 0);
  // R is the transpose of the axes, and t is 0 because the cross is centred at the origin.
  expectNear<double>(R, matrix<double>({{0, 1}, {-1, 0}}), 1e-15);
  cross.applyPAT();
  // R applied to (0, -2) gives (-2, 0), and applied to (1, 0) gives (0, -1). The largest spread
  // now lies along x.
  const double expected[4][2] = {{-2, 0}, {2, 0}, {0, -1}, {0, 1}};
  for (int i = 0; i < 4; ++i) expectNear<double>(cross[i], vec<double>({expected[i][0], expected[i][1]}), 1e-15);
}

TEST(ShapePrincipalAxes, TransformCentresAndTurnsTheLargestSpreadOntoTheFirstAxis) {
  Vertices<double> shape = moved(cloud<double>(), knownRotation<double>(), vec<double>({3, 1, -2}));
  Vector<double> t;
  SquareMatrix<double> R;
  shape.computePAT(t, R);
  EXPECT_NEAR(R.det(), 1.0, 1e-12);
  shape.applyPAT();
  expectNear<double>(shape.cog(), vec<double>({0, 0, 0}), 1e-12);
  Vector<double> values;
  const SquareMatrix<double> axes = shape.principalAxes(values);
  EXPECT_GT(values[0], values[1]);
  EXPECT_GT(values[1], values[2]);
  // After the transform the principal axes are the coordinate axes, up to sign, with the values in
  // decreasing order.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(std::fabs(axes(k, k)), 1.0, 1e-9) << k;
}

TEST(ShapeRegistration, RegistersBackAKnownTransform) {
  registersBackAKnownTransform<double>(1e-12);
  // Each type gets a tolerance suited to its precision.
  registersBackAKnownTransform<float>(2e-5);
  registersBackAKnownTransform<long double>(1e-15);
}

TEST(ShapeRegistration, MirroredTargetGivesARotation) {
  const Vertices<double> shape = cloud<double>();
  // A reflection has determinant -1, so no rotation reproduces it exactly. The result must still
  // be a proper rotation, with determinant +1 and R R^T = I.
  const SquareMatrix<double> mirror = matrix<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
  const Vertices<double> target = moved(shape, mirror, vec<double>({1, 2, 3}));
  Vector<double> t, tl;
  SquareMatrix<double> R, Rl;
  shape.computeLSRegistration(t, R, target);
  shape.computeLSRegistration(tl, Rl, target, inOrder<double>(shape.getSize()));
  EXPECT_NEAR(R.det(), 1.0, 1e-12);
  expectNear<double>(Matrix<double>(R * R.transpose()), matrix<double>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 1e-12);
  // Both forms apply the same correction.
  expectNear<double>(Rl, R, 1e-12);
  expectNear<double>(tl, t, 1e-12);
  // A plane shape mirrored across a line in its plane: the best rotation turns it over in 3-D.
  Vertices<float> flat = withPoints<Vertices<float>, float>(3, {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 3, 0}});
  Vertices<float> flipped = moved(flat, matrix<float>({{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), vec<float>({0, 0, 0}));
  Vector<float> tf;
  SquareMatrix<float> Rf;
  flat.computeLSRegistration(tf, Rf, flipped);
  EXPECT_NEAR(Rf.det(), 1.0f, 1e-5);
  expectRegisters(flat, flipped, tf, Rf, 1e-5);
}

// Degenerate inputs leave the rotation underdetermined, but the result must still be finite, have
// determinant +1 and map every vertex onto its partner.
TEST(ShapeRegistration, DegenerateShapesGiveAFiniteRotation) {
  const SquareMatrix<double> R0 = knownRotation<double>();
  const Vector<double> t0 = vec<double>({1, -1, 2});
  const struct {
    const char* name;
    Vertices<double> shape;
  } cases[] = {
      {"collinear", withPoints<Vertices<double>, double>(3, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}})},
      {"coplanar", withPoints<Vertices<double>, double>(3, {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {3, 1, 0}})},
      {"one vertex", withPoints<Vertices<double>, double>(3, {{1, 2, 3}})},
      {"coincident", withPoints<Vertices<double>, double>(3, {{1, 2, 3}, {1, 2, 3}})},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vertices<double> target = moved(c.shape, R0, t0);
    Vector<double> t;
    SquareMatrix<double> R;
    c.shape.computeLSRegistration(t, R, target);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(R(i, j)));
    EXPECT_NEAR(R.det(), 1.0, 1e-12);
    expectRegisters(c.shape, target, t, R, 1e-12);
  }
  // A coordinate that is not a number is refused, not passed on as a NaN rotation.
  Vertices<double> broken = cloud<double>();
  // A NaN coordinate makes the registration throw MathError, and t keeps its earlier value.
  broken[2][1] = std::numeric_limits<double>::quiet_NaN();
  Vector<double> t = vec<double>({7, 7, 7});
  SquareMatrix<double> R;
  EXPECT_THROW(broken.computeLSRegistration(t, R, cloud<double>()), MathError);
  EXPECT_EQ(t, vec<double>({7, 7, 7}));
}

// The shape is centred at (0, 0). The target's whole centre is (0, 1) even though only its first
// two vertices are paired, so t = (0, 1) with the identity rotation.
TEST(ShapeRegistration, LargerTargetPairsItsFirstVerticesAroundItsWholeCentre) {
  const Vertices<double> shape = withPoints<Vertices<double>, double>(2, {{-1, 0}, {1, 0}});
  const Vertices<double> target = withPoints<Vertices<double>, double>(2, {{-1, 0}, {1, 0}, {0, 3}});
  Vector<double> t;
  SquareMatrix<double> R;
  shape.computeLSRegistration(t, R, target);
  expectNear<double>(R, matrix<double>({{1, 0}, {0, 1}}), 1e-15);
  expectNear<double>(t, vec<double>({0, 1}), 1e-15);
  // The list may name a vertex twice and leave one out; the centre is still the whole target's.
  shape.computeLSRegistration(t, R, target, {vec<unsigned int>({0}), vec<unsigned int>({1}), vec<unsigned int>({1})});
  expectNear<double>(t, vec<double>({0, 1}), 1e-15);
}

TEST(ShapeRegistration, ListWithStackLocators) {
  VertexStack<double> target;
  target.append(withPoints<Vertices<double>, double>(2, {{5, 5}}));
  target.append(withPoints<Vertices<double>, double>(2, {{1, 0}, {-1, 0}}));
  const Vertices<double> shape = withPoints<Vertices<double>, double>(2, {{0, 1}, {0, -1}});
  Vector<double> t;
  SquareMatrix<double> R;
  // The locators name level 1, vertices 0 and 1. The stack's (5, 5) on level 0 is unpaired but
  // counts in the centre.
  shape.computeLSRegistration(t, R, target, {vec<unsigned int>({1, 0}), vec<unsigned int>({1, 1})});
  // A quarter turn clockwise takes (0, 1) to (1, 0).
  expectNear<double>(R, matrix<double>({{0, 1}, {-1, 0}}), 1e-15);
  // The shape's centre is the origin, so t equals the target's centre: ((5 + 1 - 1) / 3, 5 / 3).
  expectNear<double>(t, target.cog(), 1e-15);
}

TEST(ShapeRegistration, Errors) {
  const Vertices<double> shape = withPoints<Vertices<double>, double>(2, {{0, 0}, {1, 0}, {0, 1}});
  const Vertices<double> empty;
  const char* listWhere =
      "void Shape<T>::computeLSRegistration(Vector<T>&,SquareMatrix<T>&,const Shape<T>&,const "
      "std::vector<Vector<unsigned int> >&) const";
  // Every refusal below must leave t and R at these nines, which unchanged checks at the end.
  Vector<double> t = vec<double>({9, 9});
  SquareMatrix<double> R = matrix<double>({{9, 9}, {9, 9}});
  const auto unchanged = [&] {
    EXPECT_EQ(t, vec<double>({9, 9}));
    EXPECT_EQ(R, matrix<double>({{9, 9}, {9, 9}}));
  };
  const char* cogWhere = "Vector<T> Shape<T>::cog() const";
  expectError<SizeError>([&] { empty.computeLSRegistration(t, R, shape); }, cogWhere, "This shape contains no vertex");
  expectError<SizeError>([&] { shape.computeLSRegistration(t, R, empty); }, cogWhere, "This shape contains no vertex");
  expectError<SizeError>([&] { shape.computeLSRegistration(t, R, empty, inOrder<double>(3)); }, cogWhere,
                         "This shape contains no vertex");
  const Vertices<double> space3 = withPoints<Vertices<double>, double>(3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // A 2-D shape against a 3-D target fails while the matrices are summed, not in a check of its
  // own.
  expectError<SizeError>([&] { shape.computeLSRegistration(t, R, space3); },
                         "void Matrix<T>::operator+=(const Matrix&)", "The dimensions of the two matrices differ");
  expectError<SizeError>([&] { shape.computeLSRegistration(t, R, space3, inOrder<double>(3)); },
                         "void Matrix<T>::operator+=(const Matrix&)", "The dimensions of the two matrices differ");
  const Vertices<double> shorter = withPoints<Vertices<double>, double>(2, {{0, 0}, {1, 0}});
  expectError<SizeError>([&] { shape.computeLSRegistration(t, R, shorter); },
                         "void Shape<T>::computeLSRegistration(Vector<T>&,SquareMatrix<T>&,const Shape<T>&) const",
                         "The target shape has fewer vertices than this shape");
  // A list of two locators cannot pair three vertices.
  expectError<SizeError>([&] { shape.computeLSRegistration(t, R, shape, inOrder<double>(2)); }, listWhere,
                         "The correspondence list is shorter than this shape");
  // The bad lists are: an index 3 past the last vertex, a two-index locator for plain Vertices,
  // and an empty locator.
  const Locators badLists[] = {
      {vec<unsigned int>({0}), vec<unsigned int>({1}), vec<unsigned int>({3})},
      {vec<unsigned int>({0}), vec<unsigned int>({0, 1}), vec<unsigned int>({1})},
      {vec<unsigned int>({0}), Vector<unsigned int>(), vec<unsigned int>({1})},
  };
  for (const Locators& list : badLists)
    expectError<SizeError>([&] { shape.computeLSRegistration(t, R, shape, list); }, listWhere,
                           "The correspondence list names a vertex that the target shape does not hold");
  unchanged();

  const Vertices<int> ints = withPoints<Vertices<int>, int>(2, {{0, 0}, {2, 0}, {0, 1}});
  Vector<int> ti;
  SquareMatrix<int> Ri;
  const char* eigenWhere = "SquareMatrix<int> SquareMatrix<int>::eigenJacobi(...) const";
  const char* intMessage = "Method not available for type 'int'";
  // For int, principal axes fail in the eigen solver, and the registration fails later, in svd.
  expectError<TypeError>([&] { ints.principalAxes(); }, eigenWhere, intMessage);
  expectError<TypeError>([&] { ints.computePAT(ti, Ri); }, eigenWhere, intMessage);
  Vertices<int> changing(ints);
  expectError<TypeError>([&] { changing.applyPAT(); }, eigenWhere, intMessage);
  // The failed applyPAT left the vertices unchanged.
  EXPECT_EQ(changing[1], vec<int>({2, 0}));
  ti = vec<int>({4, 4});
  expectError<TypeError>([&] { ints.computeLSRegistration(ti, Ri, ints); }, "Matrix<int> Matrix<int>::svd(...) const",
                         intMessage);
  expectError<TypeError>([&] { ints.computeLSRegistration(ti, Ri, ints, inOrder<int>(3)); },
                         "Matrix<int> Matrix<int>::svd(...) const", intMessage);
  EXPECT_EQ(ti, vec<int>({4, 4}));
}

TEST(ShapeDeformations, FieldOfTwoVertexLevels) {
  Vertices<double> a = withPoints<Vertices<double>, double>(2, {{1, 2}, {3, 4}, {5, 6}});
  Vertices<double> b = withPoints<Vertices<double>, double>(2, {{1.5, 2}, {3, 5}, {0, 0}});
  // The field is one open curve for each vertex pair, running from a[i] to b[i]. That gives three
  // levels and six vertices in all.
  const CurveStack<double> field = a.deformations(b);
  ASSERT_EQ(field.getHeight(), 3);
  EXPECT_TRUE(field.isOpen());
  EXPECT_EQ(field.getSize(), 6);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(field.level(i).getSize(), 2);
    EXPECT_TRUE(field.level(i).isOpen());
    EXPECT_EQ(field.level(i)[0], a[i]);
    EXPECT_EQ(field.level(i)[1], b[i]);
  }
  // The field is held by a server of its own, not a's.
  EXPECT_NE(field.getServer(), a.getServer());
  const CurveStack<double> still = a.deformations(a);
  // Pairing a shape with itself gives segments of zero length.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(still.level(i)[0], still.level(i)[1]);
  Vertices<int> from = withPoints<Vertices<int>, int>(1, {{2}});
  Vertices<int> to = withPoints<Vertices<int>, int>(1, {{5}});
  EXPECT_EQ(from.deformations(to).level(0)[1], vec<int>({5}));

  Vertices<double> fewer = withPoints<Vertices<double>, double>(2, {{1, 2}, {3, 4}});
  Vertices<double> wider = withPoints<Vertices<double>, double>(3, {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}});
  // Fewer vertices and a wider space are both refused with the same message.
  for (Vertices<double>* other : {&fewer, &wider})
    expectError<SizeError>([&] { a.deformations(*other); }, "CurveStack<T> Shape<T>::deformations(Shape<T>&)",
                           "Space or size mismatch between shapes");
}

namespace {

// TempFolder supplies folder; the helpers build paths in it, read files and write small files.
class ShapeDeformationFile : public TempFolder {
protected:
  std::string path(const std::string& name) const { return (folder / name).string(); }
  static std::string contents(const std::string& file) { return fileContents(file); }
  void put(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
};

const char* const saveWhere = "void Shape<T>::saveDeformations(const Shape&,const string&) const";

}  // namespace

TEST_F(ShapeDeformationFile, LinesOfPositionsAndDisplacements) {
  Vertices<double> a = withPoints<Vertices<double>, double>(2, {{1, 2}});
  Vertices<double> b = withPoints<Vertices<double>, double>(2, {{1.5, 2}});
  a.saveDeformations(b, path("one"), false);
  // Each line holds the position and then the displacement, each value followed by a tab: (1, 2)
  // and then 1.5 - 1 = 0.5 and 0.
  EXPECT_EQ(contents(path("one")), "1\t2\t0.5\t0\t\n");
  Vertices<float> f = withPoints<Vertices<float>, float>(1, {{1 / 3.f}, {1e6f}});
  Vertices<float> g = withPoints<Vertices<float>, float>(1, {{1 / 3.f}, {2e6f}});
  f.saveDeformations(g, path("float"), false);
  // Floats are written with six significant digits: 1/3 becomes 0.333333, and 1e6 and its
  // displacement 2e6 - 1e6 are written as 1e+06.
  EXPECT_EQ(contents(path("float")), "0.333333\t0\t\n1e+06\t1e+06\t\n");
  Vertices<int> i = withPoints<Vertices<int>, int>(1, {{-3}});
  Vertices<int> j = withPoints<Vertices<int>, int>(1, {{4}});
  i.saveDeformations(j, path("int"), false);
  // The int displacement is 4 - (-3) = 7.
  EXPECT_EQ(contents(path("int")), "-3\t7\t\n");
  Vertices<double> none;
  // Two empty shapes still create a file, which is empty.
  none.saveDeformations(none, path("empty"), false);
  EXPECT_EQ(contents(path("empty")), "");
}

TEST_F(ShapeDeformationFile, OverwriteRules) {
  Vertices<double> a = withPoints<Vertices<double>, double>(1, {{1}});
  put("old", "old");
  try {
    // Without overwrite an existing file is refused, and its contents stay "old".
    a.saveDeformations(a, path("old"), false);
    ADD_FAILURE();
  } catch (const FileWriteError& e) {
    EXPECT_EQ(e.getWhere(), saveWhere);
    EXPECT_EQ(e.getWhat(), "File " + path("old") + " already exists");
    EXPECT_EQ(e.getFile(), "");  // the message names it already
  }
  EXPECT_EQ(contents(path("old")), "old");
  a.saveDeformations(a, path("old"), true);
  // With overwrite the file is replaced by the single line for vertex 1 and a zero displacement.
  EXPECT_EQ(contents(path("old")), "1\t0\t\n");
  // A dangling link counts as existing and is not followed.
  std::filesystem::create_symlink(path("nowhere"), path("link"));
  // The link's target is neither created nor written.
  EXPECT_THROW(a.saveDeformations(a, path("link"), false), FileWriteError);
  EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
}

TEST_F(ShapeDeformationFile, FailuresLeaveNoFile) {
  Vertices<double> a = withPoints<Vertices<double>, double>(2, {{1, 2}, {3, 4}});
  Vertices<double> b = withPoints<Vertices<double>, double>(2, {{1, 2}});
  // A count mismatch is refused before any file is created.
  expectError<SizeError>([&] { a.saveDeformations(b, path("mismatch"), true); }, saveWhere,
                         "Space or size mismatch between shapes");
  // A vertex of another length met during the walk: the partial text is dropped.
  Vertices<double> odd(a);
  odd.detach();
  odd[1] = vec<double>({3, 4, 5});
  expectError<SizeError>([&] { a.saveDeformations(odd, path("odd"), false); }, saveWhere,
                         "Space or size mismatch between shapes");
  // Neither "mismatch" nor the file for the odd walk is left in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // A file that cannot be created is reported with its name.
  for (bool overwrite : {false, true}) {
    // Both flags report the path whose folder does not exist.
    try {
      a.saveDeformations(a, path("missing/x"), overwrite);
      ADD_FAILURE() << overwrite;
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.getFile(), path("missing/x"));
    }
  }
  // Skipped for the superuser, who can write regardless of permission bits.
  if (::geteuid() != 0) {
    put("kept", "kept");
    // The folder is made read-only so that replacing "kept" fails. It is made writable again
    // before the check, so that the folder can be read and removed afterwards.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(a.saveDeformations(a, path("kept"), true), FileWriteError);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(contents(path("kept")), "kept");
  }
}
