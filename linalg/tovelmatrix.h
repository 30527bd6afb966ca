#pragma once
#include "linalg/tovelvector.h"

#include <iosfwd>
#include <string>

template <class T>
class SquareMatrix;

// One record per sorted row: the row's number within the sorted range and a pointer to its key element.
// Only records move during the sort; the rows follow afterwards by exchanging their storage.
template <class T>
struct SortRowData {
  int row;
  T* key;

  bool operator<(const SortRowData<T>& other) const { return *key < *other.key; }
  bool operator==(const SortRowData<T>& other) const { return *key == *other.key; }
};

// A dense matrix of n rows and p columns, held as n row vectors of p elements each. Rows are separate
// vectors so that two rows are exchanged in constant time (row sorting, pivoting) whatever p is.
// Provided for bool, char, unsigned char, short, unsigned short, int, unsigned int, float, double and
// long double; for std::vector<float|double|long double> only construction, sizing and access exist.
template <class T>
class Matrix {
public:
  Matrix();
  Matrix(unsigned int n, unsigned int p);
  Matrix(const Matrix<T>& m);
  // Takes the rows of a matrix about to disappear; m is left empty.
  Matrix(Matrix<T>&& m) noexcept : n(m.n), p(m.p), rowData(m.rowData) {
    m.n = 0;
    m.p = 0;
    m.rowData = nullptr;
  }
  Matrix(const Vector<T>& v, bool asRow);
  virtual ~Matrix();

  // Sizing. A resize to the current size keeps the elements; any other size loses them all.
  virtual void setSize(int n, int p);
  void setSize(const Vector<int>& size);
  Vector<int> getSize() const;
  void getSize(int& n, int& p) const;
  int getSize(int dimension) const;
  int getSize1() const { return n; }
  int getSize2() const { return p; }

  // Unchecked access.
  Vector<T>& operator[](int i) { return rowData[i]; }
  const Vector<T>& operator[](int i) const { return rowData[i]; }
  T& operator()(int i, int j) { return rowData[i][j]; }
  const T& operator()(int i, int j) const { return rowData[i][j]; }
  T& operator()(const Vector<int>& index) { return rowData[index[0]][index[1]]; }
  const T& operator()(const Vector<int>& index) const { return rowData[index[0]][index[1]]; }

  Matrix<T>& operator=(const Matrix<T>& m);
  // Takes the rows of m, which is left empty; this matrix's former rows are released.
  Matrix<T>& operator=(Matrix<T>&& m) noexcept {
    if (this != &m) {
      Matrix<T> taken(static_cast<Matrix<T>&&>(m));
      swap(taken);
    }
    return *this;
  }
  void swap(Matrix<T>& m);
  void fill(T value);
  void setZeros();
  void setOnes();
  void setZeros(int n, int p);
  void setOnes(int n, int p);
  // Only among int, float, double and long double.
  template <class U>
  Matrix<U> toType() const;
  void print(const std::string& label, std::ostream& os) const;

  // Rows, columns and blocks.
  Vector<T> getRow(int i) const;
  Vector<T> getColumn(int j) const;
  void getColumn(Vector<T>& v, int j) const;
  void setRow(int i, const Vector<T>& v);
  void setColumn(int j, const Vector<T>& v);
  Matrix<T> copy(int r1, int r2, int c1, int c2) const;
  void paste(int i, int j, const Matrix<T>& m);
  Vector<T> cat() const;
  Matrix<T> transpose() const;
  bool operator==(const Matrix<T>& m) const;
  bool operator!=(const Matrix<T>& m) const;

  // Element-wise arithmetic.
  Matrix<T> operator+(const Matrix<T>& m) const;
  Matrix<T> operator-(const Matrix<T>& m) const;
  void operator+=(const Matrix<T>& m);
  void operator-=(const Matrix<T>& m);
  Matrix<T> pointwiseProduct(const Matrix<T>& m) const;
  Matrix<T> operator-() const;
  void apply(T (*f)(T));

  // Scalar arithmetic; the element is always the left operand.
  Matrix<T> operator+(T s) const;
  Matrix<T> operator-(T s) const;
  Matrix<T> operator*(T s) const;
  Matrix<T> operator/(T s) const;
  void operator+=(T s);
  void operator-=(T s);
  void operator*=(T s);
  void operator/=(T s);

  // Products.
  Matrix<T> operator*(const Matrix<T>& m) const;
  void operator*=(const Matrix<T>& m);
  Vector<T> operator*(const Vector<T>& v) const;

  // Row-wise statistics (one value per row) and whole-matrix statistics.
  Vector<T> min() const;
  Vector<T> max() const;
  Vector<T> sum() const;
  Vector<T> prod() const;
  Vector<T> mean() const;
  Vector<T> var() const;
  Vector<T> std() const;
  T mean2() const;
  T var2() const;
  T std2() const;
  Vector<T> range() const;
  Vectorui histogram(T origin, T width, unsigned int nbins) const;
  T snorm() const;

  // Row sorting by one key column, ascending; rows move whole.
  void sortRows(int column);
  void sortRows(int first, int last, int column);
  void swapRows(int i, int j);

  // Householder reflections I - beta v v^T and Givens rotations, in place.
  void leftHouseholderTransform(const Vector<T>& v, T beta);
  void rightHouseholderTransform(const Vector<T>& v, T beta);
  void leftHouseholderTransform(const Vector<T>& v, T beta, int i1, int i2, int j1, int j2);
  void rightHouseholderTransform(const Vector<T>& v, T beta, int i1, int i2, int j1, int j2);
  static void givens(T& c, T& s, T a, T b);
  void leftGivensRotate(const T& c, const T& s, int i, int k);
  void rightGivensRotate(const T& c, const T& s, int i, int k);

  // Decompositions (float, double and long double).
  void householderBidiag(SquareMatrix<T>* U, SquareMatrix<T>* V);
  Vector<T> svd(SquareMatrix<T>* U, SquareMatrix<T>* V) const;
  Matrix<T> pinverse() const;
  Vector<T> solve(const Vector<T>& b) const;

protected:
  int n;
  int p;
  Vector<T>* rowData;  // owned; absent when n <= 0
};
