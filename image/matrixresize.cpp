/*
 * Resamples a matrix in place to targetSize. apply chooses enlargement when no axis shrinks,
 * reduction when no axis grows, and otherwise mixedResize, which shrinks and then grows using two
 * copies of these settings. Enlargement pastes the source into the top-left of zeroed storage of
 * the target size and spreads it by walking each axis from its end. Reduction gathers values into
 * the top-left corner, optionally after a box sum, and then crops. Only enlargement reports
 * progress line by line.
 */
#include "image/matrixresize.h"
#include <algorithm>
#include <cmath>
#include "foundation/valueerror.h"
#include "image/sumfilter.h"

namespace {
// Single-precision scale between two axis lengths; an axis of one sample has factor 0 (every target
// sample takes that sample), where the quotient would be 0/0.
float cornerFactor(int source, int target) {
  // Corners align: 3 source samples to 5 give 0.5, so target 4 reads source 2, the last.
  return target > 1 ? float(source - 1) / float(target - 1) : 0.0f;
}

// The weighted sum d * upper + (1 - d) * lower, with 1 - d a double as the resampling has always had it.
template <class T>
T blend(float d, T upper, T lower) {
  // Example: d 0.25, upper 8, lower 4 gives 2 + 3 = 5.
  return static_cast<T>(d * upper + (1.0 - d) * lower);
}

// A two-entry size {rows, columns}, laid out as targetSize holds it.
Vector<int> pair(int rows, int cols) {
  Vector<int> v(2);
  v[0] = rows;
  v[1] = cols;
  return v;
}

// Replaces m by its top-left rows x cols block, with the default calibration.
template <class T>
void crop(PixelMatrix<T>& m, int rows, int cols) {
  // copy takes inclusive index bounds; a zero or negative size skips it and leaves that axis with
  // length 0.
  Matrix<T> block = rows > 0 && cols > 0 ? m.copy(0, rows - 1, 0, cols - 1) : Matrix<T>();
  if (rows <= 0 || cols <= 0) block.setSize(std::max(rows, 0), std::max(cols, 0));
  m = PixelMatrix<T>(block);
}
}  // namespace

template <class T>
MatrixResize<T>::MatrixResize() : targetSize(2), interpolationMode(NearestInterpolation), lowPassFiltering(false) {
  targetSize.fill(0);
}

template <class T>
MatrixResize<T>::MatrixResize(const MatrixResize& other)
    : ProgressSubject(), PixelMatrixProcessing<T>(), targetSize(other.targetSize),
      interpolationMode(other.interpolationMode), lowPassFiltering(other.lowPassFiltering) {}

template <class T>
void MatrixResize<T>::apply(PixelMatrix<T>& m) {
  const int n = m.getSize1(), p = m.getSize2();
  // A size without exactly two entries, or with an entry that is zero or negative, raises
  // ValueError before m is touched.
  if (targetSize.getSize() != 2 || targetSize[0] <= 0 || targetSize[1] <= 0)
    raise<ValueError>("void MatrixResize<T>::apply(PixelMatrix<T>&)", "Target size must be two positive values");
  const Vector<int> from = pair(n, p);
  const Vector<int> to = targetSize;
  const int N = to[0], P = to[1];
  // Equal sizes return at once, so low-pass filtering never runs on a matrix that keeps its size.
  if (N == n && P == p) return;
  // An equal axis counts as either case: 4x6 to 8x6 is an enlargement, while 4x6 to 8x3 is mixed.
  if ((N >= n && P >= p))
    enlargement(m, from, to);
  else if (N <= n && P <= p)
    reduction(m, from, to);
  else
    mixedResize(m, from, to);
}

template <class T>
void MatrixResize<T>::enlargement(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to) {
  PixelMatrix<T> larger(to[0], to[1]);
  // New storage starts at zero, so that no unset value can leak into the result.
  larger.setZeros();
  // The source now fills rows 0..n-1 and columns 0..p-1, where the passes below read it.
  larger.paste(0, 0, m);
  // Swapping only the Matrix part leaves m's calibration as it was.
  m.Matrix<T>::swap(larger);
  if (interpolationMode == NearestInterpolation)
    enlargementUsingNearestInterpolation(m, from, to);
  else if (interpolationMode == BilinearInterpolation)
    enlargementUsingBilinearInterpolation(m, from, to);
}

