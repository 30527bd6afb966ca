/*
 * Checks LengthUnit's shared table of SI scales, which the first construction fills, and the
 * prefix, name and symbol a unit derives from its power-of-ten scale. Units compare equal when
 * their scales match. The first test only means something when it runs before any unit exists in
 * the process, and skips itself otherwise.
 */
#include "foundation/lengthunit.h"

#include <gtest/gtest.h>

namespace {

// Must run before any unit is constructed in this process: the table is filled lazily. gtest runs the
// tests of one file in order, and no other test of this executable constructs a unit first.
TEST(LengthUnitTable, EmptyUntilFirstUnit) {
  const bool untouched = LengthUnit::availableScales().empty();
  if (!untouched) GTEST_SKIP() << "a unit was constructed earlier in this process";
  EXPECT_TRUE(LengthUnit::availableNames().empty());
  EXPECT_TRUE(LengthUnit::availableSymbols().empty());
  // Building one default unit fills all 18 scales at once.
  LengthUnit unit;
  EXPECT_EQ(LengthUnit::availableScales().size(), 18u);
}

TEST(LengthUnitTable, FilledOnceInAscendingOrder) {
  // Later constructions must not append again: the table stays at 18 entries in ascending exponent
  // order.
  for (int i = 0; i < 5; ++i) LengthUnit unit;
  const std::vector<int> scales = {-24, -21, -18, -15, -12, -9, -6, -3, -2, 0, 3, 6, 9, 12, 15, 18, 21, 24};
  EXPECT_EQ(LengthUnit::availableScales(), scales);
  const std::vector<std::string> names = LengthUnit::availableNames();
  const std::vector<std::string> symbols = LengthUnit::availableSymbols();
  ASSERT_EQ(names.size(), 18u);
  ASSERT_EQ(symbols.size(), 18u);
  EXPECT_EQ(names.front(), "yoctometer");
  // Index 9 of the ascending list is exponent 0, the plain metre.
  EXPECT_EQ(names[9], "meter");
  EXPECT_EQ(names.back(), "yottameter");
  EXPECT_EQ(symbols.front(), "ym");
  EXPECT_EQ(symbols[9], "m");
  EXPECT_EQ(symbols.back(), "Ym");
}

TEST(LengthUnitNames, TableOfScales) {
  const struct {
    int scale;
    const char* prefix;
    const char* name;
    const char* symbol;
  } cases[] = {
      {0, "", "meter", "m"},
      {-6, "micro", "micrometer", "\xC2\xB5m"},
      {-2, "centi", "centimeter", "cm"},
      {-3, "milli", "millimeter", "mm"},
      {3, "kilo", "kilometer", "km"},
      {-1, "???", "???meter", "???m"},
      {7, "???", "???meter", "???m"},
  };
  for (const auto& c : cases) {
    LengthUnit unit;
    unit.setScale(c.scale);
    // setScale keeps an exponent outside the table as given; only the names fall back.
    EXPECT_EQ(unit.getScale(), c.scale);
    EXPECT_EQ(unit.prefixName(), c.prefix) << c.scale;
    EXPECT_EQ(unit.name(), c.name) << c.scale;
    EXPECT_EQ(unit.symbol(), c.symbol) << c.scale;
  }
}

TEST(LengthUnitNames, NewUnitIsTheMetre) {
  const LengthUnit unit;
  EXPECT_EQ(unit.getScale(), 0);
  EXPECT_EQ(unit.prefixSymbol(), "");
  EXPECT_EQ(LengthUnit::baseName(), "meter");
  EXPECT_EQ(LengthUnit::baseSymbol(), "m");
}

TEST(LengthUnitCompare, ByExponent) {
  LengthUnit a, b;
  // Units compare by exponent alone; both start at 0.
  EXPECT_TRUE(a == b);
  b.setScale(-6);
  EXPECT_TRUE(a != b);
  a.setScale(-6);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
}

}  // namespace
