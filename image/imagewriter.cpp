/*
 * Writes an image to a TIFF file through a WholeFile, which gives a temporary path and later puts
 * the result at the real path. writeTIFF sets the header tags, writes the rows one scanline each,
 * and adds a colormap only when the header has one. A failed open or close raises FileWriteError,
 * and finish() is then never reached.
 */
#include "image/imagewriter.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "foundation/filewriteerror.h"
#include "foundation/wholefile.h"
#include "image/tifffile.h"

namespace {
// The location text given to WholeFile and to each FileWriteError raised here.
const char* const writeWhere = "void ImageWriter::write(...)";
}

void ImageWriter::write(const Image& image, const std::string& path, bool overwrite) {
  WholeFile file(path, overwrite, {writeWhere});
  // libtiff fills the temporary file by name; it is put in place only when libtiff reported no error.
  {
    TiffFile tif(file.temporaryPath(), "w");
    if (!tif.isOpen()) raiseFile<FileWriteError>(writeWhere, "Cannot open file for writing", path);
    writeTIFF(image, tif);
    if (!tif.close()) raiseFile<FileWriteError>(writeWhere, "Cannot write file", path);
  }
  // Reached only when no raise fired above; an exception leaves finish() uncalled.
  file.finish();
}

void ImageWriter::writeTIFF(const Image& image, TiffFile& tif) {
  writeTIFFHeader(image.getHeader(), tif);
  writeTIFFPixels(image, tif);
  if (image.getHeader().hasColormap()) writeTIFFColormap(image.getHeader(), tif);
}

void ImageWriter::writeTIFFHeader(const ImageHeader& header, TiffFile& tif) {
  const int depth = header.getDepth();
  // Depth 24 is three 8-bit samples and depth 32 four; any other depth is one sample of 16 bits at
  // depth 16, else 8.
  const bool colour = depth == 24 || depth == 32;
  // An 8-bit image with a colormap becomes a palette image; other one-sample images are grey with
  // 0 as black.
  const std::uint16_t photometric = colour ? PHOTOMETRIC_RGB
                                    : (depth == 8 && header.hasColormap()) ? PHOTOMETRIC_PALETTE
                                                                           : PHOTOMETRIC_MINISBLACK;
  tif.setField(TIFFTAG_PHOTOMETRIC, photometric);
  tif.setField(TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(colour ? depth / 8 : 1));
  tif.setField(TIFFTAG_BITSPERSAMPLE, std::uint16_t(depth == 16 ? 16 : 8));
  tif.setField(TIFFTAG_IMAGELENGTH, std::uint32_t(header.getHeight()));
  tif.setField(TIFFTAG_IMAGEWIDTH, std::uint32_t(header.getWidth()));
  tif.setField(TIFFTAG_PLANARCONFIG, std::uint16_t(PLANARCONFIG_CONTIG));
}

void ImageWriter::writeTIFFPixels(const Image& image, TiffFile& tif) {
  const std::int64_t scanline = tif.scanlineSize();
  // libtiff copies its own scanline length: the buffer holds at least that, zero-padded beyond the row.
  std::vector<unsigned char> buffer(std::max<std::size_t>(std::size_t(std::max<std::int64_t>(scanline, 0)),
                                                          std::size_t(image.bytesPerLine())),
                                    0);
  for (int i = 0; i < image.getHeight(); i++) {
    std::memcpy(buffer.data(), image.getPixels()[i], image.bytesPerLine());
    // A failed row stops the loop without raising; the rows written so far stay.
    if (!tif.writeScanline(buffer.data(), static_cast<std::uint32_t>(i))) return;
  }
}

void ImageWriter::writeTIFFColormap(const ImageHeader& header, TiffFile& tif) {
  const Colormap& map = *header.getColormap();
  // libtiff takes 2^BitsPerSample entries from each array: a shorter colormap is padded with black.
  const int bits = header.getDepth() == 16 ? 16 : 8;
  // Example: an 8-bit map of 200 entries gives arrays of 256, with entries 200 to 255 black; a map
  // longer than 2^bits keeps all its entries.
  const std::size_t entries = std::max<std::size_t>(std::size_t(1) << bits, map.getSize());
  std::vector<std::uint16_t> red(entries, 0), green(entries, 0), blue(entries, 0);
  for (int i = 0; i < map.getSize(); i++) {
    // Each 8-bit component moves to the high byte of TIFF's 16-bit range: 255 becomes 65280.
    red[i] = std::uint16_t(map.getRed()[i] << 8);
    green[i] = std::uint16_t(map.getGreen()[i] << 8);
    blue[i] = std::uint16_t(map.getBlue()[i] << 8);
  }
  tif.setColormap(red.data(), green.data(), blue.data());
}
