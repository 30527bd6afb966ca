// Sorting, shuffling, correlation and convolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/randomgenerator.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "tests/linalg/tovelvector_testing.h"

namespace {
const float nan_ = std::numeric_limits<float>::quiet_NaN();
}

TEST(VectorOrdering, CompareIsThreeWay) {
  const float a = -0.f, b = 0.f, one = 1.f;
  // __compare returns -1, 0 or 1, and -0 equals 0.
  EXPECT_EQ(Vector<float>::__compare(&a, &b), 0);
  EXPECT_EQ(Vector<float>::__compare(&a, &one), -1);
  EXPECT_EQ(Vector<float>::__compare(&one, &a), 1);
  // NaN compares as greater than 1 from either side, and unsigned char uses unsigned order.
  EXPECT_EQ(Vector<float>::__compare(&nan_, &one), 1);
  EXPECT_EQ(Vector<float>::__compare(&one, &nan_), 1);
  const unsigned char big = 255, small = 1;
  EXPECT_EQ(Vector<unsigned char>::__compare(&small, &big), -1);
}

TEST(VectorOrdering, SortAscending) {
  Vector<int> i = vec({3, -1, 2});
  i.sort();
  EXPECT_EQ(elementsOf(i), (std::vector<int>{-1, 2, 3}));
  Vector<unsigned char> u = vec<unsigned char>({255, 1});
  u.sort();
  EXPECT_EQ(elementsOf(u), (std::vector<unsigned char>{1, 255}));
  Vector<bool> b = vec({true, false});
  b.sort();
  // bool sorts false before true, and an empty vector sorts without error.
  EXPECT_EQ(elementsOf(b), (std::vector<bool>{false, true}));
  Vector<int> e;
  e.sort();
  EXPECT_EQ(e.getSize(), 0);
}

TEST(VectorOrdering, SortKeepsFiniteValuesInOrderAroundNan) {
  Vector<float> v = vec({3.f, nan_, 1.f, 2.f, nan_, 0.f, -0.f, 5.f});
  v.sort();
  const std::vector<float> x = elementsOf(v);
  // The six finite values come first in order, with -0 and 0 in either order, and both NaNs go
  // last.
  EXPECT_TRUE(std::is_sorted(x.begin(), x.begin() + 6));
  EXPECT_EQ(x[5], 5.f);
  EXPECT_TRUE(std::isnan(x[6]) && std::isnan(x[7]));
}

TEST(VectorOrdering, Reverse) {
  const struct {
    std::vector<int> x, reversed;
  } cases[] = {{{1, 2, 3}, {3, 2, 1}}, {{1, 2}, {2, 1}}, {{7}, {7}}, {{}, {}}};
  for (const auto& c : cases) {
    Vector<int> v(c.x);
    v.reverse();
    EXPECT_EQ(elementsOf(v), c.reversed);
  }
}

TEST(VectorOrdering, RandomShuffleDrawsTwicePerElement) {
  for (int n : {0, 1, 5}) {
    RandomGenerator g, reference;
    g.init(7);
    reference.init(7);
    Vector<int> v(static_cast<unsigned int>(n));
    v.setSequence(1);
    v.shuffle(g);
    // The reference skips 2n draws, so the next draws of both generators match only if shuffle
    // took exactly two per element, even for n = 0.
    for (int k = 0; k < 2 * n; ++k) reference.uniformL();
    EXPECT_EQ(g.uniformL(), reference.uniformL()) << n;
    std::vector<int> sorted = elementsOf(v);
    std::sort(sorted.begin(), sorted.end());
    Vector<int> expected(static_cast<unsigned int>(n));
    expected.setSequence(1);
    // The shuffled vector must hold the same 0 to n - 1 the sequence started with.
    EXPECT_EQ(sorted, elementsOf(expected));
  }
}

TEST(VectorOrdering, PermutationsGatherAndScatter) {
  const Vector<int> p = vec({2, 0, 1});
  Vector<int> v = vec({10, 20, 30});
  // shuffle gathers, v[i] = old[p[i]], giving (30, 10, 20); unshuffle scatters, v[p[i]] = old[i],
  // undoing it, and applied once more gives (20, 30, 10).
  v.shuffle(p);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{30, 10, 20}));
  v.unshuffle(p);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{10, 20, 30}));
  v.unshuffle(p);
  EXPECT_EQ(elementsOf(v), (std::vector<int>{20, 30, 10}));
  Vector<int> e;
  e.shuffle(Vector<int>());
  EXPECT_EQ(e.getSize(), 0);
}

TEST(VectorOrdering, PermutationsAreCheckedBeforeAnythingMoves) {
  Vector<int> v = vec({10, 20, 30});
  const char* shuffleAt = "void Vector<T>::shuffle(const Vector<int>&)";
  const char* unshuffleAt = "void Vector<T>::unshuffle(const Vector<int>&)";
  const char* sizes = "Permutation size differs from number of elements";
  expectError<SizeError>([&] { v.shuffle(vec({0, 1})); }, shuffleAt, sizes);
  expectError<SizeError>([&] { v.unshuffle(vec({0, 1})); }, unshuffleAt, sizes);
  expectError<SizeError>([] { Vector<int>().shuffle(vec({0})); }, shuffleAt, sizes);
  expectError<RangeError>([&] { v.shuffle(vec({0, 1, 3})); }, shuffleAt, "Permutation entry out of range");
  expectError<RangeError>([&] { v.unshuffle(vec({-1, 1, 2})); }, unshuffleAt, "Permutation entry out of range");
  // Sizes and entries are checked before any element moves, so v is unchanged after every refusal.
  EXPECT_EQ(elementsOf(v), (std::vector<int>{10, 20, 30}));
}

