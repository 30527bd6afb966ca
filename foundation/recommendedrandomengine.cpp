/*
 * Combines three 64-bit generators into one stream. init seeds them in turn, and each is warmed by
 * a step before the next takes its state.
 */
#include "foundation/recommendedrandomengine.h"

#include <cmath>
#include <ctime>

long RecommendedRandomEngine::init(long seed) {
  if (seed <= 0) seed = static_cast<long>(std::time(nullptr));
  w = 1;
  v = 4101842887655102017ULL;
  u = static_cast<std::uint64_t>(seed) ^ v;
  uniformLL();
  v = u;
  uniformLL();
  w = v;
  uniformLL();
  return seed;
}

std::uint64_t RecommendedRandomEngine::uniformLL() {
  u = u * 2862933555777941757ULL + 7046029254386353087ULL;
  v ^= v >> 17;
  v ^= v << 31;
  v ^= v >> 8;
  w = 4294957665ULL * (w & 0xffffffffULL) + (w >> 32);
  std::uint64_t x = u ^ (u << 21);
  x ^= x >> 35;
  x ^= x << 4;
  return (x + v) ^ w;
}

long RecommendedRandomEngine::uniformL() {
  const std::uint64_t x = uniformLL();
  const std::uint64_t top = 1ULL << 63;
  // A draw with the top bit set is folded below 2^63 by remainder, so the long is never negative;
  // for example, x = 2^63 gives 1.
  return static_cast<long>((x & top) == 0 ? x : x % (top - 1));
}

// Draws near 2^64 round to 2^64 in the double, so 1.0 itself can come out.
double RecommendedRandomEngine::uniformLF() { return std::ldexp(static_cast<double>(uniformLL()), -64); }
