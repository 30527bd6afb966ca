#pragma once
// Internal helpers shared by the tovelmatrix*.cpp and tovelsquarematrix*.cpp files. The element arithmetic
// (wrapping integers, bool as OR / XOR / AND) and the type refusals are those of the vectors, so that a
// matrix computes exactly as its rows do.
#include "foundation/exception.h"
#include "linalg/tovelvectorarith.h"

#include <string>

namespace MatrixSupport {

using VectorArith::add;
using VectorArith::isBool;
using VectorArith::isFloating;
using VectorArith::isInteger;
using VectorArith::magnitude;
using VectorArith::mul;
using VectorArith::neg;
using VectorArith::refuse;
using VectorArith::sub;

// Throws an error of kind E with a location only, so that it keeps its kind's default message.
template <class E>
[[noreturn]] void raiseAt(const std::string& where) {
  E error;
  error.setWhere(where);
  throw error;
}

// A row or element count that may be stored negative, as a length that can be allocated.
inline int length(int count) { return count > 0 ? count : 0; }

}  // namespace MatrixSupport

// Applies a macro to the element types of the full matrix.
#define MATRIX_FOR_EACH_TYPE(M) VECTOR_FOR_EACH_TYPE(M)
#define MATRIX_FOR_EACH_REAL(M) \
  M(float)                      \
  M(double)                     \
  M(long double)
