#pragma once
#include <cstdint>

#include "foundation/randomengine.h"

// The default engine: a linear congruential step, a 64-bit xorshift and a multiply-with-carry step,
// mixed. Not for security purposes: a seed of 0 or below means the clock in whole seconds.
class RecommendedRandomEngine : public RandomEngine {
public:
  RecommendedRandomEngine() {}

  long init(long seed) override;
  std::uint64_t uniformLL();
  long uniformL() override;
  double uniformLF() override;

private:
  std::uint64_t u = 0;
  std::uint64_t v = 0;
  std::uint64_t w = 0;
};
