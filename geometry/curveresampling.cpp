#include "geometry/curveresampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "geometry/curve.h"

namespace {

// Cumulative arc lengths of an open line: c0 = 0, ck = c(k−1) + |pk − p(k−1)|.
template <class T>
void arcLengths(const Curve<T>& in, std::vector<T>& c) {
  const int n = in.getSize();
  c.resize(n);
  c[0] = T(0);
  for (int k = 1; k < n; ++k) c[k] = c[k - 1] + in[k].distance(in[k - 1]);
}

template <class T>
void checkInput(const Curve<T>& in, int m, const char* where) {
  if (m < 1) raise<ValueError>(where, "The number of vertices must be positive");
  if (in.getSize() < 1) raise<SizeError>(where, "This curve contains no vertex");
}

// The closed path copies `space` coordinates of every vertex, read or written: one of another length (a slot
// assigned a vector of its own length) is refused before that, as the open path's edge lengths refuse it.
[[noreturn, gnu::cold, gnu::noinline]] void refuseVertexLength() {
  raise<SizeError>("T Vector<T>::sdistance(const Vector&) const", "The two vectors have different sizes");
}

template <class T>
void checkVertexLength(const Vector<T>& v, int space) {
  if (v.getSize() != space) refuseVertexLength();
}

// A length that is not a number or infinite would send the walk past the outline.
template <class T>
void checkLength(T length, const char* where) {
  if (!std::isfinite(length)) raise<ValueError>(where, "The curve length is not finite");
}

// out = a + ratio·(b − a), formed in place in out's slot; a zero-length edge (met only by bounded walks on
// degenerate input) gives a.
template <class T>
void interpolate(const Vector<T>& a, const Vector<T>& b, T t, T ca, T cb, Vector<T>& out) {
  const T span = cb - ca;
  const T ratio = span > T(0) ? (t - ca) / span : T(0);
  out = b;
  out -= a;
  out *= ratio;
  out += a;
}

// Runs fill(out) so that writing out never changes the input: when both share a server, the samples are
// made on a private curve first and copied into out's vertices afterwards.
template <class T, class Fill>
void writeSamples(const Curve<T>& in, Curve<T>& out, Fill fill) {
  if (in.getServer() == nullptr || in.getServer() != out.getServer()) {
    fill(out);
    return;
  }
  Curve<T> scratch(in.getSpace(), out.getSize(), 0, 0, out.isOpen());
  fill(scratch);
  for (int i = 0; i < out.getSize(); ++i) out[i] = scratch[i];
}

// The distance of two points of `space` coordinates, summed as Vector<T>::distance sums it.
template <class T>
T distance(const T* a, const T* b, int space) {
  T s = T(0);
  for (int c = 0; c < space; ++c) {
    const T d = a[c] - b[c];
    s = s + d * d;
  }
  return std::sqrt(s);
}

// interpolate() on coordinates in a row.
template <class T>
void interpolate(const T* a, const T* b, T t, T ca, T cb, T* out, int space) {
  const T span = cb - ca;
  const T ratio = span > T(0) ? (t - ca) / span : T(0);
  for (int c = 0; c < space; ++c) out[c] = (b[c] - a[c]) * ratio + a[c];
}

template <class T>
void polygonSamplesInto(const Curve<T>& in, Curve<T>& out, int m) {
  const int n = in.getSize(), space = in.getSpace();
  std::vector<T> flat(static_cast<std::size_t>(n + m) * space), arcs;
  for (int k = 0; k < n; ++k) {
    const Vector<T>& v = in[k];
    checkVertexLength(v, space);
    for (int c = 0; c < space; ++c) flat[static_cast<std::size_t>(k) * space + c] = v[c];
  }
  T* samples = flat.data() + static_cast<std::size_t>(n) * space;
  CurveResampling<T>::closedArcs(flat.data(), n, space, arcs);
  CurveResampling<T>::polygonSamples(flat.data(), n, space, arcs, samples, m);
  for (int i = 0; i < m; ++i) {
    Vector<T>& v = out[i];
    checkVertexLength(v, space);
    for (int c = 0; c < space; ++c) v[c] = samples[static_cast<std::size_t>(i) * space + c];
  }
}

}  // namespace

template <class T>
void CurveResampling<T>::apply(const Curve<T>& in, Curve<T>& out, int m) {
  out.setOpen(in.isOpen());
  if (in.isOpen())
    resamplePolyline(in, out, m);
  else
    resamplePolygon(in, out, m);
}

template <class T>
void CurveResampling<T>::resamplePolygon(const Curve<T>& in, Curve<T>& out, int m) {
  if (&in == &out) {
    // Replacing out would replace the input too: read from a handle on the original vertices.
    const Curve<T> source(in);
    resamplePolygon(source, out, m);
    return;
  }
  checkInput(in, m, "void CurveResampling<T>::resamplePolygon(const Curve<T>&,Curve<T>&,int)");
  if (out.getSpace() != in.getSpace() || out.getSize() != m) out = Curve<T>(in.getSpace(), m, 0, 0, false);
  writeSamples(in, out, [&](Curve<T>& target) { polygonSamplesInto(in, target, m); });
}

