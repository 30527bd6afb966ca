/*
 * Implements polynomials in several variables of bounded total degree, with the coefficients kept
 * in a trie: level j + 1 has one node per exponent tuple of the first j + 1 variables whose total
 * is at most degree, and the last level's nodes are the coefficients. Storage order is
 * lexicographically descending in the exponent tuples, so degree 2 in two variables stores x0²,
 * x0x1, x0, x1², x1 and 1. create builds the tables that locate, eval and derivative walk, and
 * reset rebuilds them only when the shape changes. Least-squares fitting builds a monomial basis,
 * orthogonalises it on the sample points and projects the samples onto it.
 */
#include "linalg/polynomial.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "foundation/exception.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/stringtools.h"
#include "foundation/valueerror.h"
#include "linalg/tovelmatrix.h"

namespace {

const char* const gramSchmidtWhere = "void Polynomial<T>::gramSchmidt(...)";
const char* const projectionWhere =
    "void Polynomial<T>::approximate(const vector<Polynomial>&,const vector<Vector<T> >&,const Vector<T>&)";

// True when the trie of this shape, all levels together, stays within the int range that indexes it.
bool trieFits(int degree, int dimension) {
  std::uint64_t levelSize = 1, total = 1;
  for (std::uint64_t i = 1; i <= static_cast<std::uint64_t>(dimension); ++i) {
    levelSize = levelSize * (static_cast<std::uint64_t>(degree) + i) / i;
    total += levelSize;
    if (total > static_cast<std::uint64_t>(INT_MAX)) return false;
  }
  return true;
}

}  // namespace

template <class T>
Polynomial<T>::Polynomial(int degree, int dimension) : degree(0), dimension(0) {
  reset(degree, dimension);
}

template <class T>
Polynomial<T>::Polynomial(const Polynomial& other) : degree(0), dimension(0) {
  reset(other.degree, other.dimension);
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] = other.coeffs[i];
}

template <class T>
Polynomial<T>& Polynomial<T>::operator=(const Polynomial& other) {
  if (this == &other) return *this;
  // Goes through reset, so the trie tables are kept when the shapes already match and rebuilt
  // otherwise, and then the coefficients are copied.
  reset(other.degree, other.dimension);
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] = other.coeffs[i];
  return *this;
}

template <class T>
void Polynomial<T>::reset(int newDegree, int newDimension) {
  if (newDegree < 0 || newDimension < 0)
    raise<ValueError>("void Polynomial<T>::reset(int,int)", "Negative degree or dimension");
  if (!trieFits(newDegree, newDimension))
    raise<RangeError>("void Polynomial<T>::reset(int,int)", "Too many terms");
  // With the same shape, the tables are kept and only the coefficients are zeroed, so reset always
  // leaves the zero polynomial.
  if (newDegree != degree || newDimension != dimension) {
    destroy();
    degree = newDegree;
    dimension = newDimension;
    create();
  } else {
    for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] = T(0);
  }
}

template <class T>
int Polynomial<T>::numTerms() const {
  // Dimension 0 has no trie and no coefficients, even with a positive degree.
  return dimension == 0 ? 0 : levelSize[dimension];
}

