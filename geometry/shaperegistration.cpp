// Second-order measures and rigid transforms of Shape<T>: inertia, principal axes, the principal-axes
// transform, least-squares registration (Kabsch) and the deformation field between two shapes. Every walk is
// in shape order through the vertex iterator; sums are accumulated in place, vertex by vertex, so no
// temporary is made per vertex and every element sees its terms in the same order as a sum of outer
// products would.
#include <algorithm>
#include <ostream>

#include "foundation/sizeerror.h"
#include "foundation/wholefile.h"
#include "geometry/constvertexiterator.h"
#include "geometry/curvestack.h"
#include "geometry/shape.h"
#include "linalg/tovelsquarematrix.h"
#include "linalg/tovelvectorarith.h"

using VectorArith::add;
using VectorArith::mul;
using VectorArith::sub;

namespace {

const char* const sizeMismatch = "Space or size mismatch between shapes";
const char* const saveWhere = "void Shape<T>::saveDeformations(const Shape&,const string&) const";

// H += (p - a)(q - b)^T, refused like the matrix sum it stands for when the outer product is not d x d.
template <class T>
void addOuterProduct(SquareMatrix<T>& H, const Vector<T>& p, const Vector<T>& a, const Vector<T>& q,
                     const Vector<T>& b) {
  const int d = H.getSize();
  if (p.getSize() != d || q.getSize() != d || b.getSize() != d)
    raise<SizeError>("void Matrix<T>::operator+=(const Matrix&)", "The dimensions of the two matrices differ");
  for (int i = 0; i < d; ++i) {
    const T x = sub(p[i], a[i]);
    Vector<T>& row = H[i];
    for (int j = 0; j < d; ++j) row[j] = add(row[j], mul(x, sub(q[j], b[j])));
  }
}

// The locators that a shape's walk gives, sorted, so that a correspondence list is checked in n log n.
template <class T>
class LocatorSet {
public:
  explicit LocatorSet(const Shape<T>& shape) {
    for (ConstVertexIterator<T> it(shape); it.current(); it++) {
      const Vector<unsigned int>& locator = it.locator();
      if (order.empty()) width = locator.getSize();
      if (locator.getSize() != width) continue;  // not reachable by an entry of the common width
      for (int k = 0; k < width; ++k) keys.push_back(locator[k]);
      order.push_back(static_cast<int>(order.size()));
    }
    std::sort(order.begin(), order.end(), [this](int a, int b) { return less(key(a), key(b)); });
  }

  bool contains(const Vector<unsigned int>& locator) const {
    if (locator.getSize() != width || order.empty()) return false;
    const unsigned int* wanted = &locator[0];
    const auto it = std::lower_bound(order.begin(), order.end(), wanted,
                                     [this](int a, const unsigned int* w) { return less(key(a), w); });
    return it != order.end() && !less(wanted, key(*it));
  }

private:
  const unsigned int* key(int i) const { return keys.data() + static_cast<std::size_t>(i) * width; }
  bool less(const unsigned int* a, const unsigned int* b) const {
    return std::lexicographical_compare(a, a + width, b, b + width);
  }

  int width = 0;
  std::vector<unsigned int> keys;
  std::vector<int> order;
};

// The Kabsch fit from the cross-covariance H of two centred point sets: the rotation that
// best turns the first onto the second (a reflection corrected on the last singular pair), then the shift.
// flipRow selects the list form of the correction (negate the last left singular vector).
template <class T>
void fitRigid(const SquareMatrix<T>& H, const Vector<T>& c1, const Vector<T>& c2, bool flipRow, Vector<T>& t,
              SquareMatrix<T>& R) {
  SquareMatrix<T> E, F;
  H.svd(&E, &F);
  SquareMatrix<T> rotation(F * E);
  if (rotation.det() < T(0)) {
    const int last = H.getSize() - 1;
    if (flipRow) {
      E[last] = -E[last];
      rotation = F * E;
    } else {
      SquareMatrix<T> D(static_cast<unsigned int>(H.getSize()));
      D.setIdentity();
      D(last, last) = SquareMatrix<T>(E * F).det();
      rotation = (F * D) * E;
    }
  }
  const Vector<T> shift = c2 - rotation * c1;
  R = rotation;
  t = shift;
}

}  // namespace

