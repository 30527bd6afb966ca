/*
 * Tests SquareMatrix: it must refuse every non-square shape while keeping its contents, and it
 * provides quaternion rotation constructors, initialisers, diagonal setters and getters, and shape
 * predicates. The LU tests fix the pivot choice, the sign returned, the singularity threshold used
 * by det, and how errors travel up through inverse and luSolve.
 */
#include "linalg/tovelsquarematrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "tests/linalg/tovelmatrixfixture.h"

#include <cmath>
#include <limits>

// ---- Square matrix class ----

TEST(SquareMatrixClass, StaysSquare) {
  // Every route to a non-square shape is refused: the constructor, setSize, assignment, setZeros
  // and setSize from a vector. The 4 x 4 identity survives all the refusals.
  expectError<SizeError>([] { SquareMatrix<float> s(mat<float>({{1, 2, 3}, {4, 5, 6}})); },
                         "SquareMatrix<T>::SquareMatrix(const Matrix<T>&)", "Undocumented size error");
  SquareMatrix<float> s(4);
  s.setIdentity();
  const char* where = "void SquareMatrix<T>::setSize(const int, const int)";
  const char* what = "Arguments n and p have distinct values.";
  expectError<SizeError>([&] { s.setSize(2, 3); }, where, what);
  expectError<SizeError>([&] { s = mat<float>({{1, 2, 3}, {4, 5, 6}}); }, where, what);
  expectError<SizeError>([&] { s.setZeros(2, 3); }, where, what);
  expectError<SizeError>([&] { s.setSize(vec<int>({1, 2})); }, where, what);
  EXPECT_EQ(s.getSize(), 4);
  EXPECT_EQ(s(3, 3), 1.0f);
  s = mat<float>({{1, 2}, {3, 4}});
  EXPECT_EQ(s.getSize(), 2);
  s.setSize(3);
  EXPECT_EQ(s.getSize2(), 3);
}

TEST(SquareMatrixClass, OtherElementTypesHoldSizesOnly) {
  SquareMatrix<bool> b;
  b.setSize(2, 2);
  EXPECT_EQ(b.getSize1(), 2);
  EXPECT_THROW(b.setSize(1, 2), SizeError);
}

