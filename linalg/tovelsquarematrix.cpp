/*
 * Builds SquareMatrix<T> on Matrix<T>: construction in square shape, whole-matrix and diagonal
 * initialisers, trace and shape tests, and an LU decomposition with scaled partial pivoting from
 * which det and inverse follow. setSize(int, int) and the move assignment refuse unequal
 * dimensions before the base class changes anything. luDecomp overwrites the matrix with packed L
 * and U factors and records in index the row exchanged at each step, and luSolve needs exactly
 * those factors and that index. det and inverse therefore decompose a copy and leave the matrix
 * unchanged. The LU routines compute only for floating types and refuse the rest.
 */
#include "linalg/tovelsquarematrix.h"

#include "foundation/matherror.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "linalg/tovelmatrixsupport.h"

#include <vector>

using namespace MatrixSupport;

// ---- Construction and size ----

template <class T>
SquareMatrix<T>::SquareMatrix() : Matrix<T>() {}

template <class T>
SquareMatrix<T>::SquareMatrix(unsigned int order) : Matrix<T>() {
  Matrix<T>::setSize(static_cast<int>(order), static_cast<int>(order));
}

template <class T>
SquareMatrix<T>::SquareMatrix(const Matrix<T>& m) : Matrix<T>() {
  // A non-square source is refused before anything is resized; the rows are then copied one by
  // one.
  if (m.getSize1() != m.getSize2()) raiseAt<SizeError>("SquareMatrix<T>::SquareMatrix(const Matrix<T>&)");
  Matrix<T>::setSize(m.getSize1(), m.getSize1());
  for (int i = 0; i < this->n; ++i) (*this)[i] = m[i];
}

template <class T>
SquareMatrix<T>::SquareMatrix(const Quaternion<T>& q, bool homogeneous) : Matrix<T>() {
  // The homogeneous form is 4x4, with last row 0 0 0 1 and zeros above it in the last column. The
  // top-left 3x3 is written below in either case.
  if (homogeneous) {
    Matrix<T>::setSize(4, 4);
    (*this)[3].setZeros();
    (*this)(3, 3) = T(1);
    for (int i = 0; i < 3; ++i) (*this)(i, 3) = T(0);
  } else {
    Matrix<T>::setSize(3, 3);
  }
  const T w2 = mul(q.w, q.w), x2 = mul(q.x, q.x), y2 = mul(q.y, q.y), z2 = mul(q.z, q.z);
  // Doubling is a sum with the vectors' add, so integer types wrap here as in any other sum.
  const auto twice = [](T bracket) { return add(bracket, bracket); };
  SquareMatrix<T>& a = *this;
  // This is the rotation matrix of a unit quaternion; any other q gives that rotation scaled by
  // w²+x²+y²+z². For w = 1 and x = y = z = 0 it is the identity.
  a(0, 0) = sub(sub(add(w2, x2), y2), z2);
  a(0, 1) = twice(sub(mul(q.x, q.y), mul(q.w, q.z)));
  a(0, 2) = twice(add(mul(q.x, q.z), mul(q.w, q.y)));
  a(1, 0) = twice(add(mul(q.x, q.y), mul(q.w, q.z)));
  a(1, 1) = sub(add(sub(w2, x2), y2), z2);
  a(1, 2) = twice(sub(mul(q.y, q.z), mul(q.w, q.x)));
  a(2, 0) = twice(sub(mul(q.x, q.z), mul(q.w, q.y)));
  a(2, 1) = twice(add(mul(q.y, q.z), mul(q.w, q.x)));
  a(2, 2) = add(sub(sub(w2, x2), y2), z2);
}

template <class T>
SquareMatrix<T>::~SquareMatrix() {}

namespace {

// Used by setSize and by the move assignment before anything changes.
void requireSquare(int rows, int cols) {
  if (rows != cols)
    raise<SizeError>("void SquareMatrix<T>::setSize(const int, const int)", "Arguments n and p have distinct values.");
}

}  // namespace

