/*
 * Tests Matrix arithmetic: element-wise sums, differences and products, operations with a scalar,
 * and matrix-matrix and matrix-vector products. Integer element types wrap around, bool acts as
 * logic, and floats follow IEEE rules. Integer division by zero is refused before anything
 * changes. Value forms return a plain Matrix, while in-place forms keep the target's class. Each
 * size error names the operation that raised it.
 */
#include "linalg/tovelmatrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "tests/linalg/tovelmatrixfixture.h"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

// ---- Element-wise arithmetic ----

TEST(MatrixElementwise, SumsDifferencesAndProducts) {
  const Matrix<int> a = mat<int>({{1, 2}, {3, 4}});
  const Matrix<int> b = mat<int>({{10, 20}, {30, 40}});
  EXPECT_EQ(a + b, mat<int>({{11, 22}, {33, 44}}));
  EXPECT_EQ(a - b, mat<int>({{-9, -18}, {-27, -36}}));
  EXPECT_EQ(a.pointwiseProduct(b), mat<int>({{10, 40}, {90, 160}}));
  EXPECT_EQ(-a, mat<int>({{-1, -2}, {-3, -4}}));
  Matrix<int> c(a);
  const Matrix<int>& itself = c;
  // An operand may be the target itself.
  c += itself;
  EXPECT_EQ(c, mat<int>({{2, 4}, {6, 8}}));
  c -= itself;
  EXPECT_EQ(c, mat<int>({{0, 0}, {0, 0}}));
}

TEST(MatrixElementwise, MismatchedSizesNameTheirOperation) {
  Matrix<float> a(2, 3), b(3, 2);
  a.setZeros();
  b.setZeros();
  const char* what = "The dimensions of the two matrices differ";
  // Each operation reports itself as the location of the error.
  expectError<SizeError>([&] { a + b; }, "Matrix<T> Matrix<T>::operator+(const Matrix&) const", what);
  expectError<SizeError>([&] { a - b; }, "Matrix<T> Matrix<T>::operator-(const Matrix&) const", what);
  expectError<SizeError>([&] { a += b; }, "void Matrix<T>::operator+=(const Matrix&)", what);
  expectError<SizeError>([&] { a -= b; }, "void Matrix<T>::operator-=(const Matrix&)", what);
  expectError<SizeError>([&] { a.pointwiseProduct(b); }, "Matrix<T> Matrix<T>::pointwiseProduct(const Matrix&) const", what);
}

TEST(MatrixElementwise, ResizedRowReportsTheRowError) {
  Matrix<int> a = mat<int>({{1, 2}, {3, 4}});
  const Matrix<int> m = mat<int>({{10, 20}, {30, 40}});
  a[1].setSize(3);
  a[1].fill(0);
  // The matrix sizes agree, so the error comes from the row Vector. += has already added row 0
  // before it fails on row 1.
  expectError<SizeError>([&] { a + m; }, "Vector Vector<T>::operator+(const Vector&) const", "Incompatible vector dimensions");
  expectError<SizeError>([&] { a += m; }, "void Vector<T>::operator+=(const Vector&)", "Incompatible vector dimensions");
  EXPECT_EQ(a[0], vec<int>({11, 22}));
  EXPECT_EQ(a[1], vec<int>({0, 0, 0}));
}

TEST(MatrixElementwise, WrappingAndBoolArithmetic) {
  // 200 wraps to -56 in a signed 8-bit char.
  EXPECT_EQ(mat<char>({{100}}) + mat<char>({{100}}), mat<char>({{-56}}));
  // 256 wraps to 0.
  EXPECT_EQ(mat<char>({{16}}).pointwiseProduct(mat<char>({{16}})), mat<char>({{0}}));
  EXPECT_EQ(-mat<char>({{-128}}), mat<char>({{-128}}));
  // 300 mod 256 is 44.
  EXPECT_EQ(mat<unsigned char>({{200}}) + mat<unsigned char>({{100}}), mat<unsigned char>({{44}}));
  EXPECT_EQ(mat<unsigned char>({{3}}) - mat<unsigned char>({{5}}), mat<unsigned char>({{254}}));
  EXPECT_EQ(-mat<unsigned char>({{1}}), mat<unsigned char>({{255}}));
  EXPECT_EQ(mat<int>({{INT_MAX}}) + mat<int>({{1}}), mat<int>({{INT_MIN}}));
  // 65535 * 65535 mod 65536 is 1.
  EXPECT_EQ(mat<unsigned short>({{65535}}).pointwiseProduct(mat<unsigned short>({{65535}})), mat<unsigned short>({{1}}));

  const Matrix<bool> t = mat<bool>({{true, true, false}});
  const Matrix<bool> u = mat<bool>({{true, false, true}});
  // For bool, a sum acts as or, a difference as exclusive or, a product as and, and negation
  // leaves the value unchanged.
  EXPECT_EQ(t + u, mat<bool>({{true, true, true}}));
  EXPECT_EQ(t - u, mat<bool>({{false, true, true}}));
  EXPECT_EQ(t.pointwiseProduct(u), mat<bool>({{true, false, false}}));
  EXPECT_EQ(-t, t);
  // Negating 0.0f gives -0.0f, which only signbit tells apart.
  EXPECT_TRUE(std::signbit((-mat<float>({{0.0f}}))(0, 0)));
}

