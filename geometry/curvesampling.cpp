// Curve<T>: closest points, signatures, normals, splitting, joining and resampling.
#include <cmath>
#include <type_traits>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/curve.h"
#include "geometry/curveresampling.h"
#include "geometry/edge.h"

namespace {

const char* const notForInt = "Method not available for type 'int'";

}  // namespace

template <class T>
T Curve<T>::closestPoint(const Vector<T>& p, Vector<T>& out) const {
  T best = T(-1);
  bool found = false;
  Vector<T> q;
  __ConcreteEdgeIterator it(*this);
  for (Edge<T>* edge = it.current(); edge; it++, edge = it.current()) {
    edge->closestPoint(p, q);
    const T d = p.distance(q);
    if (!found || d < best) {
      out = q;
      best = d;
      found = true;
    }
  }
  return best;
}

template <class T>
Vector<T> Curve<T>::signature() const {
  const Vector<T> centre = this->cog();
  const int n = this->getSize();
  Vector<T> result(static_cast<unsigned int>(n));
  for (int i = 0; i < n; ++i) result[i] = (*this)[i].sdistance(centre);
  return result;
}

template <class T>
Vertices<T> Curve<T>::normals(int a, int b) const {
  const int n = this->getSize();
  Vertices<T> result(2, n, 0, 0);
  // Normal i from the tangent between vertices j and k: a quarter turn counter-clockwise of the unit tangent.
  auto normalAt = [&](int i, int j, int k) {
    Vector<T> tangent(2);
    tangent[0] = (*this)[j][a] - (*this)[k][a];
    tangent[1] = (*this)[j][b] - (*this)[k][b];
    tangent.normalize();
    result[i][0] = -tangent[1];
    result[i][1] = tangent[0];
  };
  if (n == 1) {
    // A lone vertex has no neighbour: the normal of a zero tangent.
    result[0][0] = -T(0);
    result[0][1] = T(0);
  }
  if (n < 2) return result;
  normalAt(0, 1, open ? 0 : n - 1);
  normalAt(n - 1, open ? n - 1 : 0, n - 2);
  for (int i = 1; i < n - 1; ++i) normalAt(i, i + 1, i - 1);
  return result;
}

template <class T>
std::vector<Curve<T>> Curve<T>::split(const std::vector<int>& cuts) const {
  const int n = this->getSize();
  const int m = static_cast<int>(cuts.size() / 2);
  // Each pair (s, e) cuts out edges s .. e; the pairs must run forward, inside the curve, without overlap,
  // or the removals from piece 0 would not be ranges.
  int previousEnd = 0;
  for (int k = 0; k < m; ++k) {
    const int s = cuts[2 * k], e = cuts[2 * k + 1];
    if (s < previousEnd || s >= e || e >= n)
      raise<ValueError>("std::vector<Curve<T>> Curve<T>::split(const std::vector<int>&) const",
                        "Invalid cut positions");
    previousEnd = e;
  }
  std::vector<Curve<T>> pieces(m + 1);
  for (int k = m; k >= 1; --k) {
    const int s = cuts[2 * k - 2], e = cuts[2 * k - 1];
    pieces[k] = *this;
    pieces[k].detach();
    pieces[k].removeOutside(s, e + 1 < n ? e + 1 : n - 1);
  }
  pieces[0] = *this;
  pieces[0].detach();
  for (int k = m; k >= 1; --k) pieces[0].remove(cuts[2 * k - 2] + 1, cuts[2 * k - 1]);
  return pieces;
}

template <class T>
std::vector<Curve<T>> Curve<T>::split(const Curve<T>& c, int a, int b) const {
  return split(intersectionIndexes(c, a, b));
}

template <class T>
Curve<T> Curve<T>::join(const Curve<T>& c) const {
  const int p = this->getSize(), q = c.getSize();
  if (p == 0 || q == 0)
    raise<SizeError>("Curve<T> Curve<T>::join(const Curve<T>&) const", "Cannot join a curve without vertices");
  int i = 0, j = 0;
  this->closestPoints(c, i, j);
  Curve<T> joined(this->getSpace(), p + q + 2, 0, 0, false);
  int r = 0;
  for (int k = 0; k <= i; ++k) joined[r++] = (*this)[k];
  for (int k = j; k < q; ++k) joined[r++] = c[k];
  for (int k = 0; k <= j; ++k) joined[r++] = c[k];
  for (int k = i; k < p; ++k) joined[r++] = (*this)[k];
  return joined;
}

template <class T>
void Curve<T>::resample(Curve<T>& out) const {
  out.setOpen(open);
  if (open)
    resamplePolyline(out);
  else
    resamplePolygon(out);
}

