// Element-wise arithmetic of Vector<T>: vector with vector, vector with scalar, and negation.
#include "foundation/sizeerror.h"
#include "linalg/tovelvector.h"
#include "linalg/tovelvectorarith.h"

using namespace VectorArith;

// Element-wise arithmetic of vectors. Each vector-with-vector operator goes through combined,
// which builds a new vector, or combine, which works in place. Both require equal sizes and raise
// SizeError otherwise, then apply one of the VectorArith element operations pairwise. The scalar
// forms loop directly, and the scalar forms that return a vector copy this one and run the
// in-place form. Division by a zero divisor raises for bool and the integer types before any
// element is written.
static const char* const dimensionMessage = "Incompatible vector dimensions";

// For floating types nothing is checked, since the element type itself handles a zero divisor. For
// every other type, a single zero anywhere in v raises, because quotient assumes a nonzero
// divisor.
template <class T>
void Vector<T>::checkDivisors(const Vector& v, const char* where) const {
  if constexpr (!isFloating<T>) {
    for (int i = 0; i < v.size; ++i)
      if (isZeroDivisor(v.elements[i])) raiseDivisionByZero(where);
  }
}

// The location and message are passed in so each operator reports itself. The result is a fresh
// vector that owns its array, whatever this vector's ownership.
template <class T>
template <class Op>
Vector<T> Vector<T>::combined(const Vector& v, const char* where, const char* what, Op op) const {
  if (size != v.size) raise<SizeError>(where, what);
  Vector r(static_cast<unsigned int>(size));
  for (int i = 0; i < size; ++i) r.elements[i] = op(elements[i], v.elements[i]);
  return r;
}

// Each element of v is read before the same index of this vector is written, so v += v doubles
// every element correctly.
template <class T>
template <class Op>
void Vector<T>::combine(const Vector& v, const char* where, Op op) {
  if (size != v.size) raise<SizeError>(where, dimensionMessage);
  for (int i = 0; i < size; ++i) elements[i] = op(elements[i], v.elements[i]);
}

// Integer negation wraps: an unsigned char 1 becomes 255, and the smallest int stays itself. Bool
// elements are returned unchanged.
template <class T>
Vector<T> Vector<T>::operator-() const {
  Vector r(static_cast<unsigned int>(size));
  for (int i = 0; i < size; ++i) r.elements[i] = neg(elements[i]);
  return r;
}

template <class T>
Vector<T> Vector<T>::operator+(const Vector& v) const {
  return combined(v, "Vector Vector<T>::operator+(const Vector&) const", dimensionMessage, add<T>);
}

template <class T>
Vector<T> Vector<T>::operator-(const Vector& v) const {
  return combined(v, "Vector<T> Vector<T>::operator-(const Vector&) const", dimensionMessage, sub<T>);
}

template <class T>
Vector<T> Vector<T>::operator/(const Vector& v) const {
  static const char* const where = "Vector<T> Vector<T>::operator/(const Vector&) const";
  // Divisors are checked only when the sizes match. Otherwise combined raises SizeError, so a size
  // mismatch is reported even if v holds zeros.
  if (size == v.size) checkDivisors(v, where);
  // Integer quotients truncate toward zero, e.g. -7 / 2 gives -3; a signed divisor of -1 negates
  // with wrap instead of dividing.
  return combined(v, where, dimensionMessage, quotient<T>);
}

template <class T>
Vector<T> Vector<T>::pointwiseProduct(const Vector& v) const {
  return combined(v, "Vector pointwiseProduct(const Vector&) const", "The two vectors have different sizes", mul<T>);
}

template <class T>
void Vector<T>::operator+=(const Vector& v) {
  combine(v, "void Vector<T>::operator+=(const Vector&)", add<T>);
}

template <class T>
void Vector<T>::operator-=(const Vector& v) {
  combine(v, "void Vector<T>::operator-=(const Vector&)", sub<T>);
}

template <class T>
void Vector<T>::operator/=(const Vector& v) {
  static const char* const where = "void Vector<T>::operator/=(const Vector&)";
  // As in operator/, a size mismatch is left for combine to report.
  if (size == v.size) checkDivisors(v, where);
  combine(v, where, quotient<T>);
}

// The scalar forms never check sizes, and an empty vector stays empty. For bool, += is OR, -= is
// XOR and *= is AND.
template <class T>
void Vector<T>::operator+=(T s) {
  for (int i = 0; i < size; ++i) elements[i] = add(elements[i], s);
}

template <class T>
void Vector<T>::operator-=(T s) {
  for (int i = 0; i < size; ++i) elements[i] = sub(elements[i], s);
}

template <class T>
void Vector<T>::operator*=(T s) {
  for (int i = 0; i < size; ++i) elements[i] = mul(elements[i], s);
}

template <class T>
void Vector<T>::operator/=(T s) {
  // Checked before the loop, so a zero divisor leaves every element untouched; for floating types
  // this never raises.
  if (isZeroDivisor(s)) raiseDivisionByZero("void Vector<T>::operator/=(const T)");
  for (int i = 0; i < size; ++i) elements[i] = quotient(elements[i], s);
}

template <class T>
Vector<T> Vector<T>::operator+(T s) const {
  // The copy owns its own array even when this vector is shallow or borrowing, so the in-place
  // form never writes through to a lender's storage.
  Vector r(*this);
  r += s;
  return r;
}

template <class T>
Vector<T> Vector<T>::operator-(T s) const {
  Vector r(*this);
  r -= s;
  return r;
}

template <class T>
Vector<T> Vector<T>::operator*(T s) const {
  Vector r(*this);
  r *= s;
  return r;
}

template <class T>
Vector<T> Vector<T>::operator/(T s) const {
  // Checked before the copy so no array is allocated for a refused divisor; r /= s checks again.
  if (isZeroDivisor(s)) raiseDivisionByZero("Vector<T> Vector<T>::operator/(const T) const");
  Vector r(*this);
  r /= s;
  return r;
}

// These members are defined only in this file, so only the ten types listed by
// VECTOR_FOR_EACH_TYPE get them.
#define VECTOR_ARITHMETIC(T)                                                \
  template Vector<T> Vector<T>::operator-() const;                          \
  template Vector<T> Vector<T>::operator+(const Vector<T>&) const;          \
  template Vector<T> Vector<T>::operator-(const Vector<T>&) const;          \
  template Vector<T> Vector<T>::operator/(const Vector<T>&) const;          \
  template Vector<T> Vector<T>::pointwiseProduct(const Vector<T>&) const;   \
  template void Vector<T>::operator+=(const Vector<T>&);                    \
  template void Vector<T>::operator-=(const Vector<T>&);                    \
  template void Vector<T>::operator/=(const Vector<T>&);                    \
  template void Vector<T>::operator+=(T);                                   \
  template void Vector<T>::operator-=(T);                                   \
  template void Vector<T>::operator*=(T);                                   \
  template void Vector<T>::operator/=(T);                                   \
  template Vector<T> Vector<T>::operator+(T) const;                         \
  template Vector<T> Vector<T>::operator-(T) const;                         \
  template Vector<T> Vector<T>::operator*(T) const;                         \
  template Vector<T> Vector<T>::operator/(T) const;
VECTOR_FOR_EACH_TYPE(VECTOR_ARITHMETIC)