template <class T>
void Polynomial<T>::create() {
  if (dimension == 0) return;
  levelSize.assign(dimension + 1, 0);
  levelExp.assign(dimension + 1, std::vector<int>());
  firstChild.assign(dimension + 1, std::vector<int>());
  levelSize[0] = 1;
  for (int i = 1; i <= dimension; ++i)
    levelSize[i] = static_cast<int>(static_cast<std::int64_t>(i + degree) * levelSize[i - 1] / i);
  for (int i = 0; i <= dimension; ++i) {
    levelExp[i].assign(levelSize[i], 0);
    firstChild[i].assign(levelSize[i], 0);
  }
  const int terms = levelSize[dimension];
  coeffs.setSize(terms);
  for (int i = 0; i < terms; ++i) coeffs[i] = T(0);

  // Totals of the partial tuples of the level being read. Each level is filled from its end, so a
  // child's total overwrites only the totals of nodes already visited.
  std::vector<int> totals(terms, 0);
  for (int j = 0; j < dimension; ++j) {
    int next = levelSize[j + 1];
    for (int k = levelSize[j] - 1; k >= 0; --k) {
      const int total = totals[k];
      // Node k's children sit at increasing positions with exponents degree - total down to 0, so
      // every sibling run ends with exponent 0, which eval and derivative rely on.
      for (int e = 0; e <= degree - total; ++e) {
        --next;
        levelExp[j + 1][next] = e;
        totals[next] = total + e;
      }
      // next is now node k's first child. Since nodes are handled from the last one down, node k +
      // 1's children start right after node k's last.
      firstChild[j][k] = next;
    }
  }
  // Leaves map to themselves, so derivative can take a firstChild step at the last level too; for
  // the last variable, first = k and end = k + 1 give one coefficient.
  for (int k = 0; k < terms; ++k) firstChild[dimension][k] = k;
}

template <class T>
void Polynomial<T>::destroy() {
  coeffs.setSize(0);
  work.setSize(0);
  levelSize.clear();
  levelExp.clear();
  firstChild.clear();
  degree = 0;
  dimension = 0;
}

template <class T>
int Polynomial<T>::locate(const int* exponents) const {
  if (dimension == 0) return 0;
  int total = 0;
  for (int j = 0; j < dimension; ++j) {
    // Validation runs before any walk, and it is what guarantees that the scan below finds a
    // matching child.
    if (exponents[j] < 0 || exponents[j] > degree - total)
      raise<RangeError>("int Polynomial<T>::locate(const int*) const", "Exponent out of range");
    total += exponents[j];
  }
  // For example, degree 2, dimension 2 and exponents (1, 0) find node 1 at level 1 and then node 2
  // at level 2, the coefficient of x0.
  int node = 0;
  for (int j = 0; j < dimension; ++j) {
    // The children run from degree - total down to 0, so the wanted one is at a fixed offset.
    node = firstChild[j][node];
    while (levelExp[j + 1][node] != exponents[j]) ++node;
  }
  return node;
}

template <class T>
std::vector<int> Polynomial<T>::parseExponents(const std::string& text, int count) {
  // Fields after the first count are ignored. strtol reads a field without digits as 0, and values
  // outside the int range are clamped, so locate rejects them as out of range.
  const std::vector<std::string> fields = StringTools::tokenize(text, ",");
  if (static_cast<int>(fields.size()) < count)
    raise<RangeError>("int Polynomial<T>::locate(const std::string&) const", "Too few exponents");
  std::vector<int> exponents(count);
  for (int j = 0; j < count; ++j) {
    const long value = std::strtol(fields[j].c_str(), nullptr, 10);
    exponents[j] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  }
  return exponents;
}

template <class T>
int Polynomial<T>::locate(const std::string& exponents) const {
  return locate(parseExponents(exponents, dimension).data());
}

template <class T>
int Polynomial<T>::checkedIndex(const int* exponents, const char* where) const {
  // locate returns 0 for dimension 0, which has no coefficient to index, so that case raises here
  // instead.
  if (numTerms() == 0) raise<RangeError>(where, "This polynomial has no coefficients");
  return locate(exponents);
}

template <class T>
void Polynomial<T>::setCoeff(const int* exponents, T value) {
  coeffs[checkedIndex(exponents, "void Polynomial<T>::setCoeff(...)")] = value;
}

template <class T>
void Polynomial<T>::setCoeff(const std::string& exponents, T value) {
  setCoeff(parseExponents(exponents, dimension).data(), value);
}

template <class T>
T Polynomial<T>::getCoeff(const int* exponents) const {
  return coeffs[checkedIndex(exponents, "T Polynomial<T>::getCoeff(...) const")];
}

