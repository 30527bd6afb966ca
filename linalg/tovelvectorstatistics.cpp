// Moments and robust statistics of Vector<T>.
#include <climits>
#include <cmath>

#include "foundation/sizeerror.h"
#include "linalg/numbers.h"
#include "linalg/tovelvector.h"
#include "linalg/tovelvectorarith.h"

using namespace VectorArith;

static const char* const emptyMessage = "This vector is empty.";

// int keeps the median absolute deviation as well, which needs no mean.
template <class T>
constexpr bool refusesMad = refusesIntegersButChar<T> && !::std::is_same_v<T, int>;

// s / n in T; bool divides in int, so a sum of bools over two or more elements is false.
template <class T>
static T perElement(T s, int n) {
  if constexpr (isFloating<T>) return s / static_cast<T>(n);
  else return static_cast<T>(static_cast<long long>(s) / n);
}

// The mean of two middle values. Integer sums are formed in 64 bits so that they cannot overflow; the
// quotient truncates toward zero as the int arithmetic does.
template <class T>
static T halfSum(T a, T b) {
  if constexpr (isFloating<T>) return (a + b) * T(0.5);
  else if constexpr (isBool<T>) return a && b;
  else return static_cast<T>((static_cast<long long>(a) + static_cast<long long>(b)) / 2);
}

// |x - m| as each element type forms it; an int deviation beyond the int range saturates.
template <class T>
static T deviation(T x, T m) {
  if constexpr (isFloating<T>) return ::std::fabs(x - m);
  else if constexpr (isBool<T>) return x != m;
  else {
    long long d = static_cast<long long>(x) - static_cast<long long>(m);
    if (d < 0) d = -d;
    if constexpr (::std::is_same_v<T, int>) return d > INT_MAX ? INT_MAX : static_cast<int>(d);
    else return static_cast<T>(d);
  }
}

template <class T>
T Vector<T>::mean() const {
  if constexpr (refusesAllIntegers<T>) refuse<T>("@ Vector<@>::mean()");
  else {
    if (size == 0) raise<SizeError>("T Vector<T>::mean() const", emptyMessage);
    return perElement(sum(), size);
  }
}

template <class T>
T Vector<T>::median() const {
  if (size == 1) return elements[0];
  if (size == 2) return halfSum(elements[0], elements[1]);
  if (size == 0) raise<SizeError>("T Vector<T>::median() const", emptyMessage);
  Vector c(*this);
  sortAscending(c.elements, size);
  const int k = size / 2;
  return size % 2 ? c.elements[k] : halfSum(c.elements[k - 1], c.elements[k]);
}

template <class T>
T Vector<T>::sse() const {
  if constexpr (refusesIntegersButChar<T>) refuse<T>("@ Vector<@>::sse() const");
  else {
    if (size == 0) raise<SizeError>("T Vector<T>::sse() const", emptyMessage);
    const T m = mean();
    T s = T(0);
    for (int i = 0; i < size; ++i) {
      const T d = sub(elements[i], m);
      s = add(s, mul(d, d));
    }
    return s;
  }
}

template <class T>
T Vector<T>::var() const {
  if constexpr (refusesIntegersButChar<T>) refuse<T>("@ Vector<@>::var() const");
  else {
    if (size == 0) raise<SizeError>("T Vector<T>::var() const", emptyMessage);
    return perElement(sse(), size);
  }
}

template <class T>
T Vector<T>::std() const {
  if constexpr (refusesIntegersButChar<T>) refuse<T>("@ Vector<@>::std() const");
  else return sqrtT(var());
}

template <class T>
T Vector<T>::mad() const {
  if constexpr (refusesMad<T>) refuse<T>("@ Vector<@>::mad() const");
  else {
    Vector w(static_cast<unsigned int>(size));
    const T m = median();
    for (int i = 0; i < size; ++i) w.elements[i] = deviation(elements[i], m);
    return w.median();
  }
}

// The square root of the sum of squares in T's own floating type, in double for bool and char.
template <class T>
using RootType = ::std::conditional_t<isFloating<T>, T, double>;

template <class T>
T Vector<T>::sem(bool sample) const {
  if constexpr (refusesIntegersButChar<T>) refuse<T>("@ Vector<@>::sem(const bool) const");
  else {
    static const char* const where = "T Vector<T>::sem(const bool) const";
    if (size == 0) raise<SizeError>(where, emptyMessage);
    if (sample && size == 1) raise<SizeError>(where, "This vector contains a single value.");
    const RootType<T> r = ::std::sqrt(static_cast<RootType<T>>(sse()));
    if (sample) {
      const double den = ::std::sqrt(static_cast<double>(size)) * ::std::sqrt(static_cast<double>(size - 1));
      const auto q = r / den;  // double, or long double for long double
      if constexpr (isFloating<T>) return static_cast<T>(q);
      else return fromDouble<T>(q);
    }
    const RootType<T> q = r / static_cast<RootType<T>>(size);
    if constexpr (isFloating<T>) return static_cast<T>(q);
    else return fromDouble<T>(q);
  }
}

template <class T>
Numbers<T> Vector<T>::numbers() const {
  Numbers<T> record;
  record.setCount(static_cast<unsigned int>(size));
  record.setMinimum(min());
  record.setMaximum(max());
  record.setMedian(median());
  record.setSum(sum());
  record.setMean(mean());
  return record;
}

#define VECTOR_STATISTICS(T)                        \
  template T Vector<T>::mean() const;               \
  template T Vector<T>::median() const;             \
  template T Vector<T>::sse() const;                \
  template T Vector<T>::var() const;                \
  template T Vector<T>::std() const;                \
  template T Vector<T>::mad() const;                \
  template T Vector<T>::sem(bool) const;            \
  template Numbers<T> Vector<T>::numbers() const;
VECTOR_FOR_EACH_TYPE(VECTOR_STATISTICS)
