/*
 * Implements the dense row-of-vectors matrix: sizing, copying, block and row or column access,
 * comparison, type conversion, text output and sorting of rows by a key column, and then compiles
 * the class for its element types. Row storage is allocated in setSize; the sizing constructors
 * start from an empty matrix and call it, and copy assignment uses its same-shape shortcut before
 * copying rows. Row sorting orders small key records first and then applies that order through
 * swapRows, which trades row storage. Output borrows the shared Tovel settings but forces one line
 * per row.
 */
#include "linalg/tovelmatrix.h"

#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "linalg/tovel.h"
#include "linalg/tovelmatrixsupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

using namespace MatrixSupport;

// ---- Container ----

template <class T>
Matrix<T>::Matrix() : n(0), p(0), rowData(nullptr) {}

// The qualified call binds to this class's setSize rather than an override; starting from zero
// rows makes any other shape allocate.
template <class T>
Matrix<T>::Matrix(unsigned int rows, unsigned int cols) : n(0), p(0), rowData(nullptr) {
  Matrix<T>::setSize(static_cast<int>(rows), static_cast<int>(cols));
}

template <class T>
Matrix<T>::Matrix(const Matrix<T>& m) : n(0), p(0), rowData(nullptr) {
  Matrix<T>::setSize(m.n, m.p);
  for (int i = 0; i < n; ++i) rowData[i] = m.rowData[i];
}

// True gives a 1 x size matrix, false a size x 1 matrix, so the size check in setRow or setColumn
// passes by construction.
template <class T>
Matrix<T>::Matrix(const Vector<T>& v, bool asRow) : n(0), p(0), rowData(nullptr) {
  if (asRow) {
    Matrix<T>::setSize(1, v.getSize());
    setRow(0, v);
  } else {
    Matrix<T>::setSize(v.getSize(), 1);
    setColumn(0, v);
  }
}

template <class T>
Matrix<T>::~Matrix() {
  delete[] rowData;
}

template <class T>
void Matrix<T>::setSize(int rows, int cols) {
  // This early return is why a resize to the current size keeps the elements.
  if (rows == n && cols == p) return;
  // The new rows are complete before the old ones go, so a failed allocation leaves the matrix as it was.
  std::unique_ptr<Vector<T>[]> fresh;
  if (rows > 0) {
    fresh.reset(new Vector<T>[rows]);
    for (int i = 0; i < rows; ++i) fresh[i].setSize(length(cols));
  }
  // The old rows go only after every new row exists; rows <= 0 leaves rowData null, as the
  // header's ownership note requires.
  delete[] rowData;
  rowData = fresh.release();
  n = rows;
  p = cols;
}

template <class T>
void Matrix<T>::setSize(const Vector<int>& size) {
  // size[0] is the row count and size[1] the column count, the same layout getSize() returns.
  setSize(size[0], size[1]);
}

template <class T>
Vector<int> Matrix<T>::getSize() const {
  Vector<int> size(2u);
  size[0] = n;
  size[1] = p;
  return size;
}

template <class T>
void Matrix<T>::getSize(int& rows, int& cols) const {
  rows = n;
  cols = p;
}

template <class T>
int Matrix<T>::getSize(int dimension) const {
  // 1 selects rows and 2 columns; any other dimension yields 0 rather than an error.
  if (dimension == 1) return n;
  if (dimension == 2) return p;
  return 0;
}

template <class T>
Matrix<T>& Matrix<T>::operator=(const Matrix<T>& m) {
  // A same-shape target keeps its row storage through setSize's shortcut, so only the contents are
  // copied.
  if (this == &m) return *this;
  setSize(m.n, m.p);
  for (int i = 0; i < n; ++i) rowData[i] = m.rowData[i];
  return *this;
}

template <class T>
void Matrix<T>::swap(Matrix<T>& m) {
  // Only the sizes and the row-array pointer change hands, so no element is copied; the move
  // assignment in the header depends on this.
  std::swap(n, m.n);
  std::swap(p, m.p);
  std::swap(rowData, m.rowData);
}

template <class T>
void Matrix<T>::fill(T value) {
  for (int i = 0; i < n; ++i) rowData[i].fill(value);
}

template <class T>
void Matrix<T>::setZeros() {
  fill(T(0));
}

template <class T>
void Matrix<T>::setOnes() {
  fill(T(1));
}

template <class T>
void Matrix<T>::setZeros(int rows, int cols) {
  // Whether setSize keeps or drops the old elements, fill then overwrites every one.
  setSize(rows, cols);
  setZeros();
}

template <class T>
void Matrix<T>::setOnes(int rows, int cols) {
  setSize(rows, cols);
  setOnes();
}

