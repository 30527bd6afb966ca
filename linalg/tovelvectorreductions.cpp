// Extremes, sums, differences, histograms and percentiles of Vector<T>.
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "foundation/valueerror.h"
#include "linalg/maths.h"
#include "linalg/tovelvector.h"
#include "linalg/tovelvectorarith.h"

using namespace VectorArith;

// Reduces a Vector<T> to its extremes and their positions, a [min, max] pair, the first match, a
// sum or product, running sums and products, lagged differences, masked or unmasked histogram
// counts, and a percentile. min, max, minPos and maxPos share extremePos and differ only in the
// comparison they pass. min, max, their positions, range, find, sum and prod raise SizeError on an
// empty vector, while csum and cprod return an empty vector. The macro at the end instantiates
// every one of these members for each type that VECTOR_FOR_EACH_TYPE lists.
static const char* const emptyMessage = "This vector is empty.";

// ---------------------------------------------------------------- extremes and search

// Only a strictly better element replaces the running one: ties keep the first position and a NaN never
// replaces, while a NaN in front stays.
template <class T, class Better>
static int extremePos(const T* x, int n, const char* where, Better better) {
  // `where` names the public member, so the error report points at the caller rather than this
  // helper.
  if (n == 0) raise<SizeError>(where, emptyMessage);
  int pos = 0;
  for (int i = 1; i < n; ++i)
    if (better(x[i], x[pos])) pos = i;
  return pos;
}

// The comparison is strict, so on {2, 1, 1} minPos stays at 1 when it meets the second 1.
template <class T>
static bool less(T a, T b) {
  return a < b;
}

template <class T>
static bool greater(T a, T b) {
  return a > b;
}

template <class T>
T Vector<T>::min() const {
  // For {3, NaN, 1}, less(NaN, 3) and less(1, 3) give false and true, so the position ends at 2
  // and the result is 1.
  return elements[extremePos(elements, size, "T Vector<T>::min() const", less<T>)];
}

template <class T>
T Vector<T>::max() const {
  return elements[extremePos(elements, size, "T Vector<T>::max() const", greater<T>)];
}

template <class T>
int Vector<T>::minPos() const {
  return extremePos(elements, size, "int Vector<T>::minPos() const", less<T>);
}

template <class T>
int Vector<T>::maxPos() const {
  return extremePos(elements, size, "int Vector<T>::maxPos() const", greater<T>);
}

template <class T>
Vector<T> Vector<T>::range() const {
  // The result holds the minimum at index 0 and the maximum at index 1.
  if (size == 0) raise<SizeError>("Vector<T> Vector<T>::range() const", emptyMessage);
  Vector r(2u);
  r.elements[0] = r.elements[1] = elements[0];
  for (int i = 1; i < size; ++i) {
    // The else is sound because r[0] <= r[1]: an element above the maximum cannot also be below
    // the minimum. For {5, 2, 9}, r goes {5, 5}, then {2, 5}, then {2, 9}.
    if (elements[i] > r.elements[1]) r.elements[1] = elements[i];
    else if (elements[i] < r.elements[0]) r.elements[0] = elements[i];
  }
  return r;
}

template <class T>
int Vector<T>::find(const T& x) const {
  // An empty vector raises here rather than returning -1.
  if (size == 0) raise<SizeError>("int Vector<T>::find(const T&) const", emptyMessage);
  for (int i = 0; i < size; ++i)
    if (elements[i] == x) return i;
  // -1 means that no element compares equal to x with ==, which is always the case for a NaN x.
  return -1;
}

// ---------------------------------------------------------------- sums, products and differences

template <class T>
T Vector<T>::sum() const {
  if (size == 0) raise<SizeError>("T Vector<T>::sum() const", emptyMessage);
  // Seeding with the first element rather than T(0) applies add only n - 1 times, so T needs no
  // zero.
  T s = elements[0];
  for (int i = 1; i < size; ++i) s = add(s, elements[i]);
  return s;
}

template <class T>
T Vector<T>::prod() const {
  if (size == 0) raise<SizeError>("T Vector<T>::prod() const", emptyMessage);
  T s = elements[0];
  for (int i = 1; i < size; ++i) s = mul(s, elements[i]);
  return s;
}

template <class T>
template <class Op>
Vector<T> Vector<T>::cumulated(Op op) const {
  // Each entry folds the next element into the previous result: csum of {1, 2, 3} is {1, 3, 6}.
  Vector r(static_cast<unsigned int>(size));
  if (size > 0) r.elements[0] = elements[0];
  for (int i = 1; i < size; ++i) r.elements[i] = op(r.elements[i - 1], elements[i]);
  return r;
}

template <class T>
Vector<T> Vector<T>::csum() const {
  return cumulated(add<T>);
}

template <class T>
Vector<T> Vector<T>::cprod() const {
  return cumulated(mul<T>);
}

