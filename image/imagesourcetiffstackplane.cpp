/*
 * Holds a multi-page TIFF's name, the header of its first page and a selected page. The page
 * starts at -1, so the source stays undefined until setPlane chooses a page.
 */
#include "image/imagesourcetiffstackplane.h"
#include "image/imagereader.h"

ImageSourceTiffStackPlane::ImageSourceTiffStackPlane() : header(nullptr), plane(-1) {}

ImageSourceTiffStackPlane::ImageSourceTiffStackPlane(const ImageSourceTiffStackPlane& other)
    : header(nullptr), plane(-1) {
  *this = other;
}

ImageSourceTiffStackPlane& ImageSourceTiffStackPlane::operator=(const ImageSourceTiffStackPlane& other) {
  if (this == &other) return *this;
  delete header;
  // The header is copied whenever the other has one, even when no name is set.
  header = other.header ? new ImageHeader(*other.header) : nullptr;
  filename = other.filename;
  plane = other.plane;
  return *this;
}

ImageSourceTiffStackPlane::~ImageSourceTiffStackPlane() { delete header; }

void ImageSourceTiffStackPlane::setTiffStackFilename(const std::string& name) {
  // The name is kept even when its header cannot be read.
  filename = name;
  // The header's page count is what later bounds the page index at read time.
  ImageReader::readFreshHeader(header, filename, "void ImageSourceTiffStackPlane::setTiffStackFilename(const string&)");
}

const PixelCalibration& ImageSourceTiffStackPlane::getPixelCalibration() const {
  static const PixelCalibration none;
  return header ? header->getPixelCalibration() : none;
}
