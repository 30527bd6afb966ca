// Row-wise and whole-matrix statistics of Matrix<T>.
#include "linalg/tovelmatrix.h"

#include "foundation/sizeerror.h"
#include "linalg/tovelmatrixsupport.h"

using namespace MatrixSupport;

namespace {

// One statistic per row, computed by the row itself; a row's error passes on unchanged.
template <class T>
Vector<T> perRow(const Matrix<T>& m, T (Vector<T>::*statistic)() const) {
  Vector<T> result(static_cast<unsigned int>(length(m.getSize1())));
  for (int i = 0; i < m.getSize1(); ++i) result[i] = (m[i].*statistic)();
  return result;
}

// Whole-matrix moments exist for the real types and, computed with wrapping sums, for char and
// unsigned char.
template <class T>
constexpr bool hasMoments = isFloating<T> || std::is_same_v<T, char> || std::is_same_v<T, unsigned char>;

// The total divided by the element count. For char types the count stays an int: as a char it would
// wrap, to zero for every multiple of 256.
template <class T>
T perElement(T total, int count) {
  if constexpr (isFloating<T>) return total / static_cast<T>(count);
  else return static_cast<T>(static_cast<int>(total) / count);
}

}  // namespace

template <class T>
Vector<T> Matrix<T>::min() const {
  return perRow(*this, &Vector<T>::min);
}

template <class T>
Vector<T> Matrix<T>::max() const {
  return perRow(*this, &Vector<T>::max);
}

template <class T>
Vector<T> Matrix<T>::sum() const {
  return perRow(*this, &Vector<T>::sum);
}

template <class T>
Vector<T> Matrix<T>::prod() const {
  return perRow(*this, &Vector<T>::prod);
}

template <class T>
Vector<T> Matrix<T>::mean() const {
  return perRow(*this, &Vector<T>::mean);
}

template <class T>
Vector<T> Matrix<T>::var() const {
  return perRow(*this, &Vector<T>::var);
}

template <class T>
Vector<T> Matrix<T>::std() const {
  return perRow(*this, &Vector<T>::std);
}

template <class T>
T Matrix<T>::mean2() const {
  if constexpr (!hasMoments<T>) {
    refuse<T>("@ Matrix<@>::mean2() const");
  } else {
    if (n <= 0 || p <= 0) return T(0);
    // Rows are summed first, then the row sums: this order fixes the rounding.
    return perElement(sum().sum(), n * p);
  }
}

template <class T>
T Matrix<T>::var2() const {
  if constexpr (!hasMoments<T>) {
    refuse<T>("@ Matrix<@>::var2() const");
  } else {
    if (n <= 0 || p <= 0) return T(0);
    const T m = mean2();
    T total = T(0);
    for (int i = 0; i < n; ++i) {
      const T* row = rowData[i].data();
      for (int j = 0; j < p; ++j) {
        const T d = sub(row[j], m);
        total = add(total, mul(d, d));
      }
    }
    return perElement(total, n * p);
  }
}

template <class T>
T Matrix<T>::std2() const {
  if constexpr (!hasMoments<T>) {
    refuse<T>("@ Matrix<@>::std2() const");
  } else {
    return VectorArith::sqrtT(var2());
  }
}

template <class T>
Vector<T> Matrix<T>::range() const {
  const char* where = "Vector<T> Matrix<T>::range() const";
  if (n <= 0 || p <= 0) raise<SizeError>(where, "This matrix is empty.");
  Vector<T> result(2u);
  bool started = false;
  for (int i = 0; i < n; ++i) {
    // The row's own extremes first, each from the row's first element, then merged with the others.
    const T* row = rowData[i].data();
    const int size = rowData[i].getSize();
    if (size == 0) continue;
    T low = row[0];
    T high = row[0];
    for (int j = 1; j < size; ++j) {
      if (row[j] < low) low = row[j];
      if (row[j] > high) high = row[j];
    }
    if (!started || high > result[1]) result[1] = high;
    if (!started || low < result[0]) result[0] = low;
    started = true;
  }
  if (!started) raise<SizeError>(where, "This matrix is empty.");
  return result;
}

template <class T>
Vectorui Matrix<T>::histogram(T origin, T width, unsigned int nbins) const {
  Vectorui counts(nbins);
  counts.fill(0u);
  if (nbins == 0) return counts;
  for (int i = 0; i < n; ++i) counts += rowData[i].histogram(origin, width, static_cast<int>(nbins));
  return counts;
}

template <class T>
T Matrix<T>::snorm() const {
  T total = T(0);
  for (int i = 0; i < n; ++i) total = add(total, rowData[i].scalarProduct(rowData[i]));
  return total;
}

// ---- Instantiations ----

#define MATRIX_INSTANTIATE(T)                                                 \
  template Vector<T> Matrix<T>::min() const;                                \
  template Vector<T> Matrix<T>::max() const;                                \
  template Vector<T> Matrix<T>::sum() const;                                \
  template Vector<T> Matrix<T>::prod() const;                               \
  template Vector<T> Matrix<T>::mean() const;                               \
  template Vector<T> Matrix<T>::var() const;                                \
  template Vector<T> Matrix<T>::std() const;                                \
  template T Matrix<T>::mean2() const;                                      \
  template T Matrix<T>::var2() const;                                       \
  template T Matrix<T>::std2() const;                                       \
  template Vector<T> Matrix<T>::range() const;                              \
  template Vectorui Matrix<T>::histogram(T, T, unsigned int) const;         \
  template T Matrix<T>::snorm() const;
MATRIX_FOR_EACH_TYPE(MATRIX_INSTANTIATE)
#undef MATRIX_INSTANTIATE
