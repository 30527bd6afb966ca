/*
 * Checks Maths: rounding with halves going up, with RangeError for values that no int holds. It
 * also covers powers of two, factorials, the Poisson density, angle conversion, and rotation
 * matrices in the plane and about the three space axes. The last group includes splitting a 3D
 * rotation back into its x, y and z angles. Float, double and long double overloads are exercised,
 * and vector overloads round element by element.
 */
#include "linalg/maths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "foundation/rangeerror.h"
#include "linalg/tovelmatrix.h"
#include "linalg/tovelvector.h"

namespace {

const double pi = 3.141592653589793;

// Halves go toward plus infinity, so -2.5 gives -2 and -0.5 gives 0, while -2.6 still gives -3.
TEST(MathsRound, HalvesGoUp) {
  EXPECT_EQ(Maths::fround(2.5f), 3);
  EXPECT_EQ(Maths::fround(-2.5), -2);
  EXPECT_EQ(Maths::fround(-0.5), 0);
  EXPECT_EQ(Maths::fround(-2.6), -3);
  EXPECT_EQ(Maths::fround(7.4999), 7);
  EXPECT_EQ(Maths::fround(2.5L), 3);
  // The float sum is done in double: in float 0.49999997 + 0.5 would round up to 1.
  EXPECT_EQ(Maths::fround(0.49999997f), 0);
}

TEST(MathsRound, ToStep) {
  // The value is rounded to the nearest multiple of the step. For example, -7.3 / 2 = -3.65 rounds
  // to -4, giving -8, and 1.2 / 0.25 = 4.8 rounds to 5, giving 1.25.
  EXPECT_FLOAT_EQ(Maths::fround(7.3f, 0.5f), 7.5f);
  EXPECT_DOUBLE_EQ(Maths::fround(-7.3, 2.0), -8.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(Maths::fround(1.2L, 0.25L)), 1.25);
}

TEST(MathsRound, RefusesWhatNoIntHolds) {
  // NaN, anything past the int range and a zero step all throw. The exact ends INT_MAX and INT_MIN
  // are still accepted.
  EXPECT_THROW(Maths::fround(std::nan("")), RangeError);
  EXPECT_THROW(Maths::fround(3e9), RangeError);
  EXPECT_THROW(Maths::fround(-3e9f), RangeError);
  EXPECT_THROW(Maths::fround(1.0, 0.0), RangeError);
  EXPECT_EQ(Maths::fround(2147483647.0), INT_MAX);
  EXPECT_EQ(Maths::fround(-2147483648.0), INT_MIN);
}

TEST(MathsRound, Vectors) {
  Vector<double> v(4);
  v[0] = 2.5;
  v[1] = -2.5;
  v[2] = 0.2;
  v[3] = -7.3;
  const Vector<int> r = Maths::fround(v);
  ASSERT_EQ(r.getSize(), 4);
  EXPECT_EQ(r[0], 3);
  EXPECT_EQ(r[1], -2);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(r[3], -7);
  // With a step the result keeps the element type, and empty vectors give empty results.
  const Vector<double> s = Maths::fround(v, 2.0);
  EXPECT_DOUBLE_EQ(s[0], 2.0);
  EXPECT_DOUBLE_EQ(s[3], -8.0);
  EXPECT_EQ(Maths::fround(Vector<float>()).getSize(), 0);
  EXPECT_EQ(Maths::fround(Vector<float>(), 1.0f).getSize(), 0);
}

TEST(MathsIntegers, PowersOfTwo) {
  const struct {
    int n;
    bool isPower;
    int next;
  } cases[] = {{0, false, 1},  {-8, false, 1}, {1, true, 1},       {2, true, 2},
               {5, false, 8},  {8, true, 8},   {1 << 30, true, 1 << 30}, {INT_MIN, false, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Maths::isPowerOfTwo(c.n), c.isPower) << c.n;
    EXPECT_EQ(Maths::nextPowerOfTwo(c.n), c.next) << c.n;
  }
  EXPECT_THROW(Maths::nextPowerOfTwo((1 << 30) + 1), RangeError);
  EXPECT_THROW(Maths::nextPowerOfTwo(INT_MAX), RangeError);
}

TEST(MathsIntegers, FactorialsAndSquares) {
  // logFactorial treats n <= 1 as log 1 = 0. 12! = 479001600 still fits an int, but 13! =
  // 6227020800 does not, so it throws.
  EXPECT_EQ(Maths::logFactorial(1), 0.0f);
  EXPECT_EQ(Maths::logFactorial(-3), 0.0f);
  EXPECT_FLOAT_EQ(Maths::logFactorial(5), std::log(120.0f));
  EXPECT_EQ(Maths::factorial(0), 1);
  EXPECT_EQ(Maths::factorial(5), 120);
  EXPECT_EQ(Maths::factorial(12) / 1000, 479001);  // an approximation through logarithms
  EXPECT_THROW(Maths::factorial(13), RangeError);
  EXPECT_EQ(Maths::sqr(-7), 49);
  EXPECT_EQ(Maths::sqr(65536), 0);  // wraps around like the rest of the integer arithmetic
  EXPECT_FLOAT_EQ(Maths::sqr(1.5f), 2.25f);
  EXPECT_DOUBLE_EQ(Maths::sqr(-3.0), 9.0);
}

TEST(MathsIntegers, PoissonDensity) {
  // The density is lambda^k e^-lambda / k!, so lambda 2 and k 3 give 8 e^-2 / 6. With lambda 0,
  // only k = 0 has weight, and that weight is 1.
  EXPECT_NEAR(Maths::pdfPoisson(2.0f, 0), std::exp(-2.0), 1e-6);
  EXPECT_NEAR(Maths::pdfPoisson(2.0f, 3), 8.0 * std::exp(-2.0) / 6.0, 1e-6);
  EXPECT_EQ(Maths::pdfPoisson(0.0f, 0), 1.0f);
  EXPECT_EQ(Maths::pdfPoisson(0.0f, 2), 0.0f);
}

TEST(MathsAngles, Conversion) {
  EXPECT_FLOAT_EQ(Maths::toRadians(180.0f), static_cast<float>(pi));
  EXPECT_FLOAT_EQ(Maths::toDegrees(static_cast<float>(pi / 2)), 90.0f);
  EXPECT_EQ(Maths::toRadians(0.0f), 0.0f);
}

template <class T>
void expectMatrix(const Matrix<T>& m, const double (&expected)[3][3], int size) {
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j)
      EXPECT_NEAR(static_cast<double>(m[i][j]), expected[i][j], 1e-6) << i << "," << j;
}

