#include "geometry/shiftscreen.h"

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

#include "foundation/parallelloop.h"

namespace {

using Complex = std::complex<double>;

// Below this many vertices summing every shift costs less than the transforms.
constexpr int smallest = 64;

// The roots of every stage, stage by stage: for a half length h, exp(-2 pi i k / (2h)) for k < h at h - 1 + k.
// A stage's roots do not depend on the size, so those kept for the largest size used by this thread, in both
// directions, serve every smaller one.
struct Roots {
  std::size_t size = 0;
  std::vector<Complex> forward, inverse;
};

const Roots& roots(std::size_t size) {
  thread_local Roots kept;
  if (kept.size < size) {
    kept.size = size;
    kept.forward.resize(size);
    kept.inverse.resize(size);
    for (std::size_t half = 1; half < size; half <<= 1)
      for (std::size_t k = 0; k < half; ++k) {
        const double angle = -M_PI * static_cast<double>(k) / static_cast<double>(half);
        kept.forward[half - 1 + k] = Complex(std::cos(angle), std::sin(angle));
        kept.inverse[half - 1 + k] = std::conj(kept.forward[half - 1 + k]);
      }
  }
  return kept;
}

// In place, radix 2, unscaled; the inverse uses the conjugate roots.
void transform(std::vector<Complex>& data, bool inverse) {
  const std::size_t size = data.size();
  const Roots& kept = roots(size);
  const Complex* w = (inverse ? kept.inverse : kept.forward).data();
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  // Plain doubles, so that the butterflies need no checks for infinite products.
  double* a = reinterpret_cast<double*>(data.data());
  for (std::size_t half = 1; half < size; half <<= 1) {
    const double* r = reinterpret_cast<const double*>(w + half - 1);
    for (std::size_t i = 0; i < size; i += 2 * half) {
      double* lo = a + 2 * i;
      double* hi = lo + 2 * half;
      for (std::size_t k = 0; k < half; ++k) {
        const double vr = hi[2 * k] * r[2 * k] - hi[2 * k + 1] * r[2 * k + 1];
        const double vi = hi[2 * k] * r[2 * k + 1] + hi[2 * k + 1] * r[2 * k];
        const double ur = lo[2 * k], ui = lo[2 * k + 1];
        lo[2 * k] = ur + vr;
        lo[2 * k + 1] = ui + vi;
        hi[2 * k] = ur - vr;
        hi[2 * k + 1] = ui - vi;
      }
    }
  }
}

// Norms for the bounds: sum_c (|x2_c| + |y_c|)^2 over the doubled x, for the transforms (x and y share one
// transform, so each one's error scales with both); and for the T sums,
// sum_c |x_c| |w y_c| where w_j = n - j + d counts the roundings that term j goes through (its d products and
// additions, then the n - j running sums it enters), which by Cauchy-Schwarz bounds the weighted terms.
struct Norms {
  double transforms = 0;
  double roundings = 0;
};

// Whether coordinate c is one value on the first n vertices of x and one on those of y.
template <class T>
bool constant(const std::vector<T>& x, const std::vector<T>& y, int n, int d, int c) {
  const T* xc = x.data() + c * 2 * std::size_t(n);
  for (int i = 1; i < n; ++i)
    if (Complex(xc[i], y[i * std::size_t(d) + c]) != Complex(xc[0], y[c])) return false;
  return true;
}

// The product of the spectra of x and of the conjugate of y at frequency f, from the transform u of x + iy.
Complex spectraProduct(const std::vector<Complex>& u, std::size_t f) {
  const Complex uf = u[f];
  const Complex ug = std::conj(u[(u.size() - f) & (u.size() - 1)]);
  const Complex spectrumX = (uf + ug) * 0.5;
  const Complex spectrumY = (uf - ug) * Complex(0, -0.5);
  const Complex y = std::conj(spectrumY);
  return Complex(spectrumX.real() * y.real() - spectrumX.imag() * y.imag(),
                 spectrumX.real() * y.imag() + spectrumX.imag() * y.real());
}

// One coordinate's part of the correlation: its norms, and either its spectra product or, for a coordinate
// constant on both lists, the value it adds to every shift.
struct Coordinate {
  Norms norms;
  bool constant = false;
  double offset = 0;
  std::vector<Complex> product;
};

template <class T>
void correlate(const std::vector<T>& x, const std::vector<T>& y, int n, int d, int c, std::size_t size,
               Coordinate& out) {
  // A coordinate constant on both lists (the depth of two contours) adds the same to every shift: it needs its
  // norms but no transform.
  out.constant = constant(x, y, n, d, c);
  std::vector<Complex>& u = out.product;
  if (!out.constant) u.resize(size);
  double xx = 0, yy = 0, ww = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const double a = i < 2 * static_cast<std::size_t>(n) ? static_cast<double>(x[c * 2 * std::size_t(n) + i]) : 0;
    const double b = i < static_cast<std::size_t>(n) ? static_cast<double>(y[i * d + c]) : 0;
    const double w = i < static_cast<std::size_t>(n) ? static_cast<double>(n - static_cast<int>(i) + d) : 0;
    xx += a * a;
    yy += b * b;
    ww += w * w * b * b;
    if (!out.constant) u[i] = Complex(a, b);
  }
  // The doubled x holds every coordinate twice.
  out.norms.transforms = (std::sqrt(xx) + std::sqrt(yy)) * (std::sqrt(xx) + std::sqrt(yy));
  out.norms.roundings = std::sqrt(xx / 2) * std::sqrt(ww);
  if (out.constant) {
    out.offset = static_cast<double>(n) * static_cast<double>(x[c * 2 * std::size_t(n)]) * static_cast<double>(y[c]);
    return;
  }
  transform(u, false);
  // Frequencies f and size - f read each other's values: each pair is written together, in place.
  for (std::size_t f = 0, g = 0; f <= size / 2; ++f, g = size - f) {
    const Complex pf = spectraProduct(u, f), pg = spectraProduct(u, g);
    u[f] = pf;
    u[g] = pg;
  }
}