template <class T>
void SquareMatrix<T>::setSize(int rows, int cols) {
  requireSquare(rows, cols);
  Matrix<T>::setSize(rows, cols);
}

template <class T>
SquareMatrix<T>& SquareMatrix<T>::operator=(Matrix<T>&& m) {
  requireSquare(m.getSize1(), m.getSize2());
  // The check runs before the move, so a non-square source raises with both matrices as they were.
  Matrix<T>::operator=(static_cast<Matrix<T>&&>(m));
  return *this;
}

template <class T>
void SquareMatrix<T>::setSize(int order) {
  setSize(order, order);
}

// ---- Whole-matrix initialisers ----

template <class T>
void SquareMatrix<T>::setZeros(int order) {
  setSize(order, order);
  Matrix<T>::setZeros();
}

template <class T>
void SquareMatrix<T>::setOnes(int order) {
  setSize(order, order);
  Matrix<T>::setOnes();
}

// The current order is kept. Each row is cleared before its diagonal entry is set to one.
template <class T>
void SquareMatrix<T>::setIdentity() {
  for (int i = 0; i < this->n; ++i) {
    (*this)[i].setZeros();
    (*this)(i, i) = T(1);
  }
}

template <class T>
void SquareMatrix<T>::setIdentity(int order) {
  setSize(order, order);
  setIdentity();
}

template <class T>
void SquareMatrix<T>::setHilbert(int order) {
  if constexpr (isInteger<T>) {
    refuse<T>("void SquareMatrix<@>::setHilbert(const int)");
  } else {
    // An order of zero or less keeps the current size and refills it. Entry (i,j) is 1/(i+j+1), so
    // (0,0) is 1 and (1,2) is 1/4.
    if (order > 0) setSize(order, order);
    for (int i = 0; i < this->n; ++i)
      for (int j = 0; j < this->p; ++j) (*this)(i, j) = static_cast<T>(1.0 / static_cast<double>(i + j + 1));
  }
}

namespace {

// Writes v into the diagonal that starts at (row, column) and runs down to the right.
template <class T>
void writeDiagonal(SquareMatrix<T>& a, const Vector<T>& v, int row, int column) {
  // No bounds are checked here; each caller checks the vector sizes first.
  for (int i = 0; i < v.getSize(); ++i) a(row + i, column + i) = v[i];
}

// Paste of one diagonal: its vector must fill it exactly; the rest of the matrix stays.
template <class T>
void pasteAt(SquareMatrix<T>& a, const Vector<T>& v, int row, int column, const char* where) {
  const int offset = row + column;
  // The vector must reach the last row exactly: order 4 takes 4 elements on the main diagonal, 3
  // on the first off-diagonals and 2 on the second.
  if (v.getSize() + offset != a.getSize1()) raise<SizeError>(where, "Incompatible matrix and vector dimensions");
  writeDiagonal(a, v, row, column);
}

// Copy of one diagonal; an order too small for it gives an empty vector.
template <class T>
Vector<T> readDiagonal(const SquareMatrix<T>& a, int row, int column) {
  // The length is the order minus the offset, clamped at zero, so order 1 gives an empty upper
  // diagonal.
  Vector<T> v(static_cast<unsigned int>(length(a.getSize1() - row - column)));
  for (int i = 0; i < v.getSize(); ++i) v[i] = a(row + i, column + i);
  return v;
}

}  // namespace

template <class T>
void SquareMatrix<T>::setDiagonal(T value) {
  Matrix<T>::setZeros();
  for (int i = 0; i < this->n; ++i) (*this)(i, i) = value;
}

template <class T>
void SquareMatrix<T>::setDiagonal(const Vector<T>& d) {
  if (d.getSize() != this->n) raiseAt<SizeError>("void SquareMatrix<T>::setDiagonal(const Vector<T>&)");
  Matrix<T>::setZeros();
  writeDiagonal(*this, d, 0, 0);
}

