/*
 * Tests least-squares fitting. approximate reshapes the polynomial to the point dimension and the
 * requested degree. gramSchmidt orthogonalises a monomial basis from buildBasis under a discrete
 * inner product over the sample points, discarding basis members that fall below a tolerance and
 * warning on stderr. The tests check exact recovery of known curves, the warning text, basis
 * layout, orthogonality, and that failed input checks leave both the target polynomial and the
 * output list untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/exception.h"
#include "foundation/sizeerror.h"
#include "linalg/polynomial.h"

namespace {

// Wraps each x in a one-coordinate Vector point.
template <class T>
std::vector<Vector<T>> points1D(std::vector<T> xs) {
  std::vector<Vector<T>> points;
  for (T x : xs) points.push_back(Vector<T>(std::vector<T>{x}));
  return points;
}

template <class T>
std::vector<T> coefficients(const Polynomial<T>& p) {
  const Vector<T>& c = p.getCoeffs();
  return std::vector<T>(c.data(), c.data() + c.getSize());
}

TEST(PolynomialFit, StraightLineThroughThreePoints) {
  // The starting shape (5, 2) does not survive: the fit takes dimension 1 from the points and
  // degree 1 from the argument.
  Polynomial<double> p(5, 2);
  testing::internal::CaptureStderr();
  // The points lie on y = 2x + 1, stored as the x coefficient and then the constant.
  p.approximate(points1D<double>({0, 1, 2}), Vector<double>(std::vector<double>{1, 3, 5}), 1);
  // Three distinct points determine two terms, so nothing is discarded and nothing is written to
  // stderr.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(p.getDegree(), 1);
  EXPECT_EQ(p.getDimension(), 1);
  const std::vector<double> c = coefficients(p);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(c[0], 2.0, 1e-14);
  EXPECT_NEAR(c[1], 1.0, 1e-14);
}

TEST(PolynomialFit, TooFewPointsDropsDependentTermWithWarning) {
  Polynomial<double> p;
  testing::internal::CaptureStderr();
  // Two points cannot separate three basis functions, so one is dropped. The line through (0,1)
  // and (1,3) is 2x + 1, which leaves x^2 at 0.
  p.approximate(points1D<double>({0, 1}), Vector<double>(std::vector<double>{1, 3}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Polynomial<T>::gramSchmidt(...): warning: 1 polynomial(s) discarded.\nepsilon = 3e-15\n");
  const std::vector<double> c = coefficients(p);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NEAR(c[0], 0.0, 1e-12);
  EXPECT_NEAR(c[1], 2.0, 1e-12);
  EXPECT_NEAR(c[2], 1.0, 1e-12);
}

TEST(PolynomialFit, CubicCalibrationCurveIsRecovered) {
  std::vector<double> xs, ys;
  // Twelve points from x = 0 to 220 lie on an exact cubic, so a degree-3 fit must reproduce every
  // value to within 1e-9.
  for (int i = 0; i < 12; ++i) {
    const double x = i * 20.0;
    xs.push_back(x);
    ys.push_back(0.5 + 0.01 * x - 2e-5 * x * x + 3e-8 * x * x * x);
  }
  Polynomial<double> p;
  p.approximate(points1D<double>(xs), Vector<double>(ys), 3);
  for (std::size_t i = 0; i < xs.size(); ++i)
    EXPECT_NEAR(p.eval(Vector<double>(std::vector<double>{xs[i]})), ys[i], 1e-9);
}

TEST(PolynomialFit, DegreeZeroIsTheMean) {
  Polynomial<float> p;
  // A degree-0 fit is the constant that best matches the values, here their mean (1 + 2 + 4 + 9) /
  // 4 = 4.
  p.approximate(points1D<float>({0, 1, 2, 3}), Vector<float>(std::vector<float>{1, 2, 4, 9}), 0);
  EXPECT_EQ(p.numTerms(), 1);
  EXPECT_FLOAT_EQ(coefficients(p)[0], 4.0f);
}

TEST(PolynomialFit, PlaneInTwoVariables) {
  // z = 3 x0 - 2 x1 + 1 on a small grid, fitted with degree 1 in long double.
  std::vector<Vector<long double>> points;
  std::vector<long double> z;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      points.push_back(Vector<long double>(std::vector<long double>{(long double)i, (long double)j}));
      z.push_back(3.0L * i - 2.0L * j + 1.0L);
    }
  Polynomial<long double> p;
  p.approximate(points, Vector<long double>(z), 1);
  const std::vector<long double> c = coefficients(p);  // x0, x1, 1
  ASSERT_EQ(c.size(), 3u);
  // The three slots hold x0, x1 and the constant, so the plane's 3, -2 and 1 appear in that order.
  EXPECT_NEAR((double)c[0], 3.0, 1e-15);
  EXPECT_NEAR((double)c[1], -2.0, 1e-15);
  EXPECT_NEAR((double)c[2], 1.0, 1e-15);
}

TEST(PolynomialFit, BasisRunsFromConstantToHighestMonomial) {
  std::vector<Polynomial<double>> basis(7);
  // The output vector is resized from 7 to 6. basis[i] has its single 1 at slot 5 - i, so basis[0]
  // is the constant (the last slot) and basis[5] is x0^2 (the first slot).
  Polynomial<double>::buildBasis(2, 2, basis);
  ASSERT_EQ(basis.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const std::vector<double> c = coefficients(basis[i]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(c[k], k == 5 - i ? 1.0 : 0.0) << i << "," << k;
  }
  // Degree 0 leaves a single constant basis polynomial, whatever the dimension.
  Polynomial<double>::buildBasis(0, 3, basis);
  ASSERT_EQ(basis.size(), 1u);
  EXPECT_EQ(coefficients(basis[0]), std::vector<double>{1.0});
}

TEST(PolynomialFit, GramSchmidtGivesOrthogonalPolynomials) {
  std::vector<Polynomial<double>> basis, out;
  Polynomial<double>::buildBasis(3, 1, basis);
  const std::vector<Vector<double>> x = points1D<double>({-1, -0.5, 0, 0.3, 1, 2});
  // Orthogonality is measured by innerProduct over the same six points, and the output must keep
  // all four basis members.
  Polynomial<double>::gramSchmidt(basis, x, out);
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < i; ++k) EXPECT_NEAR(out[i].innerProduct(out[k], x), 0.0, 1e-12) << i << "," << k;
  // A member that was kept has a positive norm on the sample.
  EXPECT_GT(out[2].innerProduct(out[2], x), 0.0);
  // With no points, the inner product is an empty sum and gives 0.
  EXPECT_EQ(out[0].innerProduct(out[0], {}), 0.0);
}

TEST(PolynomialFit, GramSchmidtChecksComeFirst) {
  const char* where = "void Polynomial<T>::gramSchmidt(...)";
  const std::vector<Vector<double>> x = points1D<double>({0, 1});
  // out starts as one (4,4) polynomial and is checked after every case, which shows that failed
  // checks leave it untouched.
  std::vector<Polynomial<double>> out(1, Polynomial<double>(4, 4));
  const struct {
    std::vector<Polynomial<double>> in;
    std::vector<Vector<double>> points;
    const char* what;
  } cases[] = {
      {{Polynomial<double>(1, 1), Polynomial<double>(2, 2)}, x, "Degree mismatch"},
      {{Polynomial<double>(1, 1), Polynomial<double>(1, 2)}, x, "Dimension mismatch"},
      {{Polynomial<double>(1, 1)}, {Vector<double>(1u), Vector<double>(2u)}, "Size mismatch"},
      {{Polynomial<double>(1, 2)}, x, "Dimension mismatch"},
      {{}, x, "No polynomials to orthogonalise"},
      {{Polynomial<double>(1, 1)}, {}, "No sample points"},
  };
  for (const auto& c : cases) {
    try {
      Polynomial<double>::gramSchmidt(c.in, c.points, out);
      ADD_FAILURE() << c.what;
    } catch (const SizeError& e) {
      EXPECT_EQ(e.getWhere(), where);
      EXPECT_EQ(e.getWhat(), c.what);
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].getDegree(), 4);
  }
}

TEST(PolynomialFit, WrongValueCountKeepsPreviousContent) {
  Polynomial<double> p(1, 1);
  p.setCoeff("1", 7.0);
  try {
    p.approximate(points1D<double>({0, 1, 2}), Vector<double>(std::vector<double>{1, 2}), 1);
    ADD_FAILURE();
  } catch (const SizeError& e) {
    EXPECT_EQ(e.getWhere(),
              "void Polynomial<T>::approximate(const vector<Polynomial>&,const vector<Vector<T> >&,const Vector<T>&)");
    EXPECT_EQ(e.getWhat(), "Sizes of input vectors x and y differ.");
  }
  // The earlier coefficients {7, 0} are still there, with x^1 in slot 0, because the count check
  // happens before any reshaping.
  EXPECT_EQ(coefficients(p), (std::vector<double>{7.0, 0.0}));
}

TEST(PolynomialFit, PointsOfDifferentSizesAndEmptyInput) {
  Polynomial<double> p;
  std::vector<Vector<double>> x = points1D<double>({0, 1});
  x.push_back(Vector<double>(std::vector<double>{1, 2}));
  try {
    // Three points and three values pass approximate's own count check, so the mixed point lengths
    // are reported from gramSchmidt.
    p.approximate(x, Vector<double>(std::vector<double>{1, 2, 3}), 1);
    ADD_FAILURE();
  } catch (const SizeError& e) {
    EXPECT_EQ(e.getWhere(), "void Polynomial<T>::gramSchmidt(...)");
    EXPECT_EQ(e.getWhat(), "Size mismatch");
  }
  // Empty input is refused through both overloads of approximate.
  EXPECT_THROW(p.approximate({}, Vector<double>(), 1), SizeError);
  EXPECT_THROW(p.approximate(std::vector<Polynomial<double>>{}, {}, Vector<double>()), SizeError);
}

TEST(PolynomialFit, PointsNearZeroDropTheirTermsAbsolutely) {
  // Squared values of x at the points sum to 2e-32, far below 2 * 1e-15: x is dropped, the fit is flat.
  Polynomial<double> p;
  testing::internal::CaptureStderr();
  p.approximate(points1D<double>({1e-16, -1e-16}), Vector<double>(std::vector<double>{4, 6}), 1);
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("1 polynomial(s) discarded."), std::string::npos);
  // Once x is dropped, the fit is the constant mean of 4 and 6, which is 5, and the x slot stays
  // 0.
  EXPECT_EQ(coefficients(p), (std::vector<double>{0.0, 5.0}));
}

}  // namespace
