#pragma once
#include <string>
#include "image/imagesource.h"

// One plane of a voxel matrix file; its values become an 8-bit image when read.
class ImageSourceVoxelMatrixPlane : public ImageSource {
public:
  ImageSourceVoxelMatrixPlane();

  ImageSource* clone() const override { return new ImageSourceVoxelMatrixPlane(*this); }
  ImageSourceType getType() const override { return VoxelMatrixPlaneSource; }
  bool isDefined() const override { return !filename.empty() && plane >= 0; }
  int getSize1() const override { return size[0]; }
  int getSize2() const override { return size[1]; }
  int getDepth() const override { return 32; }
  const Colormap* getColormap() const override { return nullptr; }

  // Names the file and reads its header at once; errors pass on unchanged and keep the previous size.
  void setVoxelMatrixFilename(const std::string& name);
  const std::string& getVoxelMatrixFilename() const { return filename; }
  void setPlane(int plane) { this->plane = plane; }
  int getPlane() const { return plane; }
  // Planes of the matrix as its header gives them, 0 before a file is set.
  int getNumPlanes() const { return size[2]; }

private:
  std::string filename;
  Vector<int> size;
  int plane;
};
