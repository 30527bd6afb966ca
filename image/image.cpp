/*
 * Implements the raster image. init checks depth and size, then allocates one contiguous pixel
 * buffer with a table of row pointers into it; every other method works through these two. Copies
 * go through init. Depth conversions build a fresh image of the target depth and swap it in, so
 * the old buffers are freed with the temporary. Indexed 8-bit images keep their colours in the
 * header's colormap, which the colour tests read instead of the pixel bytes.
 */
#include "image/image.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <utility>
#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "image/colormaperror.h"
#include "image/deptherror.h"
#include "image/imagereader.h"
#include "image/imagewriter.h"
#include "image/pixelmatrix.h"
#include "linalg/maths.h"

namespace {
// Images larger than this are refused rather than allocated: sizes come from untrusted file headers.
constexpr std::uint64_t maxDataLength = std::uint64_t(1) << 31;

bool validDepth(int depth) { return depth == 8 || depth == 16 || depth == 24 || depth == 32; }
}  // namespace

// Pointers start null because init begins with destroy, and delete[] of a null pointer does
// nothing.
Image::Image() : data(nullptr), rows(nullptr) {}

Image::Image(int width, int height, int depth) : data(nullptr), rows(nullptr) { init(width, height, depth); }

Image::Image(const Image& other) : data(nullptr), rows(nullptr) { *this = other; }

Image::Image(const std::string& name, const std::string& dir) : data(nullptr), rows(nullptr) { readFile(name, dir); }

Image::~Image() { destroy(); }

// When the sizes match, init keeps the existing buffer. init runs before setColormap because the
// header accepts a colormap only at depth 8. The self-check avoids a memcpy onto its own buffer.
Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  init(other.getWidth(), other.getHeight(), other.getDepth());
  if (other.dataLength() > 0) std::memcpy(data, other.data, other.dataLength());
  if (other.isIndexed())
    setColormap(*other.getColormap());
  else
    deleteColormap();
  return *this;
}

// When the shape already matches, the buffer is reused unchanged, pixels and colormap included.
// Otherwise the old image is freed before validation, so a rejected request leaves an empty image.
// 50000 × 50000 at 32 bits is 10^10 bytes, above 2^31, and raises SizeError. The separate width
// test matters when height is 0 and the length proves nothing.
void Image::init(int width, int height, int depth) {
  if (data && width == getWidth() && height == getHeight() && depth == getDepth()) return;
  destroy();
  if (!validDepth(depth)) raise<DepthError>("void Image::init(...)", "Invalid depth value");
  const std::uint64_t length = std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0)) * (depth / 8);
  if (width < 0 || height < 0 || length > maxDataLength || std::uint64_t(width) * (depth / 8) > INT32_MAX)
    raise<SizeError>("void Image::init(...)", "Invalid image size");
  header.setHeight(height);
  header.setWidth(width);
  header.setDepth(depth);
  allocatePixels();
}

// Row i starts at data + i × bytesPerLine: a 3 × 2 image of 24 bits has 9-byte rows, so rows[1] is
// data + 9. The buffer is not zeroed; clear does that.
void Image::allocatePixels() {
  const std::size_t length = dataLength();
  // Even an image without rows gets a buffer, so that "has pixels" means a successful init.
  data = new unsigned char[std::max<std::size_t>(length, 1)];
  rows = new unsigned char*[std::max(getHeight(), 1)];
  for (int i = 0; i < getHeight(); i++) rows[i] = data + std::size_t(i) * bytesPerLine();
}

// Forgets the pointers without freeing them and empties the header; destroy calls it after
// delete[].
void Image::reset() {
  data = nullptr;
  rows = nullptr;
  header.clear();
}

// Clearing the header also deletes its colormap, so no colour table outlives the pixels.
void Image::destroy() {
  delete[] data;
  delete[] rows;
  reset();
}

void Image::clear() {
  if (data) std::memset(data, 0, dataLength());
}

// Exchanges headers too, including colormap ownership, so conversions can hand the old buffers to
// a temporary.
void Image::swap(Image& other) {
  header.swap(other.header);
  std::swap(data, other.data);
  std::swap(rows, other.rows);
}

// Only the header changes and the buffer is not reallocated, so h must keep the current width,
// height and depth.
void Image::setHeader(const ImageHeader& h) {
  if (header != h) header = h;
}

Vector<int> Image::getSize() const {
  Vector<int> size(2);
  size[0] = getHeight();
  size[1] = getWidth();
  return size;
}

// Inclusive corners in x, y order; an empty image gets -1 as its high corner.
BoundingBox<int> Image::boundingBox() const {
  Vector<int> low(2), high(2);
  low[0] = low[1] = 0;
  high[0] = getWidth() - 1;
  high[1] = getHeight() - 1;
  return BoundingBox<int>(low, high);
}

