#pragma once
#include "image/neighbourhoodfilter.h"
#include "image/pixelmatrixprocessing.h"
#include "image/voxelmatrixprocessing.h"

// Replaces every element by the sum of its neighbourhood. The square and cube are separable running sums;
// near a border, along each axis, an element takes 2h+1 times its own value instead of a window sum.
template <class T>
class SumFilter : public NeighbourhoodFilter, public PixelMatrixProcessing<T>, public VoxelMatrixProcessing<T> {
public:
  SumFilter();
  ~SumFilter() override = default;

  void apply(PixelMatrix<T>& m) override;
  void apply(VoxelMatrix<T>& v) override;
  void applySquareCase(PixelMatrix<T>& m);
  void applyCircularCase(PixelMatrix<T>& m);
  void applyCubicCase(VoxelMatrix<T>& v);
  void applySphericalCase(VoxelMatrix<T>& v);
};
