/*
 * Checks the Householder, Givens, bidiagonalisation, SVD, pseudo-inverse and least-squares methods
 * of Matrix against hand-worked matrices and algebraic identities rather than stored outputs.
 * Factors are checked by rebuilding: U*A*V must give the bidiagonal or diagonal block, and U (and
 * V) must be orthogonal. The helpers identity and diagonalBlock build the reference matrices.
 * scaledExample and expectScaledDecomposition push the SVD to magnitudes near each floating type's
 * overflow and underflow limits. Refusals go through expectError or expectPlainError, which
 * compare the reported location and message text, so those strings must match the library exactly.
 */
#include "linalg/tovelmatrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "tests/linalg/tovelmatrixfixture.h"

#include <cmath>
#include <limits>

namespace {

template <class T>
Matrix<T> identity(int n) {
  // Built through SquareMatrix's setIdentity and returned as a Matrix<T>, so it can be subtracted
  // from and compared with plain Matrix results.
  SquareMatrix<T> i;
  i.setIdentity(n);
  return i;
}

// A matrix with the diagonal sigma over zero rows, n x p.
template <class T>
Matrix<T> diagonalBlock(const Vector<T>& sigma, int n) {
  Matrix<T> d;
  // Zeroing the whole n x p block first leaves only the diagonal to set; n must be at least the
  // length of sigma, which holds because svd refuses p > n. Example: sigma (3,2,1) with n = 4
  // gives a 4 x 3 matrix whose last row is zero.
  d.setZeros(n, sigma.getSize());
  for (int i = 0; i < sigma.getSize(); ++i) d(i, i) = sigma[i];
  return d;
}

}  // namespace

// ---- Householder reflections and Givens rotations ----

TEST(MatrixHouseholder, UnitVectorReflectionsNegate) {
  const Matrix<double> a = mat<double>({{1, 2, 3}, {4, 5, 6}});
  Matrix<double> left(a), right(a), block(a), same(a);
  // The vector e1 with beta 2 gives H = I - 2 e1 e1^T, which negates row 0 on the left and column
  // 0 on the right and leaves the rest alone.
  left.leftHouseholderTransform(vec<double>({1, 0}), 2);
  EXPECT_EQ(left, mat<double>({{-1, -2, -3}, {4, 5, 6}}));
  right.rightHouseholderTransform(vec<double>({1, 0, 0}), 2);
  EXPECT_EQ(right, mat<double>({{-1, 2, 3}, {-4, 5, 6}}));
  // The block arguments narrow the reflection, so only row 1, columns 1 and 2, change sign.
  block.leftHouseholderTransform(vec<double>({1}), 2, 1, 1, 1, 2);
  EXPECT_EQ(block, mat<double>({{1, 2, 3}, {4, -5, -6}}));
  // With beta 0, H is the identity whatever v is, so neither call may change the matrix, with or
  // without a block range.
  same.rightHouseholderTransform(vec<double>({1, 1}), 0, 0, 1, 1, 2);
  same.leftHouseholderTransform(vec<double>({3, 4}), 0);
  EXPECT_EQ(same, a);
}

