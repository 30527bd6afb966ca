#pragma once
#include "linalg/tovelmatrix.h"

// A rotation quaternion w + xi + yj + zk.
template <class T>
struct Quaternion {
  T w;
  T x;
  T y;
  T z;
};

// A matrix that stays square: every resize, including those made by the base class's operations,
// goes through setSize(int, int), which refuses n different from p.
// Fully provided for int, float, double and long double; for bool, char, unsigned char, short,
// unsigned short and unsigned int only default construction, setSize(int, int) and destruction exist.
template <class T>
class SquareMatrix : public Matrix<T> {
public:
  using Matrix<T>::setSize;
  using Matrix<T>::getSize;
  using Matrix<T>::setZeros;
  using Matrix<T>::setOnes;

  SquareMatrix();
  explicit SquareMatrix(unsigned int n);
  SquareMatrix(const Matrix<T>& m);
  SquareMatrix(const Quaternion<T>& q, bool homogeneous);
  SquareMatrix(const SquareMatrix<T>& m) = default;
  SquareMatrix(SquareMatrix<T>&& m) noexcept = default;
  SquareMatrix<T>& operator=(const SquareMatrix<T>& m) = default;
  SquareMatrix<T>& operator=(SquareMatrix<T>&& m) noexcept = default;
  using Matrix<T>::operator=;
  // Takes the rows of a square m; any other shape is refused, as in a copy, and both stay unchanged.
  SquareMatrix<T>& operator=(Matrix<T>&& m);
  ~SquareMatrix() override;

  void setSize(int n, int p) override;
  void setSize(int n);
  int getSize() const { return this->n; }

  // Whole-matrix initialisers.
  void setZeros(int n);
  void setOnes(int n);
  void setIdentity();
  void setIdentity(int n);
  void setHilbert(int n);
  void setDiagonal(T value);
  void setDiagonal(const Vector<T>& d);
  void setUpperBidiagonal(const Vector<T>& d, const Vector<T>& u);
  void setLowerBidiagonal(const Vector<T>& d, const Vector<T>& l);
  void setTridiagonal(const Vector<T>& d, const Vector<T>& u, const Vector<T>& l);

  // Diagonals: main, first above / below, second above / below.
  void pasteDiagonal(const Vector<T>& v);
  void pasteUpperDiagonal(const Vector<T>& v);
  void pasteLowerDiagonal(const Vector<T>& v);
  void pasteUpperDiagonal2(const Vector<T>& v);
  void pasteLowerDiagonal2(const Vector<T>& v);
  Vector<T> diagonal() const;
  Vector<T> upperDiagonal() const;
  Vector<T> lowerDiagonal() const;

  T trace() const;
  bool isSymmetrical() const;
  bool isAntiSymmetrical() const;
  bool isRHSystem() const;

  // LU decomposition (Crout, implicit scaled partial pivoting), determinant and inverse.
  int luDecomp(Vector<int>& index, T threshold);
  void luSolve(Vector<T>& b, const Vector<int>& index) const;
  T det() const;
  SquareMatrix<T> inverse() const;

  // Tridiagonal systems given by diagonal d, upper diagonal u and lower diagonal l.
  static void tridiagSolve(Vector<T>& x, const Vector<T>& d, const Vector<T>& u, const Vector<T>& l);
  static void tridiagInverse(SquareMatrix<T>& m, const Vector<T>& d, const Vector<T>& u,
                             const Vector<T>& l);
  static void cyclicTridiagSolve(Vector<T>& x, const Vector<T>& d, const Vector<T>& u,
                                 const Vector<T>& l, T alpha, T beta);

  // Jacobi eigen-decomposition of the symmetric matrix given by the upper triangle.
  void eigenJacobi(Vector<T>& d, SquareMatrix<T>& V, bool sort) const;
  Vector<T> eigenValues(bool sort) const;
  void jacobiRotate(int i, int j, int k, int l, T s, T tau);
  static void eigenSort(Vector<T>& d, SquareMatrix<T>& V);
};
