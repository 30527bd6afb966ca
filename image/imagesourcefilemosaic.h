#pragma once
#include <string>
#include "image/imagesource.h"
#include "image/imagesourcefile.h"
#include "image/tilegrid.h"

// A grid of image files shown as one image. The first tile fixes depth and colormap for all others, the
// first tile of each row the row's height and the first tile of each column the column's width.
class ImageSourceFileMosaic : public ImageSource {
public:
  ImageSourceFileMosaic(int rows, int cols);

  ImageSource* clone() const override { return new ImageSourceFileMosaic(*this); }
  ImageSourceType getType() const override { return FileMosaicSource; }
  bool isDefined() const override { return grid.first() != nullptr; }
  int getSize1() const override { return grid.rowHeights().sum(); }
  int getSize2() const override { return grid.colWidths().sum(); }
  int getDepth() const override { return grid.getDepth(); }
  const Colormap* getColormap() const override { return grid.getColormap(); }

  void setFilename(int row, int col, const std::string& name);
  std::string getFilename(int row, int col) const;
  int getRows() const { return grid.getRows(); }
  int getCols() const { return grid.getCols(); }
  Vector<int> rowHeights() const { return grid.rowHeights(); }
  Vector<int> colWidths() const { return grid.colWidths(); }
  void clear() { grid.clear(); }

private:
  TileGrid<ImageSourceFile> grid;
};
