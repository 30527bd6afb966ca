/*
 * Checks the static tridiagonal and cyclic tridiagonal solvers and the Jacobi eigen-decomposition
 * of SquareMatrix on small systems whose answers can be worked by hand. The solvers overwrite
 * their first argument, the right-hand side, with the solution, so failure cases also inspect that
 * vector to see what elimination wrote before a MathError. Errors are matched on both location
 * string and message. Integer element types are refused with TypeError, while eigenvector sorting
 * and single rotations stay available for them.
 */
#include "linalg/tovelsquarematrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "tests/linalg/tovelmatrixfixture.h"

#include <cmath>

// ---- Tridiagonal solvers ----

TEST(Tridiagonal, SolveAndInverse) {
  // The matrix has 2 on the diagonal and 1 beside it, so the row sums 3, 4, 3 make (1, 1, 1) the
  // solution; in the expected inverse, row one times column one gives 0.75·2 - 0.5·1 = 1.
  const Vector<double> d = vec<double>({2, 2, 2}), u = vec<double>({1, 1}), l = vec<double>({1, 1});
  Vector<double> x = vec<double>({3, 4, 3});
  SquareMatrix<double>::tridiagSolve(x, d, u, l);
  expectNear(x, vec<double>({1, 1, 1}), 1e-15);
  SquareMatrix<double> inverse;
  SquareMatrix<double>::tridiagInverse(inverse, d, u, l);
  expectNear(inverse, mat<double>({{0.75, -0.5, 0.25}, {-0.5, 1, -0.5}, {0.25, -0.5, 0.75}}), 1e-15);

  // A one-unknown system takes empty off-diagonals: 3·x = 6 gives 2 and the inverse of 4 is 0.25,
  // both exact, hence EXPECT_EQ.
  Vector<double> single = vec<double>({6});
  SquareMatrix<double>::tridiagSolve(single, vec<double>({3}), Vector<double>(), Vector<double>());
  EXPECT_EQ(single, vec<double>({2}));
  SquareMatrix<double>::tridiagInverse(inverse, vec<double>({4}), Vector<double>(), Vector<double>());
  EXPECT_EQ(inverse, mat<double>({{0.25}}));
}

TEST(Tridiagonal, NullPivots) {
  // The second pivot is 0.5 - (1 / 2) * 1: the first row is already divided by its pivot, the rest untouched.
  Vector<double> x = vec<double>({5, 6, 7});
  const Vector<double> ones = vec<double>({1, 1});
  expectError<MathError>([&] { SquareMatrix<double>::tridiagSolve(x, vec<double>({2, 0.5, 1}), ones, ones); },
                         "void SquareMatrix<T>::tridiagSolve(...)", "Null pivoting element found.");
  // The first row was already divided by its pivot, 5 / 2 = 2.5, before the zero second pivot was
  // met, so that write stays.
  EXPECT_EQ(x, vec<double>({2.5, 6, 7}));
  // A null first pivot fails before anything is written.
  expectError<MathError>([&] { SquareMatrix<double>::tridiagSolve(x, vec<double>({0, 1, 1}), ones, ones); },
                         "void SquareMatrix<T>::tridiagSolve(...)", "Null pivoting element found.");
  EXPECT_EQ(x, vec<double>({2.5, 6, 7}));
  SquareMatrix<double> m;
  expectPlainError([&] { SquareMatrix<double>::tridiagInverse(m, vec<double>({0, 1, 1}), ones, ones); },
                         "void SquareMatrix<T>::tridiagInverse(...)", "Null pivoting element found. Try another inversion method.");
  EXPECT_EQ(m.getSize(), 3);
  Vector<float> y = vec<float>({1, 1});
  const Vector<float> zero = vec<float>({0});
  // A pivot of 1e-7 in float is not exactly zero, yet it is still refused, so the null-pivot test
  // treats pivots this small as zero.
  EXPECT_THROW(SquareMatrix<float>::tridiagSolve(y, vec<float>({1e-7f, 1e-7f}), zero, zero), MathError);
}

