// Householder reflections, Givens rotations and the Householder bidiagonalisation of Matrix<T>.
#include "linalg/tovelmatrix.h"

#include "foundation/sizeerror.h"
#include "linalg/tovelmatrixsupport.h"
#include "linalg/tovelsquarematrix.h"

#include <cmath>
#include <cstdlib>

using namespace MatrixSupport;

// ---- Householder reflections ----

template <class T>
void Matrix<T>::leftHouseholderTransform(const Vector<T>& v, T beta) {
  // v must have one entry per row. raiseAt leaves the SizeError with its kind's default message.
  if (v.getSize() != n) raiseAt<SizeError>("Matrix<T> Matrix<T>::leftHouseholderTransform(...)");
  // A - v (beta A^T v)^T: the product A^T v is scaled by beta, then its outer product with v subtracted.
  Vector<T> u(static_cast<unsigned int>(length(p)));
  // First pass: u[j] = beta · sum over i of A(i,j)·v[i]. All of u is needed before any element
  // changes, since each u[j] reads every row of column j.
  for (int j = 0; j < p; ++j) {
    T s = T(0);
    for (int i = 0; i < n; ++i) s = add(s, mul(rowData[i][j], v[i]));
    u[j] = mul(s, beta);
  }
  // Second pass: A(i,j) -= v[i]·u[j]. With v = (1,0), beta 2 and A = [[3],[5]], u = (6), the first
  // row becomes 3 - 6 = -3 and the second stays 5.
  for (int i = 0; i < n; ++i) {
    T* row = rowData[i].data();
    for (int j = 0; j < p; ++j) row[j] = sub(row[j], mul(v[i], u[j]));
  }
}

template <class T>
void Matrix<T>::rightHouseholderTransform(const Vector<T>& v, T beta) {
  if (v.getSize() != p) raiseAt<SizeError>("Matrix<T> Matrix<T>::rightHouseholderTransform(...)");
  // A - (beta A v) v^T, the matrix being scaled by beta before the product.
  for (int i = 0; i < n; ++i) {
    T* row = rowData[i].data();
    T w = T(0);
    // Each row needs only its own w, so one row is finished before the next. beta multiplies every
    // element before the sum, not the sum once.
    for (int j = 0; j < p; ++j) w = add(w, mul(mul(row[j], beta), v[j]));
    for (int j = 0; j < p; ++j) row[j] = sub(row[j], mul(w, v[j]));
  }
}

template <class T>
void Matrix<T>::leftHouseholderTransform(const Vector<T>& v, T beta, int i1, int i2, int j1, int j2) {
  if (i2 - i1 + 1 != v.getSize()) raiseAt<SizeError>("Matrix<T> Matrix<T>::leftHouseholderTransform(...)");
  // Only rows i1..i2 and columns j1..j2 change. Each column is reduced to s = beta · (v dotted
  // with the column), then each entry loses v[k]·s, before the next column is read.
  for (int j = j1; j <= j2; ++j) {
    T s = T(0);
    for (int k = 0; k <= i2 - i1; ++k) s = add(s, mul(rowData[i1 + k][j], v[k]));
    s = mul(s, beta);
    for (int k = 0; k <= i2 - i1; ++k) rowData[i1 + k][j] = sub(rowData[i1 + k][j], mul(v[k], s));
  }
}

template <class T>
void Matrix<T>::rightHouseholderTransform(const Vector<T>& v, T beta, int i1, int i2, int j1, int j2) {
  if (j2 - j1 + 1 != v.getSize())
    raise<SizeError>("Matrix<T> Matrix<T>::rightHouseholderTransform(...)", "Incompatible block and Householder vector dimensions");
  for (int i = i1; i <= i2; ++i) {
    // The pointer starts at column j1, so k counts from the block's left edge and v[k] meets
    // column j1 + k.
    T* row = rowData[i].data() + j1;
    T s = T(0);
    for (int k = 0; k <= j2 - j1; ++k) s = add(s, mul(row[k], v[k]));
    s = mul(s, beta);
    for (int k = 0; k <= j2 - j1; ++k) row[k] = sub(row[k], mul(v[k], s));
  }
}

// ---- Givens rotations ----

namespace {

template <class T>
constexpr bool computesGivens = isFloating<T> || std::is_same_v<T, char> || std::is_same_v<T, unsigned char>;

template <class T>
bool largerMagnitude(T a, T b) {
  // The char types are compared as ints, so a signed char value of -128 counts as magnitude 128.
  if constexpr (isFloating<T>) return std::fabs(a) > std::fabs(b);
  else return std::abs(static_cast<int>(a)) > std::abs(static_cast<int>(b));
}

// -a / b; the char types truncate the quotient toward zero.
template <class T>
T negatedQuotient(T a, T b) {
  // For the char types, a = 7 and b = 2 give -3.
  if constexpr (isFloating<T>) return -a / b;
  else return static_cast<T>(-static_cast<int>(a) / static_cast<int>(b));
}

// 1 / sqrt(1 + tau^2). Float squares tau in float and takes the root in double; the char types square in
// their own type and truncate the double result.
template <class T>
T reciprocalRoot(T tau) {
  if constexpr (std::is_same_v<T, float>) {
    const float square = tau * tau;
    return static_cast<float>(1.0 / std::sqrt(1.0 + static_cast<double>(square)));
  } else if constexpr (isFloating<T>) {
    return T(1) / std::sqrt(T(1) + tau * tau);
  } else {
    const T square = mul(tau, tau);
    // With tau 0 this gives 1; with tau 1 it gives trunc(0.707...) = 0.
    return static_cast<T>(std::trunc(1.0 / std::sqrt(1.0 + static_cast<double>(square))));
  }
}

}  // namespace

