#include "geometry/shiftscreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/vertices.h"

namespace {

// The first shift of largest sum, every shift summed with the vector's own scalar products.
template <class T>
int bruteMatch(const Vertices<T>& x, const Vertices<T>& y) {
  const int n = x.getNumVertices();
  int result = 0;
  T best = T(0);
  for (int k = 0; k < n; ++k) {
    T sum = T(0);
    for (int j = 0; j < n; ++j) sum += x[(j + k) % n].scalarProduct(y[j]);
    if (k == 0 || sum > best) {
      best = sum;
      result = k;
    }
  }
  return result;
}

// A noisy ring of n vertices around a far centre, started at `start`: the shape the export matches.
template <class T>
Vertices<T> ring(int n, int d, int start, T centre, T radius, std::mt19937& random) {
  std::normal_distribution<double> noise(0, 0.02 * static_cast<double>(radius));
  Vertices<T> v(d, n, 0, 0);
  for (int j = 0; j < n; ++j) {
    const double a = 2 * M_PI * (j + start) / n;
    for (int c = 0; c < d; ++c) v[j][c] = centre;
    v[j][0] += static_cast<T>(radius * std::cos(a) + noise(random));
    v[j][1] += static_cast<T>(radius * std::sin(a) + noise(random));
  }
  return v;
}

// The number of shifts the screen leaves for x against y, or -1 where it declines.
template <class T>
int screened(const Vertices<T>& x, const Vertices<T>& y) {
  const int n = x.getNumVertices(), d = x.getSpace();
  std::vector<T> a(2 * std::size_t(n) * d), b(std::size_t(n) * d);
  for (int j = 0; j < n; ++j)
    for (int c = 0; c < d; ++c) {
      a[c * 2 * std::size_t(n) + j] = a[c * 2 * std::size_t(n) + j + n] = x[j][c];
      b[std::size_t(j) * d + c] = y[j][c];
    }
  std::vector<int> candidates;
  return screenShifts(a, b, n, d, candidates) ? static_cast<int>(candidates.size()) : -1;
}

template <class T>
class ShiftScreen : public ::testing::Test {};
using ScreenedTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ShiftScreen, ScreenedTypes);

}  // namespace

// The screened match finds the very shift that summing every shift finds, near-ties included: rings far from
// the origin make the sums of neighbouring shifts differ in their last bits only.
TYPED_TEST(ShiftScreen, FindsTheShiftThatSummingEveryShiftFinds) {
  using T = TypeParam;
  std::mt19937 random(7);
  const struct { int n, d; T centre, radius; } cases[] = {
      {64, 2, 0, 10}, {100, 3, 150, 50}, {257, 3, 1000, 5}, {600, 3, 1e5, 3}, {513, 2, -300, 80}, {1000, 3, 40, 40},
      {4200, 3, 100, 60}};
  for (const auto& c : cases)
    for (int start : {0, 1, c.n / 3, c.n - 1}) {
      const Vertices<T> x = ring<T>(c.n, c.d, 0, c.centre, c.radius, random);
      const Vertices<T> y = ring<T>(c.n, c.d, start, c.centre, c.radius, random);
      EXPECT_EQ(x.findMatch(y), bruteMatch(x, y)) << c.n << " " << start;
      // Rings far from their size may leave too many shifts to screen in float; the others are screened.
      const int left = screened(x, y);
      if (c.centre < 20 * c.radius) {
        EXPECT_TRUE(left > 0 && left < c.n / 2) << c.n << " " << start << " " << left;
      }
    }
}

// Exactly equal sums (small integers, a pattern of period 8): the first of the tying shifts wins.
TYPED_TEST(ShiftScreen, TiesGoToTheFirstShift) {
  using T = TypeParam;
  const int n = 256;
  Vertices<T> x(3, n, 0, 0), y(3, n, 0, 0);
  for (int j = 0; j < n; ++j)
    for (int shift : {0, 3}) {
      Vertices<T>& v = shift == 0 ? x : y;
      const int p = (j + shift) % 8;
      v[j][0] = static_cast<T>(p - 3);
      v[j][1] = static_cast<T>((3 * p) % 8 - 4);
      v[j][2] = 1;
    }
  EXPECT_EQ(bruteMatch(x, y), 3);
  EXPECT_EQ(x.findMatch(y), 3);
  EXPECT_EQ(screened(x, y), n / 8);
}

// Where the screen cannot bound the sums it declines, and every shift is summed.
TYPED_TEST(ShiftScreen, DeclinesWhatItCannotBound) {
  using T = TypeParam;
  const int n = 128;
  std::vector<T> x(2 * n * 2, T(1)), y(n * 2, T(1)), none;
  std::vector<int> candidates;
  EXPECT_FALSE(screenShifts(x, y, n, 2, candidates));  // all sums equal: nothing to screen out
  x[5] = std::numeric_limits<T>::infinity();
  EXPECT_FALSE(screenShifts(x, y, n, 2, candidates));
  x[5] = std::numeric_limits<T>::max();
  EXPECT_FALSE(screenShifts(x, y, n, 2, candidates));
  EXPECT_TRUE(candidates.empty());
}