template <class T>
void SquareMatrix<T>::setUpperBidiagonal(const Vector<T>& d, const Vector<T>& u) {
  // Order 3 takes three diagonal values and two superdiagonal values.
  if (d.getSize() != this->n || u.getSize() + 1 != this->n)
    raiseAt<SizeError>("void SquareMatrix<T>::setUpperBidiagonal(const Vector<T>&, const Vector<T>&)");
  Matrix<T>::setZeros();
  writeDiagonal(*this, d, 0, 0);
  writeDiagonal(*this, u, 0, 1);
}

template <class T>
void SquareMatrix<T>::setLowerBidiagonal(const Vector<T>& d, const Vector<T>& l) {
  if (d.getSize() != this->n || l.getSize() + 1 != this->n)
    raiseAt<SizeError>("void SquareMatrix<T>::setLowerBidiagonal(const Vector<T>&, const Vector<T>&)");
  Matrix<T>::setZeros();
  writeDiagonal(*this, d, 0, 0);
  writeDiagonal(*this, l, 1, 0);
}

template <class T>
void SquareMatrix<T>::setTridiagonal(const Vector<T>& d, const Vector<T>& u, const Vector<T>& l) {
  if (d.getSize() != this->n || u.getSize() + 1 != this->n || l.getSize() != u.getSize())
    raiseAt<SizeError>("void SquareMatrix<T>::setTridiagonal(...)");
  Matrix<T>::setZeros();
  writeDiagonal(*this, d, 0, 0);
  writeDiagonal(*this, u, 0, 1);
  writeDiagonal(*this, l, 1, 0);
}

// ---- Diagonals ----

template <class T>
void SquareMatrix<T>::pasteDiagonal(const Vector<T>& v) {
  pasteAt(*this, v, 0, 0, "void SquareMatrix<T>::pasteDiagonal(...)");
}

template <class T>
void SquareMatrix<T>::pasteUpperDiagonal(const Vector<T>& v) {
  pasteAt(*this, v, 0, 1, "void SquareMatrix<T>::pasteUpperDiagonal(...)");
}

template <class T>
void SquareMatrix<T>::pasteLowerDiagonal(const Vector<T>& v) {
  pasteAt(*this, v, 1, 0, "void SquareMatrix<T>::pasteLowerDiagonal(...)");
}

template <class T>
void SquareMatrix<T>::pasteUpperDiagonal2(const Vector<T>& v) {
  pasteAt(*this, v, 0, 2, "void SquareMatrix<T>::pasteUpperDiagonal2(...)");
}

template <class T>
void SquareMatrix<T>::pasteLowerDiagonal2(const Vector<T>& v) {
  pasteAt(*this, v, 2, 0, "void SquareMatrix<T>::pasteLowerDiagonal2(...)");
}

template <class T>
Vector<T> SquareMatrix<T>::diagonal() const {
  return readDiagonal(*this, 0, 0);
}

template <class T>
Vector<T> SquareMatrix<T>::upperDiagonal() const {
  return readDiagonal(*this, 0, 1);
}

template <class T>
Vector<T> SquareMatrix<T>::lowerDiagonal() const {
  return readDiagonal(*this, 1, 0);
}

// ---- Trace and shape tests ----

template <class T>
T SquareMatrix<T>::trace() const {
  T total = T(0);
  for (int i = 0; i < this->n; ++i) total = add(total, (*this)(i, i));
  return total;
}

template <class T>
bool SquareMatrix<T>::isSymmetrical() const {
  // Each pair below the diagonal is compared once with its mirror. A NaN makes the floating types
  // fail the test, since NaN equals nothing.
  for (int j = 1; j < this->n; ++j)
    for (int k = 0; k < j; ++k)
      if (!((*this)(j, k) == (*this)(k, j))) return false;
  return true;
}