// Gives 0 for an invalid depth, as after clear, which makes bytesPerLine and dataLength 0 too.
int Image::bytesPerPixel() const { return validDepth(getDepth()) ? getDepth() / 8 : 0; }

std::size_t Image::dataLength() const {
  return std::size_t(std::max(getHeight(), 0)) * std::size_t(std::max(bytesPerLine(), 0));
}

// An indexed destination needs an equal source colormap; a non-indexed one accepts any source of
// the same depth. Bounds are summed in 64 bits so that x + width cannot overflow. For a 24-bit
// image, a 10 × 5 source at (3, 2) copies 30 bytes into each of rows 2 to 6, starting 9 bytes in.
void Image::paste(const Image& src, int x, int y) {
  const char* where = "void Image::paste(...)";
  if (src.getDepth() != getDepth()) raise<DepthError>(where, "Incompatible image depths");
  if (isIndexed() && (!src.isIndexed() || *src.getColormap() != *getColormap()))
    raise<ColormapError>(where, "Incompatible image colormaps");
  if (x < 0 || y < 0 || std::int64_t(getWidth()) < std::int64_t(x) + src.getWidth() ||
      std::int64_t(getHeight()) < std::int64_t(y) + src.getHeight())
    raise<SizeError>(where, "Incompatible size and position");
  const std::size_t offset = std::size_t(x) * bytesPerPixel();
  for (int r = 0; r < src.getHeight(); r++) std::memcpy(rows[y + r] + offset, src.rows[r], src.bytesPerLine());
}

// Grey is tested first, so black (0, 0, 0) is grey rather than red-only, while (5, 0, 0) is
// red-only.
ImageColorContent Image::colorContent(unsigned char r, unsigned char g, unsigned char b) {
  if (r == g && g == b) return GrayContent;
  if (g == 0 && b == 0) return RedOnlyContent;
  if (r == 0 && b == 0) return GreenOnlyContent;
  if (r == 0 && g == 0) return BlueOnlyContent;
  return ColorContent;
}

// An indexed image is judged by its whole colormap, used entries or not. Otherwise every pixel
// must fall in the first pixel's class, so red (200, 0, 0) next to black gives ColorContent, black
// being grey. The fourth byte of 32-bit pixels is never read.
ImageColorContent Image::colorContent() const {
  if (isIndexed()) {
    const Colormap& map = *getColormap();
    if (map.isGrayscale()) return GrayContent;
    if (map.isRedOnly()) return RedOnlyContent;
    if (map.isGreenOnly()) return GreenOnlyContent;
    if (map.isBlueOnly()) return BlueOnlyContent;
    return ColorContent;
  }
  const std::size_t step = bytesPerPixel();
  const std::size_t length = dataLength();
  // An image without pixels has no first pixel to classify: it counts as grey, as isGrayscale says.
  if (step < 3 || length == 0) return GrayContent;
  const ImageColorContent first = colorContent(data[0], data[1], data[2]);
  for (std::size_t at = step; at < length; at += step)
    if (colorContent(data[at], data[at + 1], data[at + 2]) != first) return ColorContent;
  return first;
}

// An empty image passes. With an invalid depth, step and length are both 0, so the loop ends at
// once.
bool Image::everyPixel(bool (*test)(const unsigned char*)) const {
  const std::size_t step = bytesPerPixel();
  const std::size_t length = dataLength();
  for (std::size_t at = 0; at < length; at += step)
    if (!test(data + at)) return false;
  return true;
}

// Images of one or two bytes per pixel count as grey.
bool Image::isGrayscale() const {
  if (isIndexed()) return getColormap()->isGrayscale();
  if (bytesPerPixel() < 3) return true;
  return everyPixel([](const unsigned char* p) { return p[0] == p[1] && p[1] == p[2]; });
}

bool Image::isRedOnly() const {
  if (isIndexed()) return getColormap()->isRedOnly();
  if (bytesPerPixel() < 3) return false;
  return everyPixel([](const unsigned char* p) { return p[1] == 0 && p[2] == 0; });
}

bool Image::isGreenOnly() const {
  if (isIndexed()) return getColormap()->isGreenOnly();
  if (bytesPerPixel() < 3) return false;
  return everyPixel([](const unsigned char* p) { return p[0] == 0 && p[2] == 0; });
}

bool Image::isBlueOnly() const {
  if (isIndexed()) return getColormap()->isBlueOnly();
  if (bytesPerPixel() < 3) return false;
  return everyPixel([](const unsigned char* p) { return p[0] == 0 && p[1] == 0; });
}

