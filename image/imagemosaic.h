#pragma once
#include <string>
#include "geometry/boundingbox.h"
#include "image/image.h"
#include "image/imagemosaicitem.h"
#include "image/tilegrid.h"
#include "linalg/tovelvector.h"

// One large image assembled from a grid of image files of one depth and colormap, with one height per tile
// row and one width per tile column.
class ImageMosaic {
public:
  ImageMosaic(int rows, int cols);

  void clear() { grid.clear(); }
  bool isEmpty() const { return grid.first() == nullptr; }

  void setItemFilename(int row, int col, const std::string& filename, const std::string& pathname);
  std::string getItemFilename(int row, int col) const;
  std::string getItemPathname(int row, int col) const;
  // The tile at a position, null when unset or outside the grid.
  const ImageMosaicItem* getItem(int row, int col) const { return grid.at(row, col); }
  std::string getImageDirName() const;

  int getRows() const { return grid.getRows(); }
  int getCols() const { return grid.getCols(); }
  Vector<int> rowHeights() const { return grid.rowHeights(); }
  Vector<int> colWidths() const { return grid.colWidths(); }
  int getHeight() const;
  int getWidth() const;
  int getDepth() const { return grid.getDepth(); }
  const Colormap* getColormap() const { return grid.getColormap(); }
  BoundingBox<int> boundingBox() const;

  void load(Image& image) const;

private:
  TileGrid<ImageMosaicItem> grid;
};