TEST(MatrixElementwise, EmptyOperands) {
  const Matrix<float> a(0, 3), b(0, 3);
  EXPECT_EQ((a + b).getSize2(), 3);
  EXPECT_EQ(a.pointwiseProduct(b).getSize1(), 0);
  Matrix<float> rowsOnly(3, 0);
  EXPECT_EQ((-rowsOnly).getSize1(), 3);
  // With rows of length 0 the function is never called, so the throwing lambda never runs.
  rowsOnly.apply([](float) -> float { throw 1; });
}

std::vector<int> applied;
// Records the visiting order in applied and returns the doubled value.
int recordAndDouble(int x) {
  applied.push_back(x);
  return 2 * x;
}

TEST(MatrixElementwise, ApplyVisitsRowMajor) {
  applied.clear();
  Matrix<int> m = mat<int>({{1, 2}, {3, 4}});
  m.apply(recordAndDouble);
  EXPECT_EQ(applied, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m, mat<int>({{2, 4}, {6, 8}}));
}

TEST(MatrixElementwise, SquareOperandsGivePlainResults) {
  const SquareMatrix<double> s = square<double>({{1, 2}, {3, 4}});
  const Matrix<double> sum = s + s;
  EXPECT_EQ(typeid(sum), typeid(Matrix<double>));
  EXPECT_EQ(sum, mat<double>({{2, 4}, {6, 8}}));
}

// ---- Scalar arithmetic ----

TEST(MatrixScalar, ElementIsTheLeftOperand) {
  const Matrix<float> m = mat<float>({{2, 1, -1, 0}});
  // The matrix element is the left operand in each scalar operation: 2 - 3 gives -1.
  EXPECT_EQ(m - 3.0f, mat<float>({{-1, -2, -4, -3}}));
  EXPECT_EQ(m + 1.0f, mat<float>({{3, 2, 0, 1}}));
  EXPECT_EQ(m * 2.0f, mat<float>({{4, 2, -2, 0}}));
  // Float division by zero gives +inf for 2, -inf for -1 and NaN for 0.
  const Matrix<float> q = m / 0.0f;
  EXPECT_EQ(q(0, 0), std::numeric_limits<float>::infinity());
  EXPECT_EQ(q(0, 2), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(q(0, 3)));
}

TEST(MatrixScalar, IntegerTypesWrapAndTruncate) {
  Matrix<unsigned char> u = mat<unsigned char>({{250, 3}});
  // 250 + 10 wraps to 4.
  u += 10;
  EXPECT_EQ(u, mat<unsigned char>({{4, 13}}));
  EXPECT_EQ(mat<unsigned char>({{3}}) - 5, mat<unsigned char>({{254}}));
  EXPECT_EQ(mat<char>({{127}}) + 1, mat<char>({{-128}}));
  // Integer division truncates toward zero, so -7 / 2 gives -3.
  EXPECT_EQ(mat<char>({{-7}}) / 2, mat<char>({{-3}}));
  // The quotient 128 does not fit in a char, and the result wraps back to -128. The same happens
  // for short and int at their minimum values.
  EXPECT_EQ(mat<char>({{-128}}) / -1, mat<char>({{-128}}));
  EXPECT_EQ(mat<short>({{-32768}}) / -1, mat<short>({{-32768}}));
  EXPECT_EQ(mat<int>({{7}}) / -2, mat<int>({{-3}}));
  EXPECT_EQ(mat<int>({{INT_MIN}}) / -1, mat<int>({{INT_MIN}}));
}

TEST(MatrixScalar, BoolScalars) {
  const Matrix<bool> m = mat<bool>({{true, false}});
  EXPECT_EQ(m + true, mat<bool>({{true, true}}));
  EXPECT_EQ(m - true, mat<bool>({{false, true}}));
  EXPECT_EQ(m * false, mat<bool>({{false, false}}));
  // Dividing by true leaves every bool unchanged.
  EXPECT_EQ(m / true, m);
}

TEST(MatrixScalar, IntegerDivisionByZeroIsRefusedBeforeAnyChange) {
  Matrix<int> m = mat<int>({{4, 8}});
  // Dividing by an integer or bool zero raises MathError, and m keeps its values.
  EXPECT_THROW(m /= 0, MathError);
  EXPECT_THROW(m / 0, MathError);
  EXPECT_THROW(mat<bool>({{true}}) / false, MathError);
  EXPECT_EQ(m, mat<int>({{4, 8}}));
}

