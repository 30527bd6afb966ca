#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

// Conversions between element types. Integers keep their low bits and bool is "not zero", as the
// language's own conversions give; a real value going to an integer type is truncated toward zero, with
// NaN mapped to 0 and out-of-range values clamped, where the plain conversion would be undefined.
class ElementCast {
public:
  template <class U, class T>
  static U convert(T value) {
    if constexpr (std::is_floating_point_v<T> && std::is_integral_v<U> && !std::is_same_v<U, bool>) {
      if (std::isnan(value)) return U(0);
      if (value <= static_cast<T>(std::numeric_limits<U>::min())) return std::numeric_limits<U>::min();
      if (value >= static_cast<T>(std::numeric_limits<U>::max())) return std::numeric_limits<U>::max();
      return static_cast<U>(value);
    } else {
      return static_cast<U>(value);
    }
  }

  // The low byte of the value as an int: the pixel that a plain conversion to an 8-bit image gives.
  template <class T>
  static unsigned char lowByte(T value) {
    return static_cast<unsigned char>(convert<int>(value));
  }

  // Element arithmetic in T that wraps for integers, without the undefined overflow of signed types.
  template <class T>
  static T add(T a, T b) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
      return static_cast<T>(static_cast<unsigned long long>(a) + static_cast<unsigned long long>(b));
    else
      return static_cast<T>(a + b);
  }
  template <class T>
  static T subtract(T a, T b) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
      return static_cast<T>(static_cast<unsigned long long>(a) - static_cast<unsigned long long>(b));
    else
      return static_cast<T>(a - b);
  }
  template <class T>
  static T multiply(T a, T b) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
      return static_cast<T>(static_cast<unsigned long long>(a) * static_cast<unsigned long long>(b));
    else
      return static_cast<T>(a * b);
  }
  // The divisor must not be 0 for integers; the most negative value divided by -1 wraps.
  template <class T>
  static T divide(T a, T b) {
    if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      if (b == T(-1)) return subtract(T(0), a);
    }
    return static_cast<T>(a / b);
  }
};
