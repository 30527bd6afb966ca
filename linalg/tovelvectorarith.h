#pragma once
// Element arithmetic shared by the member definitions of Vector<T> (and the matrices built on its rows).
//
// Integer results wrap around at the width of the element type. The wrap is made with unsigned
// 32-bit arithmetic and a modular conversion back, so that no signed overflow (and no promoted
// unsigned short product overflowing int) ever happens.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "foundation/matherror.h"
#include "foundation/typeerror.h"

namespace VectorArith {

template <class T>
constexpr bool isBool = ::std::is_same_v<T, bool>;
template <class T>
constexpr bool isFloating = ::std::is_floating_point_v<T>;
template <class T>
constexpr bool isInteger = ::std::is_integral_v<T> && !isBool<T>;

// Members that need a square root or a mean refuse the six integer types; char keeps those that only
// truncate a double-precision root (distance, Householder vector) or reach the mean later.
template <class T>
constexpr bool refusesAllIntegers = isInteger<T>;
template <class T>
constexpr bool refusesIntegersButChar = isInteger<T> && !::std::is_same_v<T, char>;

template <class T>
inline T add(T a, T b) {
  if constexpr (isBool<T>) return a || b;
  else if constexpr (isInteger<T>) return static_cast<T>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
  else return a + b;
}

template <class T>
inline T sub(T a, T b) {
  if constexpr (isBool<T>) return a != b;
  else if constexpr (isInteger<T>) return static_cast<T>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
  else return a - b;
}

template <class T>
inline T mul(T a, T b) {
  if constexpr (isBool<T>) return a && b;
  else if constexpr (isInteger<T>) return static_cast<T>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
  else return a * b;
}

template <class T>
inline T neg(T a) {
  if constexpr (isBool<T>) return a;
  else if constexpr (isInteger<T>) return static_cast<T>(0u - static_cast<unsigned>(a));
  else return -a;
}

// Integer quotients truncate toward zero; the smallest value divided by -1 gives itself. The caller
// has refused a zero divisor for the integer types and bool.
template <class T>
inline T quotient(T a, T b) {
  if constexpr (isBool<T>) return a;
  else if constexpr (isInteger<T> && ::std::is_signed_v<T>) return b == T(-1) ? neg(a) : static_cast<T>(a / b);
  else return static_cast<T>(a / b);
}

template <class T>
inline bool isZeroDivisor(T b) {
  if constexpr (isFloating<T>) return false;
  else return b == T(0);
}

[[noreturn]] void raiseDivisionByZero(const char* where);

// The magnitude used by distances and the dominant axis: x when x >= 0, else -x, in T.
template <class T>
inline T magnitude(T x) {
  return x >= T(0) ? x : neg(x);
}

// Converts a double result back to T as the platform's truncating conversion does, without the
// undefined behaviour of converting NaN or out-of-range values (those give 0).
template <class T>
inline T fromDouble(double d) {
  if constexpr (isBool<T>) return d != 0.0;
  else if constexpr (isFloating<T>) return static_cast<T>(d);
  else {
    if (!(d > -9.2e18 && d < 9.2e18)) return T(0);
    return static_cast<T>(static_cast<unsigned long long>(static_cast<long long>(d)));
  }
}

// Square root in T's own floating type, or in double for bool and the integer types.
template <class T>
inline T sqrtT(T x) {
  if constexpr (isFloating<T>) return ::std::sqrt(x);
  else return fromDouble<T>(::std::sqrt(static_cast<double>(x)));
}

// The element type's name as refusals spell it; specialised for each element type below.
template <class T>
const char* typeName();

// Refusal of a member for one element type: the location spells the type where the pattern has '@'.
[[noreturn]] void raiseNotAvailable(const char* pattern, const char* type);

template <class T>
[[noreturn]] void refuse(const char* pattern) {
  raiseNotAvailable(pattern, typeName<T>());
}

// Ascending order in place. NaN has no place in the order, so NaNs are first moved to the end (keeping
// their order) and only the rest is sorted; no inconsistent comparison ever reaches the sort.
template <class T>
void sortAscending(T* a, int n) {
  T* end = a + n;
  if constexpr (isFloating<T>) end = ::std::stable_partition(a, end, [](T x) { return x == x; });
  ::std::sort(a, end);
}

}  // namespace VectorArith

// Applies a macro to each of the ten element types that have every member.
#define VECTOR_FOR_EACH_TYPE(M) \
  M(bool)                       \
  M(char)                       \
  M(unsigned char)              \
  M(short)                      \
  M(unsigned short)             \
  M(int)                        \
  M(unsigned int)               \
  M(float)                      \
  M(double)                     \
  M(long double)

// Defined once, in tovelvector.cpp.
namespace VectorArith {
#define VECTOR_TYPE_NAME_DECLARATION(T) \
  template <>                           \
  const char* typeName<T>();
VECTOR_FOR_EACH_TYPE(VECTOR_TYPE_NAME_DECLARATION)
#undef VECTOR_TYPE_NAME_DECLARATION
}  // namespace VectorArith
