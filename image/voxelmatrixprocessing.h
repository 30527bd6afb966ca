#pragma once
#include "foundation/progresssubject.h"
#include "image/voxelmatrix.h"

// An operation that changes a voxel matrix in place, reporting through its progress subject.
template <class T>
class VoxelMatrixProcessing : public virtual ProgressSubject {
public:
  ~VoxelMatrixProcessing() override = default;
  virtual void apply(VoxelMatrix<T>& matrix) = 0;
};