template <class T>
bool SquareMatrix<T>::isAntiSymmetrical() const {
  for (int j = 1; j < this->n; ++j)
    for (int k = 0; k < j; ++k)
      if (!((*this)(j, k) == neg((*this)(k, j)))) return false;
  return true;
}

template <class T>
bool SquareMatrix<T>::isRHSystem() const {
  // Only three columns of three make a system; any other order is refused by the vector product itself,
  // before a column outside the matrix is read.
  if (this->n != 3) Vector<T>().vectorProduct(Vector<T>());
  // Column 0 × column 1 dotted with column 2 is the determinant of the three columns, so a flat
  // system with determinant 0 counts as right-handed.
  const Vector<T> normal = this->getColumn(0).vectorProduct(this->getColumn(1));
  return normal.scalarProduct(this->getColumn(2)) >= T(0);
}

// ---- LU decomposition, determinant and inverse ----

namespace {

// Pivots at or below this magnitude count as zero in det and inverse; the threshold is absolute.
template <class T>
constexpr T luThreshold = static_cast<T>(5.0 / 2097152.0);

const char* const luWhere = "int SquareMatrix<T>::luDecomp(...)";

}  // namespace

template <class T>
int SquareMatrix<T>::luDecomp(Vector<int>& index, T threshold) {
  if constexpr (!isFloating<T>) {
    refuse<T>("int SquareMatrix<@>::luDecomp(...)");
  } else {
    const int order = this->n;
    std::vector<T> scale(length(order));
    index.setSize(length(order));
    SquareMatrix<T>& a = *this;
    // Each row's scale is one over its largest magnitude, so pivots are chosen by size relative to
    // their own row. A zero row makes the matrix singular before any elimination.
    for (int i = 0; i < order; ++i) {
      T largest = T(0);
      for (int j = 0; j < order; ++j)
        if (std::fabs(a(i, j)) > largest) largest = std::fabs(a(i, j));
      if (largest == T(0)) raise<MathError>(luWhere, "This matrix is singular");
      scale[i] = T(1) / largest;
    }
    int exchanges = 0;
    for (int j = 0; j < order; ++j) {
      // Crout order: column j's entries above the diagonal are finished first. Row 0 is skipped
      // because its sum over k < 0 is empty.
      for (int i = 1; i < j; ++i) {
        T s = a(i, j);
        for (int k = 0; k < i; ++k) s = s - a(i, k) * a(k, j);
        a(i, j) = s;
      }
      T best = T(0);
      int pivot = -1;
      // Entries on and below the diagonal are completed and weighed by their row scale. Because
      // the test is >=, a later row wins a tie.
      for (int i = j; i < order; ++i) {
        T s = a(i, j);
        for (int k = 0; k < j; ++k) s = s - a(i, k) * a(k, j);
        a(i, j) = s;
        const T weight = scale[i] * std::fabs(s);
        if (weight >= best) {
          best = weight;
          pivot = i;
        }
      }
      // A column of NaN weights chooses no row; it stays in place and its NaN pivot propagates.
      if (pivot < 0) pivot = j;
      if (pivot != j) {
        this->swapRows(pivot, j);
        ++exchanges;
        // Row j's old data now sits at row pivot, so its scale moves with it; scale[j] is not read
        // again.
        scale[pivot] = scale[j];
      }
      // index[j] is the row exchanged with j at step j; luSolve replays these exchanges in the
      // same order.
      index[j] = pivot;
      // A pivot whose magnitude is at or below threshold stops the decomposition; with a
      // non-negative threshold, an exactly zero pivot always does.
      if (threshold >= std::fabs(a(j, j))) raise<MathError>(luWhere, "This matrix is singular");
      // Dividing by the pivot leaves the multipliers of L below the diagonal. L's unit diagonal is
      // implied, and U sits on and above the diagonal.
      for (int i = j + 1; i < order; ++i) a(i, j) = a(i, j) / a(j, j);
    }
    // The parity of the exchanges gives the determinant's sign: 1 when even, -1 when odd.
    return exchanges % 2 == 0 ? 1 : -1;
  }
}