TEST(SquareMatrixClass, QuaternionRotations) {
  // The flag picks a 3 x 3 matrix or the 4 x 4 form with an added unit row and column. The int
  // case is not normalised: a quaternion of norm 2 gives 4 times the identity.
  EXPECT_EQ(SquareMatrix<float>(Quaternion<float>{0, 0, 0, 1}, false), mat<float>({{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}));
  EXPECT_EQ(SquareMatrix<int>(Quaternion<int>{2, 0, 0, 0}, false), mat<int>({{4, 0, 0}, {0, 4, 0}, {0, 0, 4}}));
  const SquareMatrix<double> h(Quaternion<double>{0, 0, 0, 1}, true);
  EXPECT_EQ(h, mat<double>({{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
  // A quarter turn about the third axis maps the first axis onto the second.
  const double r = std::sqrt(0.5);
  const SquareMatrix<double> q(Quaternion<double>{r, 0, 0, r}, false);
  expectNear(q * vec<double>({1, 0, 0}), vec<double>({0, 1, 0}), 1e-15);
}

TEST(SquareMatrixClass, Initialisers) {
  SquareMatrix<double> s(2);
  // setHilbert(n) resizes to n with entries 1/(i+j+1); the call with 0 keeps the current size of
  // 2.
  s.setHilbert(3);
  expectNear(s, mat<double>({{1, 1.0 / 2, 1.0 / 3}, {1.0 / 2, 1.0 / 3, 1.0 / 4}, {1.0 / 3, 1.0 / 4, 1.0 / 5}}), 0);
  SquareMatrix<double> keep(2);
  keep.setHilbert(0);
  EXPECT_EQ(keep, mat<double>({{1, 0.5}, {0.5, 1.0 / 3}}));
  SquareMatrix<int> i(2);
  expectError<TypeError>([&] { i.setHilbert(2); }, "void SquareMatrix<int>::setHilbert(const int)",
                         "Method not available for type 'int'");
  i.setIdentity(3);
  EXPECT_EQ(i, mat<int>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  i.setDiagonal(7);
  // setDiagonal(7) on the 3 x 3 identity gives a trace of 3 * 7 = 21.
  EXPECT_EQ(i.trace(), 21);
  i.setOnes(2);
  EXPECT_EQ(i, mat<int>({{1, 1}, {1, 1}}));
  i.setZeros(1);
  EXPECT_EQ(i, mat<int>({{0}}));
}

TEST(SquareMatrixClass, DiagonalSetters) {
  SquareMatrix<int> s(3);
  // The diagonal takes n values and each off-diagonal takes n-1. A refused call must leave the
  // matrix as it was.
  s.setUpperBidiagonal(vec<int>({1, 2, 3}), vec<int>({4, 5}));
  EXPECT_EQ(s, mat<int>({{1, 4, 0}, {0, 2, 5}, {0, 0, 3}}));
  s.setLowerBidiagonal(vec<int>({1, 2, 3}), vec<int>({6, 7}));
  EXPECT_EQ(s, mat<int>({{1, 0, 0}, {6, 2, 0}, {0, 7, 3}}));
  s.setTridiagonal(vec<int>({1, 2, 3}), vec<int>({4, 5}), vec<int>({6, 7}));
  EXPECT_EQ(s, mat<int>({{1, 4, 0}, {6, 2, 5}, {0, 7, 3}}));
  s.setDiagonal(vec<int>({9, 8, 7}));
  EXPECT_EQ(s, mat<int>({{9, 0, 0}, {0, 8, 0}, {0, 0, 7}}));

  const struct {
    const char* where;
    void (*call)(SquareMatrix<int>&);
  } refusals[] = {
      {"void SquareMatrix<T>::setDiagonal(const Vector<T>&)", [](SquareMatrix<int>& m) { m.setDiagonal(vec<int>({1})); }},
      {"void SquareMatrix<T>::setUpperBidiagonal(const Vector<T>&, const Vector<T>&)",
       [](SquareMatrix<int>& m) { m.setUpperBidiagonal(vec<int>({1, 2, 3}), vec<int>({4, 5, 6})); }},
      {"void SquareMatrix<T>::setLowerBidiagonal(const Vector<T>&, const Vector<T>&)",
       [](SquareMatrix<int>& m) { m.setLowerBidiagonal(vec<int>({1, 2}), vec<int>({4, 5})); }},
      {"void SquareMatrix<T>::setTridiagonal(...)",
       [](SquareMatrix<int>& m) { m.setTridiagonal(vec<int>({1, 2, 3}), vec<int>({4, 5}), vec<int>({6})); }},
  };
  for (auto& r : refusals) {
    expectError<SizeError>([&] { r.call(s); }, r.where, "Undocumented size error");
    EXPECT_EQ(s, mat<int>({{9, 0, 0}, {0, 8, 0}, {0, 0, 7}})) << r.where;
  }
}

TEST(SquareMatrixClass, PastesAndReadsDiagonals) {
  SquareMatrix<int> s(3);
  s.setZeros();
  // The paste methods write only their own diagonal and clear nothing else, so successive pastes
  // build up the full matrix.
  s.pasteLowerDiagonal(vec<int>({1, 2}));
  EXPECT_EQ(s, mat<int>({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}));
  s.pasteUpperDiagonal2(vec<int>({5}));
  s.pasteLowerDiagonal2(vec<int>({6}));
  s.pasteDiagonal(vec<int>({7, 8, 9}));
  s.pasteUpperDiagonal(vec<int>({3, 4}));
  EXPECT_EQ(s, mat<int>({{7, 3, 5}, {1, 8, 4}, {6, 2, 9}}));
  EXPECT_EQ(s.diagonal(), vec<int>({7, 8, 9}));
  EXPECT_EQ(s.upperDiagonal(), vec<int>({3, 4}));
  EXPECT_EQ(s.lowerDiagonal(), vec<int>({1, 2}));

  SquareMatrix<int> two(2);
  // On a 2 x 2 matrix the second superdiagonal has no entries, so an empty vector fits; a 1 x 1
  // matrix refuses it.
  two.pasteUpperDiagonal2(Vector<int>());
  SquareMatrix<int> one(1);
  expectError<SizeError>([&] { one.pasteUpperDiagonal2(Vector<int>()); }, "void SquareMatrix<T>::pasteUpperDiagonal2(...)",
                         "Incompatible matrix and vector dimensions");
  expectError<SizeError>([&] { s.pasteDiagonal(vec<int>({1})); }, "void SquareMatrix<T>::pasteDiagonal(...)",
                         "Incompatible matrix and vector dimensions");
  EXPECT_EQ(one.upperDiagonal().getSize(), 0);
  EXPECT_EQ(one.diagonal().getSize(), 1);
  EXPECT_EQ(SquareMatrix<int>().lowerDiagonal().getSize(), 0);
  EXPECT_EQ(SquareMatrix<int>().trace(), 0);
}

TEST(SquareMatrixClass, ShapeTests) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(square<float>({{1, 2}, {2, 1}}).isSymmetrical());
  // Comparison is exact: NaN off the diagonal fails because NaN != NaN, NaN on the diagonal is
  // never compared, and values one float step apart fail.
  EXPECT_FALSE(square<float>({{1, nan}, {nan, 1}}).isSymmetrical());
  EXPECT_TRUE(square<float>({{nan, 2}, {2, 1}}).isSymmetrical());
  EXPECT_FALSE(square<float>({{1, 2}, {std::nextafter(2.0f, 3.0f), 1}}).isSymmetrical());
  EXPECT_TRUE(square<float>({{1, 2}, {-2, 1}}).isAntiSymmetrical());
  EXPECT_FALSE(square<int>({{0, 2}, {2, 0}}).isAntiSymmetrical());

  SquareMatrix<int> i(3);
  i.setIdentity();
  // The expected results show a right-handed basis for the identity, a left-handed one after
  // swapping two rows, and true for a zero third row.
  EXPECT_TRUE(i.isRHSystem());
  EXPECT_FALSE(square<int>({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}).isRHSystem());
  EXPECT_TRUE(square<int>({{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}).isRHSystem());
  SquareMatrix<int> four(4), one(1);
  // Only size 3 works, since the check goes through vectorProduct, whose error sizes 4 and 1 both
  // raise.
  expectError<SizeError>([&] { four.isRHSystem(); }, "Vector vectorProduct(const Vector&) const",
                         "At least one vector have a size different from 3");
  EXPECT_THROW(one.isRHSystem(), SizeError);
}

// ---- LU decomposition, determinant and inverse ----

TEST(SquareMatrixLU, TiesGoToTheLaterRow) {
  SquareMatrix<double> a = square<double>({{1, 0}, {1, 1}});
  Vector<int> index;
  // Both pivot candidates are 1, and the later row wins, so one swap gives sign -1. L and U are
  // packed in place: l = 1, u22 = 0 - 1 = -1, so det = -1 * 1 * -1 = 1.
  EXPECT_EQ(a.luDecomp(index, 1e-12), -1);
  EXPECT_EQ(a, mat<double>({{1, 1}, {1, -1}}));
  EXPECT_EQ(index, vec<int>({1, 1}));
  EXPECT_DOUBLE_EQ(square<double>({{1, 0}, {1, 1}}).det(), 1);
}

TEST(SquareMatrixLU, DecomposeAndSolve) {
  SquareMatrix<float> a = square<float>({{2, 1}, {1, 3}});
  Vector<int> index;
  // 2 > 1, so no swap: l = 1/2, u22 = 3 - 0.5 = 2.5. The solve gives (0.8, 1.4), since 2*0.8 + 1.4
  // = 3 and 0.8 + 3*1.4 = 5.
  EXPECT_EQ(a.luDecomp(index, 1e-6f), 1);
  EXPECT_EQ(a, mat<float>({{2, 1}, {0.5f, 2.5f}}));
  Vector<float> b = vec<float>({3, 5});
  a.luSolve(b, index);
  expectNear(b, vec<float>({0.8f, 1.4f}), 1e-6);
  Vector<float> shortB = vec<float>({1});
  EXPECT_THROW(a.luSolve(shortB, index), SizeError);
  Vector<int> badIndex = vec<int>({0, 7});
  // An index entry outside the matrix raises a plain Exception, and a short b raises a SizeError.
  EXPECT_THROW(a.luSolve(b, badIndex), Exception);
}

TEST(SquareMatrixLU, Determinants) {
  const struct {
    SquareMatrix<double> m;
    double det;
  } cases[] = {
      {square<double>({{2, 1}, {1, 3}}), 5},
      {square<double>({{1e-6, 0}, {0, 1e-6}}), 0},  // pivots under the absolute threshold
      {square<double>({{1e-3, 0}, {0, 1e-3}}), 1e-6},
      {square<double>({{1, 1}, {1, 1 + 1e-6}}), 0},
      {square<double>({{1, 2}, {0, 0}}), 0},
      {SquareMatrix<double>(), 1},
  };
  // Pivots of 1e-6 count as zero, while pivots of 1e-3 survive. The nearly equal rows leave a
  // second pivot of 1e-6 and also give 0. The empty matrix has determinant 1.
  for (auto& c : cases) EXPECT_NEAR(c.m.det(), c.det, 1e-15);
}

TEST(SquareMatrixLU, Inverse) {
  const SquareMatrix<double> a = square<double>({{4, 7}, {2, 6}});
  expectNear(a.inverse(), mat<double>({{0.6, -0.7}, {-0.2, 0.4}}), 1e-15);
  // inverse must leave its operand unchanged.
  EXPECT_EQ(a, mat<double>({{4, 7}, {2, 6}}));
  EXPECT_EQ(SquareMatrix<double>().inverse().getSize(), 0);
  try {
    square<double>({{1, 2}, {0, 0}}).inverse();
    ADD_FAILURE();
  } catch (const MathError& error) {
    // The singular case raises its MathError in luDecomp and passes it on with inverse in the call
    // stack.
    EXPECT_EQ(error.getWhere(), "int SquareMatrix<T>::luDecomp(...)");
    EXPECT_EQ(error.getWhat(), "This matrix is singular");
    EXPECT_NE(error.callStack().find("SquareMatrix<T> SquareMatrix<T>::inverse() const"), std::string::npos);
  }
}

TEST(SquareMatrixLU, IntegerMatricesRefuse) {
  const SquareMatrix<int> a = square<int>({{1, 0}, {0, 1}});
  const char* luWhere = "int SquareMatrix<int>::luDecomp(...)";
  const char* what = "Method not available for type 'int'";
  // det and inverse both report the refusal from luDecomp, not from themselves.
  expectError<TypeError>([&] { a.det(); }, luWhere, what);
  expectError<TypeError>([&] { a.inverse(); }, luWhere, what);
  Vector<int> index;
  Vector<int> b;
  expectError<TypeError>([&] { a.luSolve(b, index); }, "void SquareMatrix<int>::luSolve(...) const", what);
}

TEST(SquareMatrixLU, NaNColumnStaysInsideTheMatrix) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SquareMatrix<float> a = square<float>({{nan, 1}, {nan, 2}});
  Vector<int> index;
  a.luDecomp(index, 1e-6f);
  // Comparisons with NaN are false, yet the pivot indices must stay inside 0..1; here no row is
  // swapped.
  EXPECT_EQ(index, vec<int>({0, 1}));
}
