/*
 * Out-of-line members of Vector<T>: bulk setters, copying and joining, comparison, conversion to
 * another element type, printing and shape tests, plus the shared error raisers and explicit
 * instantiations. Storage is an elements array of size entries. A shallow vector can never change
 * its size, and one whose array is not its own (ownsElements() false) never frees it. append and
 * prepend build a new owned array and clear borrowed. Printing takes its layout from the Tovel io
 * settings.
 */
#include "linalg/tovelvector.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "linalg/tovel.h"
#include "linalg/tovelvectorarith.h"

using namespace VectorArith;

static const char* const emptyMessage = "This vector is empty.";
static const char* const shallowMessage = "This is a shallow vector (cannot be resized)";

namespace VectorStorage {
void raiseShallowResize(const char* where) { raise<UsageError>(where, shallowMessage); }
// joined reports an int-overflowing total length through this raiser too, so both cases raise the
// same SizeError.
void raiseNegativeSize() { raise<SizeError>("void Vector<T>::setSize(const int)", "Negative size"); }
}  // namespace VectorStorage

namespace VectorArith {
void raiseDivisionByZero(const char* where) { raise<MathError>(where, "Division by zero"); }

// Replaces each '@' in pattern with the type name. For example, "void
// SquareMatrix<@>::tridiagSolve(...)" with "int" becomes "void
// SquareMatrix<int>::tridiagSolve(...)".
void raiseNotAvailable(const char* pattern, const char* type) {
  std::string where;
  for (const char* c = pattern; *c; ++c) {
    if (*c == '@') where += type;
    else where += *c;
  }
  raise<TypeError>(where, std::string("Method not available for type '") + type + "'");
}

// #T stringizes the macro argument, so typeName<unsigned int>() returns "unsigned int".
#define VECTOR_TYPE_NAME(T) \
  template <>               \
  const char* typeName<T>() { return #T; }
VECTOR_FOR_EACH_TYPE(VECTOR_TYPE_NAME)
#undef VECTOR_TYPE_NAME
}  // namespace VectorArith

// ---------------------------------------------------------------- bulk setters

template <class T>
void Vector<T>::fill(T x) {
  // Overwrites the current entries without resizing, so shallow and borrowing vectors accept it
  // too.
  for (int i = 0; i < size; ++i) elements[i] = x;
}

template <class T>
void Vector<T>::setZeros() {
  fill(T(0));
}

template <class T>
void Vector<T>::setZeros(int n) {
  // Resizes before filling, so any refusal from setSize comes before an element is written and the
  // old contents never survive.
  setSize(n);
  fill(T(0));
}

template <class T>
void Vector<T>::setOnes() {
  fill(T(1));
}

template <class T>
void Vector<T>::setOnes(int n) {
  setSize(n);
  fill(T(1));
}

template <class T>
void Vector<T>::setCanonical(int i) {
  // The range is checked before fill, so a bad index leaves the vector unchanged.
  if (i < 0 || i >= size) raise<RangeError>("void Vector<T>::setCanonical(const int)", "Index out of range");
  fill(T(0));
  elements[i] = T(1);
}

template <class T>
void Vector<T>::setSequence(T step) {
  setSequence(T(0), step);
}

template <class T>
void Vector<T>::setSequence(T start, T step) {
  if constexpr (isBool<T>) {
    // start + i * step in int is non-zero exactly when one of its terms is.
    for (int i = 0; i < size; ++i) elements[i] = start || (step && i > 0);
  } else if constexpr (isFloating<T>) {
    // Each entry is computed from its index rather than accumulated. With start 0 and step 0.1,
    // entry 3 is 3·0.1, not 0.1+0.1+0.1.
    for (int i = 0; i < size; ++i) elements[i] = static_cast<T>(i) * step + start;
  } else {
    T x = start;
    // Integer types step by repeated add, so x ends one step past the last stored entry.
    for (int i = 0; i < size; ++i, x = add(x, step)) elements[i] = x;
  }
}

template <class T>
void Vector<T>::apply(T (*f)(T)) {
  for (int i = 0; i < size; ++i) elements[i] = f(elements[i]);
}

// ---------------------------------------------------------------- copying and combining

template <class T>
void Vector<T>::swap(Vector& v) {
  // When both own their arrays, swapping the pointers and sizes is enough and no element moves.
  if (ownsElements() && v.ownsElements()) {
    std::swap(size, v.size);
    std::swap(elements, v.elements);
    return;
  }
  // Shallow and borrowing vectors keep their arrays: equal sizes exchange the elements, a borrowing
  // vector of another size takes a copy, and a shallow one cannot change its size.
  if (size == v.size) {
    for (int i = 0; i < size; ++i) std::swap(elements[i], v.elements[i]);
    return;
  }
  if (shallow || v.shallow)
    raise<UsageError>("void Vector<T>::swap(Vector&)", "Vector size differ and at least one of them is shallow");
  // held keeps this vector's old contents, because the first assignment overwrites them.
  Vector held(*this);
  *this = v;
  v = held;
}

template <class T>
Vector<T> Vector<T>::copy(int first, int last) const {
  // Computed in long long so last - first + 1 cannot overflow int. copy(5, 4) yields an empty
  // vector without any index check; last < first - 1 raises.
  const long long n = static_cast<long long>(last) - first + 1;
  if (n < 0 || (n > 0 && (first < 0 || last >= size)))
    raise<RangeError>("Vector<T> Vector<T>::copy(const int, const int) const", "Index out of range");
  Vector r(static_cast<unsigned int>(n));
  for (int k = 0; k < n; ++k) r.elements[k] = elements[first + k];
  return r;
}

template <class T>
void Vector<T>::paste(int pos, const Vector& v) {
  // The end is checked before the start, in long long. Size 5, pos 3 and a 3-element v give 6 > 5
  // and raise SizeError; a negative pos that fits raises RangeError next.
  if (static_cast<long long>(pos) + v.size > size)
    raise<SizeError>("Vector Vector<T>::paste(...)", "Vector to large to be pasted at specified position");
  if (pos < 0) raise<RangeError>("Vector Vector<T>::paste(...)", "Index out of range");
  for (int k = 0; k < v.size; ++k) elements[pos + k] = v.elements[k];
}

// Joins two runs into one new array; v may be this vector itself, so the old array is freed last.
template <class T>
static T* joined(const T* a, int na, const T* b, int nb) {
  // A combined length above the int maximum raises; a zero length returns a null array, so an
  // empty result holds no storage.
  const long long n = static_cast<long long>(na) + nb;
  if (n > 0x7fffffff) VectorStorage::raiseNegativeSize();
  if (n == 0) return nullptr;
  T* fresh = new T[n];
  for (int i = 0; i < na; ++i) fresh[i] = a[i];
  for (int i = 0; i < nb; ++i) fresh[na + i] = b[i];
  return fresh;
}

template <class T>
void Vector<T>::append(const Vector& v) {
  // The new array is built before the old one is freed, because v may be this vector itself.
  if (shallow) raise<UsageError>("void Vector<T>::append(const Vector&)", shallowMessage);
  T* fresh = joined(elements, size, v.elements, v.size);
  const int n = size + v.size;
  if (ownsElements()) delete[] elements;
  elements = fresh;
  // The joined array is always owned, even when the old one was borrowed.
  borrowed = false;
  size = n;
}

template <class T>
void Vector<T>::prepend(const Vector& v) {
  if (shallow) raise<UsageError>("void Vector<T>::prepend(const Vector&)", shallowMessage);
  T* fresh = joined(v.elements, v.size, elements, size);
  const int n = size + v.size;
  if (ownsElements()) delete[] elements;
  elements = fresh;
  borrowed = false;
  size = n;
}

// ---------------------------------------------------------------- comparison and conversion

template <class T>
bool Vector<T>::operator==(const Vector& v) const {
  // Sizes are compared first; element == then applies, so a NaN entry makes a vector unequal to
  // itself.
  if (size != v.size) return false;
  for (int i = 0; i < size; ++i)
    if (!(elements[i] == v.elements[i])) return false;
  return true;
}

template <class T>
bool Vector<T>::operator!=(const Vector& v) const {
  return !(*this == v);
}

template <class T>
template <class U>
Vector<U> Vector<T>::toType() const {
  // The bounds admit every value whose truncation fits int. For example, -2147483648.9 truncates
  // to the int minimum, and NaN fails both comparisons.
  if constexpr (isFloating<T> && isInteger<U>) {
    // NaN and values outside int have no int value: refuse them before building anything.
    for (int i = 0; i < size; ++i)
      if (!(static_cast<long double>(elements[i]) > -2147483649.0L && static_cast<long double>(elements[i]) < 2147483648.0L))
        raise<RangeError>("Vector<U> Vector<T>::toType() const", "Value out of range");
  }
  Vector<U> r(static_cast<unsigned int>(size));
  // static_cast truncates floating values toward zero.
  for (int i = 0; i < size; ++i) r[i] = static_cast<U>(elements[i]);
  return r;
}

// ---------------------------------------------------------------- printing

template <class T>
void Vector<T>::print(const std::string& label) const {
  print(label, std::cout);
}

template <class T>
void Vector<T>::print(const std::string& label, std::ostream& stream) const {
  // Transposed output puts the label and each number on lines of their own; otherwise all numbers
  // share one line ended by a newline.
  const bool transpose = Tovel::__io_transpose;
  if (!label.empty()) {
    stream << label;
    if (transpose) stream << std::endl;
  }
  // The numbers go through the C stream matching the target; the label and newlines through the stream.
  std::FILE* channel = &stream == &std::cout ? stdout : stderr;
  const int width = Tovel::__io_width;
  // A negative precision is treated as 0.
  const int precision = Tovel::__io_precision < 0 ? 0 : Tovel::__io_precision;
  const double epsilon = Tovel::__io_epsilon;
  for (int i = 0; i < size; ++i) {
    // Values go through double for printf, so long double entries print at double precision.
    const double x = static_cast<double>(elements[i]);
    // Magnitudes below epsilon print as zero. With epsilon 1e-10, 3e-12 prints as 0 at the given
    // width and precision.
    std::fprintf(channel, "%*.*f", width, precision, epsilon <= std::fabs(x) ? x : 0.0);
    if (transpose) stream << std::endl;
  }
  if (!transpose) stream << std::endl;
}

// ---------------------------------------------------------------- monotonicity and symmetry

template <class T>
bool Vector<T>::isConstant() const {
  // Empty and one-element vectors count as constant, whereas isIncreasing and isDecreasing raise
  // on empty.
  for (int i = 1; i < size; ++i)
    if (!(elements[i] == elements[0])) return false;
  return true;
}

template <class T>
bool Vector<T>::isIncreasing() const {
  // Equal neighbours are allowed, so (1, 1, 2) is increasing.
  if (size == 0) raise<SizeError>("bool Vector<T>::isIncreasing() const", emptyMessage);
  for (int i = 0; i + 1 < size; ++i)
    if (elements[i] > elements[i + 1]) return false;
  return true;
}

template <class T>
bool Vector<T>::isDecreasing() const {
  if (size == 0) raise<SizeError>("bool Vector<T>::isDecreasing() const", emptyMessage);
  for (int i = 0; i + 1 < size; ++i)
    if (elements[i + 1] > elements[i]) return false;
  return true;
}

template <class T>
bool Vector<T>::isSymmetrical() const {
  // Compares mirrored pairs from both ends. An odd-length vector's middle entry is never compared,
  // and an empty vector is symmetrical.
  for (int i = 0, j = size - 1; i < j; ++i, --j)
    if (!(elements[i] == elements[j])) return false;
  return true;
}

// a equals minus b, the negation taken in int for the types narrower than int.
template <class T>
static bool isNegationOf(T a, T b) {
  // For an unsigned char, a = 255 and b = 1 compare 255 with -1 in int, so the result is false.
  if constexpr (sizeof(T) < sizeof(int)) return static_cast<int>(a) == -static_cast<int>(b);
  else return a == neg(b);
}

template <class T>
bool Vector<T>::isAntiSymmetrical() const {
  // Fewer than two elements give false, unlike isSymmetrical.
  if (size < 2) return false;
  for (int i = 0, j = size - 1; i < j; ++i, --j)
    if (!isNegationOf(elements[i], elements[j])) return false;
  return true;
}

// ---------------------------------------------------------------- instantiations

#define VECTOR_CLASS(T) template class Vector<T>;
// Instantiates the whole class for every type in the list, including the typeName specialisations
// used above.
VECTOR_FOR_EACH_TYPE(VECTOR_CLASS)

template Vector<int> Vector<unsigned int>::toType<int>() const;
// Only the listed source and target pairs exist. The range check runs only for floating sources
// with an int target; an unsigned int source goes to int by static_cast alone.
template Vector<float> Vector<unsigned int>::toType<float>() const;
template Vector<double> Vector<unsigned int>::toType<double>() const;
template Vector<long double> Vector<unsigned int>::toType<long double>() const;
template Vector<float> Vector<int>::toType<float>() const;
template Vector<double> Vector<int>::toType<double>() const;
template Vector<long double> Vector<int>::toType<long double>() const;
template Vector<int> Vector<float>::toType<int>() const;
template Vector<double> Vector<float>::toType<double>() const;
template Vector<long double> Vector<float>::toType<long double>() const;
template Vector<int> Vector<double>::toType<int>() const;
template Vector<float> Vector<double>::toType<float>() const;
template Vector<long double> Vector<double>::toType<long double>() const;
template Vector<int> Vector<long double>::toType<int>() const;
template Vector<float> Vector<long double>::toType<float>() const;
template Vector<double> Vector<long double>::toType<double>() const;
