#pragma once
#include <iosfwd>
#include <string>
#include <vector>

template <class T>
class Matrix;
template <class T>
class Numbers;
class RandomGenerator;

// Raised from the inline storage members; defined once in tovelvector.cpp so that this header
// does not pull in the error classes.
namespace VectorStorage {
[[noreturn]] void raiseShallowResize(const char* where);
[[noreturn]] void raiseNegativeSize();
}  // namespace VectorStorage

// The system's dense one-dimensional array: a size and one heap array of exactly that many elements
// (no spare capacity, no array at all when empty). A shallow vector views an array it does not own
// and refuses everything that would replace that array. A borrowing vector also uses an array that
// its lender keeps alive (a vertex store hands out its slots' coordinates in blocks), but behaves as
// an ordinary vector: given another size it takes an array of its own.
//
// All members exist for bool, char, unsigned char, short, unsigned short, int, unsigned int, float,
// double and long double. Other element types (contour tags, std::vector rows) get only the storage
// members, which are therefore defined here.
template <class T>
class Vector {
public:
  // ---- Construction, sizing and access ----
  Vector() : size(0), shallow(false), borrowed(false), elements(nullptr) {}
  explicit Vector(unsigned int n) : size(0), shallow(false), borrowed(false), elements(nullptr) {
    setSize(checkedSize(n));
  }
  Vector(const Vector& v) : size(0), shallow(false), borrowed(false), elements(nullptr) { copyElements(v); }
  // Takes an owned array; a shallow or borrowing source keeps its array, so its elements are copied.
  // Not noexcept for that reason: the copy allocates.
  Vector(Vector&& v) : size(0), shallow(false), borrowed(false), elements(nullptr) {
    if (!v.ownsElements()) {
      copyElements(v);
    } else {
      size = v.size;
      elements = v.elements;
      v.size = 0;
      v.elements = nullptr;
    }
  }
  Vector(const ::std::vector<T>& v) : size(0), shallow(false), borrowed(false), elements(nullptr) {
    setSize(checkedSize(v.size()));
    for (int i = 0; i < size; ++i) elements[i] = v[i];
  }
  ~Vector() {
    if (ownsElements()) delete[] elements;
  }

  // A vector over storage it does not own; it never frees it and never resizes.
  static Vector view(T* array, int n) { return Vector(array, n, true); }
  // Makes this vector use n elements of array, which the caller keeps alive for as long as this
  // vector may use it; the former elements are released. A shallow vector refuses, as for setSize.
  void borrow(T* array, int n) {
    if (shallow) VectorStorage::raiseShallowResize("void Vector<T>::setSize(const int)");
    if (ownsElements()) delete[] elements;
    elements = n > 0 ? array : nullptr;
    size = elements ? n : 0;
    borrowed = elements != nullptr;
  }

  int getSize() const { return size; }
  // A new size loses the old elements; the current size keeps them and allocates nothing.
  void setSize(int n) {
    if (n == size) return;
    if (shallow) VectorStorage::raiseShallowResize("void Vector<T>::setSize(const int)");
    if (n < 0) VectorStorage::raiseNegativeSize();
    T* fresh = n > 0 ? new T[n] : nullptr;
    if (ownsElements()) delete[] elements;
    elements = fresh;
    borrowed = false;
    size = n;
  }
  T& operator[](int i) { return elements[i]; }
  const T& operator[](int i) const { return elements[i]; }
  T* data() { return elements; }
  const T* data() const { return elements; }
  bool isShallow() const { return shallow; }

  Vector& operator=(const Vector& v) {
    if (this == &v) return *this;
    setSize(v.size);
    for (int i = 0; i < size; ++i) elements[i] = v.elements[i];
    return *this;
  }

  // ---- Bulk setters ----
  void fill(T x);
  void setZeros();
  void setZeros(int n);
  void setOnes();
  void setOnes(int n);
  void setCanonical(int i);
  void setSequence(T step);
  void setSequence(T start, T step);
  void apply(T (*f)(T));

  // ---- Copying and combining ----
  void swap(Vector& v);
  Vector copy(int first, int last) const;
  void paste(int pos, const Vector& v);
  void append(const Vector& v);
  void prepend(const Vector& v);