namespace {
// The two passes of an enlargement, rows of source data first, then every column, each walking downward
// so that it reads only values not yet overwritten. rowPass(row) and columnPass(column) do the work.
template <class T, class RowPass, class ColumnPass>
void enlargementPasses(ProgressSubject& subject, int n, int P, RowPass rowPass, ColumnPass columnPass) {
  // Progress counts n source rows plus P columns: 2 rows grown to 4x4 report steps 1 to 6 of 6.
  const unsigned int total = unsigned(n + P);
  subject.notifyStarted("");
  for (int i = 0; i < n; i++) {
    rowPass(i);
    subject.notifyProgressed(unsigned(i + 1), total);
  }
  for (int j = 0; j < P; j++) {
    columnPass(j);
    subject.notifyProgressed(unsigned(n + j + 1), total);
  }
  subject.notifyFinished("");
}
}  // namespace

template <class T>
void MatrixResize<T>::enlargementUsingNearestInterpolation(PixelMatrix<T>& m, const Vector<int>& from,
                                                           const Vector<int>& to) {
  const int n = from[0], p = from[1], N = to[0], P = to[1];
  const float fr = cornerFactor(n, N), fc = cornerFactor(p, P);
  enlargementPasses<T>(
      *this, n, P,
      [&](int i) {
        Vector<T>& row = m[i];
        // fc is at most 1 here, so floor(j * fc) is at most j and is still source data when it is
        // read. For 3 to 5, columns 4, 3, 2, 1 and 0 read 2, 1, 1, 0 and 0.
        for (int j = P - 1; j >= 0; j--) row[j] = row[int(std::floor(float(j) * fc))];
      },
      [&](int j) {
        for (int i = N - 1; i >= 0; i--) m[i][j] = m[int(std::floor(float(i) * fr))][j];
      });
}

template <class T>
void MatrixResize<T>::enlargementUsingBilinearInterpolation(PixelMatrix<T>& m, const Vector<int>& from,
                                                            const Vector<int>& to) {
  const int n = from[0], p = from[1], N = to[0], P = to[1];
  const float fr = cornerFactor(n, N), fc = cornerFactor(p, P);
  enlargementPasses<T>(
      *this, n, P,
      [&](int i) {
        Vector<T>& row = m[i];
        // The last target sample copies the last source sample exactly, and the loop covers the
        // rest.
        row[P - 1] = row[p - 1];
        for (int j = P - 2; j >= 0; j--) {
          const float x = float(j) * fc;
          const int k = int(std::floor(x));
          // For 3 to 5 at j 3: x is 1.5 and k is 1, so row[3] becomes half of row[2] plus half of
          // row[1], both still source values.
          row[j] = blend(x - float(k), row[std::min(k + 1, p - 1)], row[k]);
        }
      },
      [&](int j) {
        m[N - 1][j] = m[n - 1][j];
        for (int i = N - 2; i >= 0; i--) {
          const float y = float(i) * fr;
          const int k = int(std::floor(y));
          m[i][j] = blend(y - float(k), m[std::min(k + 1, n - 1)][j], m[k][j]);
        }
      });
}

template <class T>
void MatrixResize<T>::reduction(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to) {
  const int n = from[0], p = from[1], N = to[0], P = to[1];
  int divisor = 1;
  if (lowPassFiltering) {
    // The half size is the floor of the larger shrink ratio: 100x80 to 30x40 gives floor(max(3.33,
    // 2)) = 3, a 7x7 box and a divisor of 49.
    int h = int(std::floor(std::max(float(n) / float(N), float(p) / float(P))));
    // A box longer than an axis has no meaning there: the half size is bounded by the shorter axis.
    h = std::min(h, std::min(n, p));
    if (h > 0) {
      SumFilter<T> filter;
      filter.setHalfSize(h);
      filter.apply(m);
      // SumFilter leaves sums; dividing by the box area after the crop touches only the N x P
      // values that are kept.
      divisor = (2 * h + 1) * (2 * h + 1);
    }
  }
  if (interpolationMode == NearestInterpolation)
    reductionUsingNearestInterpolation(m, from, to);
  else if (interpolationMode == BilinearInterpolation)
    reductionUsingBilinearInterpolation(m, from, to);
  // The resampled values lie in the top-left N x P block; crop drops the rest.
  crop(m, N, P);
  if (divisor != 1) m /= static_cast<T>(divisor);
}