TEST(MathsRotation, PlaneMatrixAndAngle) {
  const Matrix<double> r = Maths::rotationMatrix(pi / 2);
  // The plane matrix is [[cos, -sin], [sin, cos]] and only its 2x2 block is compared.
  // rotationAngle returns the angle itself, -2 included.
  const double expected[3][3] = {{0, -1, 0}, {1, 0, 0}};
  expectMatrix(r, expected, 2);
  EXPECT_NEAR(Maths::rotationAngle(r), pi / 2, 1e-12);
  EXPECT_NEAR(Maths::rotationAngle(Maths::rotationMatrix(-2.0f)), -2.0f, 1e-6);
}

TEST(MathsRotation, SpaceMatrices) {
  const double c = std::cos(0.3), s = std::sin(0.3);
  const double x[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
  const double y[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
  const double z[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
  expectMatrix(Maths::xRotationMatrix3D(0.3), x, 3);
  expectMatrix(Maths::yRotationMatrix3D(0.3f), y, 3);
  expectMatrix(Maths::zRotationMatrix3D(0.3L), z, 3);
}

// A plain 3x3 product, used to compose the x, then y, then z rotations.
Matrix<float> product(const Matrix<float>& a, const Matrix<float>& b) {
  Matrix<float> r(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = 0;
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    }
  return r;
}

TEST(MathsRotation, DecomposeRecoversAngles) {
  const struct {
    float a, b, c;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {0.3f, -0.2f, 1.1f}, {-0.7f, 0.5f, -2.0f}, {0.0f, 1.0f, 0.5f}};
  for (const auto& t : cases) {
    const Matrix<float> r = product(product(Maths::xRotationMatrix3D(t.a), Maths::yRotationMatrix3D(t.b)),
                                    Maths::zRotationMatrix3D(t.c));
    // The 9s make sure each angle was written by the call.
    float a = 9, b = 9, c = 9;
    Maths::decomposeRotationMatrix3D(r, a, b, c);
    EXPECT_NEAR(a, t.a, 1e-5) << t.a;
    EXPECT_NEAR(b, t.b, 1e-5) << t.b;
    EXPECT_NEAR(c, t.c, 1e-5) << t.c;
  }
}

TEST(MathsRotation, DecomposeOfLargeXAngleGivesEquivalentTriple) {
  // With |a| beyond pi/2 the decomposition may answer (a - pi, pi - b, c - pi) or similar; the product
  // of the three rotations must still be the same matrix.
  const Matrix<float> r = product(product(Maths::xRotationMatrix3D(2.5f), Maths::yRotationMatrix3D(0.4f)),
                                  Maths::zRotationMatrix3D(0.1f));
  float a, b, c;
  Maths::decomposeRotationMatrix3D(r, a, b, c);
  const Matrix<float> back =
      product(product(Maths::xRotationMatrix3D(a), Maths::yRotationMatrix3D(b)), Maths::zRotationMatrix3D(c));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(back[i][j], r[i][j], 1e-5);
}

}  // namespace
