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
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < space; ++c) flat[static_cast<std::size_t>(k) * space + c] = in[k][c];
  T* samples = flat.data() + static_cast<std::size_t>(n) * space;
  CurveResampling<T>::polygonSamples(flat.data(), n, space, samples, m, arcs);
  for (int i = 0; i < m; ++i)
    for (int c = 0; c < space; ++c) out[i][c] = samples[static_cast<std::size_t>(i) * space + c];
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

template <class T>
void CurveResampling<T>::polygonSamples(const T* in, int n, int space, T* out, int m, std::vector<T>& arcs) {
  static const char* where = "void CurveResampling<T>::resamplePolygon(const Curve<T>&,Curve<T>&,int)";
  auto point = [&](int k) { return in + static_cast<std::size_t>(k) * space; };
  std::copy(in, in + space, out);
  if (m < 2) return;
  arcs.resize(static_cast<std::size_t>(n) + 1);
  arcs[0] = T(0);
  for (int k = 1; k < n; ++k) arcs[k] = arcs[k - 1] + distance(point(k), point(k - 1), space);
  arcs[n] = arcs[n - 1] + distance(point(0), point(n - 1), space);
  const T perimeter = arcs[n];
  checkLength(perimeter, where);
  const T spacing = perimeter / T(m);
  int J = 0;
  for (int i = 1; i < m; ++i) {
    const T t = T(i) * spacing;
    while (J < n && arcs[J] < t) ++J;
    if (J < 1) J = 1;  // t of 0: zero perimeter, or a spacing that underflowed
    interpolate(point(J - 1), point(J == n ? 0 : J), t, arcs[J - 1], arcs[J], out + static_cast<std::size_t>(i) * space,
                space);
    J = J - 1;
  }
}

template <class T>
T CurveResampling<T>::closedLength(const T* in, int n, int space) {
  auto point = [&](int k) { return in + static_cast<std::size_t>(k) * space; };
  T sum = T(0);
  if (n == 0) return sum;
  sum += distance(point(0), point(n - 1), space);
  for (int i = 0; i + 1 < n; ++i) sum += distance(point(i), point(i + 1), space);
  return sum;
}

template class CurveResampling<float>;
template class CurveResampling<double>;
template class CurveResampling<long double>;
