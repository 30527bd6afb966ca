// Moments, medians and the summary record of a vector.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "linalg/numbers.h"
#include "tests/linalg/tovelvector_testing.h"

namespace {
// The message every empty-vector statistic expects.
const char* const empty = "This vector is empty.";
}

TEST(VectorStatistics, FloatMoments) {
  // mean 2.5. The squared deviations 2.25 + 0.25 + 0.25 + 2.25 give sse 5.
  const Vector<float> v = vec({1.f, 2.f, 3.f, 4.f});
  EXPECT_EQ(v.mean(), 2.5f);
  EXPECT_EQ(v.sse(), 5.f);
  // var divides sse by n: 5/4 = 1.25.
  EXPECT_EQ(v.var(), 1.25f);
  EXPECT_EQ(v.std(), std::sqrt(1.25f));
  // sem(true) uses n − 1: sqrt(5/3)/2 ≈ 0.6455. sem(false) gives sqrt(1.25)/2 ≈ 0.5590.
  EXPECT_NEAR(v.sem(true), 0.6455, 1e-4);
  EXPECT_NEAR(v.sem(false), 0.5590, 1e-4);
}

TEST(VectorStatistics, OneElement) {
  const Vector<double> v = vec({7.0});
  EXPECT_EQ(v.median(), 7.0);
  EXPECT_EQ(v.mean(), 7.0);
  EXPECT_EQ(v.sse(), 0.0);
  EXPECT_EQ(v.var(), 0.0);
  EXPECT_EQ(v.std(), 0.0);
  EXPECT_EQ(v.mad(), 0.0);
  EXPECT_EQ(v.sem(false), 0.0);
  // The n − 1 form would divide by zero with a single value, so it is refused.
  expectError<SizeError>([&] { v.sem(true); }, "T Vector<T>::sem(const bool) const",
                         "This vector contains a single value.");
}

TEST(VectorStatistics, MedianLeavesTheVectorInPlace) {
  // median works on a const vector and leaves its order intact.
  const Vector<float> odd = vec({3.f, 1.f, 2.f});
  EXPECT_EQ(odd.median(), 2.f);
  EXPECT_EQ(elementsOf(odd), (std::vector<float>{3, 1, 2}));
  // An even count averages the two middle values: (2 + 3)/2 = 2.5 in float and 2 in int.
  EXPECT_EQ(vec({4.f, 1.f, 3.f, 2.f}).median(), 2.5f);
  EXPECT_EQ(vec({4, 1, 3, 2}).median(), 2);
  // The exact mean −2.5 gives −2, truncated toward zero.
  EXPECT_EQ(vec({-3, -2}).median(), -2);
  EXPECT_EQ(vec({true, true}).median(), true);
  EXPECT_EQ(vec({true, false}).median(), false);
  // The two middle values are summed without overflow.
  EXPECT_EQ(vec({INT_MAX, INT_MAX}).median(), INT_MAX);
  // The middle values 4e9 and 4e9 would overflow an unsigned sum, yet the median is 4e9 exactly.
  EXPECT_EQ(vec({4000000000u, 4000000000u, 1u, 4000000000u}).median(), 4000000000u);
  const float nan = std::nanf("");
  EXPECT_EQ(vec({nan, 5.f, 1.f, 3.f, nan}).median(), 5.f);  // NaNs sort to the end
}

TEST(VectorStatistics, MedianAbsoluteDeviation) {
  // mad is the median of |x − median|. For (1, 2, 3, 4) the median is 2, the deviations sort to 0,
  // 1, 1, 2, and their median is 1.
  EXPECT_EQ(vec({1, 2, 3, 4}).mad(), 1);
  // The median is 3 and the deviations are 2, 1, 0, 1, 97, so the outlier does not move the result
  // from 1.
  EXPECT_EQ(vec({1.f, 2.f, 3.f, 4.f, 100.f}).mad(), 1.f);
  // int and char accept mad, while unsigned int refuses it further down.
  EXPECT_EQ(vec<char>({1, 5, 9}).mad(), 4);
  EXPECT_EQ(vec({INT_MIN, INT_MAX, 0}).mad(), INT_MAX);
}