template <class T>
T Polynomial<T>::getCoeff(const std::string& exponents) const {
  return getCoeff(parseExponents(exponents, dimension).data());
}

template <class T>
T Polynomial<T>::eval(const Vector<T>& x) const {
  if (dimension == 0) return T(0);
  // Coordinates of x beyond dimension are ignored.
  if (x.getSize() < dimension)
    raise<SizeError>("T Polynomial<T>::eval(const Vector<T>&) const",
                     "The point has fewer coordinates than the polynomial has variables");
  work = coeffs;  // same size after the first call: no allocation
  // Nested Horner scheme, from the last variable up: each node of level l receives its polynomial in
  // variable l evaluated at x[l]. Position k is never ahead of the read position c.
  for (int l = dimension - 1; l >= 0; --l) {
    const T a = x[l];
    const int* exps = levelExp[l + 1].data();
    int c = 0;
    // With one variable of degree 2, coefficients (c2, c1, c0) with exponents (2, 1, 0) give b =
    // (c2 a + c1) a + c0. The scan stops at the exponent-0 child that ends every sibling run.
    for (int k = 0; k < levelSize[l]; ++k) {
      T b = work[c];
      while (exps[c] != 0) {
        b = b * a + work[c + 1];
        ++c;
      }
      work[k] = b;
      ++c;
    }
  }
  return work[0];
}

template <class T>
Polynomial<T> Polynomial<T>::derivative(int index) const {
  if (index < 0 || index >= dimension)
    raise<RangeError>("Polynomial<T> Polynomial<T>::derivative(const int) const", "Index of derivation out of range");
  // A constant's derivative is the zero polynomial of the same dimension; this also keeps degree -
  // 1 from going negative.
  if (degree == 0) return Polynomial(0, dimension);
  Polynomial result(degree - 1, dimension);
  int w = 0;
  // Lowering the power of variable index by one maps the terms that have it, in storage order, one
  // to one onto all terms of the result, and it keeps the lexicographically descending order. So w
  // only has to count up. Tuples whose prefix total is already degree have just a power-0 child
  // and add nothing.
  for (int k = 0; k < levelSize[index + 1]; ++k) {
    const int power = levelExp[index + 1][k];
    if (power == 0) continue;
    // The coefficients under node k form one run; node k + 1 exists since the last node has power 0.
    int first = firstChild[index + 1][k], end = firstChild[index + 1][k + 1];
    for (int level = index + 2; level <= dimension; ++level) {
      first = firstChild[level][first];
      end = firstChild[level][end];
    }
    for (int i = first; i < end; ++i) result.coeffs[w++] = coeffs[i] * static_cast<T>(power);
  }
  return result;
}

template <class T>
void Polynomial<T>::checkShape(const Polynomial& other, const char* where) const {
  if (degree != other.degree) raise<SizeError>(where, "Degree mismatch");
  if (dimension != other.dimension) raise<SizeError>(where, "Dimension mismatch");
}

template <class T>
void Polynomial<T>::addScaled(const Polynomial& other, T factor) {
  // No shape check: other must have as many coefficients as this, as in orthogonalise after
  // checkFitInput.
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] = coeffs[i] + factor * other.coeffs[i];
}

template <class T>
void Polynomial<T>::operator+=(const Polynomial& other) {
  checkShape(other, "void Polynomial<T>::operator+=(const Polynomial&)");
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] += other.coeffs[i];
}

template <class T>
void Polynomial<T>::operator-=(const Polynomial& other) {
  checkShape(other, "void Polynomial<T>::operator-=(const Polynomial&)");
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] -= other.coeffs[i];
}

template <class T>
Polynomial<T> Polynomial<T>::operator+(const Polynomial& other) const {
  checkShape(other, "Polynomial<T> Polynomial<T>::operator+(const Polynomial&) const");
  Polynomial result(*this);
  result += other;
  return result;
}

