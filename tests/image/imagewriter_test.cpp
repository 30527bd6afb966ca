/*
 * Tests the TIFF writer by reopening its output both with libtiff and with ImageReader. It checks
 * which tags each pixel depth produces, that a short colormap is padded, when an existing name is
 * refused, and that a write replaces the target whole or leaves it as it was. Each test runs in
 * its own TempDir folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "foundation/filewriteerror.h"
#include "image/image.h"
#include "image/imagereader.h"
#include "image/imagewriter.h"
#include "imagetesting.h"
#include "tests/foundation/filetesting.h"

namespace {
class ImageWriterTest : public TempDir {};

// Bytes follow i * 7 + 1 cut to 8 bits, so neighbouring bytes differ and any shifted or dropped
// byte shows in the memcmp round trip.
Image patterned(int width, int height, int depth) {
  Image image(width, height, depth);
  for (std::size_t i = 0; i < image.dataLength(); i++) image.getData()[i] = static_cast<unsigned char>(i * 7 + 1);
  return image;
}

// Reads one tag into a V that must have the type libtiff uses for that tag, and fails the test
// when TIFFGetField does not return 1.
template <class V>
V tag(TIFF* tif, ttag_t t) {
  V value{};
  EXPECT_EQ(TIFFGetField(tif, t, &value), 1) << "tag " << t;
  return value;
}
}  // namespace

TEST_F(ImageWriterTest, TagsByDepth) {
  // Depth 24 is written as 3 samples of 8 bits and depth 32 as 4, while depth 16 stays one 16-bit
  // grey sample; an 8-bit image becomes a palette image only when it has a colormap.
  const struct { int depth; bool map; int photometric, samples, bits; } cases[] = {
      {8, false, PHOTOMETRIC_MINISBLACK, 1, 8}, {8, true, PHOTOMETRIC_PALETTE, 1, 8},
      {16, false, PHOTOMETRIC_MINISBLACK, 1, 16}, {24, false, PHOTOMETRIC_RGB, 3, 8},
      {32, false, PHOTOMETRIC_RGB, 4, 8},
  };
  for (const auto& c : cases) {
    Image image = patterned(5, 3, c.depth);
    if (c.map) {
      Colormap map(256);
      map.makeGrayscale();
      image.setColormap(map);
    }
    // The same a.tif is overwritten on each case, which is why overwrite is true.
    ImageWriter().write(image, path("a.tif"), true);
    TIFF* tif = TIFFOpen(path("a.tif").c_str(), "r");
    ASSERT_NE(tif, nullptr);
    EXPECT_EQ(tag<std::uint16_t>(tif, TIFFTAG_PHOTOMETRIC), c.photometric);
    EXPECT_EQ(tag<std::uint16_t>(tif, TIFFTAG_SAMPLESPERPIXEL), c.samples);
    EXPECT_EQ(tag<std::uint16_t>(tif, TIFFTAG_BITSPERSAMPLE), c.bits);
    EXPECT_EQ(tag<std::uint32_t>(tif, TIFFTAG_IMAGELENGTH), 3u);
    EXPECT_EQ(tag<std::uint32_t>(tif, TIFFTAG_IMAGEWIDTH), 5u);
    EXPECT_EQ(tag<std::uint16_t>(tif, TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
    EXPECT_EQ(tag<std::uint16_t>(tif, TIFFTAG_COMPRESSION), COMPRESSION_NONE);
    // No x resolution tag is written, so TIFFGetField returns 0 for it.
    float resolution;
    EXPECT_EQ(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resolution), 0);
    if (c.map) {
      std::uint16_t *r, *g, *b;
      // The grayscale map is stored in 16 bits per entry: entry 255 is 255 * 256 = 65280 and entry
      // 1 is 256.
      ASSERT_EQ(TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b), 1);
      EXPECT_EQ(r[255], 65280);
      EXPECT_EQ(b[1], 256);
    }
    TIFFClose(tif);

    // Reading back gives the same depth and bytes, and the indexed flag only in the mapped case.
    Image back;
    ImageReader().read(back, path("a.tif"));
    ASSERT_EQ(back.getDepth(), c.depth);
    EXPECT_EQ(std::memcmp(back.getData(), image.getData(), image.dataLength()), 0);
    EXPECT_EQ(back.isIndexed(), c.map);
  }
}

// A 2-entry grayscale map is written as a full table: entry 1 reads back as 255 and a padded entry
// such as 200 as 0.
TEST_F(ImageWriterTest, ShortColormapIsPadded) {
  Image image = patterned(2, 2, 8);
  Colormap map(2);
  map.makeGrayscale();
  image.setColormap(map);
  ImageWriter().write(image, path("a.tif"), false);
  ImageHeader header;
  ImageReader().read(header, path("a.tif"));
  ASSERT_TRUE(header.hasColormap());
  EXPECT_EQ(header.getColormap()->getRed()[1], 255);
  EXPECT_EQ(header.getColormap()->getRed()[200], 0);
}

// Without overwrite, the existing 4-byte file is refused and kept; with overwrite, it is replaced.
TEST_F(ImageWriterTest, ExistingFileNeedsOverwrite) {
  writeBytes("a.tif", "keep");
  const FileWriteError error = expectError<FileWriteError>(
      [&] { ImageWriter().write(patterned(2, 2, 8), path("a.tif"), false); }, "void ImageWriter::write(...)",
      "File already exists");
  EXPECT_EQ(error.getFile(), path("a.tif"));
  EXPECT_EQ(std::filesystem::file_size(path("a.tif")), 4u);
  ImageWriter().write(patterned(2, 2, 8), path("a.tif"), true);
  EXPECT_GT(std::filesystem::file_size(path("a.tif")), 4u);
}

// Written whole beside the target: a user's file with a name like a temporary one stays, a failed write
// (at the file-size limit) keeps the old image and names it, a FIFO at the name is refused and left, and
// without overwrite a dangling link is not followed.
TEST_F(ImageWriterTest, WriteIsWholeAndTouchesNothingElse) {
  const char* where = "void ImageWriter::write(...)";
  // This file only looks like a temporary name; its 6 bytes are checked again at the end.
  writeBytes("a.tif.partial", "user's");
  ImageWriter().write(patterned(2, 2, 8), path("a.tif"), true);
  const auto written = std::filesystem::file_size(path("a.tif"));
  const FileWriteError failed = expectError<FileWriteError>(
      [&] {
        // A 200 x 200 8-bit image needs 40000 bytes of pixels, far past the 4096 given to the
        // limit object in this block, so the write fails.
        const FileSizeLimit limit(4096);
        ImageWriter().write(patterned(200, 200, 8), path("a.tif"), true);
      },
      where, "Cannot write file");
  EXPECT_EQ(failed.getFile(), path("a.tif"));
  // a.tif still has the size of the earlier 2 x 2 write.
  EXPECT_EQ(std::filesystem::file_size(path("a.tif")), written);
  // A FIFO at the target name is refused as not a regular file and stays a FIFO.
  ASSERT_EQ(::mkfifo(path("fifo.tif").c_str(), 0600), 0);
  expectError<FileWriteError>([&] { ImageWriter().write(patterned(2, 2, 8), path("fifo.tif"), true); }, where,
                              "Not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(path("fifo.tif")));
  // link.tif points at a file that does not exist; without overwrite the name counts as taken, and
  // nowhere.tif is never created.
  std::filesystem::create_symlink(path("nowhere.tif"), path("link.tif"));
  expectError<FileWriteError>([&] { ImageWriter().write(patterned(2, 2, 8), path("link.tif"), false); }, where,
                              "File already exists");
  EXPECT_FALSE(std::filesystem::exists(path("nowhere.tif")));
  EXPECT_EQ(std::filesystem::file_size(path("a.tif.partial")), 6u);
  // Only the four names made by the test remain, so no temporary file is left behind.
  EXPECT_EQ(entriesOf(dir), (std::set<std::string>{"a.tif", "a.tif.partial", "fifo.tif", "link.tif"}));
}

// A missing parent folder fails when the file is opened and leaves nothing at that path.
TEST_F(ImageWriterTest, UnwritablePlace) {
  expectError<FileWriteError>([&] { ImageWriter().write(patterned(2, 2, 8), path("no/such/a.tif"), true); },
                              "void ImageWriter::write(...)", "Cannot open file for writing");
  EXPECT_FALSE(std::filesystem::exists(path("no/such/a.tif")));
}

// Pixel width 0.25 is set before writing and reads back as 1.0, so calibration is not carried by
// the file.
TEST_F(ImageWriterTest, CalibrationIsNotStored) {
  Image image = patterned(2, 2, 8);
  ImageHeader header = image.getHeader();
  PixelCalibration calibration;
  calibration.setPixelWidth(0.25f);
  header.setPixelCalibration(calibration);
  image.setHeader(header);
  // writeFile takes the name and the folder separately, and the reading constructor is given the
  // folder with a trailing slash.
  image.writeFile("a.tif", dir.string(), false);
  Image back("a.tif", dir.string() + "/");
  EXPECT_EQ(back.getHeader().getPixelCalibration().getPixelWidth(), 1.0f);
}
