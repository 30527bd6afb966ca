// Singular value decomposition of Matrix<T>, and the pseudo-inverse and least-squares solve built on it.
#include "linalg/tovelmatrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "linalg/tovelmatrixsupport.h"
#include "linalg/tovelsquarematrix.h"

#include <algorithm>
#include <cmath>

using namespace MatrixSupport;

namespace {

const char* const svdWhere = "Vector<T> Matrix<T>::svd(...) const";

// The QR iteration ends only on exact zeros; a NaN or an infinity could keep it from ever getting there.
template <class T>
void requireFinite(const Matrix<T>& a) {
  for (int i = 0; i < a.getSize1(); ++i)
    for (int j = 0; j < a.getSize2(); ++j)
      if (!std::isfinite(a(i, j))) raise<MathError>(svdWhere, "Cannot perform svd of a matrix with non-finite elements");
}

// Divides the matrix by the power of two 2^e nearest above its largest magnitude and returns e (0 for a
// zero matrix). Squares of the scaled entries can neither overflow nor vanish, so every finite matrix whose
// singular values are representable is decomposed; a power of two scales exactly, so for an ordinary
// matrix every rotation and singular value is the one of the unscaled iteration, times 2^-e.
template <class T>
int scaleToUnit(Matrix<T>& a) {
  T largest = T(0);
  for (int i = 0; i < a.getSize1(); ++i)
    for (int j = 0; j < a.getSize2(); ++j) largest = std::max(largest, std::fabs(a(i, j)));
  if (largest == T(0)) return 0;
  int exponent = 0;
  std::frexp(largest, &exponent);
  for (int i = 0; i < a.getSize1(); ++i)
    for (int j = 0; j < a.getSize2(); ++j) a(i, j) = std::ldexp(a(i, j), -exponent);
  return exponent;
}

// The product 2·d·f; float forms it in double and rounds once.
template <class T>
T twiceProduct(T d, T f) {
  if constexpr (std::is_same_v<T, float>) return static_cast<float>(2.0 * static_cast<double>(d) * static_cast<double>(f));
  else return T(2) * (d * f);
}

// sqrt(a^2 + b^2) for two magnitudes without overflow; float rounds the root and its product once.
template <class T>
T hypotenuse(T a, T b) {
  const T larger = a > b ? a : b;
  const T smaller = a > b ? b : a;
  if (larger == T(0)) return T(0);
  const T ratio = smaller / larger;
  const T square = ratio * ratio;
  if constexpr (std::is_same_v<T, float>)
    return static_cast<float>(static_cast<double>(larger) * std::sqrt(1.0 + static_cast<double>(square)));
  else return larger * std::sqrt(T(1) + square);
}

// The working state of the QR iteration on the p x p bidiagonal block B, with the optional factors.
template <class T>
struct Bidiagonal {
  SquareMatrix<T>& B;
  SquareMatrix<T>* U;
  SquareMatrix<T>* V;
  int p;
  T epsilon;
  T tolerance;

  T d(int i) const { return B(i, i); }
  T f(int i) const { return B(i, i + 1); }

  void dropNegligibleSuperdiagonal() {
    for (int i = 0; i + 1 < p; ++i)
      if ((std::fabs(d(i)) + std::fabs(d(i + 1))) * epsilon > std::fabs(f(i))) B(i, i + 1) = T(0);
  }

  // The largest e with f(e-1) != 0, or 0 when the superdiagonal is zero.
  int activeBottom() const {
    for (int e = p - 1; e >= 1; --e)
      if (f(e - 1) != T(0)) return e;
    return 0;
  }

  int activeTop(int e) const {
    int b = e - 1;
    while (b > 0 && f(b - 1) != T(0)) --b;
    return b;
  }