TEST(Tridiagonal, SizesAreChecked) {
  Vector<double> x = vec<double>({1, 2});
  const Vector<double> one = vec<double>({1});
  EXPECT_THROW(SquareMatrix<double>::tridiagSolve(x, Vector<double>(), one, one), SizeError);
  EXPECT_THROW(SquareMatrix<double>::tridiagSolve(x, vec<double>({1, 2, 3}), one, one), SizeError);
  EXPECT_THROW(SquareMatrix<double>::tridiagSolve(x, vec<double>({1, 2}), Vector<double>(), one), SizeError);
  Vector<double> single = vec<double>({1});
  // The cyclic solver refuses a single unknown even when given the lengths a one-unknown
  // tridiagonal system would need.
  EXPECT_THROW(SquareMatrix<double>::cyclicTridiagSolve(single, one, Vector<double>(), Vector<double>(), 1, 1), SizeError);
}

TEST(Tridiagonal, Cyclic) {
  Vector<double> x = vec<double>({6, 6, 6});
  const Vector<double> ones = vec<double>({1, 1});
  // With 4 on the diagonal, ones beside it and both corners 1, every row sums to 6, so (1, 1, 1)
  // solves it.
  SquareMatrix<double>::cyclicTridiagSolve(x, vec<double>({4, 4, 4}), ones, ones, 1, 1);
  expectNear(x, vec<double>({1, 1, 1}), 1e-14);
  // With two unknowns the corners add to the off-diagonal elements: rows (3, 1 + 2) and (1 + 1, 5).
  Vector<double> y = vec<double>({6, 7});
  SquareMatrix<double>::cyclicTridiagSolve(y, vec<double>({3, 5}), vec<double>({1}), vec<double>({1}), 1, 2);
  expectNear(y, vec<double>({1, 1}), 1e-14);
  Vector<double> z = vec<double>({1, 1, 1});
  // The reported location is the plain tridiagonal solver's, so the zero pivot surfaces from that
  // inner solve.
  expectError<MathError>([&] { SquareMatrix<double>::cyclicTridiagSolve(z, vec<double>({0, 4, 4}), ones, ones, 1, 1); },
                         "void SquareMatrix<T>::tridiagSolve(...)", "Null pivoting element found.");
}

TEST(Tridiagonal, IntegerRefusal) {
  Vector<int> x = vec<int>({1});
  expectError<TypeError>([&] { SquareMatrix<int>::tridiagSolve(x, x, x, x); }, "void SquareMatrix<int>::tridiagSolve(...)",
                         "Method not available for type 'int'");
}

// ---- Jacobi eigen-decomposition ----

TEST(Jacobi, TwoByTwo) {
  Vector<double> d;
  SquareMatrix<double> V;
  // Eigenvalues 3 and 1 of this matrix have vectors (1, 1)/√2 and (-1, 1)/√2, stored as the
  // columns of V; even unsorted they come out in that order here.
  square<double>({{2, 1}, {1, 2}}).eigenJacobi(d, V, false);
  expectNear(d, vec<double>({3, 1}), 1e-15);
  const double r = std::sqrt(0.5);
  expectNear(V, mat<double>({{r, -r}, {r, r}}), 1e-15);
  EXPECT_EQ(square<double>({{2, 1}, {1, 2}}).eigenValues(true), vec<double>({3, 1}));
  // Only the upper triangle is read.
  expectNear(square<double>({{1, 2}, {0, 1}}).eigenValues(false), vec<double>({3, -1}), 1e-15);
}

