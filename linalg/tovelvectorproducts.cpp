// Products, norms and distances of Vector<T>.
#include <cmath>

#include "foundation/sizeerror.h"
#include "linalg/tovelmatrix.h"
#include "linalg/tovelvector.h"
#include "linalg/tovelvectorarith.h"

using namespace VectorArith;

// Products, norms and distances, all built on the VectorArith element operations: integer results
// wrap at the element type's width, and bool uses OR, AND and XOR. norm squares through snorm,
// which is scalarProduct with itself; distance builds on sdistance; normalize and angle build on
// norm. Members needing a square root raise a not-available error naming the element type, all
// integer types for norm and normalize, all but char for distance and householderVector.
// Mismatched sizes raise SizeError.
static const char* const differentSizes = "The two vectors have different sizes";

template <class T>
Vector<T> Vector<T>::vectorProduct(const Vector& v) const {
  if (size != 3 || v.size != 3)
    raise<SizeError>("Vector vectorProduct(const Vector&) const", "At least one vector have a size different from 3");
  const T* x = elements;
  const T* y = v.elements;
  Vector r(3u);
  // Worked example: x = (1,0,0), y = (0,1,0) gives (0,0,1).
  r.elements[0] = sub(mul(x[1], y[2]), mul(x[2], y[1]));
  r.elements[1] = sub(mul(x[2], y[0]), mul(x[0], y[2]));
  r.elements[2] = sub(mul(x[0], y[1]), mul(x[1], y[0]));
  return r;
}

template <class T>
Matrix<T> Vector<T>::outerProduct(const Vector& v) const {
  // No size check: any two sizes give a size by v.size matrix, filled row by row through the
  // matrix's row vectors.
  Matrix<T> m(static_cast<unsigned int>(size), static_cast<unsigned int>(v.size));
  for (int i = 0; i < size; ++i) {
    Vector<T>& row = m[i];
    for (int j = 0; j < v.size; ++j) row[j] = mul(elements[i], v.elements[j]);
  }
  return m;
}

template <class T>
T Vector<T>::scalarProduct(const Vector& v) const {
  if (size != v.size) raise<SizeError>("T Vector<T>::scalarProduct(const Vector&) const", differentSizes);
  T s = T(0);
  // For bool the sum is an OR of ANDs, so the result is true when any position is true in both.
  for (int i = 0; i < size; ++i) s = add(s, mul(elements[i], v.elements[i]));
  return s;
}

template <class T>
T Vector<T>::snorm() const {
  return scalarProduct(*this);
}

template <class T>
T Vector<T>::norm() const {
  // if constexpr keeps the square root from being instantiated for refused types. Bool is not
  // refused: its root goes through double and comes back as "nonzero".
  if constexpr (refusesAllIntegers<T>) refuse<T>("@ Vector<@>::norm() const");
  else return sqrtT(snorm());
}

template <class T>
void Vector<T>::normalize() {
  if constexpr (refusesAllIntegers<T>) refuse<T>("void Vector<@>::normalize()");
  else {
    const T n = norm();
    if (!(n > T(0))) return;  // zero, empty or not a number: nothing to divide by
    // Only floating types and bool get here, so quotient is a plain division.
    for (int i = 0; i < size; ++i) elements[i] = quotient(elements[i], n);
  }
}

template <class T>
T Vector<T>::sdistance(const Vector& v) const {
  if (size != v.size) raise<SizeError>("T Vector<T>::sdistance(const Vector&) const", differentSizes);
  T s = T(0);
  for (int i = 0; i < size; ++i) {
    // Squaring makes the order irrelevant even with wrap: unsigned char 3 and 1 give d = 254, and
    // 254 * 254 wraps to 4.
    const T d = sub(v.elements[i], elements[i]);
    s = add(s, mul(d, d));
  }
  return s;
}

template <class T>
T Vector<T>::distance(const Vector& v) const {
  // For char the root is taken in double and truncated, e.g. a squared distance of 10 gives 3.
  if constexpr (refusesIntegersButChar<T>) refuse<T>("@ Vector<@>::distance(const Vector&) const");
  else return sqrtT(sdistance(v));
}

template <class T>
T Vector<T>::manhattanDistance(const Vector& v) const {
  if (size != v.size) raise<SizeError>("T Vector<T>::manhattanDistance(const Vector&) const", differentSizes);
  T s = T(0);
  for (int i = 0; i < size; ++i) {
    const T d = sub(v.elements[i], elements[i]);
    // For bool, d is true where the elements differ, so the sum is true when any element differs.
    s = add(s, d > T(0) ? d : neg(d));
  }
  return s;
}

template <class T>
T Vector<T>::angle(const Vector& v) const {
  // norm raises for every integer type including char, so only floating types and bool reach the
  // quotient below.
  const T nx = norm();
  const T ny = v.norm();
  const T dot = scalarProduct(v);
  if constexpr (isFloating<T>) {
    // A zero vector makes this 0/0, so the result is NaN.
    return ::std::acos(dot / (nx * ny));
  } else {
    // Integer quotient: a vector without any true element leaves nothing to divide by.
    const T den = mul(nx, ny);
    if (isZeroDivisor(den)) raiseDivisionByZero("T Vector<T>::angle(const Vector&) const");
    // Only bool reaches this branch, where quotient returns dot: true gives acos(1) = 0, i.e.
    // false; false gives acos(0), truncated to true.
    return fromDouble<T>(::std::acos(static_cast<double>(quotient(dot, den))));
  }
}