  // A negligible d(i) inside the block: chase f(i) out of row i to the right.
  void chaseRow(int i) {
    for (int j = i + 1; j < p; ++j) {
      T c, s;
      Matrix<T>::givens(c, s, B(j, j), B(i, j));
      B(j, j) = c * B(j, j) - s * B(i, j);
      B(i, j) = T(0);
      if (j < p - 1) {
        B(i, j + 1) = s * B(j, j + 1);
        B(j, j + 1) = c * B(j, j + 1);
      }
      if (U) U->leftGivensRotate(c, s, j, i);
    }
  }

  // A negligible last diagonal entry d(e): chase f(e-1) up column e.
  void chaseColumn(int e) {
    for (int t = e - 1; t >= 0; --t) {
      T c, s;
      Matrix<T>::givens(c, s, B(t, t), B(t, e));
      B(t, t) = c * B(t, t) - s * B(t, e);
      B(t, e) = T(0);
      if (t > 0) {
        B(t - 1, e) = s * B(t - 1, t);
        B(t - 1, t) = c * B(t - 1, t);
      }
      if (V) V->rightGivensRotate(c, s, t, e);
    }
  }

  // The shift: the eigenvalue of the trailing 2 x 2 block of B^T B nearer to its last diagonal entry.
  T shift(int e) const {
    const int m = e - 1;
    const T g = m > 0 ? B(m - 1, m) : T(0);
    const T t11 = d(m) * d(m) + g * g;
    const T t22 = d(e) * d(e) + f(m) * f(m);
    const T h = hypotenuse(std::fabs(t11 - t22), std::fabs(twiceProduct(d(m), f(m))));
    const T lambda1 = (t11 + t22 + h) * T(0.5);
    const T lambda2 = (t11 + t22 - h) * T(0.5);
    return std::fabs(lambda1 - t22) < std::fabs(lambda2 - t22) ? lambda1 : lambda2;
  }

  void golubKahanStep(int b, int e) {
    const T mu = shift(e);
    T y = d(b) * d(b) - mu;
    T z = d(b) * f(b);
    for (int k = b; k < e; ++k) {
      T c, s;
      Matrix<T>::givens(c, s, y, z);
      B.rightGivensRotate(c, s, k, k + 1);
      if (V) V->rightGivensRotate(c, s, k, k + 1);
      y = B(k, k);
      z = B(k + 1, k);
      Matrix<T>::givens(c, s, y, z);
      B.leftGivensRotate(c, s, k, k + 1);
      if (U) U->leftGivensRotate(c, s, k, k + 1);
      if (k < e - 1) {
        y = B(k, k + 1);
        z = B(k, k + 2);
      }
    }
  }

  // Drives the superdiagonal to exact zeros. The number of passes is bounded so that a matrix that does
  // not converge is reported instead of looping.
  void iterate() {
    const long maxPasses = 200L * p + 200;
    for (long pass = 1;; ++pass) {
      if (pass > maxPasses) raise<MathError>(svdWhere, "The singular value decomposition does not converge");
      dropNegligibleSuperdiagonal();
      const int e = activeBottom();
      if (e == 0) return;
      const int b = activeTop(e);
      bool chased = false;
      for (int i = b; i < e; ++i)
        if (std::fabs(d(i)) < tolerance) {
          chaseRow(i);
          chased = true;
        }
      if (std::fabs(d(e)) < tolerance) {
        chaseColumn(e);
        continue;
      }
      if (!chased) golubKahanStep(b, e);
    }
  }
};

}  // namespace