// Only 8-bit images take a grey colormap, and n < 1 removes the map instead. n = 256 gives the
// ramp 0, 1, ..., 255.
void Image::setGrayscale(int n) {
  if (getDepth() != 8) return;
  if (n < 1) {
    deleteColormap();
    return;
  }
  Colormap map(n);
  map.makeGrayscale();
  setColormap(map);
}

// An indexed 8-bit image only has its colormap greyed, and a plain 8-bit image stays as it is.
// 16-bit values, read in host byte order, are copied when the maximum is at most 255 and scaled
// otherwise: with a maximum of 510, 2 becomes 1. Colour pixels take the integer mean of their
// first three bytes. The swapped-in header comes from a fresh image, so calibration and format are
// cleared.
void Image::make8bitsGrayscale() {
  const int depth = getDepth();
  if (depth == 8) {
    if (isIndexed()) getColormap()->convertToGrayscale();
    return;
  }
  if (!validDepth(depth)) return;
  Image grey(getWidth(), getHeight(), 8);
  const std::size_t count = std::size_t(std::max(getWidth(), 0)) * std::max(getHeight(), 0);
  if (depth == 16) {
    const auto* values = reinterpret_cast<const std::uint16_t*>(data);
    const std::uint16_t m = count ? *std::max_element(values, values + count) : 0;
    const double factor = 255.0 / m;
    for (std::size_t i = 0; i < count; i++)
      grey.data[i] = m <= 255 ? values[i] : static_cast<unsigned char>(Maths::fround(values[i] * factor));
  } else {
    const std::size_t step = bytesPerPixel();
    for (std::size_t i = 0; i < count; i++) {
      const unsigned char* p = data + i * step;
      grey.data[i] = static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3);
    }
  }
  swap(grey);
}

// Only 8 bits converts; 16 and 32 bits raise DepthError. Without a colormap, each byte is repeated
// into all three channels. With one, the byte is looked up.
void Image::make24bits() {
  const int depth = getDepth();
  if (depth == 24) return;
  if (depth != 8) raise<DepthError>("void Image::make24bits()", "Cannot convert non-8 bits images");
  Image colour(getWidth(), getHeight(), 24);
  const Colormap* map = isIndexed() ? getColormap() : nullptr;
  const int entries = map ? map->getSize() : 0;
  for (std::size_t i = 0; i < dataLength(); i++) {
    unsigned char* q = colour.data + 3 * i;
    const unsigned char v = data[i];
    if (!map) {
      q[0] = q[1] = q[2] = v;
    } else if (v < entries) {
      q[0] = map->getRed()[v];
      q[1] = map->getGreen()[v];
      q[2] = map->getBlue()[v];
    } else {
      // An index beyond a short colormap has no colour: black.
      q[0] = q[1] = q[2] = 0;
    }
  }
  swap(colour);
}

// Only 24-bit images change, gaining a fourth byte of 0. Any other depth is left as it is, without
// error.
void Image::make32bits() {
  if (getDepth() != 24) return;
  Image colour(getWidth(), getHeight(), 32);
  const std::size_t count = dataLength() / 3;
  for (std::size_t i = 0; i < count; i++) {
    std::memcpy(colour.data + 4 * i, data + 3 * i, 3);
    colour.data[4 * i + 3] = 0;
  }
  swap(colour);
}

// Returns an 8-bit image of the same size, zeroed before filling. The channel number is a byte
// offset within a pixel, so it is checked against bytesPerPixel.
Image Image::channel(ImageChannel c) const {
  Image result(getWidth(), getHeight(), 8);
  const std::size_t count = std::size_t(std::max(getWidth(), 0)) * std::max(getHeight(), 0);
  const int step = bytesPerPixel();
  // Channels that an image does not have (the fourth of 24 bits, any of 8 bits but red, green and blue
  // through a colormap) read as zeros; a 16-bit image gives the first byte of each pixel, as setChannel writes.
  result.clear();
  if (step >= 3) {
    if (c >= 0 && c < step)
      for (std::size_t i = 0; i < count; i++) result.data[i] = data[i * step + c];
  } else if (step == 2) {
    for (std::size_t i = 0; i < count; i++) result.data[i] = data[2 * i];
  } else if (isIndexed()) {
    const Colormap& map = *getColormap();
    const unsigned char* table = c == RedChannel     ? map.getRed()
                                 : c == GreenChannel ? map.getGreen()
                                 : c == BlueChannel  ? map.getBlue()
                                                     : nullptr;
    if (table)
      for (std::size_t i = 0; i < count; i++) result.data[i] = data[i] < map.getSize() ? table[data[i]] : 0;
  } else if (c >= RedChannel && c <= BlueChannel && count > 0) {
    std::memcpy(result.data, data, count);
  }
  return result;
}

