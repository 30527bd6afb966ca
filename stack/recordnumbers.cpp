#include "stack/recordnumbers.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// The white space of the classic locale.
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and a sign; true when the sign was a minus.
bool skipToDigits(const char*& p, const char* end) {
  while (p != end && isWhite(*p)) ++p;
  if (p == end || (*p != '+' && *p != '-')) return false;
  return *p++ == '-';
}

}  // namespace

long RecordNumbers::toLong(std::string_view token, const char** end) {
  const char* p = token.data();
  const bool negative = skipToDigits(p, token.data() + token.size());
  // Unsigned digits only: a second sign after the first is no number, as for strtol.
  unsigned long long magnitude = 0;
  const auto [next, error] = std::from_chars(p, token.data() + token.size(), magnitude);
  if (end) *end = error == std::errc::invalid_argument ? token.data() : next;
  if (error == std::errc::invalid_argument) return 0;
  const unsigned long long limit = negative ? 0ull - static_cast<unsigned long long>(LONG_MIN) : LONG_MAX;
  if (error == std::errc::result_out_of_range || magnitude > limit) magnitude = limit;
  return static_cast<long>(negative ? 0ull - magnitude : magnitude);
}

double RecordNumbers::toDouble(std::string_view token) {
  const char* p = token.data();
  const char* end = p + token.size();
  const bool negative = skipToDigits(p, end);
  // Plain decimal numbers in range are read in place; hexadecimal numbers, infinities, NaNs, overflow,
  // underflow to zero and tokens that are no number are rare enough to take strtod on a copy.
  const bool hex = end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  if (p != end && (isDigit(*p) || *p == '.') && !hex) {
    double value = 0.0;
    const auto [next, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (error == std::errc()) return negative ? -value : value;
  }
  return std::strtod(std::string(token).c_str(), nullptr);
}
