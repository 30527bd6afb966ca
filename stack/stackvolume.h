#pragma once
#include <string>

#include "image/image.h"
#include "image/pixelcalibration.h"
#include "image/voxelmatrix.h"

class Stack;

// Conversions between a stack and a voxel volume: one plane per slice.

// Fills the volume with the slice images of the stack (as loaded, at the first slice's corrected size),
// each converted by the colour content; its voxel calibration is left as it is.
template <class T>
void stackToVolume(const Stack& stack, VoxelMatrix<T>& volume, ImageColorContent content);

// Saves every plane as an 8-bit TIFF image (imagesPath + baseName + "_" + number + ".tif") and a new
// description file listing them (descriptionPath + baseName + ".vyr"). The paths are plain prefixes.
template <class T>
void saveVolumeAsStack(const VoxelMatrix<T>& volume, const std::string& baseName, const std::string& imagesPath,
                       const std::string& descriptionPath, const PixelCalibration& calibration, float spacing);
