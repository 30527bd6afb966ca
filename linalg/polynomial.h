#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "linalg/tovelvector.h"

// A polynomial in `dimension` variables x0, x1, ... holding one coefficient for every monomial of total
// degree at most `degree`. Coefficients are stored in descending lexicographic order of the exponent
// tuples (x0^degree first, the constant last). A monomial trie over dimension + 1 levels addresses them:
// level i holds the partial exponent tuples of the first i variables, so the nodes of the last level are
// the coefficients themselves. Provided for float, double and long double.
template <class T>
class Polynomial {
public:
  // ValueError for a negative degree or dimension, RangeError for more terms than an int can count.
  explicit Polynomial(int degree = 0, int dimension = 0);
  Polynomial(const Polynomial& other);
  Polynomial& operator=(const Polynomial& other);
  ~Polynomial() { destroy(); }

  // Sets the shape; every coefficient becomes 0, also when the shape is unchanged.
  void reset(int degree, int dimension);
  void setDegree(int degree) { reset(degree, dimension); }
  void setDimension(int dimension) { reset(degree, dimension); }
  int getDegree() const { return degree; }
  int getDimension() const { return dimension; }
  int numTerms() const;

  // Coefficient index of a monomial, exponent of x0 first, or as comma-separated text ("0,2").
  // RangeError for negative exponents, a total above the degree or too few exponents in the text.
  int locate(const int* exponents) const;
  int locate(const std::string& exponents) const;
  void setCoeff(const int* exponents, T value);
  void setCoeff(const std::string& exponents, T value);
  T getCoeff(const int* exponents) const;
  T getCoeff(const std::string& exponents) const;
  const Vector<T>& getCoeffs() const { return coeffs; }

  // Value at the point x (x[j] for variable j); SizeError when x has fewer values than variables.
  T eval(const Vector<T>& x) const;
  Polynomial derivative(int index) const;

  void operator+=(const Polynomial& other);
  void operator-=(const Polynomial& other);
  Polynomial operator+(const Polynomial& other) const;
  Polynomial operator-(const Polynomial& other) const;
  void operator*=(T s);
  void operator/=(T s);
  Polynomial operator*(T s) const;
  Polynomial operator/(T s) const;

  void print(const std::string& label, std::ostream& out) const;

  // Least-squares fit of the given degree, in as many variables as the first point has coordinates.
  void approximate(const std::vector<Vector<T>>& x, const Vector<T>& y, int degree);
  // All monomials of the degree and dimension, constant first.
  static void buildBasis(int degree, int dimension, std::vector<Polynomial>& basis);
  // Modified Gram-Schmidt on the values at the points; polynomials that become negligible there stay in
  // `out` but take no further part, and are counted in a warning on standard error.
  static void gramSchmidt(const std::vector<Polynomial>& in, const std::vector<Vector<T>>& x,
                          std::vector<Polynomial>& out);
  // This becomes the sum of the projections of y onto the (orthogonal) basis polynomials.
  void approximate(const std::vector<Polynomial>& basis, const std::vector<Vector<T>>& x, const Vector<T>& y);
  T innerProduct(const Polynomial& q, const std::vector<Vector<T>>& x) const;

  // The two halves of reset: create assumes no trie; destroy leaves degree 0 and dimension 0.
  void create();
  void destroy();

private:
  void checkShape(const Polynomial& other, const char* where) const;
  void addScaled(const Polynomial& other, T factor);
  int checkedIndex(const int* exponents, const char* where) const;
  static std::vector<int> parseExponents(const std::string& text, int count);
  static void checkFitInput(const std::vector<Polynomial>& in, const std::vector<Vector<T>>& x);
  static void orthogonalise(std::vector<Polynomial>& out, const std::vector<Vector<T>>& x);

  int degree;
  int dimension;
  Vector<T> coeffs;
  mutable Vector<T> work;  // scratch of eval, so that repeated evaluations allocate nothing
  std::vector<int> levelSize;
  std::vector<std::vector<int>> levelExp;
  std::vector<std::vector<int>> firstChild;
};
