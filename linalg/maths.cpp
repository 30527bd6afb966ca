/*
 * Implements the shared numeric helpers: power-of-two tests, a float log-factorial on which
 * factorial and the Poisson probability are built, and degree and radian conversions. Rounding
 * goes through fround, which adds 0.5, takes the floor and refuses anything outside the int range;
 * the step and vector forms reduce to it. The three 3D axis rotations share one builder that only
 * differs in which axis is fixed, and decomposeRotationMatrix3D inverts their product. Templates
 * are compiled only for the types instantiated at the end.
 */
#include "linalg/maths.h"

#include <climits>
#include <cmath>
#include <type_traits>

#include "foundation/exception.h"
#include "foundation/rangeerror.h"
#include "linalg/tovelmatrix.h"
#include "linalg/tovelvector.h"

namespace {

// Kept in double so the angle conversions multiply and divide in double before narrowing to float.
const double pi = 3.141592653589793;

// The sum and the floor in double for float, in the type itself otherwise.
template <class T>
struct RoundingType {
  using type = T;
};
// In float, 0.49999997f + 0.5f rounds up to exactly 1.0f, so the floor would give 1 instead of 0;
// in double the sum is exact and the floor is 0. Double also holds INT_MIN and INT_MAX exactly for
// the range check.
template <>
struct RoundingType<float> {
  using type = double;
};

}  // namespace

// n & (n - 1) clears the lowest set bit, so it is zero only for a single bit: 8 & 7 is 0, 6 & 5 is
// 4. The n > 0 test comes first, so 0 and negatives are rejected before the subtraction.
bool Maths::isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int Maths::nextPowerOfTwo(int n) {
  // 2^30 is the largest power of two an int holds; for n above it, doubling power would leave the
  // int range. n <= 0 returns 1, and n = 5 steps through 1, 2, 4 to 8.
  if (n > (1 << 30)) raise<RangeError>("int Maths::nextPowerOfTwo(int)", "No power of two in the int range");
  int power = 1;
  while (power < n) power *= 2;
  return power;
}

float Maths::logFactorial(int n) {
  float sum = 0.0f;
  // The sum of log i from 2 to n, so any n below 2 gives 0. A long counter keeps ++i from
  // overflowing when n is INT_MAX.
  for (long i = 2; i <= n; ++i) sum += std::log(static_cast<float>(i));
  return sum;
}

int Maths::factorial(int n) {
  // 12! = 479001600 fits in an int, 13! = 6227020800 does not. The float sum is only approximate,
  // so the exponential is rounded to the nearest int; a negative n gives 1.
  if (n >= 13) raise<RangeError>("int Maths::factorial(int)", "Factorial out of the int range");
  return fround(std::exp(logFactorial(n)));
}

float Maths::pdfPoisson(float lambda, unsigned int k) {
  // No event is certain when none is expected; the general formula would give 0 times minus infinity.
  if (lambda == 0.0f && k == 0) return 1.0f;
  const float kf = static_cast<float>(k);
  // Clamped because logFactorial takes an int.
  const int n = k > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(k);
  // Computed in logs as k log lambda - lambda - log k!, so neither lambda^k nor k! overflows. With
  // lambda 0 and k > 0, the log is minus infinity and the exponential gives 0.
  return std::exp(kf * std::log(lambda) - lambda - logFactorial(n));
}

float Maths::toRadians(float x) { return static_cast<float>(static_cast<double>(x) * pi / 180.0); }

float Maths::toDegrees(float x) { return static_cast<float>(static_cast<double>(x) * 180.0 / pi); }

template <class T>
T Maths::sqr(T x) {
  if constexpr (std::is_same_v<T, int>) {
    // Wraps around like the other integer arithmetic of the libraries, without signed overflow.
    const unsigned int u = static_cast<unsigned int>(x);
    // For example, 65536 squared is 2^32, which wraps to 0.
    return static_cast<int>(u * u);
  } else {
    return x * x;
  }
}

template <class T>
int Maths::fround(T x) {
  using R = typename RoundingType<T>::type;
  const R rounded = std::floor(static_cast<R>(x) + R(0.5));
  // Written as a negated test so that NaN, which fails every comparison, also raises.
  if (!(rounded >= R(INT_MIN) && rounded <= R(INT_MAX)))
    raise<RangeError>("int Maths::fround(const T)", "Value cannot be rounded to an int");
  return static_cast<int>(rounded);
}

template <class T>
T Maths::fround(T x, T step) {
  // Rounds to the nearest multiple of step: x = 7.3 and step = 2 give 3.65, then 4, then 8. The
  // int range limit applies to the quotient x / step.
  return static_cast<T>(fround(x / step)) * step;
}

template <class T>
Vector<int> Maths::fround(const Vector<T>& v) {
  Vector<int> result(static_cast<unsigned int>(v.getSize()));
  for (int i = 0; i < v.getSize(); ++i) result[i] = fround(v[i]);
  return result;
}

