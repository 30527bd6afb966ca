// Products, norms, distances, the Householder vector and the per-type tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "linalg/tovelmatrix.h"
#include "tests/linalg/tovelvector_testing.h"

namespace {
// Shared message for the size checks below; the distance and angle checks expect it from sdistance
// and scalarProduct, so those two methods fail inside the method they call rather than in their
// own check.
const char* const differentSizes = "The two vectors have different sizes";
}

TEST(VectorProducts, CrossProductNeedsThreeElements) {
  EXPECT_EQ(elementsOf(vec({1, 0, 0}).vectorProduct(vec({0, 1, 0}))), (std::vector<int>{0, 0, 1}));
  // Worked cross product: (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3).
  EXPECT_EQ(elementsOf(vec({1.f, 2.f, 3.f}).vectorProduct(vec({4.f, 5.f, 6.f}))), (std::vector<float>{-3, 6, -3}));
  // A size of 2 or 4 is refused whichever side of the product it is on.
  for (const auto& other : {vec({1.f, 2.f}), vec({1.f, 2.f, 3.f, 4.f})}) {
    const char* where = "Vector vectorProduct(const Vector&) const";
    const char* what = "At least one vector have a size different from 3";
    expectError<SizeError>([&] { vec({1.f, 2.f, 3.f}).vectorProduct(other); }, where, what);
    expectError<SizeError>([&] { other.vectorProduct(vec({1.f, 2.f, 3.f})); }, where, what);
  }
}

// The matrix has one row per element of the left vector and one column per element of the right
// one, so row 1 is 2·(3, 4, 5) = (6, 8, 10).
TEST(VectorProducts, OuterProductShapes) {
  const Matrix<int> m = vec({1, 2}).outerProduct(vec({3, 4, 5}));
  EXPECT_EQ(m.getSize1(), 2);
  EXPECT_EQ(m.getSize2(), 3);
  EXPECT_EQ(elementsOf(m[1]), (std::vector<int>{6, 8, 10}));
  // With an empty left side there are no rows, yet the column count still follows the right side.
  const Matrix<int> noRows = Vector<int>().outerProduct(vec({3, 4, 5}));
  EXPECT_EQ(noRows.getSize1(), 0);
  EXPECT_EQ(noRows.getSize2(), 3);
  // With an empty right side the rows still exist but each has size 0.
  const Matrix<int> emptyRows = vec({1, 2}).outerProduct(Vector<int>());
  EXPECT_EQ(emptyRows.getSize1(), 2);
  EXPECT_EQ(emptyRows[1].getSize(), 0);
}

// Sums are kept in T and start from zero, so empty vectors give 0 and small unsigned types wrap:
// 16·16 = 256 becomes 0 in unsigned char.
TEST(VectorProducts, SumsStartFromZeroAndStayInT) {
  EXPECT_EQ(Vector<float>().scalarProduct(Vector<float>()), 0.f);
  EXPECT_EQ(Vector<float>().snorm(), 0.f);
  EXPECT_EQ(Vector<float>().norm(), 0.f);
  EXPECT_EQ(Vector<int>().sdistance(Vector<int>()), 0);
  EXPECT_EQ(Vector<int>().manhattanDistance(Vector<int>()), 0);
  EXPECT_EQ(vec<unsigned char>({16}).scalarProduct(vec<unsigned char>({16})), 0);
  // The result depends on the order: (1).manhattanDistance(0) gives 255, as 0 − 1 wrapped in
  // unsigned char would, while the reverse gives 1.
  EXPECT_EQ(vec<unsigned char>({1}).manhattanDistance(vec<unsigned char>({0})), 255);
  EXPECT_EQ(vec<unsigned char>({0}).manhattanDistance(vec<unsigned char>({1})), 1);
  // |1 − 4| + |5 − 1| = 3 + 4 = 7.
  EXPECT_EQ(vec({1, 5}).manhattanDistance(vec({4, 1})), 7);
  EXPECT_EQ(vec({3.0, 4.0}).norm(), 5.0);
  // Differences (3, 4) give sqrt(9 + 16) = 5.
  EXPECT_EQ(vec({1.0, 1.0}).distance(vec({4.0, 5.0})), 5.0);
  // char accepts distance even though it refuses norm further down, so the two methods do not
  // share one type check.
  EXPECT_EQ(vec<char>({0, 0}).distance(vec<char>({3, 4})), 5);
  // For bool, norm and distance act as logic: any true element gives true, and equal vectors give
  // false.
  EXPECT_TRUE(vec({false, true}).norm());
  EXPECT_FALSE(vec({true, false}).distance(vec({true, false})));
}