// c and s are chosen so that s·a + c·b = 0 and c·a - s·b carries the combined length. For a = 3
// and b = 4: tau = -0.75, s = 0.8, c = -0.6, and c·a - s·b = -5.
template <class T>
void Matrix<T>::givens(T& c, T& s, T a, T b) {
  if constexpr (!computesGivens<T>) {
    refuse<T>("void Matrix<@>::givens(...)");
  } else if (b == T(0)) {
    c = T(1);
    s = T(0);
  } else if (largerMagnitude(a, b)) {
    const T tau = negatedQuotient(b, a);
    c = reciprocalRoot(tau);
    s = mul(c, tau);
  } else {
    const T tau = negatedQuotient(a, b);
    s = reciprocalRoot(tau);
    c = mul(s, tau);
  }
}

template <class T>
void Matrix<T>::leftGivensRotate(const T& c, const T& s, int i, int k) {
  // c and s may live in the matrix itself: read them once.
  const T cosine = c, sine = s;
  T* rowI = rowData[i].data();
  T* rowK = rowData[k].data();
  for (int j = 0; j < p; ++j) {
    // Both old values are read before either is written, since each new value needs both.
    const T x = rowI[j], y = rowK[j];
    rowI[j] = sub(mul(cosine, x), mul(sine, y));
    rowK[j] = add(mul(sine, x), mul(cosine, y));
  }
}

template <class T>
void Matrix<T>::rightGivensRotate(const T& c, const T& s, int i, int k) {
  const T cosine = c, sine = s;
  for (int r = 0; r < n; ++r) {
    T* row = rowData[r].data();
    const T x = row[i], y = row[k];
    row[i] = sub(mul(cosine, x), mul(sine, y));
    row[k] = add(mul(sine, x), mul(cosine, y));
  }
}

// ---- Householder bidiagonalisation ----

template <class T>
void Matrix<T>::householderBidiag(SquareMatrix<T>* U, SquareMatrix<T>* V) {
  if constexpr (!isFloating<T>) {
    refuse<T>("Matrix<@> Matrix<@>::householderBidiag(...) const");
  } else {
    if (p > n)
      raise<SizeError>("Matrix<T> Matrix<T>::householderBidiag(...) const", "Cannot perform bidiagonalization of (n,p) matrix with p > n");
    // U and V start as identities of order n and p and then receive each reflection, so they end
    // up holding the products of all the reflections.
    if (U) U->setIdentity(n);
    if (V) V->setIdentity(p);
    Vector<T> x;
    T beta = T(0);
    // Step j reflects rows j..n-1 to clear column j below the diagonal, then reflects columns
    // j+1..p-1 to clear row j right of the superdiagonal. The cleared entries are then set to
    // exact zeros.
    for (int j = 0; j < p; ++j) {
      x.setSize(n - j);
      for (int i = j; i < n; ++i) x[i - j] = rowData[i][j];
      x.householderVector(beta);
      leftHouseholderTransform(x, beta, j, n - 1, j, p - 1);
      for (int i = j + 1; i < n; ++i) rowData[i][j] = T(0);
      if (U) U->leftHouseholderTransform(x, beta, j, n - 1, 0, n - 1);
      // Past p - 3, row j has at most one entry right of the diagonal, and the bidiagonal form
      // keeps it; for p = 3, only step 0 reflects from the right.
      if (j >= p - 2) continue;
      x.setSize(p - 1 - j);
      for (int c = j + 1; c < p; ++c) x[c - j - 1] = rowData[j][c];
      x.householderVector(beta);
      rightHouseholderTransform(x, beta, j, n - 1, j + 1, p - 1);
      for (int c = j + 2; c < p; ++c) rowData[j][c] = T(0);
      if (V) V->rightHouseholderTransform(x, beta, 0, p - 1, j + 1, p - 1);
    }
  }
}

// ---- Instantiations ----

#define MATRIX_INSTANTIATE(T)                                                                      \
  template void Matrix<T>::leftHouseholderTransform(const Vector<T>&, T);                        \
  template void Matrix<T>::rightHouseholderTransform(const Vector<T>&, T);                       \
  template void Matrix<T>::leftHouseholderTransform(const Vector<T>&, T, int, int, int, int);    \
  template void Matrix<T>::rightHouseholderTransform(const Vector<T>&, T, int, int, int, int);   \
  template void Matrix<T>::givens(T&, T&, T, T);                                                 \
  template void Matrix<T>::leftGivensRotate(const T&, const T&, int, int);                       \
  template void Matrix<T>::rightGivensRotate(const T&, const T&, int, int);                      \
  template void Matrix<T>::householderBidiag(SquareMatrix<T>*, SquareMatrix<T>*);
MATRIX_FOR_EACH_TYPE(MATRIX_INSTANTIATE)
#undef MATRIX_INSTANTIATE