template <class T>
Curve<T> Curve<T>::resample(int m) const {
  if (m < 1) raise<ValueError>("Curve<T> Curve<T>::resample(int) const", "The number of vertices must be positive");
  Curve<T> result(this->getSpace(), m, 0, 0, false);
  resample(result);
  return result;
}

template <class T>
void Curve<T>::resamplePolygon(Curve<T>& out) const {
  if constexpr (std::is_integral_v<T>) {
    (void)out;
    raise<TypeError>("void Curve<T>::resamplePolygon(Curve&) const", notForInt);
  } else {
    CurveResampling<T>().apply(*this, out, out.getSize());
  }
}

template <class T>
void Curve<T>::resamplePolyline(Curve<T>& out) const {
  if constexpr (std::is_integral_v<T>) {
    // Integer curves get their end points; measuring an edge needs the norm that int refuses.
    const int n = this->getSize(), m = out.getSize();
    if (n < 1 || m < 1)
      raise<ValueError>("void Curve<T>::resamplePolyline(Curve&) const", "Cannot resample without vertices");
    out[0] = (*this)[0];
    out[m - 1] = (*this)[n - 1];
    if (n >= 2) raise<TypeError>("int Vector<int>::norm() const", notForInt);
  } else {
    CurveResampling<T>::polylineInto(*this, out);
  }
}

// The arc position L of the current reference segment's end is held in single precision in every
// instance; the comparison S > L therefore sees the rounded value.
template <class T>
void Curve<T>::resamplingError(const Curve<T>& reference, Vector<T>& errors, int a, int b) const {
  if constexpr (std::is_integral_v<T>) {
    (void)reference;
    (void)errors;
    (void)a;
    (void)b;
    raise<TypeError>("void Curve<int>::resamplingError(...) const", notForInt);
  } else {
    const int n = this->getSize(), last = reference.getSize() - 1;
    if (n < 1 || last < 1)
      raise<SizeError>("void Curve<T>::resamplingError(const Curve<T>&,Vector<T>&,int,int) const",
                       "The curve needs a vertex and the reference two");
    errors.setSize(n);
    errors[0] = T(0);
    T S = T(0);
    int c = 0, r = 1;
    float L = static_cast<float>((reference[1] - reference[0]).norm());
    for (int k = 1; k < n; ++k) {
      const Vector<T>& V = (*this)[k];
      S = S + (V - (*this)[k - 1]).norm();
      bool wrapped = false;
      while (S > L) {
        if (r == last) {
          // A second lap for one vertex means a reference of no length: stop on its closing edge.
          if (wrapped) break;
          c = last;
          r = 0;
          L = static_cast<float>(S);
          wrapped = true;
        } else {
          c = r;
          r = r + 1;
          L = static_cast<float>(L + (reference[r] - reference[c]).norm());
        }
      }
      const Vector<T>& P = reference[c];
      const Vector<T>& Q = reference[r];
      const T dx = Q[a] - P[a], dy = Q[b] - P[b];
      const T span = std::sqrt(dx * dx + dy * dy);
      const T vx = V[a] - P[a], vy = V[b] - P[b];
      // A segment of no length in the plane has no line: the distance to its point is taken instead.
      errors[k] = span > T(0) ? std::abs(vy * dx - vx * dy) / span : std::sqrt(vx * vx + vy * vy);
      L = static_cast<float>(S + (Q - V).norm());
    }
  }
}

// The members above, for the fixed list of coordinate types (the rest of Curve<T> is instantiated with it).
#define VYR_CURVE_SAMPLING(T)                                                                          \
  template T Curve<T>::closestPoint(const Vector<T>&, Vector<T>&) const;                               \
  template Vector<T> Curve<T>::signature() const;                                                      \
  template Vertices<T> Curve<T>::normals(int, int) const;                                              \
  template std::vector<Curve<T>> Curve<T>::split(const std::vector<int>&) const;                       \
  template std::vector<Curve<T>> Curve<T>::split(const Curve<T>&, int, int) const;                     \
  template Curve<T> Curve<T>::join(const Curve<T>&) const;                                             \
  template void Curve<T>::resample(Curve<T>&) const;                                                   \
  template Curve<T> Curve<T>::resample(int) const;                                                     \
  template void Curve<T>::resamplePolygon(Curve<T>&) const;                                            \
  template void Curve<T>::resamplePolyline(Curve<T>&) const;                                           \
  template void Curve<T>::resamplingError(const Curve<T>&, Vector<T>&, int, int) const;

VYR_CURVE_SAMPLING(int)
VYR_CURVE_SAMPLING(float)
VYR_CURVE_SAMPLING(double)
VYR_CURVE_SAMPLING(long double)