template <class T>
void SquareMatrix<T>::luSolve(Vector<T>& b, const Vector<int>& index) const {
  if constexpr (!isFloating<T>) {
    refuse<T>("void SquareMatrix<@>::luSolve(...) const");
  } else {
    const char* where = "void SquareMatrix<T>::luSolve(...) const";
    const int order = this->n;
    // The factors are trusted, the vectors are not: nothing outside them or the matrix is touched.
    if (b.getSize() < order || index.getSize() < order) raise<SizeError>(where, "Incompatible matrix and vector dimensions");
    for (int i = 0; i < order; ++i)
      if (index[i] < 0 || index[i] >= order) raise<RangeError>(where, "Row exchange index outside the matrix");
    const SquareMatrix<T>& a = *this;
    // Forward substitution with the unit-diagonal L, each recorded exchange applied to b just
    // before its row is used.
    for (int i = 0; i < order; ++i) {
      const int r = index[i];
      T s = b[r];
      b[r] = b[i];
      for (int k = 0; k < i; ++k) s = s - a(i, k) * b[k];
      b[i] = s;
    }
    for (int i = order - 1; i >= 0; --i) {
      T s = b[i];
      for (int k = i + 1; k < order; ++k) s = s - a(i, k) * b[k];
      b[i] = s / a(i, i);
    }
  }
}

template <class T>
T SquareMatrix<T>::det() const {
  SquareMatrix<T> factors(*this);
  Vector<int> index;
  int sign = 0;
  try {
    // A zero row or a pivot at or below luThreshold makes the determinant 0 rather than an error.
    sign = factors.luDecomp(index, luThreshold<T>);
  } catch (const MathError&) {
    return T(0);
  }
  // For [[0,1],[1,0]] the rows swap once, the sign is -1 and both pivots are 1, giving -1.
  T product = static_cast<T>(sign);
  for (int i = 0; i < this->n; ++i) product = mul(product, factors(i, i));
  return product;
}

template <class T>
SquareMatrix<T> SquareMatrix<T>::inverse() const {
  SquareMatrix<T> factors(*this);
  SquareMatrix<T> result(static_cast<unsigned int>(length(this->n)));
  Vector<int> index;
  Vector<T> column(static_cast<unsigned int>(length(this->n)));
  try {
    // A failure is raised again as a MathError, with this caller added through addCall.
    factors.luDecomp(index, luThreshold<T>);
  } catch (MathError& error) {
    error.addCall("SquareMatrix<T> SquareMatrix<T>::inverse() const");
    throw error;
  }
  // Column i of the inverse is the solution for the i-th unit vector, written back as a column.
  for (int i = 0; i < this->n; ++i) {
    column.fill(T(0));
    column[i] = T(1);
    factors.luSolve(column, index);
    for (int k = 0; k < this->n; ++k) result(k, i) = column[k];
  }
  return result;
}

// ---- Instantiations ----

template class SquareMatrix<int>;
template class SquareMatrix<float>;
template class SquareMatrix<double>;
template class SquareMatrix<long double>;

// The other element types hold factors of refused decompositions only.
#define SQUARE_BASICS(T)                          \
  template SquareMatrix<T>::SquareMatrix();       \
  template SquareMatrix<T>::~SquareMatrix();      \
  template void SquareMatrix<T>::setSize(int, int);
SQUARE_BASICS(bool)
SQUARE_BASICS(char)
SQUARE_BASICS(unsigned char)
SQUARE_BASICS(short)
SQUARE_BASICS(unsigned short)
SQUARE_BASICS(unsigned int)
#undef SQUARE_BASICS
