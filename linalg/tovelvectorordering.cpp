// Ordering, shuffling, correlation and convolution of Vector<T>.
#include <utility>

#include "foundation/randomgenerator.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "linalg/tovelvector.h"
#include "linalg/tovelvectorarith.h"

using namespace VectorArith;

// ---------------------------------------------------------------- ordering

template <class T>
int Vector<T>::__compare(const void* a, const void* b) {
  const T& x = *static_cast<const T*>(a);
  const T& y = *static_cast<const T*>(b);
  if (x == y) return 0;
  if (x < y) return -1;
  return 1;
}

template <class T>
void Vector<T>::sort() {
  sortAscending(elements, size);
}

template <class T>
void Vector<T>::reverse() {
  for (int i = 0, j = size - 1; i < j; ++i, --j) ::std::swap(elements[i], elements[j]);
}

// ---------------------------------------------------------------- shuffling

// n random transpositions, two draws each, so the generator always advances by 2n draws.
template <class T>
void Vector<T>::shuffle(RandomGenerator& g) {
  const auto pick = [&g, this]() {
    const long k = g.uniformL(static_cast<long>(size));
    return k < 0 ? 0 : (k >= size ? size - 1 : static_cast<int>(k));
  };
  for (int step = 0; step < size; ++step) {
    const int a = pick();
    const int b = pick();
    ::std::swap(elements[a], elements[b]);
  }
}

// The entries must name positions of this vector; they are checked before anything moves.
template <class T>
static void checkPermutation(const Vector<int>& p, int n, const char* where) {
  if (p.getSize() != n) raise<SizeError>(where, "Permutation size differs from number of elements");
  for (int i = 0; i < n; ++i)
    if (p[i] < 0 || p[i] >= n) raise<RangeError>(where, "Permutation entry out of range");
}

template <class T>
void Vector<T>::shuffle(const Vector<int>& p) {
  checkPermutation<T>(p, size, "void Vector<T>::shuffle(const Vector<int>&)");
  if (size == 0) return;
  const Vector c(*this);
  for (int i = 0; i < size; ++i) elements[i] = c.elements[p[i]];
}

template <class T>
void Vector<T>::unshuffle(const Vector<int>& p) {
  checkPermutation<T>(p, size, "void Vector<T>::unshuffle(const Vector<int>&)");
  if (size == 0) return;
  const Vector c(*this);
  for (int i = 0; i < size; ++i) elements[p[i]] = c.elements[i];
}

// ---------------------------------------------------------------- correlation

// One output of the correlation at position i, with every sample and tap tested: the centre product,
// then the pairs at distance d while both samples and both taps exist, then what remains on one side.
template <class T>
static T correlationAt(const T* x, int n, const T* k, int m, int i) {
  const int h = m / 2;
  T r = mul(x[i], k[h]);
  int d = 1;
  for (; i - d >= 0 && i + d < n && h - d >= 0 && h + d < m; ++d)
    r = add(r, add(mul(x[i + d], k[h + d]), mul(x[i - d], k[h - d])));
  for (int e = d; i + e < n && h + e < m; ++e) r = add(r, mul(x[i + e], k[h + e]));
  for (int e = d; i - e >= 0 && h - e >= 0; ++e) r = add(r, mul(x[i - e], k[h - e]));
  return r;
}

// The same where the whole window lies inside the vector: no index tests in the loops.
template <class T>
static T correlationInside(const T* x, const T* k, int m, int i) {
  const int h = m / 2;
  const int right = m - 1 - h;  // taps right of the centre; the left side has h >= right
  T r = mul(x[i], k[h]);
  for (int d = 1; d <= right; ++d) r = add(r, add(mul(x[i + d], k[h + d]), mul(x[i - d], k[h - d])));
  for (int d = right + 1; d <= h; ++d) r = add(r, mul(x[i - d], k[h - d]));
  return r;
}

static const char* const emptyKernel = "The kernel is empty";

template <class T>
Vector<T> Vector<T>::corr(const Vector& k) const {
  if (k.size == 0 && size > 0) raise<SizeError>("Vector<T> Vector<T>::corr(const Vector&) const", emptyKernel);
  Vector r(static_cast<unsigned int>(size));
  const int m = k.size;
  const int h = m / 2;
  const int firstInside = h;
  const int lastInside = size - (m - h);  // the window of i ends at i + m - 1 - h
  for (int i = 0; i < size; ++i) {
    if (i >= firstInside && i <= lastInside) r.elements[i] = correlationInside(elements, k.elements, m, i);
    else r.elements[i] = correlationAt(elements, size, k.elements, m, i);
  }
  return r;
}

// Masked correlation: a masked-out position is copied; around a position in the mask, a missing sample
// (masked out or beyond an end) is replaced by its mirror image about that position.
template <class T>
static T maskedCorrelationAt(const T* x, const T* w, int n, const T* k, int m, int i) {
  const int h = m / 2;
  T r = mul(x[i], k[h]);
  for (int d = 1; d <= h; ++d) {
    const int L = i - d, R = i + d;
    const bool leftInside = L >= 0, rightInside = R < n;
    const bool left = leftInside && !(w[L] == T(0));
    const bool right = rightInside && !(w[R] == T(0));
    const T kl = k[h - d];
    const T kr = h + d < m ? k[h + d] : T(0);  // an even kernel's outermost tap has no partner
    if (left && right) {
      r = add(r, mul(x[L], kl));
      r = add(r, mul(x[R], kr));
    } else if (left || right) {
      const T xp = left ? x[L] : x[R];
      if (leftInside && rightInside) {
        r = add(r, mul(xp, kl));
        r = add(r, mul(xp, kr));
      } else {
        r = add(r, mul(add(kl, kr), xp));
      }
    }
  }
  return r;
}

template <class T>
Vector<T> Vector<T>::corr(const Vector& k, const Vector& w) const {
  static const char* const where = "Vector<T> Vector<T>::corr(const Vector&, const Vector&) const";
  if (w.size != size) raise<SizeError>(where, "The mask is not the same length as this vector");
  if (k.size == 0 && size > 0) raise<SizeError>(where, emptyKernel);
  Vector r(static_cast<unsigned int>(size));
  for (int i = 0; i < size; ++i) {
    if (w.elements[i] == T(0)) r.elements[i] = elements[i];
    else r.elements[i] = maskedCorrelationAt(elements, w.elements, size, k.elements, k.size, i);
  }
  return r;
}

template <class T>
Vector<T> Vector<T>::conv(const Vector& k) const {
  Vector reversed(k);
  reversed.reverse();
  return corr(reversed);
}

template <class T>
Vector<T> Vector<T>::conv(const Vector& k, const Vector& w) const {
  Vector reversed(k);
  reversed.reverse();
  return corr(reversed, w);
}

#define VECTOR_ORDERING(T)                                                        \
  template int Vector<T>::__compare(const void*, const void*);                    \
  template void Vector<T>::sort();                                                \
  template void Vector<T>::reverse();                                             \
  template void Vector<T>::shuffle(RandomGenerator&);                             \
  template void Vector<T>::shuffle(const Vector<int>&);                           \
  template void Vector<T>::unshuffle(const Vector<int>&);                         \
  template Vector<T> Vector<T>::corr(const Vector<T>&) const;                     \
  template Vector<T> Vector<T>::corr(const Vector<T>&, const Vector<T>&) const;   \
  template Vector<T> Vector<T>::conv(const Vector<T>&) const;                     \
  template Vector<T> Vector<T>::conv(const Vector<T>&, const Vector<T>&) const;
VECTOR_FOR_EACH_TYPE(VECTOR_ORDERING)
