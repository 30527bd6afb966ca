// Tridiagonal solvers and the Jacobi eigen-decomposition of SquareMatrix<T>.
#include "linalg/tovelsquarematrix.h"

#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "linalg/tovelmatrixsupport.h"

#include <cmath>
#include <type_traits>
#include <vector>

using namespace MatrixSupport;

namespace {

// Float intermediates that are evaluated in double precision and rounded once; other types use their own.
template <class T>
using Wide = std::conditional_t<std::is_same_v<T, float>, double, T>;

// Location text for tridiagSolve's errors; a null pivot hit inside cyclicTridiagSolve's calls to
// tridiagSolve is also reported under this name.
const char* const solveWhere = "void SquareMatrix<T>::tridiagSolve(...)";

// The diagonals must describe a system of at least minOrder unknowns and x must hold one value per
// unknown; shorter vectors would be read past their ends.
template <class T>
void requireTridiagonal(const Vector<T>* x, const Vector<T>& d, const Vector<T>& u, const Vector<T>& l, int minOrder,
                        const char* where) {
  // The order comes from d alone. With d of 4 entries, u and l need at least 3 each; longer u or l
  // are accepted and their extra entries are never read. A null x skips the right-hand-side check,
  // as tridiagInverse does.
  const int order = d.getSize();
  if (order < minOrder || (x && x->getSize() != order) || u.getSize() < order - 1 || l.getSize() < order - 1)
    raise<SizeError>(where, "Incompatible tridiagonal system dimensions");
}

// A pivot whose magnitude is at or below the vector epsilon counts as zero, so very small but
// non-zero pivots are refused too.
template <class T>
bool isNullPivot(T b) {
  return std::fabs(b) <= Vector<T>::epsilon();
}

}  // namespace

// ---- Tridiagonal solvers ----

template <class T>
void SquareMatrix<T>::tridiagSolve(Vector<T>& x, const Vector<T>& d, const Vector<T>& u, const Vector<T>& l) {
  // Non-floating instantiations contain only the refuse<T> call; the elimination runs for floating
  // T alone.
  if constexpr (!isFloating<T>) {
    refuse<T>("void SquareMatrix<@>::tridiagSolve(...)");
  } else {
    requireTridiagonal(&x, d, u, l, 1, solveWhere);
    const int order = d.getSize();
    // g[i] holds u[i] divided by the pivot of row i. An order-1 system leaves g empty and skips
    // both loops.
    std::vector<T> g(order - 1);
    T b = d[0];
    if (isNullPivot(b)) raise<MathError>(solveWhere, "Null pivoting element found.");
    // x is solved in place: it holds the right-hand side on entry and the solution on exit.
    x[0] = x[0] / b;
    for (int i = 0; i + 1 < order; ++i) {
      g[i] = u[i] / b;
      // Next pivot b(i+1) = d(i+1) - l(i)·u(i)/b(i). Example: d = (2, 2), u = l = (1), x = (3, 3)
      // gives g0 = 0.5, b = 1.5, x0 = 1.5, x1 = (3 - 1.5)/1.5 = 1, and back-substitution gives x0
      // = 1.5 - 0.5 = 1.
      b = d[i + 1] - g[i] * l[i];
      if (isNullPivot(b)) raise<MathError>(solveWhere, "Null pivoting element found.");
      x[i + 1] = (x[i + 1] - l[i] * x[i]) / b;
    }
    for (int i = order - 2; i >= 0; --i) x[i] = x[i] - g[i] * x[i + 1];
  }
}