TEST(VectorStatistics, EmptyVectors) {
  // Each failure names the method whose check fires: std fails in var, mad in median, and numbers
  // in min, which shows the order of the calls.
  const Vector<float> e;
  expectError<SizeError>([&] { e.mean(); }, "T Vector<T>::mean() const", empty);
  expectError<SizeError>([&] { e.median(); }, "T Vector<T>::median() const", empty);
  expectError<SizeError>([&] { e.sse(); }, "T Vector<T>::sse() const", empty);
  expectError<SizeError>([&] { e.var(); }, "T Vector<T>::var() const", empty);
  expectError<SizeError>([&] { e.std(); }, "T Vector<T>::var() const", empty);
  expectError<SizeError>([&] { e.mad(); }, "T Vector<T>::median() const", empty);
  expectError<SizeError>([&] { e.sem(false); }, "T Vector<T>::sem(const bool) const", empty);
  expectError<SizeError>([&] { e.numbers(); }, "T Vector<T>::min() const", empty);
}

// For these types the type refusal fires before the empty check, so even an empty vector gets a
// TypeError.
TEST(VectorStatistics, RefusalsComeBeforeTheEmptyTest) {
  const char* intType = "Method not available for type 'int'";
  const Vector<int> e;
  expectError<TypeError>([&] { e.mean(); }, "int Vector<int>::mean()", intType);
  expectError<TypeError>([&] { e.sse(); }, "int Vector<int>::sse() const", intType);
  expectError<TypeError>([&] { e.var(); }, "int Vector<int>::var() const", intType);
  expectError<TypeError>([&] { e.std(); }, "int Vector<int>::std() const", intType);
  expectError<TypeError>([&] { e.sem(true); }, "int Vector<int>::sem(const bool) const", intType);
  expectError<TypeError>([] { Vector<unsigned int>().mad(); }, "unsigned int Vector<unsigned int>::mad() const",
                         "Method not available for type 'unsigned int'");
  expectError<TypeError>([] { vec<unsigned short>({1}).var(); }, "unsigned short Vector<unsigned short>::var() const",
                         "Method not available for type 'unsigned short'");
  // numbers on short reaches mean only after min has succeeded.
  expectError<TypeError>([] { vec<short>({3, 1}).numbers(); }, "short Vector<short>::mean()",
                         "Method not available for type 'short'");
}

TEST(VectorStatistics, CharReachesTheMeanLate) {
  const char* charType = "Method not available for type 'char'";
  // char checks emptiness first and is refused only when sse reaches mean; std gets there through
  // var.
  expectError<SizeError>([] { Vector<char>().sse(); }, "T Vector<T>::sse() const", empty);
  expectError<TypeError>([] { vec<char>({1, 2}).sse(); }, "char Vector<char>::mean()", charType);
  expectError<TypeError>([] { vec<char>({1, 2}).std(); }, "char Vector<char>::mean()", charType);
  // The single-value check on sem(true) fires before any type refusal.
  expectError<SizeError>([] { vec<char>({5}).sem(true); }, "T Vector<T>::sem(const bool) const",
                         "This vector contains a single value.");
  EXPECT_EQ(vec<char>({5, 1, 3}).median(), 3);
}

TEST(VectorStatistics, BoolStatisticsAreLogic) {
  // bool results follow the type's own arithmetic: the mean of one true is true, but the mean of
  // two trues is false.
  EXPECT_TRUE(vec({true}).mean());
  EXPECT_FALSE(vec({true, false}).mean());
  EXPECT_FALSE(vec({true, true}).mean());
  EXPECT_FALSE(vec({true, false}).var());
  EXPECT_FALSE(vec({true}).std());
  EXPECT_TRUE(vec({true, false}).sse());
  EXPECT_FALSE(vec({false, false}).sse());
  EXPECT_TRUE(vec({false, true}).sem(true));
  EXPECT_TRUE(vec({false, true}).sem(false));
}

TEST(VectorStatistics, SummaryRecord) {
  // numbers gathers count, extremes, median, sum and mean at once: (3, 1, 2) gives 3, 1, 3, 2, 6
  // and 2.
  const Numbers<float> n = vec({3.f, 1.f, 2.f}).numbers();
  EXPECT_EQ(n.getCount(), 3u);
  EXPECT_EQ(n.getMinimum(), 1.f);
  EXPECT_EQ(n.getMaximum(), 3.f);
  EXPECT_EQ(n.getMedian(), 2.f);
  EXPECT_EQ(n.getSum(), 6.f);
  EXPECT_EQ(n.getMean(), 2.f);
}