template <class T>
Vector<T> Maths::fround(const Vector<T>& v, T step) {
  Vector<T> result(static_cast<unsigned int>(v.getSize()));
  for (int i = 0; i < v.getSize(); ++i) result[i] = fround(v[i], step);
  return result;
}

template <class T>
Matrix<T> Maths::rotationMatrix(T angle) {
  const T c = std::cos(angle), s = std::sin(angle);
  Matrix<T> r(2, 2);
  r[0][0] = c;
  r[0][1] = -s;
  r[1][0] = s;
  r[1][1] = c;
  return r;
}

namespace {

// A 3-by-3 rotation about one axis: zeros, the 1 on the axis, the plane rotation in the other two
// coordinates (first, second) with the sine's sign given for element (first, second).
template <class T>
Matrix<T> axisRotation(T angle, int axis, int first, int second) {
  const T c = std::cos(angle), s = std::sin(angle);
  Matrix<T> r(3, 3);
  r.setZeros();
  r[axis][axis] = 1;
  r[first][first] = c;
  r[first][second] = -s;
  r[second][first] = s;
  r[second][second] = c;
  return r;
}

}  // namespace

template <class T>
Matrix<T> Maths::xRotationMatrix3D(T angle) {
  // About x, axis 0 stays fixed and (1, 2) rotates: [[1, 0, 0], [0, cos, -sin], [0, sin, cos]].
  return axisRotation(angle, 0, 1, 2);
}

template <class T>
Matrix<T> Maths::yRotationMatrix3D(T angle) {
  // About y the plane runs from z to x: [[cos, 0, sin], [0, 1, 0], [-sin, 0, cos]].
  return axisRotation(angle, 1, 2, 0);
}

template <class T>
Matrix<T> Maths::zRotationMatrix3D(T angle) {
  // About z: [[cos, -sin, 0], [sin, cos, 0], [0, 0, 1]].
  return axisRotation(angle, 2, 0, 1);
}

template <class T>
T Maths::rotationAngle(const Matrix<T>& r) {
  // For [[cos, -sin], [sin, cos]] this is atan2(sin, cos), an angle in (-pi, pi];
  // rotationMatrix(pi / 2) gives atan2(1, 0) = pi / 2.
  return std::atan2(r[1][0], r[0][0]);
}

// Since Ry(b) Rz(c) has a zero at (1, 2), sin b at (0, 2), cos b at (2, 2), sin c at (1, 0) and
// cos c at (1, 1), multiplying r by the x rotation through -a must clear (1, 2). That gives tan a
// = -r12 / r22, and b and c are then read from the rotated rows.
void Maths::decomposeRotationMatrix3D(const Matrix<float>& r, float& a, float& b, float& c) {
  const float r12 = r[1][2], r22 = r[2][2];
  float ca = 1.0f, sa = 0.0f;
  // The plane rotation about x that clears element (1, 2).
  if (std::fabs(r12) >= Vector<float>::epsilon()) {
    // The larger of r22 and r12 is the divisor, so t stays within [-1, 1]. The first branch keeps
    // cos a positive and the second keeps sin a positive; below epsilon, a is 0.
    if (std::fabs(r22) > std::fabs(r12)) {
      const float t = -r12 / r22;
      ca = static_cast<float>(1.0 / std::sqrt(1.0 + static_cast<double>(t * t)));
      sa = t * ca;
    } else {
      const float t = -r22 / r12;
      sa = static_cast<float>(1.0 / std::sqrt(1.0 + static_cast<double>(t * t)));
      ca = t * sa;
    }
  }
  a = std::atan2(sa, ca);
  // Element (2, 2) of the rotated matrix is r22 cos a - r12 sin a, which equals cos b, while row 0
  // is unchanged and gives sin b.
  b = std::atan2(r[0][2], r22 * ca - r12 * sa);
  // Row 1 of the rotated matrix, cos a times row 1 plus sin a times row 2, holds sin c and cos c.
  c = std::atan2(r[1][0] * ca + r[2][0] * sa, r[1][1] * ca + r[2][1] * sa);
}

template int Maths::sqr<int>(int);
template float Maths::sqr<float>(float);
template double Maths::sqr<double>(double);
template long double Maths::sqr<long double>(long double);

#define MATHS_REAL_INSTANTIATIONS(T)                          \
  template int Maths::fround<T>(T);                           \
  template T Maths::fround<T>(T, T);                          \
  template Vector<int> Maths::fround<T>(const Vector<T>&);    \
  template Vector<T> Maths::fround<T>(const Vector<T>&, T);   \
  template Matrix<T> Maths::rotationMatrix<T>(T);             \
  template Matrix<T> Maths::xRotationMatrix3D<T>(T);          \
  template Matrix<T> Maths::yRotationMatrix3D<T>(T);          \
  template Matrix<T> Maths::zRotationMatrix3D<T>(T);          \
  template T Maths::rotationAngle<T>(const Matrix<T>&);

MATHS_REAL_INSTANTIATIONS(float)
MATHS_REAL_INSTANTIATIONS(double)
MATHS_REAL_INSTANTIATIONS(long double)
