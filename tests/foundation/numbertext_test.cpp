#include "foundation/numbertext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

template <class T>
std::string text(T x) {
  char buffer[numberTextWidth];
  return std::string(buffer, numberText(buffer, x));
}

// What the C library prints for %g, the stream's default format.
std::string printed(double x) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%g", x);
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

TEST(NumberText, Table) {
  const struct { float x; const char* text; } cases[] = {
      {0.5f, "0.5"},         {-2, "-2"},          {1e6f, "1e+06"},         {100000, "100000"},
      {999999, "999999"},    {999999.5f, "1e+06"}, {1234565, "1.23456e+06"}, {1234575, "1.23458e+06"},
      {0.0001f, "0.0001"},   {1e-5f, "1e-05"},    {0.1f, "0.1"},           {-0.0f, "-0"},
      {0.0f, "0"},           {1 / 3.f, "0.333333"}, {2.5e-6f, "2.5e-06"},   {3.4028235e38f, "3.40282e+38"},
      {INFINITY, "inf"},     {-INFINITY, "-inf"}, {NAN, "nan"},
      {-NAN, "-nan"},        {123456.5f, "123456"}, {123457.5f, "123458"}};
  for (const auto& c : cases) EXPECT_EQ(text(c.x), c.text) << c.text;
  EXPECT_EQ(text(4294967295u), "4294967295");
  EXPECT_EQ(text(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(text(1.0 / 3), "0.333333");
  EXPECT_EQ(text(1e-300L), "1e-300");
}

// Floats spread over every exponent and sign, each against the C library's text.
TEST(NumberText, FloatsAsTheLibraryPrintsThem) {
  int mismatches = 0;
  for (std::uint64_t bits = 0; bits <= 0xffffffffu && mismatches < 10; bits += 65521) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const std::string expected = printed(x);
    if (text(x) != expected) {
      ADD_FAILURE() << std::hexfloat << x << ": " << text(x) << " != " << expected;
      ++mismatches;
    }
  }
}

// Exact ties and their neighbours: halves at the sixth digit round to even, as the library does.
TEST(NumberText, TiesRoundToEven) {
  for (float x = 1000000; x < 1100000; x += 1) {
    const std::string expected = printed(x);
    ASSERT_EQ(text(x), expected);
    ASSERT_EQ(text(std::nextafter(x, 0.0f)), printed(std::nextafter(x, 0.0f)));
  }
}
