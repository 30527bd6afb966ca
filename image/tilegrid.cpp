/*
 * Keeps a mosaic's tiles as owned pointers in a row-major table, with one height per row and one
 * width per column, where 0 means not fixed yet. place checks a new tile against the first set
 * tile's depth and colormap. It fixes the row height and column width that the tile is first to
 * reach, and requires every other tile to match them; a refused tile is deleted. Copies duplicate
 * every tile, and clear deletes the tiles and zeroes the sizes while the grid keeps its row and
 * column counts.
 */
#include "image/tilegrid.h"
#include <climits>
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "image/colormaperror.h"
#include "image/deptherror.h"
#include "image/imagemosaicitem.h"
#include "image/imagesourcefile.h"

namespace {
// A mosaic's whole height or width must stay an int: a sum beyond it would wrap.
bool fitsBeside(const Vector<int>& lengths, int added) {
  // The sum is taken in long long: existing lengths of INT_MAX - 10 plus a new 20 give a total
  // above INT_MAX, which is refused.
  long long total = added;
  for (int i = 0; i < lengths.getSize(); i++) total += lengths[i];
  return total <= INT_MAX;
}

Vector<int> zeros(int n) {
  Vector<int> v(n);
  v.fill(0);
  return v;
}
}  // namespace

template <>
int TileGrid<ImageSourceFile>::heightOf(const ImageSourceFile& tile) {
  return tile.getSize1();
}
template <>
int TileGrid<ImageSourceFile>::widthOf(const ImageSourceFile& tile) {
  return tile.getSize2();
}
template <>
int TileGrid<ImageMosaicItem>::heightOf(const ImageMosaicItem& tile) {
  return tile.getHeight();
}
template <>
int TileGrid<ImageMosaicItem>::widthOf(const ImageMosaicItem& tile) {
  return tile.getWidth();
}

template <class Tile>
TileGrid<Tile>::TileGrid(int rows, int cols, const char* where) {
  // Each side on its own too: with a zero the product says nothing of the tables the other side sizes.
  if (rows < 0 || cols < 0 || rows > maxPositions || cols > maxPositions ||
      static_cast<long long>(rows) * cols > maxPositions)
    raise<ValueError>(where, "Invalid mosaic dimensions");
  // The checks above keep rows * cols within maxPositions.
  tiles.assign(static_cast<std::size_t>(rows) * cols, nullptr);
  heights = zeros(rows);
  widths = zeros(cols);
}

template <class Tile>
TileGrid<Tile>::TileGrid(const TileGrid& other) {
  *this = other;
}

template <class Tile>
TileGrid<Tile>& TileGrid<Tile>::operator=(const TileGrid& other) {
  if (this == &other) return *this;
  clear();
  tiles.assign(other.tiles.size(), nullptr);
  for (std::size_t i = 0; i < tiles.size(); i++)
    if (other.tiles[i]) tiles[i] = new Tile(*other.tiles[i]);
  heights = other.heights;
  widths = other.widths;
  return *this;
}

template <class Tile>
TileGrid<Tile>::~TileGrid() {
  clear();
}

template <class Tile>
void TileGrid<Tile>::clear() {
  for (auto*& tile : tiles) {
    delete tile;
    tile = nullptr;
  }
  heights.fill(0);
  widths.fill(0);
}

template <class Tile>
const Tile* TileGrid<Tile>::at(int row, int col) const {
  // The table is row-major: with 3 columns, position (1, 2) is entry 5.
  return inGrid(row, col) ? tiles[std::size_t(row) * getCols() + col] : nullptr;
}

template <class Tile>
const Tile* TileGrid<Tile>::first() const {
  for (const Tile* tile : tiles)
    if (tile) return tile;
  return nullptr;
}

template <class Tile>
int TileGrid<Tile>::getDepth() const {
  const Tile* tile = first();
  return tile ? tile->getDepth() : 0;
}

template <class Tile>
const Colormap* TileGrid<Tile>::getColormap() const {
  const Tile* tile = first();
  return tile ? tile->getColormap() : nullptr;
}

template <class Tile>
void TileGrid<Tile>::checkFree(int row, int col, const char* where) const {
  if (!inGrid(row, col)) raise<RangeError>(where, "Mosaic position outside the grid");
  if (at(row, col)) raise<ValueError>(where, "Mosaic position already set");
}

template <class Tile>
void TileGrid<Tile>::place(int row, int col, Tile* tile, const char* where) {
  // The tile is owned from the moment of the call, and every refusal deletes it before raising.
  auto refuse = [tile, where](auto kind, const char* what) {
    delete tile;
    raise<decltype(kind)>(where, what);
  };
  // The first tile placed has no depth or colormap to match.
  if (first()) {
    if (tile->getDepth() != getDepth()) refuse(DepthError(), "Incompatible image depths");
    const Colormap* mine = getColormap();
    const Colormap* theirs = tile->getColormap();
    // Colormaps match when both are absent, or when both are present and equal.
    if ((mine == nullptr) != (theirs == nullptr) || (mine && *mine != *theirs))
      refuse(ColormapError(), "Incompatible colormaps");
  }
  // row and col are not checked here; checkFree is what refuses positions outside the grid or
  // already set.
  const int height = heightOf(*tile), width = widthOf(*tile);
  if (heights[row] == 0) {
    if (!fitsBeside(heights, height)) refuse(SizeError(), "Incompatible image dimensions");
    heights[row] = height;
  }
  if (widths[col] == 0) {
    if (!fitsBeside(widths, width)) refuse(SizeError(), "Incompatible image dimensions");
    widths[col] = width;
  }
  if (heights[row] != height || widths[col] != width) refuse(SizeError(), "Incompatible image dimensions");
  tiles[std::size_t(row) * getCols() + col] = tile;
}

template class TileGrid<ImageSourceFile>;
template class TileGrid<ImageMosaicItem>;
