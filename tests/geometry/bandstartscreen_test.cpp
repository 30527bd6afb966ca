// bandstartscreen_test.cpp: the screened least-cost band against the band search over every start.
#include "geometry/bandstartscreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/curve.h"
#include "geometry/dijkstra.h"

namespace {

// Closed contours of n vertices round a circle: jittered radii, vertices snapped to a coarse grid (many equal
// costs and equal sums), or every third vertex repeated.
enum class Kind { Jittered, Snapped, Repeated };

template <class T>
Curve<T> contour(std::mt19937& random, int n, Kind kind, T z) {
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  Curve<T> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;
    const double r = kind == Kind::Jittered ? 1 + jitter(random) : 1;
    double x = r * std::cos(a), y = r * std::sin(a);
    if (kind == Kind::Snapped) x = std::round(3 * x), y = std::round(3 * y);
    if (kind == Kind::Repeated && i % 3 == 1) x = c[i - 1][0], y = c[i - 1][1];
    c[i][0] = static_cast<T>(x);
    c[i][1] = static_cast<T>(y);
    c[i][2] = z;
  }
  return c;
}

template <class T>
void expectSameBandsAsTheSearch(int trials) {
  std::mt19937 random(7);
  const Kind kinds[] = {Kind::Jittered, Kind::Snapped, Kind::Repeated};
  for (int t = 0; t < trials; ++t) {
    const int nL = 1 + static_cast<int>(random() % 30), nU = 1 + static_cast<int>(random() % 30);
    const Curve<T> lower = contour<T>(random, nL, kinds[t % 3], 0);
    const Curve<T> upper = contour<T>(random, nU, kinds[(t / 3) % 3], 1);
    Dijkstra<T> search;
    search.setGrid(lower, upper);
    BandStartScreen<T> screen(search.getSteps(), nL, nU);
    unsigned int best = 0;
    for (int k = 0; k < nL; ++k) {
      ASSERT_EQ(screen.cost(k), search.cost(k)) << "trial " << t << " start " << k;
      if (search.cost(k) < search.cost(best)) best = k;
      std::vector<bool> expected, traced;
      search.search(k, expected);
      if (screen.path(k, traced)) {
        EXPECT_EQ(traced, expected) << "trial " << t << " start " << k;
      }
    }
    const std::vector<unsigned int> candidates = screen.candidates();
    bool found = false;
    for (unsigned int k : candidates) found = found || k == best;
    EXPECT_TRUE(found) << "trial " << t << ": the least-cost start " << best << " was screened out";
  }
}

}  // namespace

TEST(BandStartScreen, SameCostsPathsAndWinnerAsTheSearch) {
  expectSameBandsAsTheSearch<float>(300);
  expectSameBandsAsTheSearch<double>(100);
  expectSameBandsAsTheSearch<long double>(30);
}
