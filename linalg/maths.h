#pragma once

template <class T>
class Vector;
template <class T>
class Matrix;

// The small numeric functions that the libraries share. Rounding to the nearest integer is fround
// everywhere: the floor of x + 0.5, so halves go toward plus infinity (2.5 gives 3, -2.5 gives -2).
// Generic functions exist for: sqr int, float, double, long double; fround, the rotation matrices and
// rotationAngle float, double, long double.
class Maths {
public:
  static bool isPowerOfTwo(int n);
  // RangeError above 2^30, where no int power of two is large enough.
  static int nextPowerOfTwo(int n);
  static float logFactorial(int n);
  // An approximation through logFactorial; RangeError from 13 on, past the int range.
  static int factorial(int n);
  static float pdfPoisson(float lambda, unsigned int k);
  static float toRadians(float x);
  static float toDegrees(float x);

  template <class T>
  static T sqr(T x);
  // RangeError for NaN and for results outside the int range.
  template <class T>
  static int fround(T x);
  template <class T>
  static T fround(T x, T step);
  template <class T>
  static Vector<int> fround(const Vector<T>& v);
  template <class T>
  static Vector<T> fround(const Vector<T>& v, T step);

  // Counter-clockwise rotations by angle radians.
  template <class T>
  static Matrix<T> rotationMatrix(T angle);
  template <class T>
  static Matrix<T> xRotationMatrix3D(T angle);
  template <class T>
  static Matrix<T> yRotationMatrix3D(T angle);
  template <class T>
  static Matrix<T> zRotationMatrix3D(T angle);
  // The angle of a 2-by-2 rotation matrix.
  template <class T>
  static T rotationAngle(const Matrix<T>& r);
  // The angles of r = xRotationMatrix3D(a) * yRotationMatrix3D(b) * zRotationMatrix3D(c).
  static void decomposeRotationMatrix3D(const Matrix<float>& r, float& a, float& b, float& c);
};
