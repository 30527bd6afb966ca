/*
 * Tests the recommended engine and the RandomGenerator built over it. The engine tests pin a known
 * sequence for seed 1, reproducibility, the clock fallback for non-positive seeds, and how
 * uniformL folds the raw 64-bit value into a non-negative long. The generator tests swap in
 * ScriptedEngine, which replays fixed doubles, so each formula's result can be worked out by hand:
 * uniform ranges, the clamp when the engine returns exactly 1.0, the polar Gaussian with its
 * cached second deviate, and Poisson by multiplying uniforms.
 */
#include "foundation/randomgenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "foundation/recommendedrandomengine.h"

namespace {

TEST(RecommendedRandomEngine, KnownSequenceAfterSeed) {
  RecommendedRandomEngine engine;
  // init returns the seed it actually used; a positive seed comes back unchanged.
  EXPECT_EQ(engine.init(1), 1);
  EXPECT_EQ(engine.uniformLL(), 17925598777506749664ULL);
  EXPECT_EQ(engine.uniformLL(), 7585103483612287758ULL);
  EXPECT_EQ(engine.uniformLL(), 11728924528140059023ULL);
  engine.init(1);
  EXPECT_DOUBLE_EQ(engine.uniformLF(), 0.97174865688381606);
}

TEST(RecommendedRandomEngine, SameSeedSameSequence) {
  RecommendedRandomEngine a, b;
  a.init(12345);
  b.init(12345);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.uniformLL(), b.uniformLL());
}

TEST(RecommendedRandomEngine, NonPositiveSeedUsesClock) {
  RecommendedRandomEngine engine;
  for (long seed : {0L, -5L}) {
    const long before = static_cast<long>(std::time(nullptr));
    // The clock is read before and after the call, so the returned seed must lie between the two
    // readings in seconds.
    const long used = engine.init(seed);
    EXPECT_GE(used, before);
    EXPECT_LE(used, static_cast<long>(std::time(nullptr)));
  }
}

TEST(RecommendedRandomEngine, UniformLIsNonNegativeFoldOfRawValue) {
  RecommendedRandomEngine raw, folded;
  raw.init(7);
  folded.init(7);
  const unsigned long long top = 1ULL << 63;
  for (int i = 0; i < 1000; ++i) {
    const unsigned long long x = raw.uniformLL();
    // Values below 2^63 pass unchanged; larger ones are reduced modulo 2^63 - 1, so x = 2^63 gives
    // 1.
    const long expected = static_cast<long>(x < top ? x : x % (top - 1));
    ASSERT_EQ(folded.uniformL(), expected);
  }
}

// An engine that repeats a fixed list of values, to reach the edges of the generator's formulas.
class ScriptedEngine : public RandomEngine {
public:
  explicit ScriptedEngine(std::vector<double> values) : values(std::move(values)) {}
  long init(long seed) override { return seed; }
  long uniformL() override { return 42; }
  double uniformLF() override {
    // The index wraps by modulo, so a one-element list returns the same value on every draw.
    const double v = values[next % values.size()];
    ++next;
    return v;
  }
  // Public so tests can count how many doubles the generator drew.
  std::size_t next = 0;

private:
  std::vector<double> values;
};

TEST(RandomGeneratorUniform, RangesAndFormulas) {
  RandomGenerator g;
  g.init(99);
  for (int i = 0; i < 1000; ++i) {
    const long k = g.uniformL(10);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 10);
    const long j = g.uniformL(-3, 3);
    ASSERT_GE(j, -3);
    ASSERT_LE(j, 3);
    const double x = g.uniformLF(2.0, 5.0);
    ASSERT_GE(x, 2.0);
    ASSERT_LE(x, 5.0);
  }
  EXPECT_EQ(g.uniformL(5, 5), 5);
  g.setRandomEngine(new ScriptedEngine({0.25}));
  // Without a bound the engine's raw long passes through, here 42.
  EXPECT_EQ(g.uniformL(), 42);
  // With 0.25 from the engine: uniformL(8) gives 0.25 * 8 = 2, uniformLF(4.0) gives 1.0, and
  // uniformLF(1.0, 3.0) gives 1 + 0.25 * 2 = 1.5.
  EXPECT_EQ(g.uniformL(8), 2);
  EXPECT_DOUBLE_EQ(g.uniformLF(4.0), 1.0);
  EXPECT_DOUBLE_EQ(g.uniformLF(1.0, 3.0), 1.5);
}