template <class T>
SquareMatrix<T> Shape<T>::inertia(Vector<T>& c) const {
  const int d = getSpace();
  SquareMatrix<T> I;
  I.setZeros(d);
  const Vector<T> centre = cog();
  c = centre;
  // One pass over the vertices fills the lower triangle; each element still sums in vertex order.
  for (ConstVertexIterator<T> it(*this); it.current(); it++) {
    const Vector<T>& p = *it.current();
    for (int i = 0; i < d; ++i) {
      const T yi = sub(p[i], centre[i]);
      for (int j = 0; j <= i; ++j) I(i, j) = add(I(i, j), mul(sub(p[j], centre[j]), yi));
    }
  }
  for (int i = 0; i < d; ++i)
    for (int j = i + 1; j < d; ++j) I(i, j) = I(j, i);
  return I;
}

template <class T>
SquareMatrix<T> Shape<T>::inertia() const {
  Vector<T> c;
  return inertia(c);
}

template <class T>
SquareMatrix<T> Shape<T>::principalAxes(Vector<T>& values) const {
  SquareMatrix<T> covariance = inertia();
  covariance /= static_cast<T>(getSize());
  SquareMatrix<T> axes;
  covariance.eigenJacobi(values, axes, true);
  return axes;
}

template <class T>
SquareMatrix<T> Shape<T>::principalAxes() const {
  Vector<T> values;
  return principalAxes(values);
}

template <class T>
void Shape<T>::computePAT(Vector<T>& t, SquareMatrix<T>& R) const {
  const SquareMatrix<T> I = inertia(t);
  Vector<T> values;
  I.eigenJacobi(values, R, true);
  R = R.transpose();
  for (int k = 0; k < t.getSize(); ++k) t[k] = VectorArith::neg(t[k]);
}

template <class T>
void Shape<T>::applyPAT() {
  Vector<T> t;
  SquareMatrix<T> R;
  computePAT(t, R);
  translate(t);
  multiply(R);
}

template <class T>
void Shape<T>::computeLSRegistration(Vector<T>& t, SquareMatrix<T>& R, const Shape<T>& target) const {
  const Vector<T> c1 = cog();
  const Vector<T> c2 = target.cog();
  // A shorter target would leave vertices of this shape without a partner.
  if (target.getSize() < getSize())
    raise<SizeError>("void Shape<T>::computeLSRegistration(Vector<T>&,SquareMatrix<T>&,const Shape<T>&) const",
                   "The target shape has fewer vertices than this shape");
  SquareMatrix<T> H;
  H.setZeros(getSpace());
  ConstVertexIterator<T> q(target);
  for (ConstVertexIterator<T> p(*this); p.current() && q.current(); p++, q++)
    addOuterProduct(H, *p.current(), c1, *q.current(), c2);
  fitRigid(H, c1, c2, false, t, R);
}

template <class T>
void Shape<T>::computeLSRegistration(Vector<T>& t, SquareMatrix<T>& R, const Shape<T>& target,
                                     const std::vector<Vector<unsigned int>>& correspondences) const {
  static const char* const where =
      "void Shape<T>::computeLSRegistration(Vector<T>&,SquareMatrix<T>&,const Shape<T>&,const "
      "std::vector<Vector<unsigned int> >&) const";
  const Vector<T> c1 = cog();
  const Vector<T> c2 = target.cog();
  // The list is checked whole before use: a short list or a locator of no target vertex would be read
  // past its end.
  const std::size_t n = static_cast<std::size_t>(getSize());
  if (correspondences.size() < n) raise<SizeError>(where, "The correspondence list is shorter than this shape");
  const LocatorSet<T> valid(target);
  for (std::size_t i = 0; i < n; ++i)
    if (!valid.contains(correspondences[i]))
      raise<SizeError>(where, "The correspondence list names a vertex that the target shape does not hold");
  SquareMatrix<T> H;
  H.setZeros(getSpace());
  std::size_t i = 0;
  for (ConstVertexIterator<T> p(*this); p.current() && i < n; p++, ++i)
    addOuterProduct(H, *p.current(), c1, target[correspondences[i]], c2);
  fitRigid(H, c1, c2, true, t, R);
}

