/*
 * Triangle geometry over three vertex indexes into a shared vertex server. The normal is worked
 * out on bare coordinates, so a mesh can call it without building a triangle per face. Containment
 * and edge crossing both test the plane through V0 along a given normal first. They then drop the
 * normal's dominant coordinate and hand the two remaining ones to the curve's own two-dimensional
 * tests. The closest point clamps the parametric point V0 + s e0 + t e1 into the triangle region
 * by region. The integer instantiation refuses normalisation and the closest point.
 */
#include "geometry/triangle.h"

#include <cmath>
#include <type_traits>

#include "foundation/typeerror.h"
#include "geometry/edge.h"

namespace {

// The two coordinates that remain when the normal's dominant coordinate is dropped.
template <class T>
void projectionAxes(const Vector<T>& normal, int& a, int& b) {
  const int k = normal.closestAxis();
  // For k = 0 this gives axes (1, 2), for k = 1 (0, 2) and for k = 2 (0, 1).
  a = k == 0 ? 1 : 0;
  b = k >= 2 ? 1 : 2;
}

}  // namespace

template <class T>
Triangle<T>::Triangle() : Curve<T>() {}

template <class T>
Triangle<T>::Triangle(int dimension) : Curve<T>(dimension, 3, 0, 0, false) {}

template <class T>
Triangle<T>::Triangle(const Vertices<T>& vertices, int i, int j, int k) : Curve<T>() {
  // Only the server and three indexes are taken: no coordinates are stored in the triangle itself.
  if (vertices.getServer() != nullptr) this->setServer(const_cast<VertexServer<T>&>(*vertices.getServer()));
  this->indices = {vertices.getIndex(i), vertices.getIndex(j), vertices.getIndex(k)};
}

template <class T>
Triangle<T>::Triangle(const Triangle<T>& other) : Curve<T>(other) {}

template <class T>
Triangle<T>::~Triangle() {}

template <class T>
Triangle<T>* Triangle<T>::clone() const {
  return new Triangle<T>(*this);
}

template <class T>
void Triangle<T>::crossNormal(const Vector<T>& v0, const Vector<T>& v1, const Vector<T>& v2, bool unit,
                              T out[3]) {
  // Only the vector operations know the texts of these refusals; with a point that is not three-dimensional
  // the difference or the product always throws.
  if (v0.getSize() != 3 || v1.getSize() != 3 || v2.getSize() != 3) (v1 - v0).vectorProduct(v2 - v1);
  crossNormal(v0.data(), v1.data(), v2.data(), unit, out);
}

template <class T>
void Triangle<T>::crossNormal(const T* v0, const T* v1, const T* v2, bool unit, T out[3]) {
  // Example: V0 = (0,0,0), V1 = (1,0,0), V2 = (1,1,0) give a = (1,0,0), b = (0,1,0) and out =
  // (0,0,1), so a counterclockwise turn seen from +z points along +z.
  const T a0 = v1[0] - v0[0], a1 = v1[1] - v0[1], a2 = v1[2] - v0[2];
  const T b0 = v2[0] - v1[0], b1 = v2[1] - v1[1], b2 = v2[2] - v1[2];
  out[0] = a1 * b2 - a2 * b1;
  out[1] = a2 * b0 - a0 * b2;
  out[2] = a0 * b1 - a1 * b0;
  if (unit) unitLength(out);
}

template <class T>
void Triangle<T>::unitLength(T out[3]) {
  if constexpr (std::is_integral_v<T>) {
    (void)out;
    Vector<T>(3).normalize();  // the integer normalisation refuses with its own error
  } else {
    T squares = T(0);
    for (int c = 0; c < 3; ++c) squares = squares + out[c] * out[c];
    const T norm = std::sqrt(squares);
    // A zero norm, from a degenerate triangle, leaves the zero vector instead of dividing by zero.
    if (norm > T(0))
      for (int c = 0; c < 3; ++c) out[c] = out[c] / norm;
  }
}

template <class T>
Vector<T> Triangle<T>::normal(bool unit) const {
  Vector<T> n(3);
  crossNormal((*this)[0], (*this)[1], (*this)[2], unit, n.data());
  return n;
}

template <class T>
bool Triangle<T>::contains(const Vector<T>& point, const Vector<T>& normal) const {
  const Vector<T> d = (*this)[0] - point;
  const T offset = d.scalarProduct(normal);
  // The negated comparison also refuses a NaN offset. The offset is not divided by the normal's
  // length, so with the non-unit normal from the one-argument form the tolerance shrinks as the
  // triangle grows.
  if (!(std::abs(offset) < Vector<T>::epsilon())) return false;
  int a, b;
  projectionAxes(normal, a, b);
  return Curve<T>::contains(point, a, b);
}

template <class T>
bool Triangle<T>::contains(const Vector<T>& point) const {
  return contains(point, normal(false));
}

