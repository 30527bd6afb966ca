// Element-wise, scalar and product arithmetic of Matrix<T>.
#include "linalg/tovelmatrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "linalg/tovelmatrixsupport.h"

using namespace MatrixSupport;

namespace {

// Both dimensions must match. Callers run this first so that the rows of the two matrices can be
// combined index by index, and the SizeError carries the caller's signature as its location.
template <class T>
void requireSameSize(const Matrix<T>& a, const Matrix<T>& b, const char* where) {
  if (a.getSize1() != b.getSize1() || a.getSize2() != b.getSize2())
    raise<SizeError>(where, "The dimensions of the two matrices differ");
}

// A new matrix of a's size whose row i is make(i); each row is moved in, not copied, and takes the
// made row's own size.
template <class T, class Make>
Matrix<T> rowByRow(const Matrix<T>& a, Make make) {
  // The result is first allocated at a's shape. Each allocated row is then exchanged for the made
  // one and dropped with the local at the end of its iteration.
  Matrix<T> result(static_cast<unsigned int>(a.getSize1()), static_cast<unsigned int>(a.getSize2()));
  for (int i = 0; i < a.getSize1(); ++i) {
    Vector<T> row = make(i);
    result[i].swap(row);
  }
  return result;
}

}  // namespace

// ---- Element-wise arithmetic ----

template <class T>
Matrix<T> Matrix<T>::operator+(const Matrix<T>& m) const {
  requireSameSize(*this, m, "Matrix<T> Matrix<T>::operator+(const Matrix&) const");
  // Rows are summed by the vectors' own operator, so element rules such as integer wrapping are
  // those of a single row; [[1,2],[3,4]] + [[10,20],[30,40]] gives [[11,22],[33,44]].
  return rowByRow(*this, [&](int i) { return rowData[i] + m.rowData[i]; });
}

template <class T>
Matrix<T> Matrix<T>::operator-(const Matrix<T>& m) const {
  requireSameSize(*this, m, "Matrix<T> Matrix<T>::operator-(const Matrix&) const");
  return rowByRow(*this, [&](int i) { return rowData[i] - m.rowData[i]; });
}

template <class T>
void Matrix<T>::operator+=(const Matrix<T>& m) {
  requireSameSize(*this, m, "void Matrix<T>::operator+=(const Matrix&)");
  for (int i = 0; i < n; ++i) rowData[i] += m.rowData[i];
}

template <class T>
void Matrix<T>::operator-=(const Matrix<T>& m) {
  requireSameSize(*this, m, "void Matrix<T>::operator-=(const Matrix&)");
  for (int i = 0; i < n; ++i) rowData[i] -= m.rowData[i];
}

template <class T>
Matrix<T> Matrix<T>::pointwiseProduct(const Matrix<T>& m) const {
  requireSameSize(*this, m, "Matrix<T> Matrix<T>::pointwiseProduct(const Matrix&) const");
  Matrix<T> result(static_cast<unsigned int>(n), static_cast<unsigned int>(p));
  for (int i = 0; i < n; ++i) {
    const T* a = rowData[i].data();
    const T* b = m.rowData[i].data();
    T* r = result.rowData[i].data();
    // The inner loop runs to p, not to each row's size, so it relies on every row of both matrices
    // and of the result holding p elements.
    for (int j = 0; j < p; ++j) r[j] = mul(a[j], b[j]);
  }
  return result;
}

template <class T>
Matrix<T> Matrix<T>::operator-() const {
  return rowByRow(*this, [&](int i) { return -rowData[i]; });
}

template <class T>
void Matrix<T>::apply(T (*f)(T)) {
  // A null function is accepted only while every row is empty, as in a 0 x 0 matrix where there is
  // nothing to apply it to; otherwise UsageError is raised.
  if (f == nullptr) {
    for (int i = 0; i < n; ++i)
      if (rowData[i].getSize() > 0) raise<UsageError>("void Matrix<T>::apply(T (*)(T))", "No function to apply");
    return;
  }
  for (int i = 0; i < n; ++i) rowData[i].apply(f);
}

// ---- Scalar arithmetic ----

namespace {

// One pass over the stored elements of every row, each row to its own size.
template <class T, class Op>
void eachElement(Matrix<T>& m, Op op) {
  for (int i = 0; i < m.getSize1(); ++i) {
    T* row = m[i].data();
    const int size = m[i].getSize();
    for (int k = 0; k < size; ++k) row[k] = op(row[k]);
  }
}

}  // namespace

template <class T>
void Matrix<T>::operator+=(T s) {
  // add is the vectors' element sum, so integer types wrap instead of overflowing; for unsigned
  // char, 250 + 10 gives 4.
  eachElement(*this, [s](T x) { return add(x, s); });
}

template <class T>
void Matrix<T>::operator-=(T s) {
  eachElement(*this, [s](T x) { return sub(x, s); });
}

template <class T>
void Matrix<T>::operator*=(T s) {
  eachElement(*this, [s](T x) { return mul(x, s); });
}

template <class T>
void Matrix<T>::operator/=(T s) {
  // Integer and bool division by zero would trap; it is refused before any element changes.
  if (VectorArith::isZeroDivisor(s)) VectorArith::raiseDivisionByZero("void Matrix<T>::operator/=(T)");
  eachElement(*this, [s](T x) { return VectorArith::quotient(x, s); });
}

