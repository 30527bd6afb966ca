/*
 * Stores a voxel's three physical sizes, each 1 until set; setVoxelSize accepts only a vector of
 * exactly three values.
 */
#include "image/voxelcalibration.h"
#include "foundation/sizeerror.h"

VoxelCalibration::VoxelCalibration() : voxelSize(3) { voxelSize.fill(1.0f); }

void VoxelCalibration::setVoxelSize(const Vector<float>& size) {
  if (size.getSize() != 3)
    raise<SizeError>("void VoxelCalibration::setVoxelSize(const Vector<float>&)",
                     "Size vector does not contain three values as expected");
  voxelSize = size;
}
