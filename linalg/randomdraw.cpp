// The weighted draw of RandomGenerator sums a Vector<int>, so it is defined here, above the vectors,
// rather than in the foundation library that the vectors themselves stand on.
#include "foundation/randomgenerator.h"
#include "linalg/tovelvector.h"

long RandomGenerator::draw(const Vector<int>& weights) {
  const int total = weights.sum();  // refuses an empty vector
  const int n = weights.getSize();
  if (total <= 0) return uniformL(static_cast<long>(n));
  // A wide remainder, and a walk that stops at the last weight: negative weights or a sum that wrapped
  // around may leave the remainder positive after every weight.
  long remainder = uniformL(1L, static_cast<long>(total));
  for (int i = 0; i < n; ++i) {
    remainder -= weights[i];
    if (remainder <= 0) return i;
  }
  return n - 1;
}