template <class T>
Matrix<T> Matrix<T>::operator+(T s) const {
  // The copy is changed by the compound operator, so the binary and compound forms compute
  // identically.
  Matrix<T> result(*this);
  result += s;
  return result;
}

template <class T>
Matrix<T> Matrix<T>::operator-(T s) const {
  Matrix<T> result(*this);
  result -= s;
  return result;
}

template <class T>
Matrix<T> Matrix<T>::operator*(T s) const {
  Matrix<T> result(*this);
  result *= s;
  return result;
}

template <class T>
Matrix<T> Matrix<T>::operator/(T s) const {
  // The check comes before the copy, so a zero divisor costs no copy and the error names this
  // operator rather than /=.
  if (VectorArith::isZeroDivisor(s)) VectorArith::raiseDivisionByZero("Matrix<T> Matrix<T>::operator/(T) const");
  Matrix<T> result(*this);
  result /= s;
  return result;
}

// ---- Products ----

namespace {

// Each element starts at zero and accumulates A(i,k)·B(k,j) in increasing k, rounded in T at every step.
// Walking k outside j reads B row by row and gives the same sums in the same order.
template <class T>
Matrix<T> product(const Matrix<T>& a, const Matrix<T>& b) {
  // Rows come from a, the summed dimension is a's column count and columns come from b: a 2x3
  // times a 3x4 gives a 2x4 whose elements each add three products.
  const int rows = a.getSize1();
  const int inner = a.getSize2();
  const int cols = b.getSize2();
  Matrix<T> result(static_cast<unsigned int>(rows), static_cast<unsigned int>(cols));
  // The sums accumulate into the result, so it must start at zero rather than at whatever the
  // allocation holds.
  result.setZeros();
  for (int i = 0; i < rows; ++i) {
    T* r = result[i].data();
    for (int k = 0; k < inner; ++k) {
      const T factor = a(i, k);
      const T* bk = b[k].data();
      // For a = [[1,2]] and b = [[3],[4]], r[0] goes 0, then 0 + 1·3 = 3, then 3 + 2·4 = 11.
      for (int j = 0; j < cols; ++j) r[j] = add(r[j], mul(factor, bk[j]));
    }
  }
  return result;
}

}  // namespace

template <class T>
Matrix<T> Matrix<T>::operator*(const Matrix<T>& m) const {
  // Only the inner dimensions are compared: a 2x3 times a 3x4 passes, while a 2x3 times a 2x3
  // raises.
  if (m.n != p)
    raise<SizeError>("Matrix<T> Matrix<T>::operator*(const Matrix&) const", "The dimensions of the two matrices are not compatible");
  return product(*this, m);
}

template <class T>
void Matrix<T>::operator*=(const Matrix<T>& m) {
  if (m.n != p) raise<SizeError>("void Matrix<T>::operator*=(const Matrix&)", "The dimensions of the two matrices are not compatible");
  // The product is built apart from this matrix because this matrix is still read while the
  // product is formed.
  Matrix<T> result = product(*this, m);
  // The shape changes to the rows of this times the columns of m, so a 2x3 *= 3x4 leaves a 2x4.
  // The computed rows are then swapped in, not copied.
  setSize(result.n, result.p);
  for (int i = 0; i < n; ++i) rowData[i].swap(result.rowData[i]);
}

template <class T>
Vector<T> Matrix<T>::operator*(const Vector<T>& v) const {
  if (v.getSize() != p) raise<SizeError>("Vector<T> Matrix<T>::operator*(const Vector<T>&)", "Incompatible vector and matrix dimensions");
  // length clamps a negative row count to zero. y[i] is row i dotted with v.
  Vector<T> y(static_cast<unsigned int>(length(n)));
  for (int i = 0; i < n; ++i) y[i] = rowData[i].scalarProduct(v);
  return y;
}

// ---- Instantiations ----

#define MATRIX_INSTANTIATE(T)                                                     \
  template Matrix<T> Matrix<T>::operator+(const Matrix<T>&) const;              \
  template Matrix<T> Matrix<T>::operator-(const Matrix<T>&) const;              \
  template void Matrix<T>::operator+=(const Matrix<T>&);                        \
  template void Matrix<T>::operator-=(const Matrix<T>&);                        \
  template Matrix<T> Matrix<T>::pointwiseProduct(const Matrix<T>&) const;       \
  template Matrix<T> Matrix<T>::operator-() const;                              \
  template void Matrix<T>::apply(T (*)(T));                                     \
  template Matrix<T> Matrix<T>::operator+(T) const;                             \
  template Matrix<T> Matrix<T>::operator-(T) const;                             \
  template Matrix<T> Matrix<T>::operator*(T) const;                             \
  template Matrix<T> Matrix<T>::operator/(T) const;                             \
  template void Matrix<T>::operator+=(T);                                       \
  template void Matrix<T>::operator-=(T);                                       \
  template void Matrix<T>::operator*=(T);                                       \
  template void Matrix<T>::operator/=(T);                                       \
  template Matrix<T> Matrix<T>::operator*(const Matrix<T>&) const;              \
  template void Matrix<T>::operator*=(const Matrix<T>&);                        \
  template Vector<T> Matrix<T>::operator*(const Vector<T>&) const;
// Each member above is explicitly instantiated for every element type the list names.
MATRIX_FOR_EACH_TYPE(MATRIX_INSTANTIATE)
#undef MATRIX_INSTANTIATE
