#pragma once

class RandomEngine;
template <class T>
class Vector;

// The system's source of random numbers over a replaceable engine, which it owns. The default engine is
// seeded from the clock in whole seconds.
class RandomGenerator {
public:
  RandomGenerator();
  RandomGenerator(const RandomGenerator&) = delete;
  RandomGenerator& operator=(const RandomGenerator&) = delete;
  ~RandomGenerator();

  // Takes ownership of e without seeding it; a cached normal deviate is kept.
  void setRandomEngine(RandomEngine* e);
  long init(long seed);

  long uniformL();
  double uniformLF();
  // An integer in [0, n) for positive n.
  long uniformL(long n);
  // An integer in [a, b].
  long uniformL(long a, long b);
  double uniformLF(double x);
  double uniformLF(double a, double b);

  // An index drawn with probability proportional to the weights; every index equally likely when the
  // weights sum to 0 or less. Defined with the vectors (linalg/randomdraw.cpp), which it needs.
  long draw(const Vector<int>& weights);

  double gaussian();
  double gaussian(double sigma) { return gaussian() * sigma; }
  double gaussian(double mean, double sigma) { return gaussian() * sigma + mean; }
  long poisson(float mean);

private:
  bool hasSpare;
  double spare;
  RandomEngine* engine;
};
