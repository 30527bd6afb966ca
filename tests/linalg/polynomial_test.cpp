/*
 * Checks a multivariate polynomial whose coefficients sit in one dense vector, one slot per
 * monomial up to the total degree. The slots are ordered by falling power of x0, then of x1, and
 * so on. The file exercises term counts, exponent lookup by integer tuple or comma string, shape
 * resets, evaluation, partial derivatives, coefficient arithmetic, the errors each raises, and the
 * printed dump. The small helpers build points, copy coefficients out for whole-list comparison,
 * and fill a polynomial from flat exponent tuples.
 */
#include "linalg/polynomial.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "foundation/exception.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "tests/linalg/tovelvector_testing.h"

namespace {

// Takes the values by copy and wraps them in a Vector, so tests can write a point inline.
template <class T>
Vector<T> point(std::vector<T> values) {
  return Vector<T>(values);
}

// Copies the stored coefficients into a std::vector so that EXPECT_EQ can compare the whole list
// in storage order.
template <class T>
std::vector<T> coefficients(const Polynomial<T>& p) {
  const Vector<T>& c = p.getCoeffs();
  return std::vector<T>(c.data(), c.data() + c.getSize());
}

// Coefficient k reads its tuple from exps starting at k times the dimension, so exps needs at
// least values.size() * dimension entries. For example, with dimension 2, k = 3 reads exps[6] and
// exps[7], which are {0, 2}.
template <class T>
void setAll(Polynomial<T>& p, const std::vector<int>& exps, const std::vector<T>& values) {
  // exps holds the exponent tuples one after another.
  for (std::size_t k = 0; k < values.size(); ++k) p.setCoeff(&exps[k * p.getDimension()], values[k]);
}

// c0*x0^2 + c1*x0*x1 + c2*x0 + c3*x1^2 + c4*x1 + c5 with the coefficients 1 to 6.
Polynomial<double> quadratic2D() {
  // The tuples are listed in storage order, so getCoeffs reads back exactly 1, 2, 3, 4, 5, 6.
  Polynomial<double> p(2, 2);
  setAll(p, {2, 0, 1, 1, 1, 0, 0, 2, 0, 1, 0, 0}, {1, 2, 3, 4, 5, 6});
  return p;
}

TEST(PolynomialShape, TermsAndCoefficientOrder) {
  const struct {
    int degree, dimension, terms;
  } cases[] = {{3, 1, 4}, {2, 2, 6}, {0, 3, 1}, {4, 0, 0}, {3, 3, 20}, {1, 5, 6}};
  for (const auto& c : cases) {
    const Polynomial<float> p(c.degree, c.dimension);
    EXPECT_EQ(p.numTerms(), c.terms) << c.degree << " " << c.dimension;
    EXPECT_EQ(p.getCoeffs().getSize(), c.terms);
  }
  const Polynomial<double> p(2, 2);
  const struct {
    const char* text;
    int exps[2];
    int index;
  } monomials[] = {{"2,0", {2, 0}, 0}, {"1,1", {1, 1}, 1}, {"1,0", {1, 0}, 2},
                   {"0,2", {0, 2}, 3}, {"0,1", {0, 1}, 4}, {"0,0", {0, 0}, 5}};
  // Each monomial must be found at the same slot through the tuple overload and through the string
  // overload.
  for (const auto& m : monomials) {
    EXPECT_EQ(p.locate(m.exps), m.index) << m.text;
    EXPECT_EQ(p.locate(m.text), m.index) << m.text;
  }
  EXPECT_EQ(p.locate(" 0, 2,"), 3);  // strtol fields, empty fields skipped
  EXPECT_EQ(p.locate("1,1,7"), 1);   // extra fields ignored
}

TEST(PolynomialShape, LocateRefusesWhatTheTrieDoesNotHold) {
  const Polynomial<double> p(2, 2);
  // {-1, 0} has a negative exponent and {2, 1} has total degree 3, above the degree 2, so both are
  // refused.
  const int negative[] = {-1, 0}, tooHigh[] = {2, 1};
  EXPECT_THROW(p.locate(negative), RangeError);
  EXPECT_THROW(p.locate(tooHigh), RangeError);
  // "1" supplies one field for two variables, and "3,x" starts with an exponent above the degree.
  // Both raise RangeError rather than returning a slot.
  EXPECT_THROW(p.locate("1"), RangeError);
  EXPECT_THROW(p.locate("3,x"), RangeError);
  // A zero-variable polynomial holds no slot, so even the empty string is out of range for both
  // set and get.
  Polynomial<double> empty(3, 0);
  EXPECT_THROW(empty.setCoeff("", 1.0), RangeError);
  EXPECT_THROW(empty.getCoeff(""), RangeError);
  // The reported location is reset, which shows that the constructor validates through reset. A
  // negative degree or dimension is a ValueError, while a term count too large to hold is a
  // RangeError.
  expectError<ValueError>([] { Polynomial<float>(-1, 2); }, "void Polynomial<T>::reset(int,int)",
                          "Negative degree or dimension");
  EXPECT_THROW(Polynomial<float>(2, -1), ValueError);
  EXPECT_THROW(Polynomial<float>(1000, 1000), RangeError);
}

TEST(PolynomialShape, ResetAlwaysClears) {
  Polynomial<double> p = quadratic2D();
  // setDegree with the current degree still zeroes every coefficient, so a shape change never
  // keeps old values.
  p.setDegree(2);
  EXPECT_EQ(coefficients(p), std::vector<double>(6, 0.0));
  p = quadratic2D();
  // With one variable and degree 2 there are 3 terms: x0^2, x0 and the constant.
  p.setDimension(1);
  EXPECT_EQ(p.getDimension(), 1);
  EXPECT_EQ(coefficients(p), std::vector<double>(3, 0.0));
  p.reset(1, 3);
  EXPECT_EQ(p.numTerms(), 4);
  // destroy drops to degree 0 and dimension 0 with no terms. This differs from Polynomial(0, d),
  // which keeps one constant term.
  p.destroy();
  EXPECT_EQ(p.getDegree(), 0);
  EXPECT_EQ(p.getDimension(), 0);
  EXPECT_EQ(p.numTerms(), 0);
}

TEST(PolynomialEval, OneVariableHorner) {
  Polynomial<double> p(3, 1);
  // With one variable the string is the single exponent, and slot 0 holds x^3.
  p.setCoeff("3", 2.0);
  p.setCoeff("1", -1.0);
  p.setCoeff("0", 5.0);
  EXPECT_EQ(coefficients(p), (std::vector<double>{2, 0, -1, 5}));
  // 2x^3 - x + 5 at x = 2 gives 16 - 2 + 5 = 19.
  EXPECT_DOUBLE_EQ(p.eval(point<double>({2.0})), 19.0);
  EXPECT_DOUBLE_EQ(p.eval(point<double>({2.0})), 19.0);  // the scratch vector is reused
  EXPECT_DOUBLE_EQ(p.getCoeff("1"), -1.0);
}

TEST(PolynomialEval, SeveralVariablesAgainstDirectSum) {
  const Polynomial<double> p = quadratic2D();
  const double x0 = 1.5, x1 = -2.0;
  // At (1.5, -2) the sum is 2.25 - 6 + 4.5 + 16 - 10 + 6 = 12.75.
  const double direct = 1 * x0 * x0 + 2 * x0 * x1 + 3 * x0 + 4 * x1 * x1 + 5 * x1 + 6;
  EXPECT_DOUBLE_EQ(p.eval(point<double>({x0, x1})), direct);
  EXPECT_DOUBLE_EQ(p.eval(point<double>({x0, x1, 99.0})), direct);  // extra values ignored
  const Polynomial<double> copy(p);
  EXPECT_DOUBLE_EQ(copy.eval(point<double>({x0, x1})), direct);

  // Three variables of degree 3: every monomial set to 1 sums all products of powers.
  Polynomial<float> q(3, 3);
  // The loops visit every exponent triple with a + b + c <= 3, which gives 20 triples, matching
  // numTerms.
  int terms = 0;
  for (int a = 0; a <= 3; ++a)
    for (int b = 0; a + b <= 3; ++b)
      for (int c = 0; a + b + c <= 3; ++c) {
        const int e[] = {a, b, c};
        q.setCoeff(e, 1.0f);
        ++terms;
      }
  EXPECT_EQ(terms, q.numTerms());
  // At (1, 1, 1) each of the 20 monomials evaluates to 1.
  EXPECT_FLOAT_EQ(q.eval(point<float>({1, 1, 1})), 20.0f);
  EXPECT_FLOAT_EQ(q.eval(point<float>({2, 0, 0})), 15.0f);  // 1 + 2 + 4 + 8
  // Only the powers of x2 survive here, giving 1 + 3 + 9 + 27 = 40.
  EXPECT_FLOAT_EQ(q.eval(point<float>({0, 0, 3})), 40.0f);
}

TEST(PolynomialEval, ShortPointAndNoVariables) {
  const Polynomial<double> p = quadratic2D();
  // A point must have at least as many coordinates as there are variables. Longer points are
  // accepted, but shorter ones raise SizeError.
  expectError<SizeError>([&] { p.eval(point<double>({1.0})); }, "T Polynomial<T>::eval(const Vector<T>&) const",
                         "The point has fewer coordinates than the polynomial has variables");
  // With no variables there are no terms, so the sum is 0 even for an empty point.
  EXPECT_EQ(Polynomial<double>(2, 0).eval(Vector<double>()), 0.0);
}

TEST(PolynomialDerivative, TwoVariables) {
  const Polynomial<double> p = quadratic2D();
  // The degree drops by one. d/dx0 of the quadratic is 2x0 + 2x1 + 3, stored in the order x0, x1,
  // constant.
  const Polynomial<double> d0 = p.derivative(0);
  EXPECT_EQ(d0.getDegree(), 1);
  EXPECT_EQ(coefficients(d0), (std::vector<double>{2 * 1, 2, 3}));
  // d/dx1 of the quadratic is 2x0 + 8x1 + 5.
  EXPECT_EQ(coefficients(p.derivative(1)), (std::vector<double>{2, 2 * 4, 5}));
}

TEST(PolynomialDerivative, ThreeVariablesAgainstFiniteRule) {
  // x0^2 x2 + 3 x1 x2^2 - x0 + 7: d/dx2 = x0^2 + 6 x1 x2, d/dx1 = 3 x2^2.
  Polynomial<double> p(3, 3);
  const int a[] = {2, 0, 1}, b[] = {0, 1, 2}, c[] = {1, 0, 0}, d[] = {0, 0, 0};
  p.setCoeff(a, 1.0);
  p.setCoeff(b, 3.0);
  p.setCoeff(c, -1.0);
  p.setCoeff(d, 7.0);
  const Vector<double> x = point<double>({1.5, -0.5, 2.0});
  EXPECT_DOUBLE_EQ(p.derivative(2).eval(x), 1.5 * 1.5 + 6 * -0.5 * 2.0);
  EXPECT_DOUBLE_EQ(p.derivative(1).eval(x), 3 * 2.0 * 2.0);
  // d/dx0 of the commented polynomial is 2 x0 x2 - 1.
  EXPECT_DOUBLE_EQ(p.derivative(0).eval(x), 2 * 1.5 * 2.0 - 1);
}

TEST(PolynomialDerivative, ConstantAndRange) {
  Polynomial<float> p(0, 2);
  p.setCoeff("0,0", 4.0f);
  // Differentiating a degree-0 polynomial keeps degree 0 and the same dimension, and gives a
  // single zero coefficient.
  const Polynomial<float> d = p.derivative(1);
  EXPECT_EQ(d.getDegree(), 0);
  EXPECT_EQ(d.getDimension(), 2);
  EXPECT_EQ(coefficients(d), std::vector<float>{0.0f});
  // Valid indexes run from 0 to dimension - 1, so both -1 and 2 are rejected for two variables.
  for (int index : {-1, 2})
    expectError<RangeError>([&] { p.derivative(index); }, "Polynomial<T> Polynomial<T>::derivative(const int) const",
                            "Index of derivation out of range");
}

TEST(PolynomialArithmetic, InPlaceAndValueForms) {
  Polynomial<double> p = quadratic2D();
  // The value forms leave p unchanged and return a new polynomial.
  const Polynomial<double> sum = p + p;
  EXPECT_EQ(coefficients(sum), (std::vector<double>{2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(coefficients(p), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(coefficients(sum - p), coefficients(p));
  EXPECT_EQ(coefficients(p * 3.0), (std::vector<double>{3, 6, 9, 12, 15, 18}));
  EXPECT_EQ(coefficients(p / 2.0), (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3}));
  const Polynomial<double>& same = p;  // the operand may be the polynomial itself
  p += same;
  EXPECT_EQ(coefficients(p), coefficients(sum));
  // Halving and then doubling these small doubles is exact, so the final subtraction yields exact
  // zeros.
  p /= 2.0;
  p *= 2.0;
  p -= same;
  EXPECT_EQ(coefficients(p), std::vector<double>(6, 0.0));
}

TEST(PolynomialArithmetic, ShapeMismatches) {
  Polynomial<double> p(2, 2);
  const Polynomial<double> otherDegreeAndDimension(1, 3), otherDimension(2, 1);
  const struct {
    const char* where;
    std::function<void()> run;
  } ops[] = {
      {"void Polynomial<T>::operator+=(const Polynomial&)", [&] { p += otherDegreeAndDimension; }},
      {"void Polynomial<T>::operator-=(const Polynomial&)", [&] { p -= otherDegreeAndDimension; }},
      {"Polynomial<T> Polynomial<T>::operator+(const Polynomial&) const", [&] { (void)(p + otherDegreeAndDimension); }},
      {"Polynomial<T> Polynomial<T>::operator-(const Polynomial&) const", [&] { (void)(p - otherDegreeAndDimension); }},
  };
  // The degree is compared before the dimension: an operand differing in both reports "Degree
  // mismatch".
  for (const auto& op : ops) expectError<SizeError>(op.run, op.where, "Degree mismatch");
  // Only when the degrees agree does the dimension check report.
  expectError<SizeError>([&] { p += otherDimension; }, "void Polynomial<T>::operator+=(const Polynomial&)",
                         "Dimension mismatch");
}

TEST(PolynomialPrint, DumpForm) {
  std::ostringstream out;
  quadratic2D().print("", out);
  // The empty label prints "Polynomial " as the header, and each coefficient is followed by a
  // space.
  EXPECT_EQ(out.str(), "Polynomial \n  Dimension 2\n  Degree    2\n  Terms     6\n  Coeffs    1 2 3 4 5 6 \n");
  std::ostringstream none;
  Polynomial<float>(3, 0).print("Curve", none);
  // A given label replaces the default header. A zero-variable polynomial prints an empty
  // coefficient list.
  EXPECT_EQ(none.str(), "Curve\n  Dimension 0\n  Degree    3\n  Terms     0\n  Coeffs    \n");
}

}  // namespace