TEST(MatrixScalar, InPlaceKeepsTheClass) {
  SquareMatrix<int> s = square<int>({{1, 2}, {3, 4}});
  s += 5;
  EXPECT_EQ(s, mat<int>({{6, 7}, {8, 9}}));
  // The value form returns a plain Matrix even for a square operand.
  const Matrix<int> r = s + 5;
  EXPECT_EQ(typeid(r), typeid(Matrix<int>));
}

// ---- Products ----

TEST(MatrixProduct, MatrixTimesMatrix) {
  const Matrix<int> a = mat<int>({{1, 2, 3}, {4, 5, 6}});
  const Matrix<int> b = mat<int>({{1, 0}, {0, 1}, {1, 1}});
  EXPECT_EQ(a * b, mat<int>({{4, 5}, {10, 11}}));
  expectError<SizeError>([&] { b * b; }, "Matrix<T> Matrix<T>::operator*(const Matrix&) const",
                         "The dimensions of the two matrices are not compatible");
  // An inner size of 0 sums nothing, so the result is a 2x3 matrix of zeros.
  EXPECT_EQ(Matrix<int>(2, 0) * Matrix<int>(0, 3), mat<int>({{0, 0, 0}, {0, 0, 0}}));
  const Matrix<int> none = Matrix<int>(0, 3) * b;
  EXPECT_EQ(none.getSize1(), 0);
  EXPECT_EQ(none.getSize2(), 2);
}

TEST(MatrixProduct, SumsInIncreasingOrderInTheElementType) {
  // In float, 1 + 1e8 rounds to 1e8, so the result is 0, while double keeps the 1. This shows the
  // sums run left to right in the element type.
  EXPECT_EQ(mat<float>({{1, 1e8f, -1e8f}}) * mat<float>({{1}, {1}, {1}}), mat<float>({{0}}));
  EXPECT_EQ(mat<double>({{1, 1e8, -1e8}}) * mat<double>({{1}, {1}, {1}}), mat<double>({{1}}));
  // 400 wraps to 144 in an unsigned char.
  EXPECT_EQ(mat<unsigned char>({{200}}) * mat<unsigned char>({{2}}), mat<unsigned char>({{144}}));
  EXPECT_EQ(mat<char>({{100}}) * mat<char>({{2}}), mat<char>({{-56}}));
  EXPECT_EQ(mat<bool>({{true, true}}) * mat<bool>({{true}, {true}}), mat<bool>({{true}}));
  EXPECT_EQ(mat<bool>({{false, true}}) * mat<bool>({{true}, {false}}), mat<bool>({{false}}));
}

TEST(MatrixProduct, InPlaceProduct) {
  SquareMatrix<double> s = square<double>({{1, 1}, {0, 1}});
  // Multiplying a matrix by itself in place works: the square of [[1,1],[0,1]] is [[1,2],[0,1]].
  s *= s;
  EXPECT_EQ(s, mat<double>({{1, 2}, {0, 1}}));
  // A square target refuses a non-square result through setSize and keeps its old values.
  expectError<SizeError>([&] { s *= mat<double>({{1, 2, 3}, {4, 5, 6}}); }, "void SquareMatrix<T>::setSize(const int, const int)",
                         "Arguments n and p have distinct values.");
  EXPECT_EQ(s, mat<double>({{1, 2}, {0, 1}}));
  Matrix<double> m = mat<double>({{1, 0}, {0, 2}});
  // A plain Matrix may change shape: 2x2 times 2x3 gives 2x3.
  m *= mat<double>({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(m, mat<double>({{1, 2, 3}, {8, 10, 12}}));
  // 2x3 times 2x3 is incompatible.
  expectError<SizeError>([&] { m *= m; }, "void Matrix<T>::operator*=(const Matrix&)",
                         "The dimensions of the two matrices are not compatible");
}

TEST(MatrixProduct, MatrixTimesVector) {
  const Matrix<int> a = mat<int>({{1, 2, 3}, {4, 5, 6}});
  // Row 1 gives 1 - 3 = -2, and row 2 gives 4 - 6 = -2.
  EXPECT_EQ(a * vec<int>({1, 0, -1}), vec<int>({-2, -2}));
  expectError<SizeError>([&] { a * vec<int>({1, 2}); }, "Vector<T> Matrix<T>::operator*(const Vector<T>&)",
                         "Incompatible vector and matrix dimensions");
  // Zero columns give a zero vector with one entry per row.
  EXPECT_EQ(Matrix<int>(2, 0) * Vector<int>(), vec<int>({0, 0}));
  EXPECT_EQ((Matrix<int>(0, 3) * vec<int>({1, 2, 3})).getSize(), 0);
}
