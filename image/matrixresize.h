/*
 * Declares the resampler: target size, interpolation mode and low-pass filtering are settings, and
 * apply is the entry point. The enlargement, reduction and mixed steps are public, so each can be
 * called with explicit sizes.
 */
#pragma once
#include "image/pixelmatrixprocessing.h"
#include "linalg/tovelvector.h"

// Nearest copies one source sample per target; bilinear blends the two neighbours along each axis.
enum InterpolationMode : int { NearestInterpolation = 0, BilinearInterpolation = 1 };

// Resamples a pixel matrix in place to a target (rows, columns), separably: a row pass, then a column pass.
template <class T>
class MatrixResize : public virtual PixelMatrixProcessing<T> {
public:
  MatrixResize();
  // The copy keeps only the settings, which mixedResize relies on for its two sub-resizes.
  MatrixResize(const MatrixResize& other);
  ~MatrixResize() override = default;

  // Stored as given; apply checks that it has two positive entries.
  void setSize(const Vector<int>& size) { targetSize = size; }
  const Vector<int>& getSize() const { return targetSize; }
  void setInterpolationMode(InterpolationMode mode) { interpolationMode = mode; }
  InterpolationMode getInterpolationMode() const { return interpolationMode; }
  void setLowPassFilteringEnabled(bool on) { lowPassFiltering = on; }
  bool isLowPassFilteringEnabled() const { return lowPassFiltering; }

  void apply(PixelMatrix<T>& m) override;
  // Works on bytes whatever T is, halving each axis by averaging 2x2 blocks.
  void halve(PixelMatrix<unsigned char>& m);

  void enlargement(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);
  void reduction(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);
  void mixedResize(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);
  void enlargementUsingNearestInterpolation(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);
  void enlargementUsingBilinearInterpolation(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);
  void reductionUsingNearestInterpolation(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);
  void reductionUsingBilinearInterpolation(PixelMatrix<T>& m, const Vector<int>& from, const Vector<int>& to);

private:
  Vector<int> targetSize;
  InterpolationMode interpolationMode;
  bool lowPassFiltering;
};
