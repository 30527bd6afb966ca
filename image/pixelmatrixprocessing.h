#pragma once
#include "foundation/progresssubject.h"
#include "image/pixelmatrix.h"

// An operation that changes a pixel matrix in place, reporting through its progress subject.
template <class T>
class PixelMatrixProcessing : public virtual ProgressSubject {
public:
  ~PixelMatrixProcessing() override = default;
  virtual void apply(PixelMatrix<T>& matrix) = 0;
};