template <class T>
Vector<T> Matrix<T>::svd(SquareMatrix<T>* U, SquareMatrix<T>* V) const {
  if constexpr (!isFloating<T>) {
    refuse<T>("Matrix<@> Matrix<@>::svd(...) const");
  } else {
    if (n < p) raise<SizeError>(svdWhere, "Cannot perform svd of (n,p) matrix with p > n");
    requireFinite(*this);
    Matrix<T> W(*this);
    const int exponent = scaleToUnit(W);
    W.householderBidiag(U, V);
    if (p <= 0) return Vector<T>();
    SquareMatrix<T> B(W.copy(0, p - 1, 0, p - 1));
    const Vector<T> d = B.diagonal();
    const Vector<T> f = B.upperDiagonal();
    const T epsilon = Vector<T>::epsilon();
    const T norm = std::sqrt(d.scalarProduct(d) + f.scalarProduct(f));
    Bidiagonal<T> state{B, U, V, p, epsilon, epsilon * norm};
    if (p > 1) state.iterate();
    Vector<T> sigma = B.diagonal();
    for (int i = 0; i < p; ++i) {
      sigma[i] = std::ldexp(sigma[i], exponent);
      if (!(sigma[i] < T(0))) continue;
      sigma[i] = -sigma[i];
      if (U) (*U)[i] = -(*U)[i];
    }
    return sigma;
  }
}

// ---- Pseudo-inverse and least-squares solve ----

namespace {

// The decomposition for pinverse and solve: its errors go on as plain Exceptions naming the caller.
template <class T>
Vector<T> decompose(const Matrix<T>& a, SquareMatrix<T>& U, SquareMatrix<T>& V, const char* caller) {
  try {
    return a.svd(&U, &V);
  } catch (Exception& error) {
    error.addCall(caller);
    throw Exception(error);
  }
}

// Singular values below (largest · n) · epsilon, and exact zeros, count as zero.
template <class T>
bool counts(const Vector<T>& sigma, int j, T tolerance) {
  return sigma[j] >= tolerance && sigma[j] != T(0);
}

template <class T>
T tolerance(const Vector<T>& sigma, int rows) {
  return (sigma.max() * static_cast<T>(rows)) * Vector<T>::epsilon();
}

}  // namespace

template <class T>
Matrix<T> Matrix<T>::pinverse() const {
  const char* where = "Matrix<T> Matrix<T>::pinverse() const";
  if constexpr (!isFloating<T> && !std::is_same_v<T, char> && !std::is_same_v<T, unsigned char>) {
    refuse<T>("Matrix<@> Matrix<@>::pinverse() const");
  } else {
    SquareMatrix<T> U, V;
    const Vector<T> sigma = decompose(*this, U, V, where);
    Matrix<T> M(static_cast<unsigned int>(length(p)), static_cast<unsigned int>(length(n)));
    if (p <= 0) return M;
    const T t = tolerance(sigma, n);
    for (int j = 0; j < p; ++j) {
      const bool kept = counts(sigma, j, t);
      for (int k = 0; k < n; ++k) M(j, k) = kept ? U(j, k) / sigma[j] : T(0);
    }
    return V * M;
  }
}

template <class T>
Vector<T> Matrix<T>::solve(const Vector<T>& b) const {
  SquareMatrix<T> U, V;
  const Vector<T> sigma = decompose(*this, U, V, "Vector<T> Matrix<T>::solve(...) const");
  if constexpr (!isFloating<T>) {
    return sigma;  // not reached: the decomposition refuses these types
  } else {
    if (p <= 0) return Vector<T>();
    const T t = tolerance(sigma, n);
    Vector<T> y(static_cast<unsigned int>(p));
    for (int j = 0; j < p; ++j) y[j] = counts(sigma, j, t) ? U[j].scalarProduct(b) / sigma[j] : T(0);
    return V * y;
  }
}

// ---- Instantiations ----

#define MATRIX_INSTANTIATE(T)                                                      \
  template Vector<T> Matrix<T>::svd(SquareMatrix<T>*, SquareMatrix<T>*) const;   \
  template Matrix<T> Matrix<T>::pinverse() const;                                \
  template Vector<T> Matrix<T>::solve(const Vector<T>&) const;
MATRIX_FOR_EACH_TYPE(MATRIX_INSTANTIATE)
#undef MATRIX_INSTANTIATE