template <class T>
Polynomial<T> Polynomial<T>::operator-(const Polynomial& other) const {
  checkShape(other, "Polynomial<T> Polynomial<T>::operator-(const Polynomial&) const");
  Polynomial result(*this);
  result -= other;
  return result;
}

template <class T>
void Polynomial<T>::operator*=(T s) {
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] *= s;
}

template <class T>
void Polynomial<T>::operator/=(T s) {
  for (int i = 0; i < coeffs.getSize(); ++i) coeffs[i] /= s;
}

template <class T>
Polynomial<T> Polynomial<T>::operator*(T s) const {
  Polynomial result(*this);
  result *= s;
  return result;
}

template <class T>
Polynomial<T> Polynomial<T>::operator/(T s) const {
  Polynomial result(*this);
  result /= s;
  return result;
}

template <class T>
void Polynomial<T>::print(const std::string& label, std::ostream& out) const {
  // An empty label prints as "Polynomial ".
  out << (label.empty() ? std::string("Polynomial ") : label) << std::endl;
  out << "  Dimension " << dimension << std::endl;
  out << "  Degree    " << degree << std::endl;
  out << "  Terms     " << numTerms() << std::endl;
  out << "  Coeffs    ";
  for (int i = 0; i < coeffs.getSize(); ++i) out << coeffs[i] << " ";
  out << std::endl;
}

// ---- Least-squares fitting ----

template <class T>
void Polynomial<T>::approximate(const std::vector<Vector<T>>& x, const Vector<T>& y, int degree) {
  if (x.empty())
    raise<SizeError>("void Polynomial<T>::approximate(const vector<Vector<T> >&,const Vector<T>&,int)",
                     "No sample points");
  std::vector<Polynomial> basis, orthogonal;
  // The dimension comes from the first point, and checkFitInput then requires every point to match
  // it.
  buildBasis(degree, x[0].getSize(), basis);
  gramSchmidt(basis, x, orthogonal);
  approximate(orthogonal, x, y);
}

template <class T>
void Polynomial<T>::buildBasis(int degree, int dimension, std::vector<Polynomial>& basis) {
  // basis[i] is the monomial stored at index c - 1 - i, so the basis runs from the constant
  // upward: for degree 2 in two variables, 1, x1, x1², x0, x0x1, x0². Gram-Schmidt therefore
  // starts from the constant.
  const Polynomial p(degree, dimension);
  const int c = p.numTerms();
  basis.resize(c);
  for (int i = 0; i < c; ++i) {
    basis[i] = p;
    basis[i].coeffs[c - 1 - i] = T(1);
  }
}

template <class T>
void Polynomial<T>::checkFitInput(const std::vector<Polynomial>& in, const std::vector<Vector<T>>& x) {
  if (in.empty()) raise<SizeError>(gramSchmidtWhere, "No polynomials to orthogonalise");
  if (x.empty()) raise<SizeError>(gramSchmidtWhere, "No sample points");
  for (std::size_t i = 1; i < in.size(); ++i) {
    if (in[i].degree != in[0].degree) raise<SizeError>(gramSchmidtWhere, "Degree mismatch");
    if (in[i].dimension != in[0].dimension) raise<SizeError>(gramSchmidtWhere, "Dimension mismatch");
  }
  for (std::size_t l = 1; l < x.size(); ++l)
    if (x[l].getSize() != x[0].getSize()) raise<SizeError>(gramSchmidtWhere, "Size mismatch");
  if (in[0].dimension != x[0].getSize()) raise<SizeError>(gramSchmidtWhere, "Dimension mismatch");
}

template <class T>
void Polynomial<T>::gramSchmidt(const std::vector<Polynomial>& in, const std::vector<Vector<T>>& x,
                                std::vector<Polynomial>& out) {
  checkFitInput(in, x);
  const int m = static_cast<int>(in.size());
  // out may be in itself, and then the polynomials are orthogonalised in place without a copy.
  if (&out != &in) {
    out.resize(m);
    try {
      for (int i = 0; i < m; ++i) out[i] = in[i];
    } catch (Exception& error) {
      error.addCall(gramSchmidtWhere);
      throw Exception(error);
    }
  }
  orthogonalise(out, x);
}

