/*
 * Keeps the name of a voxel matrix file with the three axis lengths its header gives, zeros until
 * a file is set.
 */
#include "image/imagesourcevoxelmatrixplane.h"
#include "image/voxelmatrix.h"

ImageSourceVoxelMatrixPlane::ImageSourceVoxelMatrixPlane() : size(3), plane(-1) { size.fill(0); }

void ImageSourceVoxelMatrixPlane::setVoxelMatrixFilename(const std::string& name) {
  filename = name;
  VoxelMatrix<float> header;
  header.loadHeader(filename);
  size = header.getSize();
}