TEST(VectorProducts, SizeErrorsOfTheSums) {
  const Vector<double> a = vec({1.0});
  const Vector<double> b = vec({1.0, 2.0});
  expectError<SizeError>([&] { a.scalarProduct(b); }, "T Vector<T>::scalarProduct(const Vector&) const", differentSizes);
  expectError<SizeError>([&] { a.sdistance(b); }, "T Vector<T>::sdistance(const Vector&) const", differentSizes);
  // distance reports the sdistance check, so it computes the squared distance first.
  expectError<SizeError>([&] { a.distance(b); }, "T Vector<T>::sdistance(const Vector&) const", differentSizes);
  expectError<SizeError>([&] { a.manhattanDistance(b); }, "T Vector<T>::manhattanDistance(const Vector&) const",
                         differentSizes);
  // angle reaches scalarProduct before anything else that checks sizes.
  expectError<SizeError>([&] { a.angle(b); }, "T Vector<T>::scalarProduct(const Vector&) const", differentSizes);
}

// Each refusal names the concrete type in both the location and the message.
TEST(VectorProducts, IntegerTypesRefuseRoots) {
  const char* intType = "Method not available for type 'int'";
  expectError<TypeError>([] { Vector<int>::epsilon(); }, "int Vector<int>::epsilon()", intType);
  expectError<TypeError>([] { Vector<int>().norm(); }, "int Vector<int>::norm() const", intType);
  expectError<TypeError>([] { Vector<int>().normalize(); }, "void Vector<int>::normalize()", intType);
  // angle on int is refused from inside norm, so it tries the norm before computing anything of
  // its own.
  expectError<TypeError>([] { vec({1}).angle(vec({1})); }, "int Vector<int>::norm() const", intType);
  expectError<TypeError>([] { Vector<int>().distance(Vector<int>()); }, "int Vector<int>::distance(const Vector&) const",
                         intType);
  int beta;
  expectError<TypeError>([&] { vec({1}).householderVector(beta); }, "void Vector<int>::houseHolderVector(...)", intType);
  expectError<TypeError>([] { Vector<unsigned short>().norm(); },
                         "unsigned short Vector<unsigned short>::norm() const",
                         "Method not available for type 'unsigned short'");
  // unsigned char refuses distance, while char accepts it higher up.
  expectError<TypeError>([] { vec<unsigned char>({1}).distance(vec<unsigned char>({1})); },
                         "unsigned char Vector<unsigned char>::distance(const Vector&) const",
                         "Method not available for type 'unsigned char'");
  expectError<TypeError>([] { vec<char>({1}).norm(); }, "char Vector<char>::norm() const",
                         "Method not available for type 'char'");
  // The copy form fills its destination before refusing.
  Vector<short> destination;
  short shortBeta;
  expectError<TypeError>([&] { vec<short>({3, 4}).householderVector(destination, shortBeta); },
                         "void Vector<short>::houseHolderVector(...)", "Method not available for type 'short'");
  // The destination still holds the copied (3, 4), so the copy was made and the vector was never
  // turned into a Householder vector.
  EXPECT_EQ(elementsOf(destination), (std::vector<short>{3, 4}));
}

// (3, 4) has norm 5, giving (0.6, 0.8).
TEST(VectorProducts, NormalizeDividesOnlyByAPositiveNorm) {
  Vector<double> v = vec({3.0, 4.0});
  v.normalize();
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[1], 0.8);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A zero norm does not divide, so no NaNs appear.
  Vector<double> zero = vec({0.0, 0.0});
  zero.normalize();
  EXPECT_EQ(elementsOf(zero), (std::vector<double>{0, 0}));
  Vector<double> empty;
  empty.normalize();
  EXPECT_EQ(empty.getSize(), 0);
  // A NaN norm also fails the positive test, so element 1 keeps its value of 1.0.
  Vector<double> notANumber = vec({nan, 1.0});
  notANumber.normalize();
  EXPECT_EQ(notANumber[1], 1.0);
  // A bool vector comes back unchanged.
  Vector<bool> b = vec({true, false});
  b.normalize();
  EXPECT_EQ(elementsOf(b), (std::vector<bool>{true, false}));
}

