// Extremes, sums, differences, histograms and percentiles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "foundation/valueerror.h"
#include "tests/linalg/tovelvector_testing.h"

namespace {
// A quiet NaN fails every ordered comparison, which is what the scans below are tested against.
const float nan_ = std::numeric_limits<float>::quiet_NaN();
const char* const empty = "This vector is empty.";
}

TEST(VectorReductions, ExtremesTakeTheFirstOccurrence) {
  // Ties keep the first occurrence: the minimum 1 is at index 1, not 2, and the maximum 3 is at
  // index 0, not 3.
  const Vector<int> v = vec({3, 1, 1, 3});
  EXPECT_EQ(v.min(), 1);
  EXPECT_EQ(v.minPos(), 1);
  EXPECT_EQ(v.max(), 3);
  EXPECT_EQ(v.maxPos(), 0);
  // range returns (minimum, maximum), and a single element gives it twice.
  EXPECT_EQ(elementsOf(vec({2, 7, -1}).range()), (std::vector<int>{-1, 7}));
  EXPECT_EQ(elementsOf(vec({5}).range()), (std::vector<int>{5, 5}));
  // The char minimum −128 is reported exactly.
  EXPECT_EQ(vec<char>({-128, 127}).min(), -128);
  EXPECT_EQ(vec({false, true}).maxPos(), 1);
}

// A NaN in front is never replaced, because no comparison against it succeeds. It is reported as
// both the minimum and the maximum, at index 0.
TEST(VectorReductions, NanInFrontSticks) {
  const Vector<float> front = vec({nan_, 1.f, 2.f});
  EXPECT_TRUE(std::isnan(front.min()));
  EXPECT_TRUE(std::isnan(front.max()));
  EXPECT_EQ(front.minPos(), 0);
  EXPECT_EQ(front.maxPos(), 0);
  EXPECT_TRUE(std::isnan(front.range()[1]));
  // A NaN after the first element is never chosen, because comparing with it never succeeds.
  const Vector<float> later = vec({1.f, nan_, 2.f, 0.f});
  EXPECT_EQ(later.min(), 0.f);
  EXPECT_EQ(later.max(), 2.f);
  EXPECT_EQ(elementsOf(later.range()), (std::vector<float>{0.f, 2.f}));
}

TEST(VectorReductions, Find) {
  // find returns the first equal index, or −1.
  EXPECT_EQ(vec({5, 0, 0}).find(0), 1);
  EXPECT_EQ(vec({5, 0, 0}).find(7), -1);
  // NaN is not equal to itself, so it cannot be found.
  EXPECT_EQ(vec({1.f, nan_}).find(nan_), -1);
  // −0 equals +0, so index 1 matches.
  EXPECT_EQ(vec({1.f, -0.f}).find(0.f), 1);
}

TEST(VectorReductions, EmptyVectorsNameTheOperation) {
  // Each reduction reports its own location when the vector is empty.
  const Vector<double> e;
  expectError<SizeError>([&] { e.min(); }, "T Vector<T>::min() const", empty);
  expectError<SizeError>([&] { e.max(); }, "T Vector<T>::max() const", empty);
  expectError<SizeError>([&] { e.range(); }, "Vector<T> Vector<T>::range() const", empty);
  expectError<SizeError>([&] { e.find(1.0); }, "int Vector<T>::find(const T&) const", empty);
  expectError<SizeError>([&] { e.minPos(); }, "int Vector<T>::minPos() const", empty);
  expectError<SizeError>([&] { e.maxPos(); }, "int Vector<T>::maxPos() const", empty);
  expectError<SizeError>([&] { e.sum(); }, "T Vector<T>::sum() const", empty);
  expectError<SizeError>([&] { e.prod(); }, "T Vector<T>::prod() const", empty);
  // The cumulative forms do not throw: an empty csum has size 0 and an empty cprod has no storage.
  EXPECT_EQ(e.csum().getSize(), 0);
  EXPECT_EQ(e.cprod().data(), nullptr);
}