TEST(MatrixHouseholder, ReflectionsMatchTheirMatrix) {
  const Matrix<double> a = mat<double>({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
  const Vector<double> v = vec<double>({1, -2, 0.5});
  // beta = 2 / (v . v) makes H = I - beta v v^T an exact reflection; here v . v = 1 + 4 + 0.25 =
  // 5.25. The in-place transforms are then compared with the explicit products H*A and A*H.
  const double beta = 2 / v.scalarProduct(v);
  const Matrix<double> h = identity<double>(3) - v.outerProduct(v) * beta;
  Matrix<double> left(a), right(a);
  left.leftHouseholderTransform(v, beta);
  right.rightHouseholderTransform(v, beta);
  expectNear(left, h * a, 1e-13);
  expectNear(right, a * h, 1e-13);
}

TEST(MatrixHouseholder, SizeRefusals) {
  Matrix<double> a(2, 3);
  a.setZeros();
  // A left transform needs v as long as the row count (2), a right one as long as the column count
  // (3); a mismatch gives the generic size message.
  expectError<SizeError>([&] { a.leftHouseholderTransform(vec<double>({1, 0, 0}), 1); },
                         "Matrix<T> Matrix<T>::leftHouseholderTransform(...)", "Undocumented size error");
  expectError<SizeError>([&] { a.rightHouseholderTransform(vec<double>({1}), 1); },
                         "Matrix<T> Matrix<T>::rightHouseholderTransform(...)", "Undocumented size error");
  expectError<SizeError>([&] { a.rightHouseholderTransform(vec<double>({1}), 1, 1, 0, 0, 1); },
                         "Matrix<T> Matrix<T>::rightHouseholderTransform(...)",
                         "Incompatible block and Householder vector dimensions");
  expectError<SizeError>([&] { a.leftHouseholderTransform(vec<double>({1}), 1, 0, 1, 2, 1); },
                         "Matrix<T> Matrix<T>::leftHouseholderTransform(...)", "Undocumented size error");
  // With these block arguments a length-1 vector is refused but a length-2 one is accepted, and
  // the call must not throw even though the column range is empty.
  a.leftHouseholderTransform(vec<double>({1, 1}), 1, 0, 1, 2, 1);  // empty column range
}

TEST(MatrixGivens, RotationParameters) {
  const struct {
    double a, b, c, s;
  } cases[] = {
      {5, 0, 1, 0}, {0, 0, 1, 0}, {0, 2, 0, 1}, {1, 1, -std::sqrt(0.5), std::sqrt(0.5)}, {3, 4, -0.6, 0.8}, {4, 3, 0.8, -0.6},
  };
  for (auto& k : cases) {
    // Seeded with 9 so that a call leaving an output unset cannot pass.
    double c = 9, s = 9;
    Matrix<double>::givens(c, s, k.a, k.b);
    EXPECT_NEAR(c, k.c, 1e-15) << k.a << "," << k.b;
    EXPECT_NEAR(s, k.s, 1e-15) << k.a << "," << k.b;
  }
}

TEST(MatrixGivens, CharAndRefusedTypes) {
  const struct {
    char a, b, c, s;
  } cases[] = {{2, 5, 0, 1}, {-3, 3, 0, 0}, {5, 2, 1, 0}, {7, 0, 1, 0}};
  for (auto& k : cases) {
    char c = 9, s = 9;
    // char is accepted and gives the integer values fixed by these cases; int is refused with a
    // TypeError.
    Matrix<char>::givens(c, s, k.a, k.b);
    EXPECT_EQ(c, k.c);
    EXPECT_EQ(s, k.s);
  }
  int c = 0, s = 0;
  expectError<TypeError>([&] { Matrix<int>::givens(c, s, 1, 2); }, "void Matrix<int>::givens(...)",
                         "Method not available for type 'int'");
}

TEST(MatrixGivens, RotationsZeroTheTargetAndKeepTheNorm) {
  Matrix<double> a = mat<double>({{3, 1, 2}, {4, 5, 6}, {7, 8, 9}});
  const double norm = a.snorm();
  double c, s;
  // Rotating rows 0 and 1 zeroes a(1,0). Because the rotation is orthogonal the squared norm stays
  // the same, and row 2 is left untouched.
  Matrix<double>::givens(c, s, a(0, 0), a(1, 0));
  a.leftGivensRotate(c, s, 0, 1);
  EXPECT_NEAR(a(1, 0), 0, 1e-15);
  EXPECT_NEAR(a.snorm(), norm, 1e-12);
  EXPECT_EQ(a[2], vec<double>({7, 8, 9}));
  // Row 2 is still 7,8,9 here, so this rotation of columns 0 and 2 is built from 7 and 9 and
  // zeroes the second of the pair.
  Matrix<double>::givens(c, s, a(2, 0), a(2, 2));
  a.rightGivensRotate(c, s, 0, 2);
  EXPECT_NEAR(a(2, 2), 0, 1e-14);
  EXPECT_NEAR(a.snorm(), norm, 1e-12);
}

// ---- Bidiagonalisation ----

TEST(MatrixBidiagonal, FactorsReproduceTheMatrix) {
  const Matrix<double> a = mat<double>({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {-1, 0, 2}});
  Matrix<double> b(a);
  SquareMatrix<double> U, V;
  // The result must be upper bidiagonal with exact zeros outside (i,i) and (i,i+1). U (4 x 4) and
  // V (3 x 3) satisfy U*A*V = B, and the transposes undo it.
  b.householderBidiag(&U, &V);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      if (j != i && j != i + 1) {
        EXPECT_EQ(b(i, j), 0.0) << i << "," << j;
      }
  EXPECT_EQ(U.getSize(), 4);
  EXPECT_EQ(V.getSize(), 3);
  expectNear(U * a * V, b, 1e-13);
  expectNear(U.transpose() * b * V.transpose(), a, 1e-13);
  Matrix<double> unaccumulated(a);
  unaccumulated.householderBidiag(nullptr, nullptr);
  // Passing null factors must give the same B bit for bit, so accumulating U and V must not change
  // the arithmetic on B.
  EXPECT_EQ(unaccumulated, b);
}

TEST(MatrixBidiagonal, SmallAndRefusedCases) {
  Matrix<double> one = mat<double>({{-3}});
  SquareMatrix<double> U, V;
  // A 1 x 1 input ends with a nonnegative entry; the sign of -3 moves into U = -1 while V stays 1.
  one.householderBidiag(&U, &V);
  EXPECT_EQ(one, mat<double>({{3}}));
  EXPECT_EQ(U, mat<double>({{-1}}));
  EXPECT_EQ(V, mat<double>({{1}}));
  Matrix<double> noColumns(3, 0);
  // With no columns the factors are still resized: U becomes the 3 x 3 identity and V has size 0.
  noColumns.householderBidiag(&U, &V);
  EXPECT_EQ(U, identity<double>(3));
  EXPECT_EQ(V.getSize(), 0);

  Matrix<double> wide(2, 3);
  wide.setZeros();
  expectError<SizeError>([&] { wide.householderBidiag(&U, &V); }, "Matrix<T> Matrix<T>::householderBidiag(...) const",
                         "Cannot perform bidiagonalization of (n,p) matrix with p > n");
  // The refused call leaves U as the earlier call left it, at size 3.
  EXPECT_EQ(U.getSize(), 3);
  Matrix<unsigned char> bytes(2, 3);
  expectError<TypeError>([&] { bytes.householderBidiag(nullptr, nullptr); },
                         "Matrix<unsigned char> Matrix<unsigned char>::householderBidiag(...) const",
                         "Method not available for type 'unsigned char'");
}

// ---- Singular value decomposition ----

TEST(MatrixSVD, FactorsDiagonaliseTheMatrix) {
  const Matrix<double> a = mat<double>({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {-1, 0, 2}});
  SquareMatrix<double> U, V;
  const Vector<double> sigma = a.svd(&U, &V);
  expectNear(U * a * V, diagonalBlock(sigma, 4), 1e-12);
  // The sum of sigma squared equals trace(A^T A), and the product equals det(A^T A). svd without
  // factors must give the same values, compared with tolerance 0.
  expectNear(U * U.transpose(), identity<double>(4), 1e-13);
  // The squares of the singular values are the eigenvalues of A^T A.
  const SquareMatrix<double> ata(a.transpose() * a);
  const double sum = sigma.scalarProduct(sigma);
  EXPECT_NEAR(sum, ata.trace(), 1e-10);
  EXPECT_NEAR(sigma[0] * sigma[0] * sigma[1] * sigma[1] * sigma[2] * sigma[2], ata.det(), 1e-7);
  expectNear(a.svd(nullptr, nullptr), sigma, 0);
}

TEST(MatrixSVD, ShapesAndSigns) {
  SquareMatrix<float> U, V;
  // In float, a 1 x 1 input of -3 gives 3, and the sign sits exactly in the factors.
  EXPECT_EQ(mat<float>({{-3}}).svd(&U, &V), vec<float>({3}));
  expectNear(U * mat<float>({{-3}}) * V, mat<float>({{3}}), 0);
  const Vector<double> column = mat<double>({{3}, {4}}).svd(nullptr, nullptr);
  expectNear(column, vec<double>({5}), 1e-15);
  // The values are not sorted and keep their diagonal positions: diag(1,-3) gives (1,3) and
  // diag(3,1) gives (3,1).
  EXPECT_EQ(mat<double>({{1, 0}, {0, -3}}).svd(nullptr, nullptr), vec<double>({1, 3}));
  EXPECT_EQ(mat<double>({{3, 0}, {0, 1}}).svd(nullptr, nullptr), vec<double>({3, 1}));
  Matrix<double> zero;
  zero.setZeros(3, 2);
  EXPECT_EQ(zero.svd(nullptr, nullptr), vec<double>({0, 0}));
}

// Each case is checked as a whole: every singular value against the known ones (in any order), and the
// factors against the matrix.
TEST(MatrixSVD, RankDeficientAndZeroDiagonalCases) {
  const double r723 = std::sqrt(723.0);
  const struct {
    const char* label;
    Matrix<double> a;
    Vector<double> sigma;
  } cases[] = {
      // A^T A has the eigenvalues 0 and 29 -+ sqrt(723).
      {"two equal columns", mat<double>({{1, 1, 2}, {2, 2, 1}, {3, 3, 5}}),
       vec<double>({0, std::sqrt(29 - r723), std::sqrt(29 + r723)})},
      // Already bidiagonal, so the zero stays on the diagonal until the chases remove it.
      {"zero inside the diagonal", mat<double>({{1, 1, 0}, {0, 0, 1}, {0, 0, 2}}),
       vec<double>({0, std::sqrt(2.0), std::sqrt(5.0)})},
      {"zero first on the diagonal", mat<double>({{0, 1, 0}, {0, 1, 1}, {0, 0, 1}}),
       vec<double>({0, 1, std::sqrt(3.0)})},
      {"zero last on the diagonal", mat<double>({{1, 1, 0}, {0, 1, 1}, {0, 0, 0}}),
       vec<double>({0, 1, std::sqrt(3.0)})},
      {"zeros inside and last", mat<double>({{2, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 3, 1}, {0, 0, 0, 0}}),
       vec<double>({0, std::sqrt((11 - std::sqrt(117.0)) / 2), std::sqrt(5.0), std::sqrt((11 + std::sqrt(117.0)) / 2)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SquareMatrix<double> U, V;
    // The values come back in no fixed order, so they are sorted before the comparison. The
    // expected vectors are listed in ascending order, which is the order sort must give.
    Vector<double> sigma = c.a.svd(&U, &V);
    expectNear(U * c.a * V, diagonalBlock(sigma, c.a.getSize1()), 1e-14);
    expectNear(U * U.transpose(), identity<double>(c.a.getSize1()), 1e-14);
    expectNear(V * V.transpose(), identity<double>(c.a.getSize2()), 1e-14);
    sigma.sort();
    expectNear(sigma, c.sigma, 1e-14);
  }
}

namespace {

// A 4 x 3 matrix of full rank, times a scale that squares out of range (or into the subnormals).
template <class T>
Matrix<T> scaledExample(long double scale) {
  // Entries are scaled in long double and only then cast to T, so the product is rounded once.
  // Example: with double and scale 1e300, the entry 11 becomes 1.1e301, whose square overflows
  // double.
  const long double m[4][3] = {{10, -3, 2}, {2, 9, -4}, {-3, 3, 11}, {4, -2, 1}};
  Matrix<T> a(4, 3);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) a(i, j) = static_cast<T>(m[i][j] * scale);
  return a;
}

// The decomposition at the scale gives the singular values of the unscaled matrix times the scale, and
// factors that diagonalise it; both are compared after dividing the scale out again.
template <class T>
void expectScaledDecomposition(long double scale, double tolerance) {
  SCOPED_TRACE(static_cast<double>(scale));
  // The reference values come from the unscaled matrix in double.
  Vector<double> expected = scaledExample<double>(1).svd(nullptr, nullptr);
  expected.sort();
  const Matrix<T> a = scaledExample<T>(scale);
  SquareMatrix<T> U, V;
  Vector<T> sigma;
  // An exception is reported as a failure, so the remaining scales still run.
  try {
    sigma = a.svd(&U, &V);
  } catch (const Exception& error) {
    ADD_FAILURE() << error.getWhat();
    return;
  }
  const Matrix<T> product = U * a * V;
  Vector<double> unscaled(3u);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      const double x = static_cast<double>(product(i, j) / scale);
      // unscaled[i] is set before the check on the same diagonal entry, which compares against it;
      // i == j only occurs for i < 3.
      if (i == j) unscaled[i] = static_cast<double>(sigma[i] / scale);
      EXPECT_NEAR(x, i == j ? unscaled[i] : 0.0, tolerance) << "at " << i << "," << j;
    }
  unscaled.sort();
  expectNear(unscaled, expected, tolerance);
}

}  // namespace

TEST(MatrixSVD, ExtremeMagnitudes) {
  // Each type gets two large and two small scales, where plain sums of squares would overflow or
  // fall into the subnormals. The long double scales assume a long double with a wider exponent
  // range than double.
  for (long double scale : {1e18L, 2e18L, 1e-22L, 1e-30L}) expectScaledDecomposition<float>(scale, 1e-4);
  for (long double scale : {1e155L, 1e300L, 1e-161L, 1e-300L}) expectScaledDecomposition<double>(scale, 1e-12);
  for (long double scale : {1e2470L, 1e4900L, 1e-2470L, 1e-4900L})
    expectScaledDecomposition<long double>(scale, 1e-12);
}

TEST(MatrixSVD, Refusals) {
  SquareMatrix<float> U(2), V(2);
  U.setIdentity();
  Matrix<float> wide(2, 3);
  wide.setZeros();
  expectError<SizeError>([&] { wide.svd(&U, &V); }, "Vector<T> Matrix<T>::svd(...) const",
                         "Cannot perform svd of (n,p) matrix with p > n");
  // The refused svd must leave the caller's U as it was.
  EXPECT_EQ(U, identity<float>(2));
  expectError<TypeError>([] { Matrix<int>(2, 3).svd(nullptr, nullptr); }, "Matrix<int> Matrix<int>::svd(...) const",
                         "Method not available for type 'int'");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN entry makes svd throw a MathError.
  EXPECT_THROW(mat<double>({{1, nan}, {0, 1}}).svd(nullptr, nullptr), MathError);
}

// ---- Pseudo-inverse and least-squares solve ----

TEST(MatrixPseudoInverse, Examples) {
  const Matrix<float> a = mat<float>({{1, 0}, {0, 1}, {0, 0}});
  // For this 3 x 2 matrix the pseudo-inverse is 2 x 3, and solve drops the third component of b.
  expectNear(a.pinverse(), mat<float>({{1, 0, 0}, {0, 1, 0}}), 1e-6);
  expectNear(a.solve(vec<float>({1, 2, 3})), vec<float>({1, 2}), 1e-6);
  const Matrix<double> ones = mat<double>({{1}, {1}});
  expectNear(ones.pinverse(), mat<double>({{0.5, 0.5}}), 1e-15);
  // For the column of ones the least-squares answer is the mean of b: (1 + 3) / 2 = 2.
  expectNear(ones.solve(vec<double>({1, 3})), vec<double>({2}), 1e-15);
  const Matrix<double> square = mat<double>({{4, 7}, {2, 6}});
  // An invertible matrix gives its ordinary inverse: det = 24 - 14 = 10, so the result is (6, -7;
  // -2, 4) / 10.
  expectNear(square.pinverse(), mat<double>({{0.6, -0.7}, {-0.2, 0.4}}), 1e-14);
}

TEST(MatrixPseudoInverse, NegligibleSingularValuesAreDropped) {
  const Matrix<float> a = mat<float>({{1, 0}, {0, 1e-8f}});
  // In float, 1e-8 next to 1 is dropped as negligible, giving exactly 0 rather than 1e8.
  expectNear(a.pinverse(), mat<float>({{1, 0}, {0, 0}}), 0);
  expectNear(a.solve(vec<float>({1, 1})), vec<float>({1, 0}), 0);
  Matrix<double> zero;
  zero.setZeros(3, 2);
  expectNear(zero.pinverse(), mat<double>({{0, 0, 0}, {0, 0, 0}}), 0);
  // With every singular value dropped, a 1-long b gives a zero vector of length 2 with no size
  // error. A nonzero matrix reports the same mismatch from scalarProduct.
  expectNear(zero.solve(vec<double>({1})), vec<double>({0, 0}), 0);
}

TEST(MatrixPseudoInverse, ErrorsArePassedOnAsPlainExceptions) {
  expectError<SizeError>([] { mat<double>({{1, 0}, {0, 1}, {1, 1}}).solve(vec<double>({1, 2})); },
                         "T Vector<T>::scalarProduct(const Vector&) const", "The two vectors have different sizes");
  Matrix<float> wide(2, 3);
  wide.setZeros();
  // The wide-matrix refusal from svd reaches the caller as a plain Exception, its SizeError kind
  // lost.
  expectPlainError([&] { wide.pinverse(); }, "Vector<T> Matrix<T>::svd(...) const",
                         "Cannot perform svd of (n,p) matrix with p > n");
  expectError<TypeError>([] { Matrix<int>(2, 2).pinverse(); }, "Matrix<int> Matrix<int>::pinverse() const",
                         "Method not available for type 'int'");
  try {
    // For int, pinverse refuses directly, but solve gets its refusal from the inner svd call. That
    // refusal arrives as a plain Exception whose call stack lists svd and then solve.
    Matrix<int>(2, 2).solve(vec<int>({1, 2}));
    ADD_FAILURE();
  } catch (const Exception& error) {
    EXPECT_EQ(typeid(error), typeid(Exception));
    EXPECT_EQ(error.getWhere(), "Matrix<int> Matrix<int>::svd(...) const");
    EXPECT_EQ(error.callStack(), "[0] Matrix<int> Matrix<int>::svd(...) const\n[1] Vector<T> Matrix<T>::solve(...) const");
  }
  // char passes pinverse's own type check, but svd refuses it, and that error arrives as a plain
  // Exception.
  expectPlainError([] { Matrix<char>(2, 2).pinverse(); }, "Matrix<char> Matrix<char>::svd(...) const",
                         "Method not available for type 'char'");
}