template <class T>
void MatrixResize<T>::reductionUsingNearestInterpolation(PixelMatrix<T>& m, const Vector<int>& from,
                                                         const Vector<int>& to) {
  const int n = from[0], p = from[1], N = to[0], P = to[1];
  // The factors here are plain ratios, not corner-aligned: 10 to 4 gives 2.5, so targets 0 to 3
  // read 0, 2, 5 and 7.
  const float fr = float(n) / float(N), fc = float(p) / float(P);
  // The pass runs forward because floor(j * fc) is at least j, so each read is not yet
  // overwritten; all n rows are done before the column pass.
  for (int i = 0; i < n; i++) {
    Vector<T>& row = m[i];
    for (int j = 0; j < P; j++) row[j] = row[std::min(int(std::floor(float(j) * fc)), p - 1)];
  }
  for (int j = 0; j < P; j++)
    for (int i = 0; i < N; i++) m[i][j] = m[std::min(int(std::floor(float(i) * fr)), n - 1)][j];
}

template <class T>
void MatrixResize<T>::reductionUsingBilinearInterpolation(PixelMatrix<T>& m, const Vector<int>& from,
                                                          const Vector<int>& to) {
  const int n = from[0], p = from[1], N = to[0], P = to[1];
  const float fc = float(p) / float(P);
  // An axis with factor exactly 1 is skipped, since the blend would only copy each value onto
  // itself.
  if (fc > 1.0f)
    for (int i = 0; i < n; i++) {
      Vector<T>& row = m[i];
      for (int j = 0; j < P; j++) {
        const float x = float(j) * fc;
        const int k = std::min(int(std::floor(x)), p - 1);
        // For 10 to 4 at j 1: x is 2.5 and k is 2, so row[1] becomes half of row[3] plus half of
        // row[2].
        row[j] = blend(x - float(k), row[std::min(k + 1, p - 1)], row[k]);
      }
    }
  const float fr = float(n) / float(N);
  if (fr > 1.0f)
    for (int j = 0; j < P; j++)
      for (int i = 0; i < N; i++) {
        const float y = float(i) * fr;
        const int k = std::min(int(std::floor(y)), n - 1);
        m[i][j] = blend(y - float(k), m[std::min(k + 1, n - 1)][j], m[k][j]);
      }
}

template <class T>
void MatrixResize<T>::mixedResize(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to) {
  // shrink reduces each axis that must shrink and keeps the others; grow then enlarges that result
  // to the target. Example: 100x50 to 40x80 goes to 40x50, then to 40x80. Low-pass filtering, if
  // on, takes effect only in the shrink step.
  MatrixResize<T> shrink(*this);
  shrink.setSize(pair(std::min(from[0], to[0]), std::min(from[1], to[1])));
  shrink.apply(m);
  MatrixResize<T> grow(*this);
  grow.setSize(to);
  grow.apply(m);
}

template <class T>
void MatrixResize<T>::halve(PixelMatrix<unsigned char>& m) {
  // Each 2x2 block becomes the truncated mean of its four bytes: 10, 11, 12 and 13 sum to 46, and
  // shifting right by 2 gives 11. An odd last row or column is dropped. Every read lies at or
  // after its block's write position, so the work can be done in place.
  const int N2 = m.getSize1() / 2, P2 = m.getSize2() / 2;
  this->notifyStarted("");
  for (int i = 0; i < N2 && !this->isCanceled(); i++)
    for (int j = 0; j < P2; j++)
      m[i][j] = static_cast<unsigned char>(
          (int(m[2 * i][2 * j]) + m[2 * i][2 * j + 1] + m[2 * i + 1][2 * j] + m[2 * i + 1][2 * j + 1]) >> 2);
  crop(m, N2, P2);
  // Cancelling stops after the current row; the crop still runs, so rows not yet reached keep
  // their source bytes.
  if (this->isCanceled())
    this->notifyCanceled("");
  else
    this->notifyFinished("");
}

// Resizing is compiled for the three floating types only.
template class MatrixResize<float>;
template class MatrixResize<double>;
template class MatrixResize<long double>;
