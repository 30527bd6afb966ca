/*
 * Builds one image from a grid of tile files. setItemFilename checks the position is free, then
 * reads the tile's header before placing it. load reads a lone tile as its own file. Otherwise it
 * pastes every set tile into a cleared image at offsets summed from the grid's row heights and
 * column widths. Size, depth and colormap all come from the grid.
 */
#include "image/imagemosaic.h"
#include "foundation/exception.h"
#include "foundation/valueerror.h"

namespace {
const char* const setWhere = "void ImageMosaic::setItemFileName(...)";
}

ImageMosaic::ImageMosaic(int rows, int cols) : grid(rows, cols, "ImageMosaic::ImageMosaic(int, int)") {}

std::string ImageMosaic::getItemFilename(int row, int col) const {
  const ImageMosaicItem* item = getItem(row, col);
  return item ? item->getFilename() : std::string();
}

std::string ImageMosaic::getItemPathname(int row, int col) const {
  const ImageMosaicItem* item = getItem(row, col);
  return item ? item->getPathname() : std::string();
}

// Tiles are scanned row by row. The directory of the first tile with a file name wins, and the
// result is empty when there is none.
std::string ImageMosaic::getImageDirName() const {
  for (int r = 0; r < getRows(); r++)
    for (int c = 0; c < getCols(); c++) {
      const ImageMosaicItem* item = getItem(r, c);
      if (item && !item->getFilename().empty()) return item->getPathname();
    }
  return std::string();
}

// With zero rows the height is 0 without summing; otherwise it is the sum of every row's height.
int ImageMosaic::getHeight() const { return getRows() ? grid.rowHeights().sum() : 0; }
int ImageMosaic::getWidth() const { return getCols() ? grid.colWidths().sum() : 0; }

BoundingBox<int> ImageMosaic::boundingBox() const {
  Vector<int> low(2), high(2);
  low[0] = low[1] = 0;
  // Corners are inclusive, so a width of 1024 gives a high x of 1023; an empty mosaic gives -1.
  high[0] = getWidth() - 1;
  high[1] = getHeight() - 1;
  return BoundingBox<int>(low, high);
}

void ImageMosaic::setItemFilename(int row, int col, const std::string& filename, const std::string& pathname) {
  // An occupied or invalid position is refused before any file is opened.
  grid.checkFree(row, col, setWhere);
  ImageMosaicItem* item = new ImageMosaicItem;
  try {
    item->setFilename(filename, pathname);
  } catch (Exception& error) {
    // The item is not in the grid yet, so it is freed here; the error keeps its kind.
    delete item;
    error.addWhere("void ImageMosaic::setItemFilename(...)");
    throw;
  }
  grid.place(row, col, item, setWhere);
}

void ImageMosaic::load(Image& image) const {
  // A single tile is loaded at the file's own size, bypassing the grid's sizes.
  if (getRows() == 1 && getCols() == 1) {
    const ImageMosaicItem* item = getItem(0, 0);
    try {
      if (!item) raise<ValueError>("void ImageMosaic::load(Image&)", "Mosaic tile not set");
      item->load(image);
    } catch (Exception& error) {
      error.addWhere("void ImageMosaic::load(Image&)");
      throw;
    }
    return;
  }
  image.init(getWidth(), getHeight(), getDepth());
  if (getColormap())
    image.setColormap(*getColormap());
  else
    image.deleteColormap();
  // Clearing leaves the area of unset tiles blank.
  image.clear();
  const Vector<int>& heights = grid.rowHeights();
  const Vector<int>& widths = grid.colWidths();
  // Offsets accumulate: heights {100, 200} put row 0 at y = 0 and row 1 at y = 100.
  for (int r = 0, y = 0; r < getRows(); y += heights[r], r++) {
    for (int c = 0, x = 0; c < getCols(); x += widths[c], c++) {
      const ImageMosaicItem* item = getItem(r, c);
      if (!item) continue;
      Image tile;
      item->load(tile);
      image.paste(tile, x, y);
    }
  }
}