// Below this size one coordinate's transform costs less than handing it to another thread.
constexpr std::size_t parallelFrom = 8192;

// R_k = sum_j <x_(j+k), y_j> for every k < n, in double: the spectra of each coordinate's pair come from one
// transform of x + iy. The coordinates are transformed side by side when large, and summed in order.
template <class T>
std::vector<double> correlation(const std::vector<T>& x, const std::vector<T>& y, int n, int d, Norms& norms) {
  std::size_t size = 1;
  while (size < 2 * static_cast<std::size_t>(n)) size <<= 1;
  std::vector<Coordinate> parts(static_cast<std::size_t>(d));
  auto work = [&](std::size_t c) { correlate(x, y, n, d, static_cast<int>(c), size, parts[c]); };
  if (size >= parallelFrom)
    ParallelLoop::run(parts.size(), work);
  else
    for (std::size_t c = 0; c < parts.size(); ++c) work(c);
  std::vector<Complex> sum(size);
  double offset = 0;
  for (const Coordinate& part : parts) {
    norms.transforms += part.norms.transforms;
    norms.roundings += part.norms.roundings;
    if (part.constant) {
      offset += part.offset;
      continue;
    }
    for (std::size_t f = 0; f < size; ++f) sum[f] += part.product[f];
  }
  transform(sum, true);
  std::vector<double> r(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) r[k] = sum[k].real() / static_cast<double>(size) + offset;
  return r;
}

}  // namespace

// The bound: each T sum differs from the exact one by at most u times the terms weighted by the roundings they
// go through (times 1 / (1 - (n + d) u) for the second-order terms), the transforms by at most a small
// multiple of log2(size) sqrt(size) double epsilons times their norms. A shift whose double sum lies more than twice the
// sum of both below the best cannot hold the largest T sum.
template <class T>
bool screenShifts(const std::vector<T>& x, const std::vector<T>& y, int n, int d, std::vector<int>& candidates) {
  candidates.clear();
  const double u = std::numeric_limits<T>::epsilon() / 2;
  const double chained = (static_cast<double>(n) + d) * u;
  if (n < smallest || d < 1 || chained >= 0.5) return false;
  Norms norms;
  const std::vector<double> r = correlation(x, y, n, d, norms);
  if (!std::isfinite(norms.transforms) || !std::isfinite(norms.roundings) ||
      norms.transforms > 0.25 * static_cast<double>(std::numeric_limits<T>::max()))
    return false;
  const double size = std::exp2(std::ceil(std::log2(2.0 * n)));
  const double transforms = 32 * std::log2(size) * std::sqrt(size) * std::numeric_limits<double>::epsilon();
  const double window = 2 * (u / (1 - chained) * norms.roundings + transforms * norms.transforms);
  double best = r[0];
  for (int k = 1; k < n; ++k) best = std::max(best, r[k]);
  for (int k = 0; k < n; ++k)
    if (r[k] >= best - window) candidates.push_back(k);
  if (!std::isfinite(best) || candidates.size() > static_cast<std::size_t>(n / 2)) {
    candidates.clear();
    return false;
  }
  return true;
}

template bool screenShifts<float>(const std::vector<float>&, const std::vector<float>&, int, int, std::vector<int>&);
template bool screenShifts<double>(const std::vector<double>&, const std::vector<double>&, int, int,
                                   std::vector<int>&);