TEST(VectorReductions, SumsWrapAndStartFromTheFirstElement) {
  // Sums start from the first element and stay in T: 200 + 100 = 300 wraps to 44 in unsigned char,
  // and 100 + 100 becomes −56 in char.
  EXPECT_EQ(vec<unsigned char>({200, 100}).sum(), 44);
  EXPECT_EQ(vec<char>({100, 100}).sum(), -56);
  // 256·256 = 65536, which leaves 0 in short.
  EXPECT_EQ(vec<short>({256, 256}).prod(), 0);
  EXPECT_EQ(vec({2147483647, 1}).sum(), -2147483647 - 1);
  // Starting from the first element keeps the sign of −0; a start from +0 would give +0 + −0 = +0.
  EXPECT_TRUE(std::signbit(vec({-0.f}).sum()));
  EXPECT_EQ(elementsOf(vec({1, 2, 3}).csum()), (std::vector<int>{1, 3, 6}));
  EXPECT_EQ(elementsOf(vec({2, 3, 4}).cprod()), (std::vector<int>{2, 6, 24}));
}

TEST(VectorReductions, BoolSumsAreLogic) {
  // For bool, sum acts as OR, prod as AND, and the cumulative forms are running OR and AND.
  const Vector<bool> b = vec({false, true, false});
  EXPECT_TRUE(b.sum());
  EXPECT_FALSE(b.prod());
  EXPECT_EQ(elementsOf(b.csum()), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(elementsOf(b.cprod()), (std::vector<bool>{false, false, false}));
  // Neighbours that differ give true, and the trailing slot is padded with false.
  EXPECT_EQ(elementsOf(b.diff(1)), (std::vector<bool>{true, true, false}));
}

TEST(VectorReductions, LaggedDifferences) {
  // diff keeps the size: d[i] = v[i + lag] − v[i], and the last lag entries are zero. Lag 1 gives
  // 4 − 1, 9 − 4, 16 − 9, then 0.
  const Vector<int> v = vec({1, 4, 9, 16});
  EXPECT_EQ(elementsOf(v.diff(1)), (std::vector<int>{3, 5, 7, 0}));
  EXPECT_EQ(elementsOf(v.diff(2)), (std::vector<int>{8, 12, 0, 0}));
  EXPECT_EQ(elementsOf(v.diff(0)), (std::vector<int>{0, 0, 0, 0}));
  const char* where = "Vector<T> Vector<T>::diff(const int) const";
  const char* notEnough = "This vector does not contain enough elements";
  // The lag must be below the size, so lag 4 on 4 elements and lag 0 on an empty vector are both
  // refused.
  expectError<SizeError>([&] { v.diff(4); }, where, notEnough);
  expectError<SizeError>([] { Vector<int>().diff(0); }, where, notEnough);
  expectError<RangeError>([&] { v.diff(-1); }, where, "Negative lag");
}

TEST(VectorReductions, HistogramBinsByBisection) {
  // The bins have inner edges at origin + k·width for k = 1 … nbins − 1. Values below the first
  // edge go to bin 0, and a value equal to an edge goes above it. In case 1 the edges are 1 and 2:
  // −5, 0 and 0.5 go to bin 0, 1 to bin 1, and 2.5, 3 and 100 to bin 2.
  const struct {
    std::vector<float> x;
    float origin, width;
    int nbins;
    std::vector<unsigned int> counts;
  } cases[] = {
      {{-5, 0, 0.5f, 1, 2.5f, 3, 100}, 0, 1, 3, {3, 1, 3}},
      {{-5, 0, 0.5f, 1, 2.5f, 3, 100, nan_}, 0, 1, 3, {3, 1, 4}},
      {{1, 2, 3}, 0, 1, 1, {3}},
      {{-1, 0, 1}, 0, 0, 3, {1, 0, 2}},
      {{}, 0, 1, 4, {0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(elementsOf(Vector<float>(c.x).histogram(c.origin, c.width, c.nbins)), c.counts) << c.x.size();
  // Values 1 to 10 with edges 2, 4, 6 and 8 give counts 1, 2, 2, 2, 3.
  Vector<int> ints(10u);
  ints.setSequence(1, 1);
  EXPECT_EQ(elementsOf(ints.histogram(0, 2, 5)), (std::vector<unsigned int>{1, 2, 2, 2, 3}));
  // With origin false and width true, the single edge is true.
  EXPECT_EQ(elementsOf(vec({true, false, false}).histogram(false, true, 2)), (std::vector<unsigned int>{2, 1}));
  // Edges 260 and 270 wrap to 4 and 14.
  EXPECT_EQ(elementsOf(vec<unsigned char>({255, 10, 3}).histogram(250, 10, 3)), (std::vector<unsigned int>{1, 1, 1}));
  // After the wrap, 255 is above edge 14 and lands in the last bin.
  EXPECT_EQ(vec<unsigned char>({255}).histogram(250, 10, 3)[2], 1u);
}

TEST(VectorReductions, MaskedHistogram) {
  // Only elements whose mask value is nonzero are counted: 1 goes to bin 0 and 3 to bin 1.
  const Vector<int> v = vec({1, 2, 3, 4});
  EXPECT_EQ(elementsOf(v.histogram(0, 2, 3, vec({1, 0, 5, 0}))), (std::vector<unsigned int>{1, 1, 0}));
  // A NaN mask value counts as set and −0 as unset, so only 2 is counted; it is at the last edge
  // and goes to bin 2.
  EXPECT_EQ(elementsOf(vec({1.f, 2.f}).histogram(0, 1, 3, vec({-0.f, nan_}))), (std::vector<unsigned int>{0, 0, 1}));
  const char* where = "Vectorui Vector<T>::histogram(...)";
  // The mask size must match even for an empty vector, and an empty pair gives all-zero counts.
  expectError<SizeError>([&] { v.histogram(0, 1, 2, vec({1})); }, where, "Incompatible mask size");
  expectError<SizeError>([] { Vector<int>().histogram(0, 1, 2, vec({1})); }, where, "Incompatible mask size");
  EXPECT_EQ(elementsOf(Vector<int>().histogram(0, 1, 2, Vector<int>())), (std::vector<unsigned int>{0, 0}));
}

TEST(VectorReductions, HistogramNeedsBinsForWhatItCounts) {
  const char* where = "Vectorui Vector<T>::histogram(...)";
  // A negative bin count is always refused. Zero bins are refused only when some element would be
  // counted, so an empty vector or a fully masked one gives an empty result.
  expectError<ValueError>([] { vec({1}).histogram(0, 1, 0); }, where, "Invalid number of bins");
  expectError<ValueError>([] { Vector<int>().histogram(0, 1, -1); }, where, "Invalid number of bins");
  EXPECT_EQ(Vector<int>().histogram(0, 1, 0).getSize(), 0);
  EXPECT_EQ(vec({1}).histogram(0, 1, 0, vec({0})).getSize(), 0);
}

TEST(VectorReductions, Percentile) {
  // The expectations fit the index p/100·(n − 1) rounded to the nearest: 0.75 becomes 1, 1.5
  // becomes 2 and 2.25 becomes 2.
  const Vector<int> v = vec({1, 2, 3, 4});
  const struct {
    float p;
    int expected;
  } cases[] = {{0, 1}, {25, 2}, {50, 3}, {75, 3}, {100, 4}};
  for (const auto& c : cases) EXPECT_EQ(v.percentile(c.p), c.expected) << c.p;
  EXPECT_EQ(vec({1, 2, 3, 4, 5}).percentile(50), 3);
  // Equal neighbours still count as increasing.
  EXPECT_EQ(vec({1, 1, 2}).percentile(100), 2);
  EXPECT_EQ(vec({7}).percentile(30), 7);
  const char* where = "T Vector::percentile(const float) const";
  // Sorting is checked before the percentage, and an empty vector fails inside isIncreasing.
  expectError<UsageError>([] { vec({2, 1}).percentile(50); }, where, "This vector is not sorted in increasing order");
  expectError<SizeError>([] { Vector<int>().percentile(50); }, "bool Vector<T>::isIncreasing() const", empty);
  expectError<RangeError>([&] { v.percentile(101); }, where, "Percentage out of range");
  // NaN fails the range check just as 101 does.
  expectError<RangeError>([&] { v.percentile(nan_); }, where, "Percentage out of range");
}
