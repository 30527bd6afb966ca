/*
 * Holds a length unit and a three-element size vector. The single-size accessors index that vector
 * directly, so they rely on it keeping three elements, which the constructor and setVoxelSize
 * ensure.
 */
#pragma once
#include "foundation/lengthunit.h"
#include "linalg/tovelvector.h"

// The physical size of one voxel: {height, width, depth} in one length unit.
class VoxelCalibration {
public:
  VoxelCalibration();

  void setVoxelSize(const Vector<float>& size);
  void setVoxelHeight(float height) { voxelSize[0] = height; }
  void setVoxelWidth(float width) { voxelSize[1] = width; }
  void setVoxelDepth(float depth) { voxelSize[2] = depth; }
  float getVoxelHeight() const { return voxelSize[0]; }
  float getVoxelWidth() const { return voxelSize[1]; }
  float getVoxelDepth() const { return voxelSize[2]; }
  const Vector<float>& getVoxelSize() const { return voxelSize; }

  void setLengthUnit(const LengthUnit& unit) { lengthUnit = unit; }
  const LengthUnit& getLengthUnit() const { return lengthUnit; }

private:
  LengthUnit lengthUnit;
  Vector<float> voxelSize;
};
