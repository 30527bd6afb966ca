/*
 * Sums each element's neighbourhood in place, for pixel and voxel matrices. In square and cube
 * mode, sumLine runs a sliding sum along every row, then every column, then, for voxels, along the
 * plane axis. Each pass reads a copy or an untouched line while it writes its results. Ball mode
 * adds up the values at the offsets of a circular or spherical neighbourhood into a new matrix,
 * which is then swapped in. Only the separable passes report progress.
 */
#include "image/sumfilter.h"
#include <vector>
#include "image/elementcast.h"

namespace {
// The line rule: positions nearer than h to either end take (2h+1) times their value, the others the sum
// of the 2h+1 values centred on them. `in` holds the line as it was before the pass; `out(i)` receives
// output i. A line of n <= 2h values, shorter ones included, is only multiplied.
template <class T, class Out>
void sumLine(const T* in, int n, int h, Out out) {
  const T factor = static_cast<T>(2 * h + 1);
  const int head = n > 2 * h ? h : n;
  for (int i = 0; i < head; i++) out(i, ElementCast::multiply(factor, in[i]));
  if (n <= 2 * h) return;
  T s = T(0);
  for (int i = 0; i < 2 * h; i++) s = ElementCast::add(s, in[i]);
  // With n = 5 and h = 1, output 0 is 3 * in[0]; outputs 1 to 3 are the sums of in[0..2], in[1..3]
  // and in[2..4]; output 4 is 3 * in[4]. s enters each step holding the 2h values before the new
  // one.
  for (int i = 0; i < n - 2 * h; i++) {
    s = ElementCast::add(s, in[i + 2 * h]);
    out(i + h, s);
    s = ElementCast::subtract(s, in[i]);
  }
  for (int i = n - h; i < n; i++) out(i, ElementCast::multiply(factor, in[i]));
}
}  // namespace

template <class T>
SumFilter<T>::SumFilter() {
  setHalfSize(1);
  setAcceptBallMode(true);
}

template <class T>
void SumFilter<T>::apply(PixelMatrix<T>& m) {
  if (ballMode())
    applyCircularCase(m);
  else
    applySquareCase(m);
}

template <class T>
void SumFilter<T>::apply(VoxelMatrix<T>& v) {
  // A matrix that holds only a file's header gets its planes first, so that no plane is missing.
  v.setSize(v.getSize());
  if (ballMode())
    applySphericalCase(v);
  else
    applyCubicCase(v);
}

template <class T>
void SumFilter<T>::applySquareCase(PixelMatrix<T>& m) {
  const int h = getHalfSize();
  // A half size of 0 or less leaves both the matrix and the monitors untouched.
  if (h <= 0) return;
  const int n = m.getSize1(), p = m.getSize2();
  // Progress counts n * p units for the row pass and n * p for the column pass.
  const unsigned int total = 2u * unsigned(n) * unsigned(p);
  this->notifyStarted("");
  Vector<T> work(p);
  for (int r = 0; r < n; r++) {
    // Each row is written to work and then swapped in, because sumLine must read the row as it
    // was; work then holds the old row and is overwritten by the next one.
    sumLine(m[r].data(), p, h, [&work](int i, T value) { work[i] = value; });
    m[r].swap(work);
    this->notifyProgressed(unsigned(r + 1) * p, total);
  }
  for (int c = 0; c < p; c++) {
    m.getColumn(work, c);
    sumLine(work.data(), n, h, [&m, c](int i, T value) { m[i][c] = value; });
    this->notifyProgressed(unsigned(n) * p + unsigned(c + 1) * n, total);
  }
  this->notifyFinished("");
}

template <class T>
void SumFilter<T>::applyCircularCase(PixelMatrix<T>& m) {
  Vector<int> di, dj;
  initCircularNeighborhood(getHalfSize(), di, dj);
  const int n = m.getSize1(), p = m.getSize2();
  PixelMatrix<T> result(n, p);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < p; j++) {
      T sum = T(0);
      for (int k = 0; k < di.getSize(); k++)
        if (m.contains(i + di[k], j + dj[k])) sum = ElementCast::add(sum, m[i + di[k]][j + dj[k]]);
      result[i][j] = sum;
    }
  m.Matrix<T>::swap(result);
}

template <class T>
void SumFilter<T>::applyCubicCase(VoxelMatrix<T>& v) {
  const int h = getHalfSize();
  if (h <= 0) return;
  const int s1 = v.getSize1(), s2 = v.getSize2(), s3 = v.getSize3();
  // The square passes of the planes run on a separate filter; this filter counts 2 units per plane
  // and 1 per row of the third-axis pass.
  SumFilter<T> planeFilter;
  planeFilter.setHalfSize(h);
  const unsigned int total = unsigned(s1) + 2u * unsigned(s3);
  this->notifyStarted("");
  for (int k = 0; k < s3; k++) {
    planeFilter.applySquareCase(v[k]);
    this->notifyProgressed(2u * unsigned(k + 1), total);
  }
  std::vector<T> line(static_cast<std::size_t>(s3 > 0 ? s3 : 0));
  for (int i = 0; i < s1; i++) {
    for (int j = 0; j < s2; j++) {
      for (int k = 0; k < s3; k++) line[k] = v(i, j, k);
      sumLine(line.data(), s3, h, [&v, i, j](int k, T value) { v(i, j, k) = value; });
    }
    this->notifyProgressed(2u * unsigned(s3) + unsigned(i + 1), total);
  }
  this->notifyFinished("");
}

template <class T>
void SumFilter<T>::applySphericalCase(VoxelMatrix<T>& v) {
  Vector<int> di, dj, dk;
  initSphericalNeighborhood(getHalfSize(), di, dj, dk);
  const int s1 = v.getSize1(), s2 = v.getSize2(), s3 = v.getSize3();
  VoxelMatrix<T> result(s1, s2, s3);
  for (int i = 0; i < s1; i++)
    for (int j = 0; j < s2; j++)
      for (int k = 0; k < s3; k++) {
        T sum = T(0);
        for (int t = 0; t < di.getSize(); t++)
          if (v.contains(i + di[t], j + dj[t], k + dk[t])) sum = ElementCast::add(sum, v(i + di[t], j + dj[t], k + dk[t]));
        result(i, j, k) = sum;
      }
  v.swap(result);
}

template class SumFilter<short>;
template class SumFilter<unsigned short>;
template class SumFilter<int>;
template class SumFilter<unsigned int>;
template class SumFilter<float>;
template class SumFilter<double>;
template class SumFilter<long double>;