template <class T>
int Vector<T>::closestAxis() const {
  if (size == 0) raise<SizeError>("int Vector<T>::closestAxis() const", "This vector is empty.");
  T best = magnitude(elements[0]);
  int axis = 0;
  for (int i = 1; i < size; ++i) {
    const T m = magnitude(elements[i]);
    // Only a strictly larger magnitude replaces the best, so ties keep the first index: (3,-3)
    // gives 0.
    if (m > best) {
      best = m;
      axis = i;
    }
  }
  return axis;
}

// The pivot -sigma / (x0 + mu) or x0 - mu. For bool and char the expression is evaluated in int, as
// the promoted operands give it, and only the result is held in T.
template <class T>
static T householderPivot(T x0, T sigma, T mu) {
  if constexpr (isFloating<T>) {
    // For positive x0 the pivot uses -sigma / (x0 + mu), which equals x0 - mu because mu squared
    // is x0 squared plus sigma, but avoids subtracting two close values.
    return x0 > T(0) ? -sigma / (x0 + mu) : x0 - mu;
  } else {
    // For char, (3,4) gives sigma = 16, mu = 5 and pivot -16 / 8 = -2.
    const int x = x0, s = sigma, m = mu;
    return x > 0 ? static_cast<T>(-s / (x + m)) : static_cast<T>(x - m);
  }
}

// beta = 2 v0^2 / (sigma + v0^2); the factor 2 is a double, so float forms the numerator in double.
template <class T>
static T householderBeta(T v0, T sigma) {
  if constexpr (isFloating<T>) {
    // For double, (3,4) with pivot -2 gives 2 * 4 / (16 + 4) = 0.4; char truncates the same value
    // to 0.
    return static_cast<T>(v0 * (2.0 * v0) / (sigma + v0 * v0));
  } else {
    const int den = static_cast<int>(sigma) + static_cast<int>(v0) * static_cast<int>(v0);
    if (den == 0) raiseDivisionByZero("void Vector<T>::houseHolderVector(...)");
    return fromDouble<T>(static_cast<double>(v0) * (2.0 * static_cast<double>(v0)) / den);
  }
}

template <class T>
void Vector<T>::householderVector(T& beta) {
  if constexpr (refusesIntegersButChar<T>) refuse<T>("void Vector<@>::houseHolderVector(...)");
  else {
    if (size == 0) raise<SizeError>("void Vector<T>::houseHolderVector(...)", "This vector is empty.");
    const T x0 = elements[0];
    T sigma = T(0);
    for (int i = 1; i < size; ++i) sigma = add(sigma, mul(elements[i], elements[i]));
    // A zero tail, or a NaN sigma for floating types, takes the other branch.
    if (size > 1 && sigma > T(0)) {
      const T mu = sqrtT(add(mul(x0, x0), sigma));
      const T v0 = householderPivot(x0, sigma, mu);
      // Raised before anything is written, so the vector and beta stay as they were. Only
      // non-floating types can raise here.
      if (isZeroDivisor(v0)) raiseDivisionByZero("void Vector<T>::houseHolderVector(...)");
      const T b = householderBeta(v0, sigma);
      // Dividing the tail by the pivot makes the first component exactly 1: (3,4) becomes (1,-2)
      // with beta 0.4, and I - beta v v' maps (3,4) to (5,0).
      for (int i = 1; i < size; ++i) elements[i] = quotient(elements[i], v0);
      elements[0] = T(1);
      beta = b;
    } else {
      fill(T(0));
      elements[0] = T(1);
      // With no tail the reflection is e1. Beta 2 flips a negative first element, e.g. (-3,0) to
      // (3,0); beta 0 is the identity.
      beta = x0 < T(0) ? T(2) : T(0);
    }
  }
}

template <class T>
void Vector<T>::householderVector(Vector& v, T& beta) const {
  // v is filled through operator=, which resizes, so a shallow v of another size raises.
  if (&v != this) v = *this;
  v.householderVector(beta);
}

template <class T>
T Vector<T>::epsilon() {
  // Fixed tolerances for the floating types, true for bool, and a refusal for every integer type.
  if constexpr (::std::is_same_v<T, float>) return 1e-6f;
  else if constexpr (::std::is_same_v<T, double>) return 1e-15;
  else if constexpr (::std::is_same_v<T, long double>) return static_cast<long double>(1e-18);  // the double constant, widened
  else if constexpr (isBool<T>) return true;
  else refuse<T>("@ Vector<@>::epsilon()");
}

// Explicit instantiations for the ten element types, so other files can link against these
// members.
#define VECTOR_PRODUCTS(T)                                                 \
  template Vector<T> Vector<T>::vectorProduct(const Vector<T>&) const;     \
  template Matrix<T> Vector<T>::outerProduct(const Vector<T>&) const;      \
  template T Vector<T>::scalarProduct(const Vector<T>&) const;             \
  template T Vector<T>::snorm() const;                                     \
  template T Vector<T>::norm() const;                                      \
  template void Vector<T>::normalize();                                    \
  template T Vector<T>::sdistance(const Vector<T>&) const;                 \
  template T Vector<T>::distance(const Vector<T>&) const;                  \
  template T Vector<T>::manhattanDistance(const Vector<T>&) const;         \
  template T Vector<T>::angle(const Vector<T>&) const;                     \
  template int Vector<T>::closestAxis() const;                             \
  template void Vector<T>::householderVector(T&);                          \
  template void Vector<T>::householderVector(Vector<T>&, T&) const;        \
  template T Vector<T>::epsilon();
VECTOR_FOR_EACH_TYPE(VECTOR_PRODUCTS)