template <class T>
Vector<T> Vector<T>::diff(int k) const {
  static const char* const where = "Vector<T> Vector<T>::diff(const int) const";
  // Checked before the sign, so k = 0 on an empty vector is a SizeError, while k = -1 there is a
  // RangeError.
  if (k >= size) raise<SizeError>(where, "This vector does not contain enough elements");
  if (k < 0) raise<RangeError>(where, "Negative lag");
  Vector r(static_cast<unsigned int>(size));
  // For {1, 4, 9} with k = 1 this gives 3 and 5.
  for (int i = 0; i < size - k; ++i) r.elements[i] = sub(elements[i + k], elements[i]);
  // The last k entries are zero-filled so the result keeps the input's length, giving {3, 5, 0}
  // above. k = 0 gives all zeros.
  for (int i = size - k; i < size; ++i) r.elements[i] = T(0);
  return r;
}

// ---------------------------------------------------------------- histograms

// Counts each element (those with a non-zero mask value, when there is a mask) in the bin that the
// bisection over the edges origin + mid * width finds; the edges are formed once, in T.
template <class T>
static Vector<unsigned int> binned(const Vector<T>& x, T origin, T width, int nbins, const Vector<T>* mask) {
  static const char* const where = "Vectorui Vector<T>::histogram(...)";
  bool anyCounted = false;
  // The scan stops at the first element that would be counted.
  for (int i = 0; i < x.getSize() && !anyCounted; ++i) anyCounted = !mask || !((*mask)[i] == T(0));
  // Zero bins are accepted only when nothing would be counted, as with an empty or fully masked
  // vector.
  if (nbins < 0 || (nbins == 0 && anyCounted)) raise<ValueError>(where, "Invalid number of bins");
  Vector<unsigned int> counts(static_cast<unsigned int>(nbins));
  counts.setZeros();
  Vector<T> edge(static_cast<unsigned int>(nbins));
  // edge[0] is never set: the bisection's mid is always at least 1, so edge[0] is never read
  // either.
  for (int mid = 1; mid < nbins; ++mid) edge[mid] = add(origin, mul(static_cast<T>(mid), width));
  for (int i = 0; i < x.getSize(); ++i) {
    if (mask && (*mask)[i] == T(0)) continue;
    // Values below the first edge land in bin 0 and values at or beyond the last in bin nbins - 1,
    // so nothing is dropped. With origin 0, width 10 and 4 bins, the edges are 10, 20 and 30. For
    // 25, mid 2 moves lo to 2 and mid 3 moves hi to 3, giving bin 2. -5 lands in bin 0, while 99
    // and a NaN land in bin 3.
    int lo = 0, hi = nbins;
    while (lo + 1 < hi) {
      const int mid = (lo + hi) / 2;
      // A value equal to an edge goes to the bin above it, because edge > x is then false.
      if (edge[mid] > x[i]) hi = mid;
      else lo = mid;
    }
    counts[lo] += 1u;
  }
  return counts;
}

template <class T>
Vector<unsigned int> Vector<T>::histogram(T origin, T width, int nbins) const {
  return binned<T>(*this, origin, width, nbins, nullptr);
}

template <class T>
Vector<unsigned int> Vector<T>::histogram(T origin, T width, int nbins, const Vector& mask) const {
  // Mask entries pair with elements by index, so the sizes must match.
  if (mask.size != size) raise<SizeError>("Vectorui Vector<T>::histogram(...)", "Incompatible mask size");
  return binned(*this, origin, width, nbins, &mask);
}

// ---------------------------------------------------------------- percentile

template <class T>
T Vector<T>::percentile(float p) const {
  static const char* const where = "T Vector::percentile(const float) const";
  // Indexing the sorted order directly requires an increasing vector.
  if (!isIncreasing()) raise<UsageError>(where, "This vector is not sorted in increasing order");
  // Written as a negation so that a NaN p fails the range test too.
  if (!(p >= 0.0f && p <= 100.0f)) raise<RangeError>(where, "Percentage out of range");
  // q maps 0 to the first index and 100 to the last: for 5 elements and p = 30, q = 30 * 4 / 100 =
  // 1.2.
  const double q = static_cast<double>(p) * (static_cast<double>(size) - 1.0) / 100.0;
  return elements[Maths::fround(q)];
}

#define VECTOR_REDUCTIONS(T)                                                              \
  template T Vector<T>::min() const;                                                      \
  template T Vector<T>::max() const;                                                      \
  template Vector<T> Vector<T>::range() const;                                            \
  template int Vector<T>::find(const T&) const;                                           \
  template int Vector<T>::minPos() const;                                                 \
  template int Vector<T>::maxPos() const;                                                 \
  template T Vector<T>::sum() const;                                                      \
  template T Vector<T>::prod() const;                                                     \
  template Vector<T> Vector<T>::csum() const;                                             \
  template Vector<T> Vector<T>::cprod() const;                                            \
  template Vector<T> Vector<T>::diff(int) const;                                          \
  template Vector<unsigned int> Vector<T>::histogram(T, T, int) const;                    \
  template Vector<unsigned int> Vector<T>::histogram(T, T, int, const Vector<T>&) const; \
  template T Vector<T>::percentile(float) const;
// Instantiates all the reductions listed above for each type in VECTOR_FOR_EACH_TYPE.
VECTOR_FOR_EACH_TYPE(VECTOR_REDUCTIONS)
