#pragma once
#include <string>
#include "image/image.h"

class TiffFile;

// Writes an image as an uncompressed single-page TIFF file.
class ImageWriter {
public:
  void write(const Image& image, const std::string& path, bool overwrite);

private:
  void writeTIFF(const Image& image, TiffFile& tif);
  void writeTIFFHeader(const ImageHeader& header, TiffFile& tif);
  void writeTIFFPixels(const Image& image, TiffFile& tif);
  void writeTIFFColormap(const ImageHeader& header, TiffFile& tif);
};