template <class T>
void CurveResampling<T>::resamplePolyline(const Curve<T>& in, Curve<T>& out, int m) {
  if (&in == &out) {
    const Curve<T> source(in);
    resamplePolyline(source, out, m);
    return;
  }
  checkInput(in, m, "void CurveResampling<T>::resamplePolyline(const Curve<T>&,Curve<T>&,int)");
  if (out.getSpace() != in.getSpace() || out.getSize() != m) out = Curve<T>(in.getSpace(), m, 0, 0, true);
  polylineInto(in, out);
}

template <class T>
void CurveResampling<T>::polylineInto(const Curve<T>& in, Curve<T>& out) {
  static const char* where = "void CurveResampling<T>::resamplePolyline(const Curve<T>&,Curve<T>&,int)";
  const int m = out.getSize();
  checkInput(in, m, where);
  writeSamples(in, out, [&](Curve<T>& target) {
    const int n = in.getSize();
    target[0] = in[0];
    target[m - 1] = in[n - 1];
    if (m < 3) return;
    if (n < 2) {
      for (int i = 1; i < m - 1; ++i) target[i] = in[0];  // a single point has no edge to walk
      return;
    }
    std::vector<T> c;
    arcLengths(in, c);
    const T length = c[n - 1];
    checkLength(length, where);
    const T step = length / T(m - 1);
    T t = T(0);
    int J = 0;
    for (int i = 1; i < m - 1; ++i) {
      // Rounding of the running sum may reach or pass the length: the sample then stays at the end of the
      // last edge instead of running past it.
      t = std::min(t + step, length);
      while (J < n - 1 && c[J] <= t) ++J;
      if (J < 1) J = 1;
      interpolate(in[J - 1], in[J], t, c[J - 1], c[J], target[i]);
      J = J - 1;
    }
  });
}

// Both sums run side by side in one pass: each is a chain of additions, so together they take hardly longer
// than one.
template <class T>
T CurveResampling<T>::closedArcs(const T* in, int n, int space, std::vector<T>& arcs) {
  auto point = [&](int k) { return in + static_cast<std::size_t>(k) * space; };
  arcs.resize(static_cast<std::size_t>(n) + 1);
  arcs[0] = T(0);
  if (n == 0) return T(0);
  const T closing = distance(point(0), point(n - 1), space);
  T length = T(0) + closing;
  T arc = T(0);
  for (int k = 1; k < n; ++k) {
    const T edge = distance(point(k), point(k - 1), space);
    length += edge;
    arc += edge;
    arcs[k] = arc;
  }
  arcs[n] = arc + closing;
  return length;
}

namespace {

const char* const resamplePolygonWhere = "void CurveResampling<T>::resamplePolygon(const Curve<T>&,Curve<T>&,int)";

// The sample at arc position t on edge J (from point J − 1 to point J, the last edge closing the outline).
template <class T>
void sampleOnEdge(const T* in, int n, int space, const std::vector<T>& arcs, int J, T t, T* out) {
  auto point = [&](int k) { return in + static_cast<std::size_t>(k) * space; };
  interpolate(point(J - 1), point(J == n ? 0 : J), t, arcs[J - 1], arcs[J], out, space);
}

}  // namespace

template <class T>
void CurveResampling<T>::polygonSamples(const T* in, int n, int space, const std::vector<T>& arcs, T* out, int m) {
  std::copy(in, in + space, out);
  if (m < 2) return;
  const T perimeter = arcs[n];
  checkLength(perimeter, resamplePolygonWhere);
  const T spacing = perimeter / T(m);
  int J = 0;
  for (int i = 1; i < m; ++i) {
    const T t = T(i) * spacing;
    while (J < n && arcs[J] < t) ++J;
    if (J < 1) J = 1;  // t of 0: zero perimeter, or a spacing that underflowed
    sampleOnEdge(in, n, space, arcs, J, t, out + static_cast<std::size_t>(i) * space);
    J = J - 1;
  }
}

// The walk of polygonSamples moves on from one edge back, so it stops at the first arc not below t, as a search
// over all arcs does: the positions only grow.
template <class T>
void CurveResampling<T>::polygonSample(const T* in, int n, int space, const std::vector<T>& arcs, int m, int i,
                                       T* out) {
  if (i == 0 || m < 2) {
    std::copy(in, in + space, out);
    return;
  }
  const T perimeter = arcs[n];
  checkLength(perimeter, resamplePolygonWhere);
  const T t = T(i) * (perimeter / T(m));
  const int J = std::max(1, static_cast<int>(std::lower_bound(arcs.begin(), arcs.begin() + n, t) - arcs.begin()));
  sampleOnEdge(in, n, space, arcs, J, t, out);
}

template class CurveResampling<float>;
template class CurveResampling<double>;
template class CurveResampling<long double>;