TEST(VectorProducts, Angle) {
  // Orthogonal unit axes give π/2.
  EXPECT_FLOAT_EQ(vec({1.f, 0.f}).angle(vec({0.f, 1.f})), static_cast<float>(M_PI / 2));
  // For double, a zero norm does not throw; the result is NaN.
  EXPECT_TRUE(std::isnan(vec({0.0, 0.0}).angle(vec({1.0, 0.0}))));
  // For bool, the zero denominator is detected and reported as a MathError.
  EXPECT_FALSE(vec({true}).angle(vec({true})));
  expectError<MathError>([] { vec({false}).angle(vec({true})); }, "T Vector<T>::angle(const Vector&) const",
                         "Division by zero");
}

// Ties in magnitude keep the first index: |−3| at index 1 beats the equal 3 at index 2.
TEST(VectorProducts, ClosestAxisTakesTheFirstLargestMagnitude) {
  EXPECT_EQ(vec({1, -3, 3}).closestAxis(), 1);
  EXPECT_EQ(vec({-2}).closestAxis(), 0);
  EXPECT_EQ(vec({false, true, true}).closestAxis(), 1);
  // All-false has no larger element, so index 0 is returned.
  EXPECT_EQ(vec({false, false}).closestAxis(), 0);
  expectError<SizeError>([] { Vector<float>().closestAxis(); }, "int Vector<T>::closestAxis() const",
                         "This vector is empty.");
}

// Worked case (3, 4): tail sum 16 and norm 5. The first element is positive, so the pivot is
// −16/(3 + 5) = −2, v = (−2, 4)/−2 = (1, −2) and beta = 2·4/(16 + 4) = 0.4. For (−3, 4) the pivot
// is −3 − 5 = −8, giving (1, −0.5) and beta 2·64/80 = 1.6. With a zero tail, beta is 0 for a
// positive first element and 2 for a negative one.
TEST(VectorProducts, HouseholderVectors) {
  const struct {
    std::vector<float> x;
    std::vector<float> v;
    float beta;
  } cases[] = {
      {{3, 4}, {1, -2}, 0.4f},    {{-3, 4}, {1, -0.5f}, 1.6f}, {{-5}, {1}, 2.f},
      {{5, 0, 0}, {1, 0, 0}, 0.f}, {{-5, 0}, {1, 0}, 2.f},
  };
  for (const auto& c : cases) {
    Vector<float> v(c.x);
    // beta starts at −1 so that each expectation proves the call wrote it.
    float beta = -1;
    v.householderVector(beta);
    EXPECT_EQ(elementsOf(v), c.v) << c.x[0];
    EXPECT_FLOAT_EQ(beta, c.beta) << c.x[0];
  }
  // The copy form writes into v and leaves x as it was.
  const Vector<double> x = vec({3.0, 4.0});
  Vector<double> v;
  double beta;
  x.householderVector(v, beta);
  EXPECT_EQ(elementsOf(v), (std::vector<double>{1, -2}));
  EXPECT_EQ(elementsOf(x), (std::vector<double>{3, 4}));
  expectError<SizeError>([] { float b; Vector<float>().householderVector(b); },
                         "void Vector<T>::houseHolderVector(...)", "This vector is empty.");
}

TEST(VectorProducts, HouseholderWithAZeroIntegerPivotIsRefused) {
  // For bool and char, a pivot that comes out as zero in the integer type is refused rather than
  // used as a divisor.
  bool beta;
  expectError<MathError>([&] { vec({true, true}).householderVector(beta); }, "void Vector<T>::houseHolderVector(...)",
                         "Division by zero");
  char charBeta;
  expectError<MathError>([&] { vec<char>({1, 1}).householderVector(charBeta); },
                         "void Vector<T>::houseHolderVector(...)", "Division by zero");
  // Integer division truncates each step, and the results below show it.
  Vector<char> v = vec<char>({-3, 4});
  v.householderVector(charBeta);
  EXPECT_EQ(elementsOf(v), (std::vector<char>{1, 0}));  // pivot -8, 4 / -8 truncates to 0
  EXPECT_EQ(charBeta, 1);                                 // 128 / 80 truncated
}

TEST(VectorProducts, Tolerances) {
  // Each floating type has a fixed tolerance.
  EXPECT_EQ(Vector<float>::epsilon(), 1e-6f);
  EXPECT_EQ(Vector<double>::epsilon(), 1e-15);
  // The long double tolerance equals the double literal 1e-18 widened, not 1e-18L, so it comes
  // from a double constant.
  EXPECT_EQ(Vector<long double>::epsilon(), static_cast<long double>(1e-18));
  EXPECT_NE(Vector<long double>::epsilon(), 1e-18L);
  // bool's tolerance converts to true.
  EXPECT_TRUE(Vector<bool>::epsilon());
}