// Modified Gram-Schmidt on the values at the points. The value table is updated with the same multiples
// as the coefficients instead of being evaluated again.
template <class T>
void Polynomial<T>::orthogonalise(std::vector<Polynomial>& out, const std::vector<Vector<T>>& x) {
  const int m = static_cast<int>(out.size());
  const int n = static_cast<int>(x.size());
  // The threshold is absolute, m times epsilon, and not scaled by the size of the values.
  const T tol = static_cast<T>(m) * Vector<T>::epsilon();
  std::vector<T> norm(m, T(0));
  Matrix<T> table(m, n);
  int discarded = 0;
  for (int i = 0; i < m; ++i) {
    Vector<T>& row = table[i];
    try {
      // Row i holds out[i] at every point. Subtracting f times row k below keeps it equal to the
      // values of the updated out[i], since evaluation is linear, so no second evaluation is
      // needed.
      for (int l = 0; l < n; ++l) row[l] = out[i].eval(x[l]);
    } catch (Exception& error) {
      error.addCall(gramSchmidtWhere);
      throw Exception(error);
    }
    for (int k = 0; k < i; ++k) {
      // Earlier polynomials whose norm is at most tol are not projected out; the negated test also
      // skips a NaN norm.
      if (!(norm[k] > tol)) continue;
      const Vector<T>& rowK = table[k];
      T s = T(0);
      for (int l = 0; l < n; ++l) s += row[l] * rowK[l];
      const T f = s / norm[k];
      out[i].addScaled(out[k], -f);
      for (int l = 0; l < n; ++l) row[l] -= f * rowK[l];
    }
    for (int l = 0; l < n; ++l) norm[i] += row[l] * row[l];
    // A discarded polynomial stays in out with its small norm; the warning below only counts them.
    if (!(norm[i] > tol)) ++discarded;
  }
  if (discarded != 0) {
    std::cerr << "Polynomial<T>::gramSchmidt(...): warning: " << discarded << " polynomial(s) discarded." << std::endl;
    std::cerr << "epsilon = " << tol << std::endl;
  }
}

template <class T>
void Polynomial<T>::approximate(const std::vector<Polynomial>& basis, const std::vector<Vector<T>>& x,
                                const Vector<T>& y) {
  if (y.getSize() != static_cast<int>(x.size()))
    raise<SizeError>(projectionWhere, "Sizes of input vectors x and y differ.");
  if (basis.empty()) raise<SizeError>(projectionWhere, "No basis polynomials");
  // Starts from the zero polynomial of the basis shape. Each basis polynomial q adds the
  // coefficient <y, q> / <q, q>, which gives the least-squares fit when the basis is orthogonal on
  // these points, as gramSchmidt makes it.
  reset(basis[0].degree, basis[0].dimension);
  const T tol = static_cast<T>(numTerms()) * Vector<T>::epsilon();
  for (int i = static_cast<int>(basis.size()) - 1; i >= 0; --i) {
    Polynomial q(basis[i]);
    T num = T(0), den = T(0);
    for (std::size_t l = 0; l < x.size(); ++l) {
      const T v = q.eval(x[l]);
      num += y[l] * v;
      den += v * v;
    }
    // Polynomials with a near-zero norm at the points are left out rather than divided by.
    if (std::fabs(den) > tol) {
      q *= num / den;
      *this += q;
    }
  }
}

template <class T>
T Polynomial<T>::innerProduct(const Polynomial& q, const std::vector<Vector<T>>& x) const {
  T sum = T(0);
  for (const Vector<T>& point : x) {
    const T v = eval(point);
    // When q is this polynomial, one evaluation per point is squared.
    sum += &q == this ? v * v : v * q.eval(point);
  }
  return sum;
}

template class Polynomial<float>;
template class Polynomial<double>;
template class Polynomial<long double>;
