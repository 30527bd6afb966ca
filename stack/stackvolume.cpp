/*
 * Converts between a stack and a voxel volume. stackToVolume loads the slices in order into planes
 * of a volume sized by the first slice, resizing any image of another size by nearest-neighbour
 * interpolation, and takes grey or a single channel according to the colour content.
 * saveVolumeAsStack goes the other way: it writes each plane to a numbered TIFF file, builds a
 * stack whose slices point at those files with the given calibration and relative spacing, and
 * writes the stack's description with StackWriter. The explicit instantiations at the end make
 * both templates available for int, float, double and long double voxels.
 */
#include "stack/stackvolume.h"

#include <cstdio>
#include <memory>

#include "foundation/filewriteerror.h"
#include "foundation/sizeerror.h"
#include "image/imagesourcefile.h"
#include "image/imagewriter.h"
#include "image/resizexform.h"
#include "stack/stack.h"
#include "stack/stackslice.h"
#include "stack/stackwriter.h"

namespace {

// The plane number with at least three digits.
std::string planeNumber(int k) {
  char digits[16];
  // "%03d" pads with zeros to three digits and keeps any longer number whole: 7 gives "007", 1234
  // gives "1234"; 16 bytes hold any int with its sign and terminator.
  std::snprintf(digits, sizeof digits, "%03d", k);
  return digits;
}

}  // namespace

template <class T>
void stackToVolume(const Stack& stack, VoxelMatrix<T>& volume, ImageColorContent content) {
  // An empty stack is refused before any image is read, since the plane size comes from the first
  // slice.
  if (stack.getNumSlices() == 0) raise<SizeError>("void stackToVolume(const Stack&, VoxelMatrix<T>&, ImageColorContent)", "The stack has no slices");
  const int width = static_cast<int>(stack.getFirstSlice().width());
  const int height = static_cast<int>(stack.getFirstSlice().height());
  // The size is given as rows (height), columns (width), then one plane per slice.
  volume.setSize(height, width, stack.getNumSlices());
  // Zeroing first is what leaves a plane zero when the colour content matches no case below.
  volume.setZeros();
  // One image is reused for every load; each load replaces its content.
  Image image;
  for (int k = 0; k < stack.getNumSlices(); ++k) {
    stack.getSlice(k).load(image);
    // Every plane gets the first slice's size: a volume's planes must all be alike.
    if (image.getWidth() != width || image.getHeight() != height) {
      ResizeXForm resize(NearestInterpolation);
      resize.setSize(width, height);
      resize.apply(image);
    }
    switch (content) {
      case GrayContent:
        // Grey content is first reduced to 8-bit grey so that convertFromImage sees a single
        // channel.
        image.make8bitsGrayscale();
        volume[k].convertFromImage(image);
        break;
      case RedOnlyContent: volume[k].convertFromImage(image, RedChannel); break;
      case GreenOnlyContent: volume[k].convertFromImage(image, GreenChannel); break;
      case BlueOnlyContent: volume[k].convertFromImage(image, BlueChannel); break;
      default: break;  // colour has no one channel to take: the plane stays zero
    }
  }
}

template <class T>
void saveVolumeAsStack(const VoxelMatrix<T>& volume, const std::string& baseName, const std::string& imagesPath,
                       const std::string& descriptionPath, const PixelCalibration& calibration, float spacing) {
  Stack stack;
  ImageWriter writer;
  // Planes are numbered from 0, so the first file is baseName_000.tif.
  for (int k = 0; k < volume.getSize3(); ++k) {
    const std::string number = planeNumber(k);
    const std::string file = imagesPath + baseName + "_" + number + ".tif";
    Image image;
    volume[k].convertToImage(image);
    writer.write(image, file, true);
    // Held by unique_ptr until it is handed to the stack, so an exception while writing the image
    // or setting up the slice frees it.
    auto slice = std::make_unique<StackSlice>();
    slice->setName(number);
    slice->setStack(stack);
    ImageSourceFile source;
    source.setFilename(file);
    slice->setImageSource(source);
    slice->setPixelCalibration(calibration);
    // Every slice gets the same relative offset, so plane k lies k spacings past the first plane.
    slice->setRelativePosition(spacing);
    stack.addSlice(*slice.release());
  }
  stack.setName(baseName);
  stack.setDefaultPixelCalibration(calibration);
  stack.setDefaultSliceSpacing(spacing);
  stack.setImagesPath(imagesPath);
  const std::string description = descriptionPath + baseName + ".vyr";
  // A false result (the file could not be written) becomes a FileWriteError naming the description
  // file; a ValueError from the writer's name checks, such as a base name holding "#", passes
  // through unchanged.
  if (!StackWriter().write(stack, description)) {
    raiseFile<FileWriteError>("void saveVolumeAsStack(...)", "Cannot open file for writing", description);
  }
}

template void stackToVolume<float>(const Stack&, VoxelMatrix<float>&, ImageColorContent);
template void stackToVolume<double>(const Stack&, VoxelMatrix<double>&, ImageColorContent);
template void stackToVolume<int>(const Stack&, VoxelMatrix<int>&, ImageColorContent);
template void stackToVolume<long double>(const Stack&, VoxelMatrix<long double>&, ImageColorContent);
template void saveVolumeAsStack<int>(const VoxelMatrix<int>&, const std::string&, const std::string&,
                                     const std::string&, const PixelCalibration&, float);
template void saveVolumeAsStack<float>(const VoxelMatrix<float>&, const std::string&, const std::string&,
                                       const std::string&, const PixelCalibration&, float);
template void saveVolumeAsStack<double>(const VoxelMatrix<double>&, const std::string&, const std::string&,
                                        const std::string&, const PixelCalibration&, float);
template void saveVolumeAsStack<long double>(const VoxelMatrix<long double>&, const std::string&, const std::string&,
                                             const std::string&, const PixelCalibration&, float);