namespace {

template <class T>
void requireSameSpaceAndSize(const Shape<T>& a, const Shape<T>& b, const char* where) {
  if (b.getSpace() != a.getSpace() || b.getSize() != a.getSize()) raise<SizeError>(where, sizeMismatch);
}

// Calls f(v, w) for the vertices of a and b in step; the caller has checked that both have the same space
// and count.
template <class T, class F>
void eachPair(const Shape<T>& a, const Shape<T>& b, const char* where, F f) {
  const int d = a.getSpace();
  ConstVertexIterator<T> w(b);
  for (ConstVertexIterator<T> v(a); v.current(); v++, w++) {
    if (!w.current() || v.current()->getSize() != d || w.current()->getSize() != d)
      raise<SizeError>(where, sizeMismatch);
    f(*v.current(), *w.current());
  }
}

}  // namespace

template <class T>
CurveStack<T> Shape<T>::deformations(Shape<T>& s) {
  static const char* const where = "CurveStack<T> Shape<T>::deformations(Shape<T>&)";
  requireSameSpaceAndSize(*this, s, where);
  const int n = getSize();
  CurveStack<T> field(getSpace(), n, 2, 0, 0, true);
  int i = 0;
  eachPair<T>(*this, s, where, [&field, &i, n](const Vector<T>& v, const Vector<T>& w) {
    if (i >= n) raise<SizeError>(where, sizeMismatch);  // a walk longer than the count it reported
    field.level(i)[0] = v;
    field.level(i)[1] = w;
    ++i;
  });
  return field;
}

template <class T>
void Shape<T>::saveDeformations(Shape<T>& s, const std::string& fileName, bool overwrite) {
  requireSameSpaceAndSize(*this, s, saveWhere);
  WholeFile file(fileName, overwrite, {saveWhere, "File " + fileName + " already exists", false});
  std::ostream& text = file.stream();
  eachPair<T>(*this, s, saveWhere, [&text](const Vector<T>& v, const Vector<T>& w) {
    for (int k = 0; k < v.getSize(); ++k) text << v[k] << '\t';
    for (int k = 0; k < v.getSize(); ++k) text << sub(w[k], v[k]) << '\t';
    text << '\n';
  });
  file.finish();
}

// The members above, for the fixed list of coordinate types (the rest of Shape<T> is instantiated with it).
#define VYR_SHAPE_REGISTRATION(T)                                                                           \
  template SquareMatrix<T> Shape<T>::inertia(Vector<T>&) const;                                             \
  template SquareMatrix<T> Shape<T>::inertia() const;                                                       \
  template SquareMatrix<T> Shape<T>::principalAxes(Vector<T>&) const;                                       \
  template SquareMatrix<T> Shape<T>::principalAxes() const;                                                 \
  template void Shape<T>::computePAT(Vector<T>&, SquareMatrix<T>&) const;                                   \
  template void Shape<T>::applyPAT();                                                                       \
  template void Shape<T>::computeLSRegistration(Vector<T>&, SquareMatrix<T>&, const Shape<T>&) const;       \
  template void Shape<T>::computeLSRegistration(Vector<T>&, SquareMatrix<T>&, const Shape<T>&,              \
                                                const std::vector<Vector<unsigned int>>&) const;            \
  template CurveStack<T> Shape<T>::deformations(Shape<T>&);                                                 \
  template void Shape<T>::saveDeformations(Shape<T>&, const std::string&, bool);

VYR_SHAPE_REGISTRATION(int)
VYR_SHAPE_REGISTRATION(float)
VYR_SHAPE_REGISTRATION(double)
VYR_SHAPE_REGISTRATION(long double)