// The matrix is height × width, indexed (row, column). Below 3 bytes per pixel, c is ignored and
// the first byte of each pixel is written. From 3 bytes on, c is the byte offset, so FourthChannel
// on a 24-bit image raises ValueError.
void Image::setChannel(ImageChannel c, const PixelMatrix<unsigned char>& m) {
  const char* where = "void Image::setChannel(...)";
  if (m.getSize1() != getHeight() || m.getSize2() != getWidth())
    raise<SizeError>(where, "This image and pixelMatrix have different sizes");
  const int step = bytesPerPixel();
  int offset = 0;
  if (step >= 3) {
    if (c < 0 || c >= step) raise<ValueError>(where, "This image has no such channel");
    offset = c;
  }
  for (int i = 0; i < getHeight(); i++)
    for (int j = 0; j < getWidth(); j++) rows[i][std::size_t(j) * step + offset] = m(i, j);
}

void Image::writeFile(const std::string& name, const std::string& dir, bool overwrite) const {
  ImageWriter writer;
  writer.write(*this, dir.empty() ? name : dir + "/" + name, overwrite);
}

// dir is joined to name without a separator, so it must end with one. writeFile, by contrast,
// inserts '/' unless dir is empty.
void Image::readFile(const std::string& name, const std::string& dir) {
  ImageReader reader;
  reader.read(*this, dir + name);
}

// A format number outside the names table prints nothing. Pixels are listed only when a buffer
// exists and hideData is false.
void Image::print(const std::string& title, bool hideData) const {
  static const char* const formats[] = {"None", "Unknwon", "IMG", "Tiff"};
  std::ostream& out = std::cout;
  if (!title.empty()) out << title << "\n";
  out << "Rows:     " << getHeight() << "\n";
  out << "Cols:     " << getWidth() << "\n";
  out << "Depth:    " << getDepth() << "\n";
  out << "Colormap: ";
  if (isIndexed())
    out << getColormap()->getSize() << " cells\n";
  else
    out << " none\n";
  out << "Size:     " << dataLength() << " octets\n";
  const int format = header.getImageFormat();
  out << "Format:   " << (format >= 0 && format < 4 ? formats[format] : "") << "\n";
  const PixelCalibration& calibration = header.getPixelCalibration();
  out << "Pixel width:  " << double(calibration.getPixelWidth()) << "\n";
  out << "Pixel height: " << double(calibration.getPixelHeight()) << "\n";
  out << "Length unit:  " << calibration.getLengthUnit().name() << "\n";
  if (!data)
    out << "[No data allocated yet.]\n";
  else if (hideData)
    out << "Data: (not shown).\n";
  else
    printPixels();
  out.flush();
}

// 16-bit pixels print as integers through PixelMatrix<int>, padded to the stream width saved on
// entry; setw reapplies it because each output resets it. Indexed pixels show their colormap
// entry, a single value for a grey map, and zeros for an index beyond the map.
void Image::printPixels() const {
  std::ostream& out = std::cout;
  if (getDepth() == 16) {
    const std::streamsize width = out.width(), precision = out.precision();
    PixelMatrix<int> values(*this);
    out << "\n";
    for (int i = 0; i < values.getSize1(); i++) {
      for (int j = 0; j < values.getSize2(); j++) {
        if (j > 0) out << " ";
        out << std::setw(width) << std::setprecision(precision) << values(i, j);
      }
      out << "\n";
    }
    return;
  }
  // The longest entry, "(%3d.%3d.%3d.%3d) " with 3-digit bytes, takes 18 characters, which fits in
  // 32.
  char text[32];
  const int step = bytesPerPixel();
  const Colormap* map = isIndexed() ? getColormap() : nullptr;
  const bool greyMap = map && map->isGrayscale();
  for (int i = 0; i < getHeight(); i++) {
    for (int j = 0; j < getWidth(); j++) {
      const unsigned char* p = rows[i] + std::size_t(j) * step;
      const int v = p[0];
      const bool known = map && v < map->getSize();
      if (step == 1 && greyMap)
        std::snprintf(text, sizeof text, "%4d", known ? map->getRed()[v] : 0);
      else if (step == 1 && map)
        std::snprintf(text, sizeof text, "(%3d.%3d.%3d) ", known ? map->getRed()[v] : 0,
                      known ? map->getGreen()[v] : 0, known ? map->getBlue()[v] : 0);
      else if (step == 1)
        std::snprintf(text, sizeof text, "%4d", v);
      else if (step == 3)
        std::snprintf(text, sizeof text, "(%3d.%3d.%3d) ", p[0], p[1], p[2]);
      else
        std::snprintf(text, sizeof text, "(%3d.%3d.%3d.%3d) ", p[0], p[1], p[2], p[3]);
      out << text;
    }
    out << "\n";
  }
}