TEST(RandomGeneratorUniform, EngineReturningOneStaysBelowN) {
  RandomGenerator g;
  auto* engine = new ScriptedEngine({1.0});
  g.setRandomEngine(engine);
  // An engine value of 1.0 would give n itself; the results show it lands on n - 1, so 10 gives 9,
  // and for the closed range [1, 6] it gives the top, 6.
  EXPECT_EQ(g.uniformL(10), 9);
  EXPECT_EQ(g.uniformL(1, 6), 6);
  // Even at the largest long, 1.0 maps to one below the bound.
  EXPECT_EQ(g.uniformL(0x7fffffffffffffffL), 0x7ffffffffffffffeL);
  EXPECT_EQ(engine->next, 3u);  // one draw each, as without the clamp
}

TEST(RandomGeneratorGaussian, PolarPairAndCache) {
  RandomGenerator g;
  // First pair (0.5, 0.5) maps to x = y = 0 and is rejected; then x = 0.25 -> -0.5, y = 0.75 -> 0.5.
  auto* engine = new ScriptedEngine({0.5, 0.5, 0.25, 0.75});
  g.setRandomEngine(engine);
  const double s = 0.5;
  // The polar method's factor sqrt(-2 ln s / s) for s = x^2 + y^2 = 0.25 + 0.25 = 0.5.
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  // The first deviate returned is y * f; four draws are used, two of them by the rejected pair.
  EXPECT_DOUBLE_EQ(g.gaussian(), 0.5 * f);
  EXPECT_EQ(engine->next, 4u);
  EXPECT_DOUBLE_EQ(g.gaussian(), -0.5 * f);  // the cached deviate, no new draw
  EXPECT_EQ(engine->next, 4u);
}

TEST(RandomGeneratorGaussian, CacheSurvivesEngineChangeAndScaledForms) {
  RandomGenerator g;
  g.setRandomEngine(new ScriptedEngine({0.25, 0.75}));
  const double first = g.gaussian();
  g.setRandomEngine(new ScriptedEngine({0.9}));
  g.init(3);
  // The cached deviate outlives both a new engine and init(3), so nothing is drawn from the 0.9
  // engine.
  EXPECT_DOUBLE_EQ(g.gaussian(), -first);
  g.setRandomEngine(new ScriptedEngine({0.25, 0.75}));
  // The new script repeats the first pair, so a fresh deviate equals first again; the one-argument
  // form then takes the cached deviate and multiplies it by 3.
  EXPECT_DOUBLE_EQ(g.gaussian(10.0, 2.0), 10.0 + 2.0 * first);
  EXPECT_DOUBLE_EQ(g.gaussian(3.0), -3.0 * first);
}

TEST(RandomGeneratorPoisson, ZeroMeanAndMultiplication) {
  RandomGenerator g;
  g.init(5);
  // A mean of zero yields zero whatever the draws.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(g.poisson(0.0f), 0);
  // L = e^-1 = 0.3679: p = 0.9, 0.9 * 0.5 = 0.45, 0.45 * 0.5 = 0.225 -> 2 steps.
  g.setRandomEngine(new ScriptedEngine({0.9, 0.5, 0.5}));
  EXPECT_EQ(g.poisson(1.0f), 2);
}

TEST(RandomGeneratorPoisson, MeanIsRoughlyRight) {
  RandomGenerator g;
  g.init(11);
  double sum = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) sum += static_cast<double>(g.poisson(4.0f));
  // For 20000 draws of mean 4 the standard error is sqrt(4 / 20000), about 0.014, so the 0.1
  // tolerance is about seven standard errors.
  EXPECT_NEAR(sum / n, 4.0, 0.1);
}

}  // namespace
