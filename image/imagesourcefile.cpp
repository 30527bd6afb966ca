/*
 * Holds one image file's name and a header read from it. Copies duplicate the header, and a
 * default calibration stands in while there is no header.
 */
#include "image/imagesourcefile.h"
#include "image/imagereader.h"

ImageSourceFile::ImageSourceFile() : header(nullptr) {}

ImageSourceFile::ImageSourceFile(const ImageSourceFile& other) : header(nullptr) { *this = other; }

ImageSourceFile& ImageSourceFile::operator=(const ImageSourceFile& other) {
  if (this == &other) return *this;
  delete header;
  header = nullptr;
  filename = other.filename;
  // A copy gets a header only when a name is set and the other has one.
  if (!filename.empty() && other.header) header = new ImageHeader(*other.header);
  return *this;
}

ImageSourceFile::~ImageSourceFile() { delete header; }

void ImageSourceFile::setFilename(const std::string& name) {
  // The name is kept even when its header cannot be read.
  filename = name;
  ImageReader::readFreshHeader(header, filename, "void ImageSourceFile::setFilename(const string&)");
}

const PixelCalibration& ImageSourceFile::getPixelCalibration() const {
  // A single default object is shared by every call made without a header.
  static const PixelCalibration none;
  return header ? header->getPixelCalibration() : none;
}
