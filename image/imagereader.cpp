/*
 * Reads image headers and pixels from TIFF and IMG files, and from the sources and mosaics built
 * on them. A header read recognises the format from the first four bytes. For TIFF it checks
 * sample layout and size before filling size, pages, depth, calibration and colormap. A
 * whole-image read sizes the image from a fresh header read. It then fills the pixels from the IMG
 * body or scanline by scanline from a TIFF page, reporting progress. Mosaics paste each tile
 * file's image at offsets summed from row heights and column widths.
 */
#include "image/imagereader.h"
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>
#include "foundation/fileformaterror.h"
#include "foundation/fileinfo.h"
#include "foundation/filereaderror.h"
#include "foundation/rangeerror.h"
#include "image/imagemosaic.h"
#include "image/imagesourcefile.h"
#include "image/imagesourcefilemosaic.h"
#include "image/imagesourcetiffstackplane.h"
#include "image/imagesourcevoxelmatrixplane.h"
#include "image/inputfile.h"
#include "image/tifffile.h"
#include "image/voxelmatrix.h"

namespace {
// Bytes skipped before an IMG body, and the side every IMG image is given; a body is 512 × 512 =
// 262144 bytes.
constexpr int imgHeaderBytes = 12;
constexpr int imgSide = 512;
const char* const readHeaderWhere = "void ImageReader::readHeader(ImageHeader&,const string&)";
const char* const tiffHeaderWhere = "void ImageReader::readTiffHeader(ImageHeader&, TIFF*)";
const char* const tiffPixelsWhere = "void Image::readTiffPixels(Image&, TIFF*)";

ImageFormat recognise(const unsigned char b[4], const std::string& path) {
  // The two TIFF byte orders put '*' at different offsets: offset 2 after II, offset 3 after MM.
  if (b[0] == 'I' && b[1] == 'I' && b[2] == '*') return TiffImageFormat;
  if (b[0] == 'M' && b[1] == 'M' && b[3] == '*') return TiffImageFormat;
  const std::string suffix = FileInfo::suffixName(path);
  // IMG needs both the four-character mark and an img or IMG suffix.
  if (std::memcmp(b, "0000", 4) == 0 && (suffix == "img" || suffix == "IMG")) return ImgImageFormat;
  return UnknownImageFormat;
}

// The sample sizes and counts we read; a page's depth then tells its samples apart.
bool readableBits(int bits) { return bits == 8 || bits == 16; }
// With 8 or 16 bits, these give depths of 8, 16, 24, 32, 48 and 64.
bool readableSamples(int samples) { return samples == 1 || samples == 3 || samples == 4; }

std::string formatted(const char* format, long value) {
  char text[80];
  // Text longer than 79 characters is cut off by snprintf.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Keeps the error's kind and texts, adds our call, and throws it on as a plain Exception.
[[noreturn]] void rethrowPlain(Exception& error, const char* where) {
  error.addWhere(where);
  throw Exception(error);
}
}  // namespace

void ImageReader::read(ImageHeader& header, const std::string& path) {
  std::ifstream stream;
  // The stream is closed again before any TIFF is opened. A file shorter than four bytes counts as
  // unknown and ends in a FileFormatError.
  if (!InputFile::open(stream, path)) raiseFile<FileReadError>(readHeaderWhere, "Cannot open file for reading", path);
  unsigned char magic[4] = {0, 0, 0, 0};
  stream.read(reinterpret_cast<char*>(magic), 4);
  const bool complete = stream.gcount() == 4;
  stream.close();
  // Clearing first means no value from an earlier read survives in fields this format does not
  // set.
  header.clear();
  header.setImageFormat(complete ? recognise(magic, path) : UnknownImageFormat);
  switch (header.getImageFormat()) {
    case ImgImageFormat:
      // IMG files carry no size, so every one is taken as 512 by 512 at 8 bits.
      header.setHeight(imgSide);
      header.setWidth(imgSide);
      header.setDepth(8);
      return;
    case TiffImageFormat: {
      TiffFile::silenceWarnings();
      // Only tags are read: strips are not split up for a scanline reader that never comes.
      TiffFile tif(path, "rc");
      // A file the TIFF library cannot open becomes a FileFormatError carrying the library's last
      // message.
      openTiff(tif, tiffHeaderWhere);
      readTiffHeader(header, tif);
      return;
    }
    default:
      raiseFile<FileFormatError>("void ImageReader::readHeader(ImageHeader&,const string&) const",
                                 "Unrecognized image file format", path);
  }
}

void ImageReader::openTiff(TiffFile& tif, const std::string& where) const {
  if (!tif.isOpen()) raiseFile<FileFormatError>(where, "Cannot read TIFF file: " + tif.lastError(), tif.fileName());
}

void ImageReader::readTiffHeader(ImageHeader& header, TiffFile& tif) {
  // An absent SamplesPerPixel falls back to its tag default.
  const int samples = tif.getUint16Defaulted(TIFFTAG_SAMPLESPERPIXEL);
  // An absent BitsPerSample has the TIFF default of 1, which we cannot read.
  const int bits = tif.getUint16(TIFFTAG_BITSPERSAMPLE).value_or(1);
  const auto photometric = tif.getUint16(TIFFTAG_PHOTOMETRIC);
  const auto length = tif.getUint32(TIFFTAG_IMAGELENGTH);
  const auto width = tif.getUint32(TIFFTAG_IMAGEWIDTH);
  if (!readableBits(bits))
    raiseFile<FileFormatError>(tiffHeaderWhere, formatted("Cannot read TIFF with %ld bits per sample", bits),
                               tif.fileName());
  if (!readableSamples(samples))
    raiseFile<FileFormatError>(tiffHeaderWhere, formatted("Cannot read TIFF with %ld samples per pixel", samples),
                               tif.fileName());
  // A dimension that is missing, zero or beyond INT_MAX is refused before the cast to int could
  // wrap.
  if (!length || !width || *length > INT_MAX || *width > INT_MAX)
    raiseFile<FileFormatError>(tiffHeaderWhere, "Cannot read TIFF without a valid image size", tif.fileName());
  header.setHeight(static_cast<int>(*length));
  header.setWidth(static_cast<int>(*width));
  // A TIFF stack source takes its number of images from this page count.
  header.setPlanes(readTiffNumPlanes(tif));
  // 8-bit RGB gives 8 × 3 = 24; 16-bit grey gives 16 × 1 = 16.
  header.setDepth(bits * samples);
  readTiffCalibration(header, tif);
  // Only palette images look for a ColorMap tag.
  if (photometric == PHOTOMETRIC_PALETTE) readTiffColormap(header, tif);
}

void ImageReader::readTiffCalibration(ImageHeader& header, TiffFile& tif) {
  // Units named in the image description, as powers of ten. Every entry is tried, so when several
  // occur the last match in this table wins.
  static const struct { const char* entry; int scale; } units[] = {
      {"unit=cm", -2}, {"unit=mm", -3}, {"unit=micron", -6}, {"unit=\xC2\xB5m", -6}, {"unit=um", -6}, {"unit=nm", -9}};
  PixelCalibration calibration;
  LengthUnit unit;
  float factor = 1.0f;
  const auto resolutionUnit = tif.getUint16(TIFFTAG_RESOLUTIONUNIT);
  if (resolutionUnit) {
    // Any stated unit other than none is taken as centimetres, inch included. The factor turns
    // per-inch into per-centimetre: 300 dpi gives 2.54 / 300 ≈ 0.00847 cm per pixel.
    unit.setScale(*resolutionUnit == RESUNIT_NONE ? 0 : -2);
    if (*resolutionUnit == RESUNIT_INCH) factor = 2.54f;
  }
  // The description is consulted only when no unit or the unit none is given.
  if (!resolutionUnit || *resolutionUnit == RESUNIT_NONE) {
    if (const auto description = tif.getString(TIFFTAG_IMAGEDESCRIPTION))
      for (const auto& u : units)
        if (description->find(u.entry) != std::string::npos) unit.setScale(u.scale);
  }
  // A zero or non-finite resolution says nothing about the pixel size.
  auto usable = [](const std::optional<float>& r) { return r && std::isfinite(*r) && *r != 0.0f; };
  const auto x = tif.getFloat(TIFFTAG_XRESOLUTION);
  const auto y = tif.getFloat(TIFFTAG_YRESOLUTION);
  // Pixel size is the reciprocal of the resolution: 100 pixels per centimetre gives 0.01. An
  // unusable value leaves that side at its default.
  if (usable(x)) calibration.setPixelWidth(factor / *x);
  if (usable(y)) calibration.setPixelHeight(factor / *y);
  calibration.setLengthUnit(unit);
  calibration.compute();
  header.setPixelCalibration(calibration);
}

void ImageReader::readTiffColormap(ImageHeader& header, TiffFile& tif) {
  // Only an 8-bit header keeps a colormap; a palette without a ColorMap tag gives none.
  if (header.getDepth() != 8) return;
  const std::uint16_t *red, *green, *blue;
  if (!tif.getColormap(red, green, blue)) return;
  // There is one entry per 8-bit index, and the TIFF colormap holds 16-bit values per channel.
  const int entries = 1 << 8;
  Colormap map(entries);
  for (int i = 0; i < entries; i++) {
    // Dividing by 256 keeps the high byte: 65535 becomes 255 and 32768 becomes 128.
    map.getRed()[i] = static_cast<unsigned char>(red[i] / 256);
    map.getGreen()[i] = static_cast<unsigned char>(green[i] / 256);
    map.getBlue()[i] = static_cast<unsigned char>(blue[i] / 256);
  }
  header.setColormap(map);
}

int ImageReader::readTiffNumPlanes(TiffFile& tif) { return tif.numberOfDirectories(); }

void ImageReader::readTiffPixels(Image& image, TiffFile& tif) {
  // Progress runs from started, through one step per row, to finished or canceled.
  notifyStarted("");
  const int depth = image.getDepth();
  // Colour pages must interleave their samples. Separate planes are refused, and any other planar
  // value finishes having read nothing.
  if (depth == 24 || depth == 32) {
    const int planar = tif.getUint16Defaulted(TIFFTAG_PLANARCONFIG);
    if (planar == PLANARCONFIG_SEPARATE)
      raiseFile<FileFormatError>(tiffPixelsWhere, "Cannot read TIFF with separate planes", tif.fileName());
    if (planar != PLANARCONFIG_CONTIG) {
      notifyFinished("");
      return;
    }
  }
  // The page must have the image's layout, or its scanlines would not fit the image rows; a page of the same
  // depth made of other samples would have its bytes taken for the image's samples.
  const int bits = tif.getUint16(TIFFTAG_BITSPERSAMPLE).value_or(1);
  const int samples = tif.getUint16Defaulted(TIFFTAG_SAMPLESPERPIXEL);
  if (tif.getUint32(TIFFTAG_IMAGEWIDTH) != std::uint32_t(image.getWidth()) ||
      tif.getUint32(TIFFTAG_IMAGELENGTH) != std::uint32_t(image.getHeight()) || !readableBits(bits) ||
      !readableSamples(samples) || bits * samples != depth || tif.scanlineSize() < image.bytesPerLine())
    raiseFile<FileFormatError>(tiffPixelsWhere, "TIFF page does not match the image layout", tif.fileName());
  // A scanline may be wider than an image row; only bytesPerLine bytes of each are copied, which
  // the check above ensured fit.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(tif.scanlineSize()));
  const int height = image.getHeight();
  // A cancel stops between rows, leaving later rows as they were.
  for (int i = 0; i < height && !isCanceled(); i++) {
    if (!tif.readScanline(buffer.data(), static_cast<std::uint32_t>(i)))
      raiseFile<FileReadError>(tiffPixelsWhere, "Cannot read TIFF scanline: " + tif.lastError(), tif.fileName());
    std::memcpy(image.getPixels()[i], buffer.data(), image.bytesPerLine());
    notifyProgressed(i + 1, height);
  }
  if (isCanceled())
    notifyCanceled("");
  else
    notifyFinished("");
}

// Returns false when the file cannot be opened or ends before the whole 262144-byte body after the
// 12 skipped bytes. The body goes straight into the image data, which readImageFile sized as 512
// by 512 at depth 8.
bool ImageReader::readImgPixels(Image& image, const std::string& path) {
  std::ifstream stream;
  if (!InputFile::open(stream, path)) return false;
  char skipped[imgHeaderBytes];
  stream.read(skipped, imgHeaderBytes);
  const std::streamsize length = std::streamsize(imgSide) * imgSide;
  stream.read(reinterpret_cast<char*>(image.getData()), length);
  return stream.gcount() == length;
}

void ImageReader::readImageFile(Image& image, const std::string& path) {
  ImageHeader header;
  // The image is sized from a header of the same file, so the TIFF layout check compares the first
  // page with itself.
  read(header, path);
  image.init(header.getWidth(), header.getHeight(), header.getDepth());
  image.setHeader(header);
  if (header.hasColormap())
    image.setColormap(*header.getColormap());
  else
    image.deleteColormap();
  // Any other format reaching here is TIFF, since the header read throws on the rest.
  if (header.getImageFormat() == ImgImageFormat) {
    // A short file must not pass for an image with unset pixels.
    if (!readImgPixels(image, path))
      raiseFile<FileReadError>("bool ImageReader::readImgPixels(Image&, const string&)", "Unexpected end of file",
                               path);
    return;
  }
  // Only the first page is read, the one the header described.
  TiffFile tif(path, "r");
  openTiff(tif, tiffPixelsWhere);
  readTiffPixels(image, tif);
}

void ImageReader::read(Image& image, const std::string& path) {
  try {
    readImageFile(image, path);
  } catch (Exception& error) {
    // Every error leaves here as a plain Exception with this call in its trace.
    rethrowPlain(error, "void ImageReader::read(...)");
  }
}

// Dispatch is by dynamic type. A source of none of these four types leaves the image untouched,
// with no error.
void ImageReader::read(Image& image, const ImageSource& source) {
  if (auto* file = dynamic_cast<const ImageSourceFile*>(&source))
    read(image, *file);
  else if (auto* mosaic = dynamic_cast<const ImageSourceFileMosaic*>(&source))
    read(image, *mosaic);
  else if (auto* plane = dynamic_cast<const ImageSourceVoxelMatrixPlane*>(&source))
    read(image, *plane);
  else if (auto* page = dynamic_cast<const ImageSourceTiffStackPlane*>(&source))
    read(image, *page);
}

void ImageReader::read(Image& image, const ImageSourceFile& source) { read(image, source.getFilename()); }

void ImageReader::read(Image& image, const ImageSourceVoxelMatrixPlane& source) {
  notifyStarted("");
  VoxelMatrix<float> matrix(source.getVoxelMatrixFilename());
  const int plane = source.getPlane();
  // The plane is checked against the matrix's third dimension before indexing.
  if (plane < 0 || plane >= matrix.getSize3())
    raise<RangeError>("void ImageReader::read(Image&, const ImageSourceVoxelMatrixPlane&)",
                      "Plane index out of range");
  matrix[plane].convertToImage(image);
  image.print("image read from voxel matrix:", true);
  notifyFinished("");
}

void ImageReader::read(Image& image, const ImageSourceTiffStackPlane& source) {
  const char* where = "void ImageReader::read(Image&, const ImageSourceTiffStackPlane&)";
  notifyStarted("");
  const int plane = source.getPlane();
  // The page index is checked against the page count read from the first page's header.
  if (plane < 0 || plane >= source.getNumImages()) raise<RangeError>(where, "Page index out of range");
  // The image takes the first page's size and depth, so readTiffPixels refuses a selected page
  // whose layout differs.
  image.init(source.getSize2(), source.getSize1(), source.getDepth());
  TiffFile::silenceWarnings();
  TiffFile tif(source.getTiffStackFilename(), "r");
  openTiff(tif, where);
  if (!tif.setDirectory(plane))
    raiseFile<FileReadError>(where, "Cannot select TIFF page: " + tif.lastError(), tif.fileName());
  readTiffPixels(image, tif);
  notifyFinished("");
}

void ImageReader::read(Image& image, const ImageSourceFileMosaic& source) {
  notifyStarted("");
  // The source's getSize2 is the width (columns) and getSize1 the height (rows).
  readTiles(image, source.getSize2(), source.getSize1(), source.getDepth(), source.getColormap(), source.rowHeights(),
            source.colWidths(), [&source](int r, int c) { return source.getFilename(r, c); });
  notifyFinished("");
}

void ImageReader::read(Image& image, const ImageMosaic& mosaic) {
  // A one-tile mosaic is read as its own file, at the file's size; an unset tile passes an empty
  // name on.
  if (mosaic.getRows() == 1 && mosaic.getCols() == 1) {
    try {
      const ImageMosaicItem* item = mosaic.getItem(0, 0);
      read(image, item ? item->completeFileName() : std::string());
    } catch (Exception& error) {
      rethrowPlain(error, "void ImageReader::read(Image&, const ImageMosaic&)");
    }
    return;
  }
  readTiles(image, mosaic.getWidth(), mosaic.getHeight(), mosaic.getDepth(), mosaic.getColormap(),
            mosaic.rowHeights(), mosaic.colWidths(), [&mosaic](int r, int c) {
              const ImageMosaicItem* item = mosaic.getItem(r, c);
              // Unset tiles and tiles without a file name give an empty name, which readTiles
              // skips.
              return item && !item->getFilename().empty() ? item->completeFileName() : std::string();
            });
}

template <class NameAt>
void ImageReader::readTiles(Image& image, int width, int height, int depth, const Colormap* colormap,
                            const Vector<int>& heights, const Vector<int>& widths, NameAt nameAt) {
  image.init(width, height, depth);
  if (colormap)
    image.setColormap(*colormap);
  else
    image.deleteColormap();
  // Clearing leaves skipped tiles blank.
  image.clear();
  // Offsets accumulate preceding sizes: heights {100, 200} put row 0 at y = 0 and row 1 at y =
  // 100, and x works the same way.
  for (int r = 0, y = 0; r < heights.getSize(); y += heights[r], r++) {
    for (int c = 0, x = 0; c < widths.getSize(); x += widths[c], c++) {
      const std::string name = nameAt(r, c);
      if (name.empty()) continue;
      Image tile;
      // Each tile goes through the path reader, so its errors arrive as plain Exceptions.
      read(tile, name);
      image.paste(tile, x, y);
    }
  }
}

void ImageReader::readFreshHeader(ImageHeader*& header, const std::string& path, const char* caller) {
  // Deleting first means a failed read cannot leave the previous file's values behind.
  delete header;
  header = new ImageHeader;
  try {
    ImageReader reader;
    reader.read(*header, path);
  } catch (Exception& error) {
    error.addWhere(caller);
    // Unlike read(Image&, path), this keeps the error's own kind.
    throw;
  }
}