template <class T>
int Triangle<T>::intersects(Edge<T>& edge, Vector<T>& point, const Vector<T>& normal) const {
  const int plane = edge.intersects(normal, (*this)[0].scalarProduct(normal), point);
  if (plane == 0) return 0;
  int a, b;
  projectionAxes(normal, a, b);
  if (plane == 2) return Curve<T>::intersects(edge, a, b) ? 2 : 0;
  // For a single crossing point (plane == 1), the point must lie inside the projected triangle
  // before any side is checked.
  if (!Curve<T>::contains(point, a, b)) return 0;
  const T eps = Vector<T>::epsilon();
  // The tolerance is (2 eps) squared because it is compared with a squared cross-product length. A
  // crossing point almost collinear with a side's two corners gives a near-zero cross product and
  // counts as a degenerate meeting.
  const T tolerance = (eps + eps) * (eps + eps);
  for (int side = 0; side < 3; ++side) {
    const Vector<T> x = (point - (*this)[side]).vectorProduct(point - (*this)[(side + 1) % 3]);
    if (x.scalarProduct(x) < tolerance) return 2;
  }
  return 1;
}

template <class T>
int Triangle<T>::intersects(Edge<T>& edge, Vector<T>& point) const {
  return intersects(edge, point, normal(false));
}

namespace {

// The edge clamp of the seven-region closest-point method: along one edge direction (squared length q,
// offset r) with the other parameter 0. The s-clamp is (a, d, s, t), the t-clamp (c, e, t, s).
template <class T>
void clampEdge(T q, T r, T& along, T& other) {
  // The minimiser of q x^2 + 2 r x on [0, 1]. For example, q = 4 and r = -1 give along = 0.25,
  // while r = -5 gives along = 1.
  other = T(0);
  if (q * r >= T(0))
    along = T(0);
  else if (-r >= q)
    along = T(1);
  else
    along = -r / q;
}

// A point on the side V1–V2, where u + v = 1, clamped to its end u = 1.
template <class T>
void onFarSide(T numer, T denom, T& u, T& v) {
  // A numerator at or above the denominator puts the minimum past the V1 end, so it is clamped
  // there.
  if (numer < denom) {
    u = numer / denom;
    v = T(1) - u;
  } else {
    u = T(1);
    v = T(0);
  }
}

// Regions 2 and 6 mirror each other: (u, v) is (s, t) for region 2 and (t, s) for region 6.
template <class T>
void clampCorner(T q0, T q1, T a, T b, T c, T ownCross, T ownDenom, T& u, T& v) {
  if (q1 > q0) {
    onFarSide(q1 - q0, a - T(2) * b + c, u, v);
  } else {
    u = T(0);
    if (q1 <= T(0))
      v = T(1);
    else if (ownCross >= T(0))
      v = T(0);
    else
      v = -ownCross / ownDenom;
  }
}

}  // namespace

template <class T>
T Triangle<T>::closestPoint(const Vector<T>& point, Vector<T>& closest) const {
  if constexpr (std::is_integral_v<T>) {
    (void)point;
    (void)closest;
    raise<TypeError>("int Triangle<int>::closestPoint(...) const", "Method not available for type 'int'");
  } else {
    const Vector<T>& v0 = (*this)[0];
    const Vector<T> e0 = (*this)[1] - v0;
    const Vector<T> e1 = (*this)[2] - v0;
    const Vector<T> D = v0 - point;
    const T a = e0.scalarProduct(e0), b = e0.scalarProduct(e1), c = e1.scalarProduct(e1);
    const T d = e0.scalarProduct(D), e = e1.scalarProduct(D);
    const T det = a * c - b * b;
    // s and t stay scaled by det until region 0. The test s + t <= det therefore compares against
    // det, not 1.
    T s = b * e - c * d;
    T t = b * d - a * e;
    if (s + t <= det) {
      if (s < T(0) && t < T(0)) {
        if (d < T(0))
          clampEdge(a, d, s, t);
        else
          clampEdge(c, e, t, s);
      } else if (s < T(0)) {
        clampEdge(c, e, t, s);
      } else if (t < T(0)) {
        clampEdge(a, d, s, t);
      } else {
        const T inverse = T(1) / det;
        s = s * inverse;
        t = t * inverse;
      }
    } else if (s < T(0)) {
      // Region 2 passes (b + d, c + e); region 6 below swaps the roles, with t as u and s as v.
      clampCorner(b + d, c + e, a, b, c, e, c, s, t);
    } else if (t < T(0)) {
      clampCorner(b + e, a + d, a, b, c, d, a, t, s);
    } else {
      // Region 1: a numerator of zero or below puts the minimum at V2, where s = 0 and t = 1.
      const T numer = c + e - b - d;
      if (numer <= T(0)) {
        s = T(0);
        t = T(1);
      } else {
        onFarSide(numer, a - T(2) * b + c, s, t);
      }
    }
    closest = v0 + e0 * s + e1 * t;
    return closest.distance(point);
  }
}

template class Triangle<int>;
template class Triangle<float>;
template class Triangle<double>;
template class Triangle<long double>;
