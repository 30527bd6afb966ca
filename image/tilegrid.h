#pragma once
#include <string>
#include <vector>
#include "image/colormap.h"
#include "linalg/tovelvector.h"

// The grid of a mosaic: owned tiles row by row, one height per row and one width per column. The first
// tile fixes depth and colormap for all others, the first tile of each row the row's height and the first
// of each column the column's width. Tile is a class with getDepth(), getColormap() and the tile's height
// and width through TileGrid<Tile>::heightOf and widthOf.
template <class Tile>
class TileGrid {
public:
  // Grids larger than this are refused: their dimensions come from description files.
  static constexpr long long maxPositions = 1000000;

  TileGrid(int rows, int cols, const char* where);
  TileGrid(const TileGrid& other);
  TileGrid& operator=(const TileGrid& other);
  ~TileGrid();

  int getRows() const { return heights.getSize(); }
  int getCols() const { return widths.getSize(); }
  const Vector<int>& rowHeights() const { return heights; }
  const Vector<int>& colWidths() const { return widths; }
  bool inGrid(int row, int col) const { return row >= 0 && col >= 0 && row < getRows() && col < getCols(); }
  // The tile at a position; null when unset or outside the grid.
  const Tile* at(int row, int col) const;
  // The first set tile in row order, null when there is none.
  const Tile* first() const;
  int getDepth() const;
  const Colormap* getColormap() const;

  void clear();
  // Refuses a position outside the grid or already set, before anything is read.
  void checkFree(int row, int col, const char* where) const;
  // Stores a tile that fits the grid and takes ownership of it; a tile that does not fit is deleted and
  // refused, keeping a row height or column width it set.
  void place(int row, int col, Tile* tile, const char* where);

  static int heightOf(const Tile& tile);
  static int widthOf(const Tile& tile);

private:
  std::vector<Tile*> tiles;
  Vector<int> heights;
  Vector<int> widths;
};