TEST(VectorOrdering, Correlation) {
  const struct {
    std::vector<int> x, k, r;
  } cases[] = {
      {{1, 2, 3}, {5}, {5, 10, 15}},
      {{1, 2, 3, 4}, {1, 1}, {1, 3, 5, 7}},
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, {11, 20, 30, 40, 50, 32}},
      {{1, 2, 3, 4, 5}, {1, 0, -1}, {-2, -2, -2, -2, 4}},
      {{1, 2}, {1, 1, 1, 1, 1}, {3, 3}},  // more taps than samples: zeros beyond the ends
      {{}, {}, {}},
  };
  // The kernel tap at index size / 2 sits on the current sample and samples beyond the ends count
  // as 0: for kernel (1, 2, 3, 4) over 1 to 6, r[0] = 3·1 + 4·2 = 11 and r[5] = 1·4 + 2·5 + 3·6 =
  // 32.
  for (const auto& c : cases) EXPECT_EQ(elementsOf(Vector<int>(c.x).corr(Vector<int>(c.k))), c.r) << c.x.size();
}

TEST(VectorOrdering, CorrelationWrapsInNarrowTypes) {
  // Sums wrap in the element type: 100 + 100 = 200 is -56 in char, and 200 + 100 = 300 is 44 in
  // unsigned char.
  EXPECT_EQ(elementsOf(vec<char>({100, 100, 100}).corr(vec<char>({1, 1, 1}))), (std::vector<char>{-56, 44, -56}));
  EXPECT_EQ(elementsOf(vec<unsigned char>({200, 100, 50}).corr(vec<unsigned char>({1, 1, 1}))),
            (std::vector<unsigned char>{44, 94, 150}));
  // For bool only the first tap is true, so the result is x shifted one place right.
  EXPECT_EQ(elementsOf(vec({true, false, false, false, true}).corr(vec({true, false, false}))),
            (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(vec<unsigned short>({65535, 65535}).corr(vec<unsigned short>({65535}))[0], 1);
}

TEST(VectorOrdering, MaskedCorrelationMirrorsMissingSamples) {
  const Vector<int> x = vec({1, 2, 3, 4, 5});
  const Vector<int> k = vec({1, 1, 1});
  // A masked or outside sample takes the value mirrored about the output position, and a masked
  // output keeps its input: r[1] = 1 + 2 + 1 = 4 and r[3] = 5 + 4 + 5 = 14, while r[2] stays 3.
  EXPECT_EQ(elementsOf(x.corr(k, vec({1, 1, 0, 1, 1}))), (std::vector<int>{5, 4, 3, 14, 13}));
  EXPECT_EQ(elementsOf(x.corr(k, vec({1, 1, 1, 1, 1}))), (std::vector<int>{5, 6, 9, 12, 13}));
  // With every sample masked the input comes back unchanged, whatever the kernel.
  EXPECT_EQ(elementsOf(x.corr(vec({7, 8, 9}), vec({0, 0, 0, 0, 0}))), (std::vector<int>{1, 2, 3, 4, 5}));
  // An even kernel's outermost tap pairs with a zero.
  EXPECT_EQ(elementsOf(vec({1, 2, 3}).corr(vec({1, 1}), vec({1, 1, 1}))), (std::vector<int>{3, 3, 5}));
}

TEST(VectorOrdering, ConvolutionReversesTheKernel) {
  // Convolution runs the kernel backwards, so (1, 0, -1) gives the negation of its correlation,
  // (-2, -2, -2, -2, 4).
  EXPECT_EQ(elementsOf(vec({1, 2, 3, 4, 5}).conv(vec({1, 0, -1}))), (std::vector<int>{2, 2, 2, 2, -4}));
  EXPECT_EQ(elementsOf(vec({1, 2, 3, 4, 5}).conv(vec({1, 1, 1}), vec({1, 1, 0, 1, 1}))),
            (std::vector<int>{5, 4, 3, 14, 13}));
}

TEST(VectorOrdering, KernelAndMaskErrors) {
  const char* maskedAt = "Vector<T> Vector<T>::corr(const Vector&, const Vector&) const";
  const char* mask = "The mask is not the same length as this vector";
  const Vector<float> x = vec({1.f, 2.f});
  expectError<SizeError>([&] { x.corr(vec({1.f}), vec({1.f})); }, maskedAt, mask);
  // conv reports corr's location for a bad mask, so its mask goes through correlation; a mask must
  // match the vector's length.
  expectError<SizeError>([&] { x.conv(vec({1.f}), vec({1.f})); }, maskedAt, mask);
  // An empty kernel is refused with or without a mask.
  expectError<SizeError>([&] { x.corr(Vector<float>()); }, "Vector<T> Vector<T>::corr(const Vector&) const",
                         "The kernel is empty");
  expectError<SizeError>([&] { x.corr(Vector<float>(), vec({1.f, 1.f})); }, maskedAt, "The kernel is empty");
}