TEST(Jacobi, SortingNegatesMovedVectors) {
  Vector<double> d;
  SquareMatrix<double> V;
  // Sorted descending, eigenvalue 3 goes first with its vector (0, 1) as column 0, while the
  // vector of 1 lands in column 1 as -(1, 0).
  square<double>({{1, 0}, {0, 3}}).eigenJacobi(d, V, true);
  EXPECT_EQ(d, vec<double>({3, 1}));
  EXPECT_EQ(V, mat<double>({{0, -1}, {1, 0}}));
  Vector<int> values = vec<int>({1, 2, 2});
  SquareMatrix<int> vectors;
  vectors.setIdentity(3);
  // Integer eigenSort works although integer decomposition does not; the tied 2s keep their order,
  // e2 then e3, and e1 goes last.
  SquareMatrix<int>::eigenSort(values, vectors);
  EXPECT_EQ(values, vec<int>({2, 2, 1}));
  EXPECT_EQ(vectors, mat<int>({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));  // the first vector moved twice
}

TEST(Jacobi, TrivialOrders) {
  Vector<float> d;
  SquareMatrix<float> V;
  square<float>({{5}}).eigenJacobi(d, V, true);
  EXPECT_EQ(d, vec<float>({5}));
  EXPECT_EQ(V, mat<float>({{1}}));
  SquareMatrix<float>().eigenJacobi(d, V, true);
  EXPECT_EQ(d.getSize(), 0);
  EXPECT_EQ(V.getSize(), 0);
}

TEST(Jacobi, RepeatedEigenvaluesConverge) {
  // I + ones: one eigenvalue n + 1 and n - 1 equal eigenvalues 1.
  const int n = 11;
  SquareMatrix<double> a;
  a.setOnes(n);
  for (int i = 0; i < n; ++i) a(i, i) = 2;
  Vector<double> d;
  SquareMatrix<double> V;
  a.eigenJacobi(d, V, true);
  EXPECT_NEAR(d[0], n + 1, 1e-12);
  for (int i = 1; i < n; ++i) EXPECT_NEAR(d[i], 1, 1e-12);
  SquareMatrix<double> lambda(n);
  lambda.setDiagonal(d);
  // Equal eigenvalues leave the eigenvectors free within their space, so only A V = V Λ is
  // checked, not V itself.
  expectNear(a * V, V * lambda, 1e-12);
}

TEST(Jacobi, IntegerDecompositionRefused) {
  Vector<int> d;
  SquareMatrix<int> V;
  const char* where = "SquareMatrix<int> SquareMatrix<int>::eigenJacobi(...) const";
  expectError<TypeError>([&] { square<int>({{1}}).eigenJacobi(d, V, false); }, where, "Method not available for type 'int'");
  expectError<TypeError>([&] { square<int>({{1}}).eigenValues(true); }, where, "Method not available for type 'int'");
  SquareMatrix<int> m = square<int>({{3, 4}, {5, 6}});
  // A single rotation is still allowed on int and stays exact: the off-diagonal entries become 4 -
  // 2·9 = -14 and 5 + 2·(-1) = 3 while the diagonal is kept.
  m.jacobiRotate(0, 1, 1, 0, 2, 1);
  EXPECT_EQ(m, mat<int>({{3, 4 - 2 * (5 + 4)}, {5 + 2 * (4 - 5), 6}}));
}

TEST(Jacobi, NearlyIsotropicFloatMatrixConverges) {
  // Q Q^T in float: the identity up to rounding, with equal diagonal entries that once stalled the sweeps.
  const float w = 0.3f, x = 0.5f, y = -0.7f, z = 0.4f;
  const float norm = std::sqrt(w * w + x * x + y * y + z * z);
  const SquareMatrix<float> q(Quaternion<float>{w / norm, x / norm, y / norm, z / norm}, false);
  const SquareMatrix<float> a(q * q.transpose());
  const Vector<float> d = a.eigenValues(true);
  // All three eigenvalues must reach 1 within 1e-5 although the matrix has equal diagonal entries.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[i], 1.0f, 1e-5f);
}