// Builds the same pivots b and ratios g as tridiagSolve once, then solves for each unit column
// e_c. A null pivot raises Exception here, where tridiagSolve raises MathError.
template <class T>
void SquareMatrix<T>::tridiagInverse(SquareMatrix<T>& m, const Vector<T>& d, const Vector<T>& u, const Vector<T>& l) {
  if constexpr (!isFloating<T>) {
    refuse<T>("void SquareMatrix<@>::tridiagInverse(...)");
  } else {
    const char* where = "void SquareMatrix<T>::tridiagInverse(...)";
    requireTridiagonal<T>(nullptr, d, u, l, 1, where);
    const int order = d.getSize();
    m.setSize(order, order);
    std::vector<T> b(order), g(order - 1);
    b[0] = d[0];
    for (int i = 0; i < order; ++i) {
      if (i > 0) b[i] = d[i] - l[i - 1] * g[i - 1];
      if (isNullPivot(b[i])) raise<Exception>(where, "Null pivoting element found. Try another inversion method.");
      if (i + 1 < order) g[i] = u[i] / b[i];
    }
    for (int c = 0; c < order; ++c) {
      // The forward sweep of e_c leaves every row above c at zero.
      for (int r = 0; r < c; ++r) m(r, c) = T(0);
      m(c, c) = T(1) / b[c];
      // Below row c the right-hand side is zero, so each entry follows from the one above it.
      for (int r = c + 1; r < order; ++r) m(r, c) = -m(r - 1, c) * l[r - 1] / b[r];
      // Back-substitution over the whole column gives column c of the inverse.
      for (int r = order - 2; r >= 0; --r) m(r, c) = m(r, c) - m(r + 1, c) * g[r];
    }
  }
}

// Solves the tridiagonal system with beta added at row 0, column order-1 and alpha at row order-1,
// column 0. It writes that matrix as a modified tridiagonal A' plus u·vᵀ, with u = (gamma, 0, …,
// alpha) and v = (1, 0, …, beta/gamma), and applies the Sherman–Morrison correction.
template <class T>
void SquareMatrix<T>::cyclicTridiagSolve(Vector<T>& x, const Vector<T>& d, const Vector<T>& u, const Vector<T>& l,
                                         T alpha, T beta) {
  if constexpr (!isFloating<T>) {
    refuse<T>("void SquareMatrix<@>::cyclicTridiagSolve(...)");
  } else {
    const char* where = "void SquareMatrix<T>::cyclicTridiagSolve(...)";
    // With one unknown both corners fall on the diagonal, which the correction does not describe.
    requireTridiagonal(&x, d, u, l, 2, where);
    const int order = d.getSize();
    Vector<T> modified(d);
    // Choosing gamma = -d[0] makes A' take d[0] - gamma = 2·d[0] on its first diagonal entry.
    const T gamma = -d[0];
    modified[0] = d[0] + d[0];
    const T t = beta / gamma;
    // The last diagonal entry absorbs alpha·beta/gamma, which is the (order-1, order-1) term of
    // u·vᵀ.
    modified[order - 1] = modified[order - 1] - t * alpha;
    tridiagSolve(x, modified, u, l);
    Vector<T> z(static_cast<unsigned int>(order));
    z.fill(T(0));
    z[0] = gamma;
    z[order - 1] = alpha;
    tridiagSolve(z, modified, u, l);
    // h = 1 + v·z is summed in Wide, so float sums are rounded once.
    const T h = static_cast<T>(static_cast<Wide<T>>(z[0]) + Wide<T>(1) + static_cast<Wide<T>>(t * z[order - 1]));
    if (isNullPivot(h)) raise<MathError>(where, "Singular cyclic tridiagonal matrix.");
    // Correction x ← x - z·(v·x)/h, where v·x = x[0] + t·x[order-1].
    const T q = (t * x[order - 1] + x[0]) / h;
    for (int i = 0; i < order; ++i) x[i] = x[i] - z[i] * q;
  }
}

// ---- Jacobi eigen-decomposition ----

template <class T>
void SquareMatrix<T>::jacobiRotate(int i, int j, int k, int l, T s, T tau) {
  // Both entries are read before either is written, so the second update uses the old g. With tau
  // = s/(1+c) this is g' = c·g - s·h and h' = s·g + c·h.
  const T g = (*this)(i, j);
  const T h = (*this)(k, l);
  (*this)(i, j) = sub(g, mul(s, add(h, mul(g, tau))));
  (*this)(k, l) = add(h, mul(s, sub(g, mul(h, tau))));
}