  // ---- Comparison and conversion ----
  bool operator==(const Vector& v) const;
  bool operator!=(const Vector& v) const;
  // Provided from unsigned int, int, float, double and long double to int, float, double and long double.
  template <class U>
  Vector<U> toType() const;

  // ---- Printing under the Tovel output settings ----
  void print(const ::std::string& label, ::std::ostream& stream) const;
  void print(const ::std::string& label = "") const;

  // ---- Element-wise arithmetic; in-place forms return nothing ----
  Vector operator-() const;
  Vector operator+(const Vector& v) const;
  Vector operator-(const Vector& v) const;
  Vector operator/(const Vector& v) const;
  Vector pointwiseProduct(const Vector& v) const;
  void operator+=(const Vector& v);
  void operator-=(const Vector& v);
  void operator/=(const Vector& v);
  void operator+=(T s);
  void operator-=(T s);
  void operator*=(T s);
  void operator/=(T s);
  Vector operator+(T s) const;
  Vector operator-(T s) const;
  Vector operator*(T s) const;
  Vector operator/(T s) const;

  // ---- Products, norms and distances ----
  Vector vectorProduct(const Vector& v) const;
  Matrix<T> outerProduct(const Vector& v) const;
  T scalarProduct(const Vector& v) const;
  T snorm() const;
  T norm() const;
  void normalize();
  T sdistance(const Vector& v) const;
  T distance(const Vector& v) const;
  T manhattanDistance(const Vector& v) const;
  T angle(const Vector& v) const;
  int closestAxis() const;
  void householderVector(T& beta);
  void householderVector(Vector& v, T& beta) const;
  static T epsilon();

  // ---- Extremes, sums, differences and histograms ----
  T min() const;
  T max() const;
  Vector range() const;
  int find(const T& x) const;
  int minPos() const;
  int maxPos() const;
  T sum() const;
  T prod() const;
  Vector csum() const;
  Vector cprod() const;
  Vector diff(int k) const;
  Vector<unsigned int> histogram(T origin, T width, int nbins) const;
  Vector<unsigned int> histogram(T origin, T width, int nbins, const Vector& mask) const;
  T percentile(float p) const;

  // ---- Moments and robust statistics ----
  T mean() const;
  T median() const;
  T sse() const;
  T var() const;
  T std() const;
  T mad() const;
  T sem(bool sample) const;
  Numbers<T> numbers() const;

  // ---- Ordering, shuffling and correlation ----
  static int __compare(const void* a, const void* b);
  void sort();
  void reverse();
  void shuffle(RandomGenerator& g);
  void shuffle(const Vector<int>& p);
  void unshuffle(const Vector<int>& p);
  Vector corr(const Vector& k) const;
  Vector corr(const Vector& k, const Vector& w) const;
  Vector conv(const Vector& k) const;
  Vector conv(const Vector& k, const Vector& w) const;

  // ---- Monotonicity and symmetry ----
  bool isConstant() const;
  bool isIncreasing() const;
  bool isDecreasing() const;
  bool isSymmetrical() const;
  bool isAntiSymmetrical() const;

protected:
  // The flags sit beside the size, so a vector takes two words: vertex stores hold one per vertex.
  int size;
  bool shallow;
  bool borrowed;
  T* elements;

private:
  Vector(T* array, int n, bool)
      : size(n < 0 ? 0 : n), shallow(true), borrowed(false), elements(n > 0 ? array : nullptr) {}

  bool ownsElements() const { return !shallow && !borrowed; }

  // Sizes above the largest int are refused rather than stored as negative sizes.
  template <class N>
  static int checkedSize(N n) {
    if (n > static_cast<N>(0x7fffffff)) VectorStorage::raiseNegativeSize();
    return static_cast<int>(n);
  }
  void copyElements(const Vector& v) {
    setSize(v.size);
    for (int i = 0; i < size; ++i) elements[i] = v.elements[i];
  }
  void checkDivisors(const Vector& v, const char* where) const;
  template <class Op>
  Vector combined(const Vector& v, const char* where, const char* what, Op op) const;
  template <class Op>
  void combine(const Vector& v, const char* where, Op op);
  template <class Op>
  Vector cumulated(Op op) const;
};

typedef Vector<bool> Vectorb;
typedef Vector<int> Vectori;
typedef Vector<unsigned int> Vectorui;
typedef Vector<float> Vectorf;
typedef Vector<double> Vectord;
typedef Vector<long double> Vectorld;
