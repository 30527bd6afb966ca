/*
 * Checks StringTools::tokenize on a table of texts and delimiter sets, and toString with and
 * without padding to a minimum width.
 */
#include "foundation/stringtools.h"

#include <gtest/gtest.h>

namespace {

TEST(StringToolsTokenize, TableOfTexts) {
  using List = std::vector<std::string>;
  const struct {
    std::string text;
    const char* delimiters;
    List tokens;
  } cases[] = {
      {"x1,x2,,x3", ",", {"x1", "x2", "x3"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {",a,", ",", {"a"}},
      {"a b\tc", " \t", {"a", "b", "c"}},
      {"abc", "", {"abc"}},
      {std::string("a,b\0,c", 6), ",", {"a", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(StringTools::tokenize(c.text, c.delimiters), c.tokens) << c.text;
}

TEST(StringToolsToString, PlainAndPadded) {
  EXPECT_EQ(StringTools::toString(-12), "-12");
  EXPECT_EQ(StringTools::toString(0), "0");
  EXPECT_EQ(StringTools::toString(5, 3, ' '), "  5");
  // Padding goes before the sign, giving "00-7", and a value wider than the width is never cut.
  EXPECT_EQ(StringTools::toString(-7, 4, '0'), "00-7");
  EXPECT_EQ(StringTools::toString(12345, 3, '0'), "12345");
  EXPECT_EQ(StringTools::toString(7, 0, '0'), "7");
}

}  // namespace
