#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stack/recordnumbers.h"

namespace {

// Tokens at the edges of reading in place: signs, white space, prefixes, exponents, overflow and underflow,
// the forms that only strtod knows, and garbage. Each must read as the C library reads it.
const char* const tokens[] = {
    "",        "+",          "-",          "+-1",        "--1",        " \t7",       "\v-8",       "12abc",
    "007",     "-0",         "+0",         "x1",         ",5",         "5,",         "1,2",        ".",
    ".5",      "-.5e-3",     "1.",         "1e",         "1e+",        "1e-x",       "1.5E3",      "1e5.5",
    "0x1A",    "0X1p3",      "-0x10",      "0x",         "0xg",        "inf",        "-INF",       "+Infinity",
    "infin",   "nan",        "-nan",       "nan(12)",    "NaN(x",      "1e39",       "-1e39",      "1e400",
    "-1e400",  "1e-400",     "-1e-400",    "2e-324",     "2.5e-324",   "4.9e-324",   "1e-310",     "3.4028236e38",
    "2147483647",            "2147483648",               "-2147483649",              "4294967297",
    "9223372036854775807",   "9223372036854775808",      "-9223372036854775808",     "-9223372036854775809",
    "18446744073709551616",  "-99999999999999999999999", "1.00000000000000011102230246251565404236316680908203125",
    "0.1000000000000000055511151231257827021181583404541015625",
};

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

TEST(RecordNumbers, ReadAsTheCLibraryReads) {
  for (const char* token : tokens) {
    EXPECT_EQ(RecordNumbers::toLong(token), std::strtol(token, nullptr, 10)) << '"' << token << '"';
    EXPECT_EQ(RecordNumbers::toInt(token), static_cast<int>(std::strtol(token, nullptr, 10))) << '"' << token << '"';
    EXPECT_EQ(bits(RecordNumbers::toDouble(token)), bits(std::strtod(token, nullptr))) << '"' << token << '"';
  }
}

TEST(RecordNumbers, ReadOnlyTheTokenAndTellWhereTheNumberEnds) {
  // A view that stops inside a longer text: the characters past its end are not part of the number.
  const std::string text = "-12345,678e9";
  const char* end = nullptr;
  EXPECT_EQ(RecordNumbers::toLong(std::string_view(text).substr(0, 3), &end), -12);
  EXPECT_EQ(end, text.data() + 3);
  EXPECT_EQ(RecordNumbers::toDouble(std::string_view(text).substr(7, 4)), 678.0);
  EXPECT_EQ(RecordNumbers::toLong("+-3", &end), 0);
  EXPECT_STREQ(end, "+-3");
  EXPECT_EQ(RecordNumbers::toInt(std::string_view("99999999999")), static_cast<int>(99999999999L));
}
