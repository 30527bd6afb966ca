/*
 * Keeps a tile's file name, directory and a header read when the name is set, and loads the pixels
 * through ImageReader on demand.
 */
#include "image/imagemosaicitem.h"
#include "foundation/exception.h"
#include "image/imagereader.h"

ImageMosaicItem::ImageMosaicItem() : header(nullptr) {}

ImageMosaicItem::ImageMosaicItem(const ImageMosaicItem& other) : header(nullptr) { *this = other; }

ImageMosaicItem& ImageMosaicItem::operator=(const ImageMosaicItem& other) {
  if (this == &other) return *this;
  delete header;
  header = nullptr;
  filename = other.filename;
  pathname = other.pathname;
  // A copy gets its own header, but only when a file name is set and the other has a header.
  if (!filename.empty() && other.header) header = new ImageHeader(*other.header);
  return *this;
}

ImageMosaicItem::~ImageMosaicItem() { delete header; }

void ImageMosaicItem::setFilename(const std::string& file, const std::string& path) {
  filename = file;
  pathname = path;
  // The header path joins directory and name with a slash, or is the name alone when the directory
  // is empty.
  ImageReader::readFreshHeader(header, pathname.empty() ? filename : pathname + "/" + filename,
                               "void ImageMosaicItem::setFilename(...)");
}

void ImageMosaicItem::load(Image& image) const {
  try {
    ImageReader reader;
    reader.read(image, completeFileName());
  } catch (Exception& error) {
    error.addWhere("void ImageMosaicItem::load(Image&)");
    // Errors leave as a plain Exception with this call added.
    throw Exception(error);
  }
}
