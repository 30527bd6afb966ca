/*
 * Fills a grid of image-file sources one position at a time; each tile reads its header before it
 * is placed.
 */
#include "image/imagesourcefilemosaic.h"
#include "foundation/exception.h"

namespace {
const char* const setWhere = "void ImageSourceFileMosaic::setFilename(...)";
}

ImageSourceFileMosaic::ImageSourceFileMosaic(int rows, int cols)
    : grid(rows, cols, "ImageSourceFileMosaic::ImageSourceFileMosaic(int, int)") {}

std::string ImageSourceFileMosaic::getFilename(int row, int col) const {
  const ImageSourceFile* tile = grid.at(row, col);
  return tile ? tile->getFilename() : std::string();
}

void ImageSourceFileMosaic::setFilename(int row, int col, const std::string& name) {
  // Positions come unchecked from description files: refused before any file is read.
  grid.checkFree(row, col, setWhere);
  ImageSourceFile* tile = new ImageSourceFile;
  try {
    tile->setFilename(name);
  } catch (Exception& error) {
    // The tile is not in the grid yet, so a failed header read frees it; the error keeps its kind.
    delete tile;
    error.addWhere(setWhere);
    throw;
  }
  grid.place(row, col, tile, setWhere);
}
