/*
 * Checks the statistics of Matrix: row-wise reductions that give one value per row, the
 * whole-matrix moments mean2, var2 and std2, range, histogram and snorm. The cases cover empty and
 * negative shapes, wrap-around in char types and refusals of other types.
 */
#include "linalg/tovelmatrix.h"

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "tests/linalg/tovelmatrixfixture.h"

#include <cmath>
#include <limits>

TEST(MatrixStatistics, RowWise) {
  const Matrix<float> m = mat<float>({{3, 1}, {2, 8}});
  EXPECT_EQ(m.min(), vec<float>({1, 2}));
  EXPECT_EQ(m.max(), vec<float>({3, 8}));
  EXPECT_EQ(m.sum(), vec<float>({4, 10}));
  EXPECT_EQ(m.prod(), vec<float>({3, 16}));
  EXPECT_EQ(m.mean(), vec<float>({2, 5}));
  // var is the population variance per row: row (3,1) has mean 2 and variance (1 + 1) / 2 = 1, and
  // row (2,8) has mean 5 and variance 9.
  EXPECT_EQ(m.var(), vec<float>({1, 9}));
  EXPECT_EQ(m.std(), vec<float>({1, 3}));
  // With no rows the result is empty; with no columns, the first row's Vector::min raises the
  // error.
  EXPECT_EQ(Matrix<float>(0, 2).min().getSize(), 0);
  expectError<SizeError>([] { Matrix<float>(2, 0).min(); }, "T Vector<T>::min() const", "This vector is empty.");
}

TEST(MatrixStatistics, RowRefusalsComeFromTheFirstRow) {
  EXPECT_THROW(mat<int>({{1, 2}}).mean(), TypeError);
  // With no rows no row is asked, so int gives an empty result instead of a TypeError.
  EXPECT_EQ(Matrix<int>(0, 2).mean().getSize(), 0);
}

TEST(MatrixStatistics, WholeMatrixMoments) {
  const Matrix<float> m = mat<float>({{1, 2}, {3, 4}});
  EXPECT_FLOAT_EQ(m.mean2(), 2.5f);
  // The population variance over all four entries: (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25.
  EXPECT_FLOAT_EQ(m.var2(), 1.25f);
  EXPECT_FLOAT_EQ(m.std2(), std::sqrt(1.25f));
  EXPECT_EQ(Matrix<float>(0, 3).mean2(), 0.0f);
  EXPECT_EQ(Matrix<float>(3, 0).var2(), 0.0f);
  // Empty or negative sizes give 0 rather than dividing by a zero count.
  EXPECT_EQ(Matrix<float>(-1, 3).std2(), 0.0f);
}

TEST(MatrixStatistics, CharMomentsWrapButNeverDivideByZero) {
  // 200 + 100 = 300 wraps modulo 256 to 44, and 44 / 2 = 22.
  EXPECT_EQ(mat<unsigned char>({{200, 100}}).mean2(), 22);
  Matrix<unsigned char> big(16, 16);  // 256 elements: the count must not wrap to zero
  big.fill(3);
  EXPECT_EQ(big.mean2(), 0);  // total 768 wraps to 0
  EXPECT_EQ(big.var2(), 0);   // the squares add up to 2304, which wraps to 0
  Matrix<char> signedBig(10, 20);  // 200 elements: a char count would read negative
  signedBig.fill(1);
  EXPECT_EQ(signedBig.mean2(), 0);
  EXPECT_GE(signedBig.std2(), 0);
}

TEST(MatrixStatistics, MomentRefusalsNameTheType) {
  const char* int2 = "int Matrix<int>::mean2() const";
  expectError<TypeError>([] { Matrix<int>().mean2(); }, int2, "Method not available for type 'int'");
  expectError<TypeError>([] { Matrix<unsigned short>().var2(); }, "unsigned short Matrix<unsigned short>::var2() const",
                         "Method not available for type 'unsigned short'");
  expectError<TypeError>([] { Matrix<bool>().std2(); }, "bool Matrix<bool>::std2() const",
                         "Method not available for type 'bool'");
}

TEST(MatrixStatistics, RangeMergesRowExtremes) {
  EXPECT_EQ(mat<float>({{5, 6}, {1, 10}}).range(), vec<float>({1, 10}));
  EXPECT_EQ(mat<int>({{7}}).range(), vec<int>({7, 7}));
  expectError<SizeError>([] { Matrix<float>(0, 3).range(); }, "Vector<T> Matrix<T>::range() const", "This matrix is empty.");
  expectError<SizeError>([] { Matrix<float>(3, 0).range(); }, "Vector<T> Matrix<T>::range() const", "This matrix is empty.");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The second row holds a NaN and changes neither bound, not even with its -5.
  EXPECT_EQ(mat<float>({{2, 3}, {nan, -5}}).range(), vec<float>({2, 3}));
}

TEST(MatrixStatistics, HistogramAndSquaredNorm) {
  const Matrix<float> m = mat<float>({{-5, 0, 9.5f}, {10, 25, 300}});
  // The expected counts fix where values outside [0,10] fall; zero bins give an empty vector.
  EXPECT_EQ(m.histogram(0, 10, 3), vec<unsigned int>({3, 1, 2}));
  EXPECT_EQ(Matrix<float>(0, 3).histogram(0, 1, 2), vec<unsigned int>({0, 0}));
  EXPECT_EQ(m.histogram(0, 10, 0).getSize(), 0);
  // snorm is the sum of squares: 1 + 4 + 9 + 16 = 30.
  EXPECT_EQ(mat<float>({{1, 2}, {3, 4}}).snorm(), 30.0f);
  EXPECT_EQ(Matrix<float>().snorm(), 0.0f);
  EXPECT_TRUE(mat<bool>({{false, false}, {false, true}}).snorm());
}
