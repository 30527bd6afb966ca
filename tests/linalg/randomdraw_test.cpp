/*
 * Tests RandomGenerator::draw, which returns an index with probability proportional to its weight
 * and falls back to equal chances when the weights do not sum to a positive value. Seeded
 * generators give repeatable runs, and ConstantEngine forces the uniform value to probe the upper
 * boundary.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "foundation/randomengine.h"
#include "foundation/randomgenerator.h"
#include "foundation/sizeerror.h"
#include "linalg/tovelvector.h"

namespace {

Vector<int> weights(std::vector<int> w) { return Vector<int>(w); }

TEST(RandomGeneratorDraw, ZeroWeightsAreNeverDrawn) {
  RandomGenerator g;
  g.init(17);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(g.draw(weights({0, 0, 5})), 2);
}

TEST(RandomGeneratorDraw, ProportionalToWeights) {
  RandomGenerator g;
  g.init(23);
  std::vector<int> counts(3, 0);
  const Vector<int> w = weights({1, 0, 3});
  // The weights sum to 4, so index 2 should come up about 3/4 of the time and index 1 never.
  for (int i = 0; i < 40000; ++i) ++counts[g.draw(w)];
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[2] / 40000.0, 0.75, 0.02);
}

TEST(RandomGeneratorDraw, NoPositiveSumMeansEqualChances) {
  RandomGenerator g;
  g.init(29);
  std::vector<int> counts(3, 0);
  for (int i = 0; i < 30000; ++i) ++counts[g.draw(weights({0, 0, 0}))];
  for (int c : counts) EXPECT_NEAR(c / 30000.0, 1.0 / 3, 0.02);
  for (int i = 0; i < 100; ++i) {
    // -4 + 1 sums to -3, which is not positive, so both indexes are possible.
    const long k = g.draw(weights({-4, 1}));
    ASSERT_TRUE(k == 0 || k == 1);
  }
}

TEST(RandomGeneratorDraw, EmptyWeightsRefused) {
  RandomGenerator g;
  EXPECT_THROW(g.draw(Vector<int>()), SizeError);
}

// uniformLF always returns the value fixed at construction, which makes each draw deterministic.
class ConstantEngine : public RandomEngine {
public:
  explicit ConstantEngine(double value) : value(value) {}
  long init(long seed) override { return seed; }
  long uniformL() override { return 0; }
  double uniformLF() override { return value; }

private:
  double value;
};

TEST(RandomGeneratorDraw, StaysInsideWhenEngineReturnsOne) {
  RandomGenerator g;
  g.setRandomEngine(new ConstantEngine(1.0));
  // A uniform value of exactly 1.0 lands at the top end and returns the last index, both for real
  // weights and in the equal-chance fallback.
  EXPECT_EQ(g.draw(weights({2, 3})), 1);
  EXPECT_EQ(g.draw(weights({0, 0})), 1);
  // A sum that wrapped around to a small positive value leaves the remainder positive after the walk:
  // the last index answers instead of a read past the end.
  EXPECT_EQ(g.draw(weights({-INT_MAX, -INT_MAX})), 1);
}

}  // namespace
