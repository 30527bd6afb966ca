/*
 * Implements the image header: dimensions, planes, depth, calibration, format, and an owned
 * colormap held only at depth 8. Assignment deep-copies the colormap, while swap exchanges the
 * pointer without copying.
 */
#include "image/imageheader.h"
#include <utility>

ImageHeader::ImageHeader() : colormap(nullptr) { clear(); }

// colormap starts null because operator= may delete it.
ImageHeader::ImageHeader(const ImageHeader& other) : colormap(nullptr) { *this = other; }

ImageHeader::~ImageHeader() { clear(); }

void ImageHeader::clear() {
  height = width = planes = depth = 0;
  calibration.clear();
  deleteColormap();
  format = NoImageFormat;
}

ImageHeader& ImageHeader::operator=(const ImageHeader& other) {
  if (this == &other) return *this;
  format = other.format;
  height = other.height;
  width = other.width;
  planes = other.planes;
  depth = other.depth;
  calibration = other.calibration;
  // A colormap is kept only at depth 8; at any other depth none is left behind either.
  if (other.colormap && depth == 8)
    setColormap(*other.colormap);
  else
    deleteColormap();
  return *this;
}

// The copy is made before the old map is deleted, so passing the header's own map works. depth
// must be set first, or the map is ignored.
void ImageHeader::setColormap(const Colormap& map) {
  if (depth != 8) return;
  Colormap* copy = new Colormap(map);
  delete colormap;
  colormap = copy;
}

void ImageHeader::deleteColormap() {
  delete colormap;
  colormap = nullptr;
}

void ImageHeader::swap(ImageHeader& other) {
  std::swap(format, other.format);
  std::swap(height, other.height);
  std::swap(width, other.width);
  std::swap(planes, other.planes);
  std::swap(depth, other.depth);
  std::swap(colormap, other.colormap);
  std::swap(calibration, other.calibration);
}

// The colormap is left out of the comparison.
bool ImageHeader::operator==(const ImageHeader& other) const {
  return width == other.width && height == other.height && planes == other.planes && depth == other.depth &&
         calibration == other.calibration && format == other.format;
}
