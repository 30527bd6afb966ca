#include "foundation/numbertext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int digits = 6;
constexpr std::uint32_t lowest = 100000;    // the smallest six-digit number
constexpr std::uint32_t highest = 1000000;  // one past the largest

// Powers of ten up to the largest a float's scaling needs (10^38 < 2^128).
struct Powers {
  Wide of[39];
  constexpr Powers() : of() {
    of[0] = 1;
    for (int k = 1; k < 39; ++k) of[k] = of[k - 1] * 10;
  }
};
constexpr Powers ten;

// The library's own shortest form with six significant digits, for what the fast path does not take.
template <class T>
char* generalText(char* at, T x) {
  return std::to_chars(at, at + numberTextWidth, x, std::chars_format::general, digits).ptr;
}

// m * 2^e * 10^k as a quotient and a remainder over its divisor, when all of them fit 128 bits.
struct Scaled {
  Wide quotient;
  Wide remainder;
  Wide divisor;
};

bool scale(std::uint32_t m, int e, int k, Scaled& out) {
  if (k >= 0) {
    // With six digits asked for, a positive k means a value below 10^6, so e is negative here.
    if (e >= 0 || k > 31 || -e > 120) return false;
    if (k <= 12 && -e < 64) {
      // Most values (about 10^-7 and up): the product fits 64 bits, 10^12 < 2^40.
      const std::uint64_t product = std::uint64_t(m) * static_cast<std::uint64_t>(ten.of[k]);
      const std::uint64_t divisor = std::uint64_t(1) << -e;
      out.divisor = divisor;
      out.quotient = product >> -e;
      out.remainder = product & (divisor - 1);
      return true;
    }
    const Wide product = Wide(m) * ten.of[k];
    out.divisor = Wide(1) << -e;
    out.quotient = product >> -e;
    out.remainder = product & (out.divisor - 1);
    return true;
  }
  if (-k > 38) return false;
  Wide numerator = m;
  out.divisor = ten.of[-k];
  if (e >= 0)
    numerator <<= e;  // below 2^128: a float is below 2^128
  else
    out.divisor <<= -e;  // -e is small here: the value is at least 10^5
  out.quotient = numerator / out.divisor;
  out.remainder = numerator % out.divisor;
  return true;
}

// The six digits of n, most significant first, two at a time.
void sixDigits(char* at, std::uint32_t n) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t parts[3] = {n / 10000, n / 100 % 100, n % 100};
  for (int i = 0; i < 3; ++i) {
    at[2 * i] = pairs[2 * parts[i]];
    at[2 * i + 1] = pairs[2 * parts[i] + 1];
  }
}

// Six significant digits d with the decimal exponent p, as %g writes them: fixed notation for
// -4 <= p < 6, else scientific; trailing zeros and a bare point dropped.
char* general(char* at, std::uint32_t n, int p) {
  char d[digits];
  sixDigits(d, n);
  int used = digits;
  while (used > 1 && d[used - 1] == '0') --used;
  if (p >= -4 && p < digits) {
    if (p < 0) {
      *at++ = '0';
      *at++ = '.';
      for (int i = -1; i > p; --i) *at++ = '0';
      for (int i = 0; i < used; ++i) *at++ = d[i];
      return at;
    }
    for (int i = 0; i <= p; ++i) *at++ = d[i];
    if (used > p + 1) {
      *at++ = '.';
      for (int i = p + 1; i < used; ++i) *at++ = d[i];
    }
    return at;
  }
  *at++ = d[0];
  if (used > 1) {
    *at++ = '.';
    for (int i = 1; i < used; ++i) *at++ = d[i];
  }
  *at++ = 'e';
  *at++ = p < 0 ? '-' : '+';
  const int q = p < 0 ? -p : p;
  if (q < 10) *at++ = '0';
  return std::to_chars(at, at + 4, q).ptr;
}

// Exact: the value m * 2^e is scaled by a power of ten with 128-bit integers and rounded half to even,
// as the C library rounds. Zeros, subnormals, infinities, NaNs and the few values whose scaling would
// not fit go through to_chars.
char* floatText(char* at, float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  if (bits >> 31) *at++ = '-';
  if ((bits & 0x7fffffff) == 0) {
    *at = '0';
    return at + 1;
  }
  const auto fallback = [&] { return generalText(at, static_cast<double>(std::fabs(x))); };
  const std::uint32_t biased = (bits >> 23) & 0xff;
  if (biased == 0 || biased == 0xff) return fallback();
  const std::uint32_t m = (bits & 0x7fffff) | 0x800000;
  const int e = static_cast<int>(biased) - 150;
  // 2^(e+23) <= x < 2^(e+24), so the decimal exponent is p or p + 1.
  int p = ((e + 23) * 78913) >> 18;
  Scaled s;
  if (!scale(m, e, digits - 1 - p, s)) return fallback();
  if (s.quotient >= highest) {
    ++p;
    if (!scale(m, e, digits - 1 - p, s)) return fallback();
  }
  std::uint32_t n = static_cast<std::uint32_t>(s.quotient);
  const Wide rest = s.divisor - s.remainder;
  if (s.remainder > rest || (s.remainder == rest && (n & 1))) ++n;
  if (n == highest) {
    n = lowest;
    ++p;
  }
  return general(at, n, p);
}

}  // namespace

template <class T>
char* numberText(char* at, T x) {
  if constexpr (std::is_same_v<T, float>)
    return floatText(at, x);
  else if constexpr (std::is_floating_point_v<T>)
    return generalText(at, x);
  else
    return std::to_chars(at, at + numberTextWidth, x).ptr;
}

template char* numberText<int>(char*, int);
template char* numberText<unsigned int>(char*, unsigned int);
template char* numberText<float>(char*, float);
template char* numberText<double>(char*, double);
template char* numberText<long double>(char*, long double);
