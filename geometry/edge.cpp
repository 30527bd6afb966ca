/*
 * Implements the tests of a two-vertex segment: its closest point to a given point, whether its
 * projection onto two chosen axes meets another's, and where it meets the plane n·x = d. The
 * projected test compares 2D cross products instead of quotients, so its range checks are exact.
 * projectionIntersects and projectionIntersectsLine differ only in whether the other segment is
 * bounded at its ends. With integral T some results are rounded, and the plane test raises a
 * TypeError.
 */
#include "geometry/edge.h"

#include <type_traits>

#include "foundation/typeerror.h"

template <class T>
Edge<T>::Edge() {
  this->open = true;
}

template <class T>
Edge<T>::Edge(int dim) : Curve<T>(dim, 2, 2, 2, true) {}

template <class T>
Edge<T>::Edge(const Vertices<T>& v, int i, int j) {
  this->open = true;
  // The edge takes v's server, when v has one, so that the two indices below name the vertices
  // held in v's slots i and j.
  if (v.getServer()) this->setServer(const_cast<VertexServer<T>&>(*v.getServer()));
  this->indices = {v.getIndex(i), v.getIndex(j)};
}

template <class T>
Edge<T>::Edge(const Edge<T>& e) : Curve<T>(e) {}

template <class T>
Edge<T>::~Edge() {}

template <class T>
Edge<T>& Edge<T>::operator=(const Edge<T>& e) {
  this->assign(e);
  return *this;
}

template <class T>
Edge<T>* Edge<T>::clone() const {
  return new Edge<T>(*this);
}

template <class T>
T Edge<T>::closestPoint(const Vector<T>& p, Vector<T>& out) const {
  const Vector<T>& A = this->vertex(0);
  const Vector<T>& B = this->vertex(1);
  const Vector<T> d = B - A;
  const Vector<T> w = p - A;
  const T dd = d.scalarProduct(d);
  // A zero-length edge has no direction: its closest point is A (the quotient would be undefined).
  const T t = dd == T(0) ? T(0) : d.scalarProduct(w) / dd;
  // t is returned unclamped, as the parameter of p's projection along AB: A = (0,0), B = (2,0), p
  // = (1,5) give t = 2/4 = 0.5 and out (1,0), while p = (3,0) gives t = 1.5 and out B. With
  // integral T the division truncates, so the first case gives t = 0 and out A.
  if constexpr (std::is_integral_v<T>) {
    out = t <= 0 ? A : B;
  } else if (t <= T(0)) {
    out = A;
  } else if (t >= T(1)) {
    out = B;
  } else {
    out = A + d * t;
  }
  return t;
}

namespace {

template <class T>
bool inUnitRange(T numerator, T D) {
  // Tells whether numerator / D lies in [0, 1] without dividing, for D of either sign: with D =
  // -4, numerator -2 passes and 2 fails.
  return D > T(0) ? (T(0) <= numerator && numerator <= D) : (D <= numerator && numerator <= T(0));
}

}  // namespace

template <class T>
bool Edge<T>::projectionsMeet(const T* p0, const T* p1, const T* q0, const T* q1, bool whole, T* S, T* D) {
  const T dPa = p1[0] - p0[0], dPb = p1[1] - p0[1];
  const T dQa = q1[0] - q0[0], dQb = q1[1] - q0[1];
  const T ea = q0[0] - p0[0], eb = q0[1] - p0[1];
  // d is the 2D cross product of the two directions; zero means parallel segments, which are
  // reported as not meeting even when they overlap.
  const T d = dPa * dQb - dPb * dQa;
  if (d == T(0)) return false;
  // s / d is the meeting point's parameter along p and r / d its parameter along q: for p from
  // (0,0) to (2,0) and q from (1,-1) to (1,1), d = 4, s = 2 and r = 2, so both are halfway.
  const T s = ea * dQb - eb * dQa;
  if (!inUnitRange(s, d)) return false;
  if (whole) {
    const T r = ea * dPb - eb * dPa;
    if (!inUnitRange(r, d)) return false;
  }
  if (S) *S = s;
  if (D) *D = d;
  return true;
}

template <class T>
bool Edge<T>::projectionTest(const Edge<T>& other, int a, int b, Vector<T>* out, bool whole) const {
  const Vector<T>& P0 = this->vertex(0);
  const Vector<T>& P1 = this->vertex(1);
  const Vector<T>& Q0 = other.vertex(0);
  const Vector<T>& Q1 = other.vertex(1);
  const T p0[2] = {P0[a], P0[b]}, p1[2] = {P1[a], P1[b]}, q0[2] = {Q0[a], Q0[b]}, q1[2] = {Q1[a], Q1[b]};
  T S = T(0), D = T(0);
  if (!projectionsMeet(p0, p1, q0, q1, whole, &S, &D)) return false;
  if (!out) return true;
  const T dPa = p1[0] - p0[0], dPb = p1[1] - p0[1];
  Vector<T> point(2u);
  if constexpr (std::is_integral_v<T>) {
    const float s = float(S) / float(D);
    point[0] = T(float(P0[a]) + s * float(dPa));
    point[1] = T(float(P0[b]) + s * float(dPb));
  } else {
    const T s = T(float(S)) / D;
    point[0] = P0[a] + s * dPa;
    point[1] = P0[b] + s * dPb;
  }
  *out = point;
  return true;
}

template <class T>
bool Edge<T>::projectionIntersects(const Edge<T>& other, int a, int b, Vector<T>* out) const {
  return projectionTest(other, a, b, out, true);
}

template <class T>
bool Edge<T>::projectionIntersectsLine(const Edge<T>& other, int a, int b, Vector<T>* out) const {
  return projectionTest(other, a, b, out, false);
}

template <class T>
int Edge<T>::intersects(const Vector<T>& n, T d, Vector<T>& out) const {
  if constexpr (std::is_integral_v<T>) {
    raise<TypeError>("int Edge<int>::intersects(...)", "Method not available for type 'int'");
  } else {
    const Vector<T>& A = this->vertex(0);
    const Vector<T>& B = this->vertex(1);
    const T eA = A.scalarProduct(n);
    const T eB = B.scalarProduct(n);
    if (eA == eB) {
      if (eA != d) return 0;
      out = A;
      return 2;
    }
    // s is where the edge's height along n reaches d: eA = 1, eB = 3 and d = 2 give s = 0.5.
    // Either end, hit exactly, also counts as a meeting.
    const T s = (d - eA) / (eB - eA);
    if (s > T(0) && s < T(1)) {
      out = A + (B - A) * s;
      return 1;
    }
    if (s == T(0)) {
      out = A;
      return 1;
    }
    if (s == T(1)) {
      out = B;
      return 1;
    }
    return 0;
  }
}

template class Edge<int>;
template class Edge<float>;
template class Edge<double>;
template class Edge<long double>;
