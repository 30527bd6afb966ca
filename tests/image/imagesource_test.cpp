/*
 * Tests the image sources that say where an image's pixels come from: one TIFF file, a grid of
 * TIFF tiles, one page of a multi-page TIFF and one plane of a saved voxel matrix. Each test
 * writes its inputs into the per-test folder from TempDir, then sets a source up step by step. It
 * checks when the source counts as defined, the size, depth and colormap it reports, how copies
 * behave, and the error type, location and message of each refusal. Casting a source to const
 * ImageSource& sends ImageReader::read through the overload for the base type; uncast calls reach
 * the overload for the concrete source.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/fileformaterror.h"
#include "foundation/filereaderror.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "image/colormaperror.h"
#include "image/deptherror.h"
#include "image/imagereader.h"
#include "image/imagesourcefile.h"
#include "image/imagesourcefilemosaic.h"
#include "image/imagesourcetiffstackplane.h"
#include "image/imagesourcevoxelmatrixplane.h"
#include "image/voxelmatrix.h"
#include "imagetesting.h"

namespace {
// Adds a tile writer to TempDir so each test can make small TIFF inputs by name.
class ImageSourceTest : public TempDir {
protected:
  // A grey tile of rows x cols whose every byte is `fill`.
  std::string tile(const std::string& name, int rows, int cols, int bits = 8, bool palette = false,
                   unsigned char fill = 1) {
    TiffSpec spec;
    spec.width = cols;
    spec.height = rows;
    spec.bits = bits;
    // The lambda ignores row, byte and page, so every byte of every row is fill; a tile written
    // with fill 7 reads back as 7 at each pixel.
    spec.value = [fill](int, int, int) { return fill; };
    if (palette) {
      spec.photometric = PHOTOMETRIC_PALETTE;
      // A palette tile gets 3 x 256 colormap entries that all hold the same value, so next to a
      // grey tile the mosaic sees one tile with a colormap and one without.
      spec.colormap.assign(3 * 256, 0x4000);
    }
    // Returns the full path so callers can pass it straight to setFilename.
    writeTiff(path(name), spec);
    return path(name);
  }
};
}  // namespace

TEST_F(ImageSourceTest, FileSourceReadsItsHeaderAtOnce) {
  // An empty source has zero sizes and no colormap; setFilename reads the header at once, so sizes
  // and depth are known before any pixels are read, with Size1 as rows (3) and Size2 as columns
  // (5).
  ImageSourceFile source;
  EXPECT_FALSE(source.isDefined());
  EXPECT_EQ(source.getType(), FileSource);
  EXPECT_EQ(source.getSize1(), 0);
  EXPECT_EQ(source.getDepth(), 0);
  EXPECT_EQ(source.getColormap(), nullptr);
  source.setFilename(tile("a.tif", 3, 5, 8, true));
  EXPECT_TRUE(source.isDefined());
  EXPECT_EQ(source.getSize1(), 3);
  EXPECT_EQ(source.getSize2(), 5);
  EXPECT_EQ(source.getSize()[1], 5);
  EXPECT_EQ(source.getDepth(), 8);
  ASSERT_NE(source.getColormap(), nullptr);
  // The clone holds its own colormap: the pointers differ while the sizes agree.
  std::unique_ptr<ImageSource> copy(source.clone());
  EXPECT_EQ(copy->getSize2(), 5);
  EXPECT_NE(copy->getColormap(), source.getColormap());
}

TEST_F(ImageSourceTest, FailedFileSourceKeepsNameAndKind) {
  ImageSourceFile source;
  const FileReadError error = expectError<FileReadError>(
      [&] { source.setFilename(path("none.tif")); }, "void ImageReader::readHeader(ImageHeader&,const string&)",
      "Cannot open file for reading");
  // The error is raised in the reader, and its call stack also names setFilename. After the
  // failure the source still counts as defined, but its sizes stay 0.
  EXPECT_NE(error.callStack().find("void ImageSourceFile::setFilename(const string&)"), std::string::npos);
  EXPECT_TRUE(source.isDefined());
  EXPECT_EQ(source.getSize1(), 0);
  // Copying an empty source keeps it undefined.
  ImageSourceFile empty;
  ImageSourceFile copy(empty);
  EXPECT_FALSE(copy.isDefined());
}

TEST_F(ImageSourceTest, MosaicGrowsByRowsAndColumns) {
  ImageSourceFileMosaic mosaic(2, 2);
  EXPECT_FALSE(mosaic.isDefined());
  // Each grid row takes the height and each grid column the width of its tiles, and the mosaic
  // size is their sum: columns 50 + 60 = 110, then rows 100 + 80 = 180 once (1,0) is set.
  mosaic.setFilename(0, 0, tile("a.tif", 100, 50));
  mosaic.setFilename(0, 1, tile("b.tif", 100, 60));
  EXPECT_EQ(mosaic.getSize1(), 100);
  EXPECT_EQ(mosaic.getSize2(), 110);
  mosaic.setFilename(1, 0, tile("c.tif", 80, 50));
  EXPECT_EQ(mosaic.getSize1(), 180);
  EXPECT_EQ(mosaic.getType(), FileMosaicSource);
  EXPECT_EQ(mosaic.getFilename(0, 1), path("b.tif"));
  // Unset cells and positions outside the 2 x 2 grid, negative ones included, give an empty name
  // rather than an error.
  for (auto [r, c] : {std::pair{1, 1}, {-1, 0}, {0, -1}, {2, 0}, {0, 2}}) EXPECT_EQ(mosaic.getFilename(r, c), "");
  // The copy is independent: clearing the original leaves the copy's size and names in place.
  ImageSourceFileMosaic copy(mosaic);
  mosaic.clear();
  EXPECT_FALSE(mosaic.isDefined());
  EXPECT_EQ(copy.getSize1(), 180);
  EXPECT_EQ(copy.getFilename(1, 0), path("c.tif"));
}

TEST_F(ImageSourceTest, MosaicRefusals) {
  const char* where = "void ImageSourceFileMosaic::setFilename(...)";
  ImageSourceFileMosaic mosaic(2, 2);
  mosaic.setFilename(0, 0, tile("a.tif", 100, 50));
  // b.tif is 50 rows high in a grid row already 100 high, so it is refused with SizeError and its
  // cell stays empty.
  expectError<SizeError>([&] { mosaic.setFilename(0, 1, tile("b.tif", 50, 60)); }, where,
                         "Incompatible image dimensions");
  EXPECT_EQ(mosaic.getFilename(0, 1), "");
  EXPECT_EQ(mosaic.colWidths()[1], 60);
  // The taken cell is reported before the file is opened, because none.tif does not exist and yet
  // the error is ValueError, not a read error.
  expectError<ValueError>([&] { mosaic.setFilename(0, 0, path("none.tif")); }, where, "Mosaic position already set");
  // A 16-bit tile beside the 8-bit a.tif gives DepthError, and a palette tile beside it gives
  // ColormapError.
  expectError<DepthError>([&] { mosaic.setFilename(1, 1, tile("c.tif", 10, 10, 16)); }, where,
                          "Incompatible image depths");
  expectError<ColormapError>([&] { mosaic.setFilename(1, 1, tile("d.tif", 10, 10, 8, true)); }, where,
                             "Incompatible colormaps");
  // Row 2 lies outside a 2-row grid; this check also comes before opening the file.
  expectError<RangeError>([&] { mosaic.setFilename(2, 0, path("none.tif")); }, where,
                          "Mosaic position outside the grid");
  // In a free, in-range cell a missing file surfaces as the reader's FileReadError, with the
  // mosaic's setFilename as frame [2] of the call stack.
  const FileReadError error = expectError<FileReadError>([&] { mosaic.setFilename(1, 1, path("none.tif")); },
                                                         "void ImageReader::readHeader(ImageHeader&,const string&)",
                                                         "Cannot open file for reading");
  EXPECT_NE(error.callStack().find("[2] void ImageSourceFileMosaic::setFilename(...)"), std::string::npos);
  // The constructor refuses negative sides and a grid of 2^20 x 2^20 cells.
  EXPECT_THROW(ImageSourceFileMosaic(-1, 2), ValueError);
  EXPECT_THROW(ImageSourceFileMosaic(1 << 20, 1 << 20), ValueError);
  // A zero makes the product small, but each side still sizes a table of its own.
  EXPECT_THROW(ImageSourceFileMosaic(2000000, 0), ValueError);
  EXPECT_THROW(ImageSourceFileMosaic(0, 2000000), ValueError);
}

TEST_F(ImageSourceTest, MosaicDepthComesFromTheFirstSetTileInRowOrder) {
  ImageSourceFileMosaic mosaic(2, 2);
  // Tiles are set out of order, (1,1) before (0,1); scanning rows in order finds (0,1) first, and
  // its 16 bits become the depth.
  mosaic.setFilename(1, 1, tile("a.tif", 4, 4, 16));
  mosaic.setFilename(0, 1, tile("b.tif", 4, 4, 16));
  EXPECT_EQ(mosaic.getDepth(), 16);
  // A 0 x 0 grid has no row heights to sum, so getSize1 fails inside Vector::sum with SizeError.
  ImageSourceFileMosaic empty(0, 0);
  expectError<SizeError>([&] { empty.getSize1(); }, "T Vector<T>::sum() const", "This vector is empty.");
}

TEST_F(ImageSourceTest, MosaicImageHasZerosWhereNoTileIs) {
  ImageSourceFileMosaic mosaic(2, 2);
  // Tile (0,0) is 2 x 3 filled with 7 and tile (1,1) is 1 x 2 filled with 9, giving 2 + 1 = 3 rows
  // and 3 + 2 = 5 columns.
  mosaic.setFilename(0, 0, tile("a.tif", 2, 3, 8, false, 7));
  mosaic.setFilename(1, 1, tile("b.tif", 1, 2, 8, false, 9));
  Image image;
  ImageReader().read(image, static_cast<const ImageSource&>(mosaic));
  ASSERT_EQ(image.getWidth(), 5);
  ASSERT_EQ(image.getHeight(), 3);
  EXPECT_EQ(image.getPixels()[0][0], 7);
  // Pixel [0][4] lies in the empty cell (0,1) and [2][0] in the empty cell (1,0), so both read as
  // 0, while [2][4] lies in tile (1,1).
  EXPECT_EQ(image.getPixels()[0][4], 0);
  EXPECT_EQ(image.getPixels()[2][0], 0);
  EXPECT_EQ(image.getPixels()[2][4], 9);
}

TEST_F(ImageSourceTest, TiffStackPlane) {
  // The default TiffSpec pages are 4 wide and 3 high; this file has 12 of them.
  TiffSpec spec;
  spec.pages = 12;
  writeTiff(path("s.tif"), spec);
  ImageSourceTiffStackPlane source;
  EXPECT_FALSE(source.isDefined());
  source.setTiffStackFilename(path("s.tif"));
  // A file name alone is not enough: the source becomes defined only once a plane is also set.
  EXPECT_FALSE(source.isDefined());
  source.setPlane(5);
  EXPECT_TRUE(source.isDefined());
  EXPECT_EQ(source.getNumImages(), 12);
  EXPECT_EQ(source.getSize1(), 3);
  EXPECT_EQ(source.getSize2(), 4);
  {
    // The clone is destroyed at the end of this block, and the original still reports 12 pages
    // afterwards.
    std::unique_ptr<ImageSource> clone(source.clone());
  }
  EXPECT_EQ(source.getNumImages(), 12);
  Image image;
  ImageReader().read(image, static_cast<const ImageSource&>(source));
  // spec.value(1, 2, 5) is 1 * 16 + 2 + 5 * 64 = 338, which as an unsigned char is 82, the byte at
  // row 1, column 2 of page 5.
  EXPECT_EQ(image.getPixels()[1][2], spec.value(1, 2, 5));
  // Pages run from 0 to 11, so setPlane accepts 12 and only the read refuses it.
  source.setPlane(12);
  expectError<RangeError>([&] { ImageReader().read(image, source); },
                          "void ImageReader::read(Image&, const ImageSourceTiffStackPlane&)",
                          "Page index out of range");
}

TEST_F(ImageSourceTest, TiffStackPageOfAnotherSizeIsRefused) {
  // Writes a two-page TIFF by hand, 4 pixels wide on page 0 and 2 on page 1; reading page 1 is
  // refused in readTiffPixels with FileFormatError.
  TIFF* tif = TIFFOpen(path("s.tif").c_str(), "w");
  for (int page = 0; page < 2; page++) {
    const std::uint32_t width = page == 0 ? 4 : 2;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    unsigned char row[4] = {1, 2, 3, 4};
    // Every scanline comes from the same 4-byte buffer; for the 2-wide page libtiff takes only its
    // first 2 bytes.
    for (int r = 0; r < 2; r++) TIFFWriteScanline(tif, row, r, 0);
    // Each TIFFWriteDirectory ends one page, so the loop yields two pages.
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  ImageSourceTiffStackPlane source;
  source.setTiffStackFilename(path("s.tif"));
  source.setPlane(1);
  Image image;
  expectError<FileFormatError>([&] { ImageReader().read(image, source); }, "void Image::readTiffPixels(Image&, TIFF*)",
                               "TIFF page does not match the image layout");
}

TEST_F(ImageSourceTest, VoxelMatrixPlane) {
  // The volume has 2 rows, 3 columns and 4 planes, so plane index 3 is the last.
  VoxelMatrix<float> volume(2, 3, 4);
  volume.fill(300.7f);
  volume.save(path("v.vm"), false);
  ImageSourceVoxelMatrixPlane source;
  EXPECT_FALSE(source.isDefined());
  source.setVoxelMatrixFilename(path("v.vm"));
  EXPECT_FALSE(source.isDefined());
  source.setPlane(3);
  EXPECT_TRUE(source.isDefined());
  EXPECT_EQ(source.getSize1(), 2);
  EXPECT_EQ(source.getSize2(), 3);
  // A float volume reports depth 32 and no colormap.
  EXPECT_EQ(source.getDepth(), 32);
  EXPECT_EQ(source.getColormap(), nullptr);
  Image image;
  // Reading prints a dump to stdout; it is captured to check that it starts with its heading and
  // leaves the data out.
  testing::internal::CaptureStdout();
  ImageReader().read(image, static_cast<const ImageSource&>(source));
  const std::string dump = testing::internal::GetCapturedStdout();
  EXPECT_EQ(dump.substr(0, 29), "image read from voxel matrix:");
  EXPECT_NE(dump.find("Data: (not shown)."), std::string::npos);
  // 300.7 reaches the 8-bit image as 44, the low byte of 300 (300 - 256).
  EXPECT_EQ(image.getPixels()[1][2], 44);
  // Plane 4 is past the last index 3; setPlane accepts it and the read throws RangeError.
  source.setPlane(4);
  EXPECT_THROW(ImageReader().read(image, source), RangeError);

  // Loading a double volume into this float source throws TypeError from loadHeader.
  VoxelMatrix<double>(1, 1, 1).save(path("d.vm"), false);
  expectError<TypeError>([&] { source.setVoxelMatrixFilename(path("d.vm")); },
                         "void VoxelMatrix<T>::loadHeader(const string&)",
                         "Type mismatch between template instantiation and file contents");
  // After that failure the source keeps the new file name, while its sizes are still those of the
  // float volume (2 rows).
  EXPECT_EQ(source.getSize1(), 2);
  EXPECT_EQ(source.getVoxelMatrixFilename(), path("d.vm"));
}