namespace {

// One Jacobi rotation zeroing a(p, q), applied to the upper triangle of a, to d and z, and to V's columns.
template <class T>
void rotatePair(SquareMatrix<T>& a, SquareMatrix<T>& V, Vector<T>& d, Vector<T>& z, int p, int q) {
  using W = Wide<T>;
  // Computes theta = (d[q] - d[p])/(2·a(p,q)) and takes the smaller root t of t² + 2·theta·t - 1 =
  // 0, with the sign that avoids cancellation. Example: d[p] = d[q] = 1 and a(p,q) = 1 give theta
  // = 0, t = -1 and h = -1, so d becomes 2 and 0, the eigenvalues of [[1,1],[1,1]].
  const int order = a.getSize1();
  const T apq = a(p, q);
  const T theta = static_cast<T>(static_cast<W>(d[q] - d[p]) * W(0.5) / static_cast<W>(apq));
  const W root = std::sqrt(static_cast<W>(theta * theta) + W(1));
  const T t = static_cast<T>(theta > T(0) ? W(1) / (static_cast<W>(theta) + root) : W(1) / (static_cast<W>(theta) - root));
  const T c = static_cast<T>(W(1) / std::sqrt(static_cast<W>(t * t) + W(1)));
  const T s = t * c;
  const T tau = static_cast<T>(static_cast<W>(s) / (W(1) + static_cast<W>(c)));
  const T h = t * apq;
  a(p, q) = T(0);
  // z gathers each sweep's diagonal shifts; eigenJacobi adds them to b when the sweep ends.
  z[p] = z[p] - h;
  z[q] = z[q] + h;
  d[p] = d[p] - h;
  d[q] = d[q] + h;
  // The three loops split j so that only entries with row < col are touched, keeping the work
  // inside the upper triangle.
  for (int j = 0; j < p; ++j) a.jacobiRotate(j, p, j, q, s, tau);
  for (int j = p + 1; j < q; ++j) a.jacobiRotate(p, j, j, q, s, tau);
  for (int j = q + 1; j < order; ++j) a.jacobiRotate(p, j, q, j, s, tau);
  // Rotating V's columns p and q accumulates the eigenvectors column by column.
  for (int j = 0; j < order; ++j) V.jacobiRotate(j, p, j, q, s, tau);
}

// After a few sweeps an element too small to change either diagonal entry is set to zero without a
// rotation: with equal eigenvalues the rotations would otherwise stall among the smallest numbers and
// the sweeps never find an exact zero.
template <class T>
bool negligible(T apq, T dp, T dq, int sweep) {
  // During the first four sweeps nothing is dropped without a rotation.
  if (sweep <= 4) return false;
  const T g = T(100) * std::fabs(apq);
  // In T arithmetic, 100·|a(p,q)| is lost when added to both |d[p]| and |d[q]|.
  return std::fabs(dp) + g == std::fabs(dp) && std::fabs(dq) + g == std::fabs(dq);
}

// Sum of magnitudes over the strictly upper triangle, the only part the rotations maintain.
template <class T>
T offDiagonalSum(const SquareMatrix<T>& a) {
  T total = T(0);
  for (int i = 0; i + 1 < a.getSize1(); ++i)
    for (int j = i + 1; j < a.getSize1(); ++j) total += std::fabs(a(i, j));
  return total;
}

// Fifty full sweeps without an exactly zero off-diagonal sum raise MathError.
const int maxSweeps = 50;

}  // namespace

