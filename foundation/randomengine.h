#pragma once

// Source of raw random numbers behind a RandomGenerator.
class RandomEngine {
public:
  virtual ~RandomEngine() {}
  // Seeds the engine and returns the seed actually used.
  virtual long init(long seed) = 0;
  // A non-negative long.
  virtual long uniformL() = 0;
  // A double in [0, 1].
  virtual double uniformLF() = 0;
};
