#include "foundation/randomgenerator.h"

#include <cmath>

#include "foundation/recommendedrandomengine.h"

RandomGenerator::RandomGenerator() : hasSpare(false), spare(0.0), engine(new RecommendedRandomEngine) {
  engine->init(-1);
}

RandomGenerator::~RandomGenerator() { delete engine; }

void RandomGenerator::setRandomEngine(RandomEngine* e) {
  if (e == engine) return;
  delete engine;
  engine = e;
}

long RandomGenerator::init(long seed) { return engine->init(seed); }

long RandomGenerator::uniformL() { return engine->uniformL(); }

double RandomGenerator::uniformLF() { return engine->uniformLF(); }

long RandomGenerator::uniformL(long n) {
  const double x = uniformLF() * static_cast<double>(n);
  // The engine may return exactly 1, and a positive n may not be representable as a double: keep the
  // result inside [0, n) without changing the number of draws.
  if (n > 0 && x >= static_cast<double>(n)) return n - 1;
  return static_cast<long>(x);
}

long RandomGenerator::uniformL(long a, long b) {
  // Unsigned arithmetic: the width of [a, b] may not fit a long.
  const unsigned long width = static_cast<unsigned long>(b) - static_cast<unsigned long>(a) + 1UL;
  return static_cast<long>(static_cast<unsigned long>(a) +
                           static_cast<unsigned long>(uniformL(static_cast<long>(width))));
}

double RandomGenerator::uniformLF(double x) { return uniformLF() * x; }

double RandomGenerator::uniformLF(double a, double b) { return uniformLF() * (b - a) + a; }

double RandomGenerator::gaussian() {
  if (hasSpare) {
    hasSpare = false;
    return spare;
  }
  double x, y, s;
  do {
    x = uniformLF(-1.0, 1.0);
    y = uniformLF(-1.0, 1.0);
    s = y * y + x * x;
  } while (s >= 1.0 || s == 0.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  spare = x * f;
  hasSpare = true;
  return y * f;
}

long RandomGenerator::poisson(float mean) {
  const float limit = static_cast<float>(std::exp(-static_cast<double>(mean)));
  long k = 0;
  float p = static_cast<float>(uniformLF());
  while (p > limit) {
    ++k;
    p = static_cast<float>(static_cast<double>(p) * uniformLF());
  }
  return k;
}