// Works on a copy, so the matrix is unchanged. On return d holds the eigenvalues and V's columns
// hold the matching eigenvectors. The copy's lower triangle is never read.
template <class T>
void SquareMatrix<T>::eigenJacobi(Vector<T>& d, SquareMatrix<T>& V, bool sort) const {
  if constexpr (!isFloating<T>) {
    refuse<T>("SquareMatrix<@> SquareMatrix<@>::eigenJacobi(...) const");
  } else {
    const int order = length(this->n);
    SquareMatrix<T> a(*this);
    Vector<T> b(static_cast<unsigned int>(order));
    Vector<T> z(static_cast<unsigned int>(order));
    d.setSize(order);
    V.setIdentity(order);
    z.fill(T(0));
    // b keeps the diagonal as it stood at the start of the sweep, while d moves with every
    // rotation.
    for (int i = 0; i < order; ++i) d[i] = b[i] = a(i, i);
    for (int sweep = 1;; ++sweep) {
      if (sweep > maxSweeps)
        raise<MathError>("void SquareMatrix<T>::eigenJacobi(...) const", "The Jacobi iteration does not converge");
      for (int p = 0; p + 1 < order; ++p)
        for (int q = p + 1; q < order; ++q) {
          if (negligible(a(p, q), d[p], d[q], sweep)) a(p, q) = T(0);
          if (a(p, q) != T(0) || std::isnan(a(p, q))) rotatePair(a, V, d, z, p, q);
        }
      // d is rebuilt from the sweep-start values plus the summed shifts, not carried through each
      // individual update.
      for (int i = 0; i < order; ++i) {
        b[i] = b[i] + z[i];
        d[i] = b[i];
      }
      // An empty matrix stops after its first, empty sweep.
      if (order == 0) break;
      z.fill(T(0));
      const T off = offDiagonalSum(a);
      // Convergence needs an exact zero; negligible() makes that reachable after the fourth sweep.
      if (off == T(0)) break;
    }
    if (sort) eigenSort(d, V);
  }
}

// Runs the full decomposition and discards the eigenvectors.
template <class T>
Vector<T> SquareMatrix<T>::eigenValues(bool sort) const {
  Vector<T> d;
  SquareMatrix<T> V;
  eigenJacobi(d, V, sort);
  return d;
}

// Selection sort into descending order. V is transposed so that its eigenvector columns become
// rows and can be exchanged with swapRows. Example: d = (1, 3, 2) becomes (3, 1, 2) and then (3,
// 2, 1).
template <class T>
void SquareMatrix<T>::eigenSort(Vector<T>& d, SquareMatrix<T>& V) {
  const int count = d.getSize();
  if (V.getSize1() < count) raise<SizeError>("void SquareMatrix<T>::eigenSort(...)", "Incompatible matrix and vector dimensions");
  V = V.transpose();
  for (int i = 0; i + 1 < count; ++i) {
    int c = i;
    for (int k = i + 1; k < count; ++k)
      if (d[k] > d[c]) c = k;
    if (c == i) continue;
    std::swap(d[i], d[c]);
    V.swapRows(i, c);
    // Each exchange of two eigenvectors also negates one of them. The pair of sign flips keeps V's
    // determinant unchanged, and every column is still an eigenvector.
    for (int j = 0; j < V.getSize2(); ++j) V(c, j) = neg(V(c, j));
  }
  V = V.transpose();
}

// ---- Instantiations ----

#define SQUARE_INSTANTIATE(T)                                                                                         \
  template void SquareMatrix<T>::tridiagSolve(Vector<T>&, const Vector<T>&, const Vector<T>&, const Vector<T>&);      \
  template void SquareMatrix<T>::tridiagInverse(SquareMatrix<T>&, const Vector<T>&, const Vector<T>&,                \
                                                const Vector<T>&);                                                   \
  template void SquareMatrix<T>::cyclicTridiagSolve(Vector<T>&, const Vector<T>&, const Vector<T>&, const Vector<T>&, \
                                                    T, T);                                                           \
  template void SquareMatrix<T>::jacobiRotate(int, int, int, int, T, T);                                             \
  template void SquareMatrix<T>::eigenJacobi(Vector<T>&, SquareMatrix<T>&, bool) const;                               \
  template Vector<T> SquareMatrix<T>::eigenValues(bool) const;                                                       \
  template void SquareMatrix<T>::eigenSort(Vector<T>&, SquareMatrix<T>&);
// int gets these members too, where every one of them reduces to the refusal branch.
SQUARE_INSTANTIATE(int)
MATRIX_FOR_EACH_REAL(SQUARE_INSTANTIATE)
#undef SQUARE_INSTANTIATE
