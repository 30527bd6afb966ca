// Image helpers of the fuzz targets: the one small TIFF that the export target's description files name as
// their slices' image (the seed maker writes the same one, so that the seeds read as the target reads them),
// and the reading of a slice's image source.
#pragma once
#include <string>

#include "image/image.h"
#include "image/imagereader.h"
#include "image/imagesource.h"
#include "image/imagewriter.h"

namespace fuzz {

// 40 x 30 grey pixels with a gradient, written by the system's own writer.
inline void writeSliceImage(const std::string& path) {
  Image image(40, 30, 8);
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) image.getPixels()[y][x] = static_cast<unsigned char>(4 * x + y);
  ImageWriter().write(image, path, true);
}

// Reads the image a slice shows, as the stack does.
inline void readSource(const ImageSource& source) {
  Image image;
  ImageReader().read(image, source);
}

}  // namespace fuzz