namespace {

// Numeric conversion; a real value that int cannot hold saturates, and NaN becomes 0, instead of being
// undefined.
template <class U, class T>
U convertElement(T x) {
  // Examples: 3.5e10 gives INT_MAX, minus infinity gives INT_MIN, NaN gives 0 and 2.9 truncates to
  // 2; every other pair is a plain cast.
  if constexpr (std::is_same_v<U, int> && std::is_floating_point_v<T>) {
    if (std::isnan(x)) return 0;
    if (x <= T(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (x >= T(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  }
  return static_cast<U>(x);
}

// Switches the shared transpose setting off for the lifetime of a dump and restores it on every exit.
class TransposeOff {
public:
  // The destructor restores the saved value even when a row's print throws.
  TransposeOff() : saved(Tovel::getIOTranspose()) { Tovel::setIOTranspose(false); }
  ~TransposeOff() { Tovel::setIOTranspose(saved); }

private:
  bool saved;
};

}  // namespace

template <class T>
template <class U>
Matrix<U> Matrix<T>::toType() const {
  // Each element passes through convertElement, so int targets saturate as described above.
  Matrix<U> result(static_cast<unsigned int>(n), static_cast<unsigned int>(p));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < p; ++j) result(i, j) = convertElement<U>(rowData[i][j]);
  return result;
}

template <class T>
void Matrix<T>::print(const std::string& label, std::ostream& os) const {
  if (!label.empty()) os << label << std::endl;
  // Without this guard, a transposed setting would print each row one element per line.
  TransposeOff transposeOff;
  for (int i = 0; i < n; ++i) rowData[i].print("", os);
}

// ---- Rows, columns and blocks ----

template <class T>
Vector<T> Matrix<T>::getRow(int i) const {
  return rowData[i];
}

template <class T>
Vector<T> Matrix<T>::getColumn(int j) const {
  Vector<T> column(static_cast<unsigned int>(length(n)));
  for (int i = 0; i < n; ++i) column[i] = rowData[i][j];
  return column;
}

template <class T>
void Matrix<T>::getColumn(Vector<T>& v, int j) const {
  // The caller's vector is resized to the row count; j must be a valid column.
  v.setSize(length(n));
  for (int i = 0; i < n; ++i) v[i] = rowData[i][j];
}

template <class T>
void Matrix<T>::setRow(int i, const Vector<T>& v) {
  // Only the length is checked: v needs p elements, and i must already be a valid row.
  if (v.getSize() != p)
    raise<SizeError>("void Matrix<T>::setRow(const int,const Vector<T>&)", "Incompatible matrix row and vector dimensions");
  rowData[i] = v;
}

template <class T>
void Matrix<T>::setColumn(int j, const Vector<T>& v) {
  if (v.getSize() != n)
    raise<SizeError>("void Matrix<T>::setColumn(const int,const Vector<T>&)",
                     "Incompatible matrix column and vector dimensions");
  for (int i = 0; i < n; ++i) rowData[i][j] = v[i];
}

template <class T>
Matrix<T> Matrix<T>::copy(int r1, int r2, int c1, int c2) const {
  // Bounds are inclusive: copy(1, 2, 0, 2) yields a 2 x 3 block of rows 1-2 and columns 0-2, and
  // these ranges must lie inside the matrix.
  Matrix<T> block(static_cast<unsigned int>(r2 - r1 + 1), static_cast<unsigned int>(c2 - c1 + 1));
  if (r2 < r1 || c2 < c1) return block;
  for (int a = 0; a <= r2 - r1; ++a) {
    const T* source = rowData[r1 + a].data() + c1;
    T* target = block.rowData[a].data();
    for (int b = 0; b <= c2 - c1; ++b) target[b] = source[b];
  }
  return block;
}

template <class T>
void Matrix<T>::paste(int i, int j, const Matrix<T>& m) {
  // The block must fit wholly: a 2 x 2 block at (3, 3) in a 4 x 4 matrix is refused, since 3 + 2 >
  // 4.
  if (i < 0 || j < 0 || i + m.n > n || j + m.p > p)
    raise<SizeError>("void Matrix<T>::paste(...)", "Cannot paste block at specified position");
  for (int a = 0; a < m.n; ++a) {
    const T* source = m.rowData[a].data();
    T* target = rowData[i + a].data() + j;
    for (int b = 0; b < m.p; ++b) target[b] = source[b];
  }
}

template <class T>
Vector<T> Matrix<T>::cat() const {
  // Rows are laid end to end in row order; a shape with no rows or no columns yields an empty
  // vector.
  const int count = n > 0 && p > 0 ? n * p : 0;
  Vector<T> all(static_cast<unsigned int>(count));
  for (int i = 0; i < n; ++i) all.paste(i * length(p), rowData[i]);
  return all;
}

template <class T>
Matrix<T> Matrix<T>::transpose() const {
  Matrix<T> result(static_cast<unsigned int>(p), static_cast<unsigned int>(n));
  for (int i = 0; i < n; ++i) {
    const T* row = rowData[i].data();
    for (int j = 0; j < p; ++j) result.rowData[j][i] = row[j];
  }
  return result;
}

template <class T>
bool Matrix<T>::operator==(const Matrix<T>& m) const {
  // Shapes must match before any element is compared; the loop stops at the first differing row.
  if (n != m.n || p != m.p) return false;
  for (int i = 0; i < n; ++i)
    if (rowData[i] != m.rowData[i]) return false;
  return true;
}

template <class T>
bool Matrix<T>::operator!=(const Matrix<T>& m) const {
  return !(*this == m);
}

// ---- Row sorting ----

namespace {

// The records' own less-than, except that a NaN key sorts after every number: std::sort needs a strict
// weak ordering, and without a NaN the decisions (and so the order of equal keys) are the same.
template <class T>
bool keyBefore(const SortRowData<T>& a, const SortRowData<T>& b) {
  // Two NaN keys each return false, so NaNs count as equivalent to one another, as a strict weak
  // ordering requires.
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(*a.key)) return false;
    if (std::isnan(*b.key)) return true;
  }
  return a < b;
}

// Sorts rows first .. first + count - 1 by one column. Only the small records are sorted; the rows then
// move into place by at most count - 1 storage exchanges, tracked by where each row lies now (position)
// and which row lies in each slot (occupant).
template <class T>
void sortRowRange(Matrix<T>& m, int first, int count, int column) {
  // Fewer than two rows are already in order, which covers an empty matrix as well.
  if (count < 2) return;
  const char* where = "void Matrix<T>::sortRows(...)";
  if (first < 0 || first + count > m.getSize1() || column < 0)
    raise<RangeError>(where, "Row or column index outside the matrix");
  std::vector<SortRowData<T>> records(count);
  std::vector<int> position(count);
  std::vector<int> occupant(count);
  for (int k = 0; k < count; ++k) {
    // The column is checked against each row's own length, because the rows are separate vectors.
    if (column >= m[first + k].getSize()) raise<RangeError>(where, "Row or column index outside the matrix");
    records[k].row = k;
    // Keys point into the rows themselves and stay valid because no row moves until std::sort has
    // finished.
    records[k].key = &m(first + k, column);
    position[k] = k;
    occupant[k] = k;
  }
  // std::sort is not stable, so rows with equal keys may come out in any order.
  std::sort(records.begin(), records.end(), keyBefore<T>);
  // After step i, slot i holds the row that records[i] names. For the sorted order 2, 0, 1: step 0
  // swaps slots 0 and 2, giving 2, 1, 0; step 1 finds row 0 in slot 2 and swaps slots 1 and 2,
  // giving 2, 0, 1. The last slot is then right without a step of its own.
  for (int i = 0; i < count - 1; ++i) {
    const int r = records[i].row;
    const int j = position[r];
    const int o = occupant[i];
    m.swapRows(first + i, first + j);
    // Both maps change for the two rows that traded places: r now sits in slot i, and o, which was
    // in slot i, now sits in slot j.
    position[r] = i;
    occupant[i] = r;
    occupant[j] = o;
    position[o] = j;
  }
}

}  // namespace

template <class T>
void Matrix<T>::sortRows(int column) {
  sortRowRange(*this, 0, n, column);
}

template <class T>
void Matrix<T>::sortRows(int a, int b, int column) {
  // The ends may come in either order and both are included: sortRows(5, 2, c) sorts rows 2 to 5,
  // a count of 4.
  const int first = std::min(a, b);
  sortRowRange(*this, first, std::max(a, b) - first + 1, column);
}

template <class T>
void Matrix<T>::swapRows(int i, int j) {
  // Both indices are checked here, unlike the unchecked operator[] access.
  if (i < 0 || j < 0 || i >= n || j >= n)
    raise<RangeError>("void Matrix<T>::swapRows(int, int)", "Row index outside the matrix");
  rowData[i].swap(rowData[j]);
}

// ---- Instantiations ----

#define MATRIX_INSTANTIATE(T) template class Matrix<T>;
// Every member is compiled for each element type the support macro lists; toType exists only for
// the conversion pairs below, and the std::vector element types get only construction, sizing and
// size queries.
MATRIX_FOR_EACH_TYPE(MATRIX_INSTANTIATE)
#undef MATRIX_INSTANTIATE

#define MATRIX_CONVERT(T, U) template Matrix<U> Matrix<T>::toType<U>() const;
MATRIX_CONVERT(int, float)
MATRIX_CONVERT(int, double)
MATRIX_CONVERT(int, long double)
MATRIX_CONVERT(float, int)
MATRIX_CONVERT(float, double)
MATRIX_CONVERT(float, long double)
MATRIX_CONVERT(double, int)
MATRIX_CONVERT(double, float)
MATRIX_CONVERT(double, long double)
MATRIX_CONVERT(long double, int)
MATRIX_CONVERT(long double, float)
MATRIX_CONVERT(long double, double)
#undef MATRIX_CONVERT

// Growable-array elements: the container basics only.
#define MATRIX_BASICS(T)                                   \
  template Matrix<T>::Matrix();                            \
  template Matrix<T>::Matrix(unsigned int, unsigned int);  \
  template Matrix<T>::~Matrix();                           \
  template void Matrix<T>::setSize(int, int);              \
  template void Matrix<T>::setSize(const Vector<int>&);    \
  template Vector<int> Matrix<T>::getSize() const;         \
  template void Matrix<T>::getSize(int&, int&) const;      \
  template int Matrix<T>::getSize(int) const;
MATRIX_BASICS(std::vector<float>)
MATRIX_BASICS(std::vector<double>)
MATRIX_BASICS(std::vector<long double>)
#undef MATRIX_BASICS
