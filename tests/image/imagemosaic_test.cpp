/*
 * Tests ImageMosaic, a grid of tile files that load pastes into one image. The first tile placed
 * in a row or column fixes that row's height or that column's width. Later tiles must match those
 * and the first tile's depth, and each cell takes one file. The fixture's tile writes a TIFF of
 * one repeated value into the temporary directory, grey or, with three samples, RGB.
 */
#include <gtest/gtest.h>

#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "image/deptherror.h"
#include "image/imagemosaic.h"
#include "image/imagereader.h"
#include "imagetesting.h"

namespace {
class ImageMosaicTest : public TempDir {
protected:
  void tile(const std::string& name, int width, int height, int samples = 1, unsigned char fill = 5) {
    TiffSpec spec;
    spec.width = width;
    spec.height = height;
    spec.samples = samples;
    if (samples == 3) spec.photometric = PHOTOMETRIC_RGB;
    spec.value = [fill](int, int, int) { return fill; };
    writeTiff(path(name), spec);
  }
};
}  // namespace

// A new mosaic has no depth, colormap or width. A filename lookup out of range returns an empty
// string, and a negative grid size throws ValueError.
TEST_F(ImageMosaicTest, NewMosaicIsEmpty) {
  const ImageMosaic mosaic(2, 2);
  EXPECT_TRUE(mosaic.isEmpty());
  EXPECT_EQ(mosaic.getDepth(), 0);
  EXPECT_EQ(mosaic.getColormap(), nullptr);
  EXPECT_EQ(mosaic.getWidth(), 0);
  EXPECT_EQ(mosaic.getItemFilename(5, 0), "");
  EXPECT_EQ(mosaic.getItemFilename(-1, 0), "");
  EXPECT_THROW(ImageMosaic(-2, 1), ValueError);
}

// a.tif fixes row 0 at 50 high and column 0 at 100 wide, so a 60-high tile in row 0 throws
// SizeError. A three-sample tile throws DepthError against the 8-bit first tile. A filled cell
// cannot be set again, and column 2 lies outside a 2 x 2 grid. A missing file's error carries the
// mosaic call in its call stack.
TEST_F(ImageMosaicTest, TilesFixRowsAndColumns) {
  const char* where = "void ImageMosaic::setItemFileName(...)";
  ImageMosaic mosaic(2, 2);
  tile("a.tif", 100, 50);
  tile("b.tif", 100, 60);
  tile("c.tif", 4, 4, 3);
  mosaic.setItemFilename(0, 0, "a.tif", dir.string());
  EXPECT_EQ(mosaic.rowHeights()[0], 50);
  EXPECT_EQ(mosaic.colWidths()[0], 100);
  expectError<SizeError>([&] { mosaic.setItemFilename(0, 1, "b.tif", dir.string()); }, where,
                         "Incompatible image dimensions");
  EXPECT_EQ(mosaic.colWidths()[1], 100);
  expectError<DepthError>([&] { mosaic.setItemFilename(1, 1, "c.tif", dir.string()); }, where,
                          "Incompatible image depths");
  expectError<ValueError>([&] { mosaic.setItemFilename(0, 0, "a.tif", dir.string()); }, where,
                          "Mosaic position already set");
  EXPECT_THROW(mosaic.setItemFilename(0, 2, "a.tif", dir.string()), Exception);
  const Exception error = expectError<Exception>([&] { mosaic.setItemFilename(1, 0, "none.tif", dir.string()); },
                                                 "void ImageReader::readHeader(ImageHeader&,const string&)",
                                                 "Cannot open file for reading");
  EXPECT_NE(error.callStack().find("[2] void ImageMosaic::setItemFilename(...)"), std::string::npos);
  EXPECT_EQ(mosaic.getImageDirName(), dir.string());
}

// Rows 2 and 1 high and columns 3 and 2 wide make a 5 x 3 image. The empty cells stay zero, so (0,
// 4) is 0, while b.tif's 9 lands in row 2, columns 3–4.
TEST_F(ImageMosaicTest, LoadPastesTilesAndLeavesZeros) {
  tile("a.tif", 3, 2, 1, 7);
  tile("b.tif", 2, 1, 1, 9);
  ImageMosaic mosaic(2, 2);
  mosaic.setItemFilename(0, 0, "a.tif", dir.string());
  mosaic.setItemFilename(1, 1, "b.tif", dir.string());
  // The copy must keep its cells and sizes after the original is cleared.
  ImageMosaic copy(mosaic);
  mosaic.clear();
  EXPECT_TRUE(mosaic.isEmpty());
  // The copy owns its own tiles; loading joins directory and name as given, so it needs the separator.
  ImageMosaic joined(2, 2);
  joined.setItemFilename(0, 0, "a.tif", dir.string() + "/");
  joined.setItemFilename(1, 1, "b.tif", dir.string() + "/");
  Image image;
  joined.load(image);
  ASSERT_EQ(image.getWidth(), 5);
  ASSERT_EQ(image.getHeight(), 3);
  EXPECT_EQ(image.getPixels()[0][0], 7);
  EXPECT_EQ(image.getPixels()[0][4], 0);
  EXPECT_EQ(image.getPixels()[2][4], 9);
  Image read;
  ImageReader().read(read, joined);
  EXPECT_EQ(read.getPixels()[2][3], 9);
  EXPECT_EQ(copy.getItemFilename(1, 1), "b.tif");
  EXPECT_EQ(copy.getHeight(), 3);
}

// Loading a mosaic with no tile throws ValueError. One 3 x 2 tile gives a 3-wide image whose
// bounding box ends at 2 in its first coordinate.
TEST_F(ImageMosaicTest, OneTileMosaic) {
  tile("a.tif", 3, 2, 1, 7);
  ImageMosaic mosaic(1, 1);
  Image image;
  EXPECT_THROW(mosaic.load(image), ValueError);
  mosaic.setItemFilename(0, 0, "a.tif", dir.string() + "/");
  mosaic.load(image);
  EXPECT_EQ(image.getWidth(), 3);
  EXPECT_EQ(mosaic.boundingBox().getVertex2()[0], 2);
}
