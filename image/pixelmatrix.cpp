/*
 * Implements conversion between Image and PixelMatrix, borders, random filling, a masked histogram
 * and saving to TIFF. Reading takes grey 8- or 16-bit pixels directly, or one channel of indexed
 * or colour pixels, and copies the image's pixel calibration. Writing always produces 8 bits,
 * mapping each value by its low byte, by a stretch of the matrix's own range, or by a given
 * window.
 */
#include "image/pixelmatrix.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "foundation/randomgenerator.h"
#include "foundation/sizeerror.h"
#include "image/elementcast.h"
#include "image/imagewriter.h"

template <class T>
PixelMatrix<T>::PixelMatrix(int rows, int cols) {
  this->setSize(rows, cols);
}

template <class T>
PixelMatrix<T>::PixelMatrix(const Image& image) {
  convertFromImage(image);
}

// Takes the values with a default calibration.
template <class T>
PixelMatrix<T>::PixelMatrix(const Matrix<T>& m) : Matrix<T>(m) {}

template <class T>
void PixelMatrix<T>::randomise(int a, int b, RandomGenerator& generator) {
  for (int i = 0; i < this->getSize1(); i++) {
    Vector<T>& row = (*this)[i];
    // Each value is one draw of uniformL(a, b), cast to T.
    for (int j = 0; j < row.getSize(); j++) row[j] = static_cast<T>(generator.uniformL(a, b));
  }
}

template <class T>
void PixelMatrix<T>::randomise(int a, int b) {
  RandomGenerator generator;
  randomise(a, b, generator);
}

template <class T>
void PixelMatrix<T>::fillBorder(T value) {
  const int n = this->getSize1(), p = this->getSize2();
  if (n <= 0 || p <= 0) return;
  // The one-pixel frame is the first and last columns, then the first and last rows; on a one-row
  // matrix these rows are the same.
  for (int i = 0; i < n; i++) (*this)[i][0] = (*this)[i][p - 1] = value;
  for (int j = 0; j < p; j++) (*this)[0][j] = (*this)[n - 1][j] = value;
}

template <class T>
void PixelMatrix<T>::fillBorder(int width, T value) {
  const int n = this->getSize1(), p = this->getSize2();
  if (width <= 0 || n <= 0 || p <= 0) return;
  // A frame wider than the matrix covers all of it; it never reaches outside.
  const int columns = std::min(width, p), rows = std::min(width, n);
  // Example: width 2 on 3x5 sets columns 0, 1, 4 and 3 and rows 0, 2 and 1, which covers all 15
  // pixels.
  for (int k = 0; k < columns; k++)
    for (int i = 0; i < n; i++) (*this)[i][k] = (*this)[i][p - 1 - k] = value;
  for (int k = 0; k < rows; k++)
    for (int j = 0; j < p; j++) (*this)[k][j] = (*this)[n - 1 - k][j] = value;
}

template <class T>
void PixelMatrix<T>::convertFromImage(const Image& image) {
  const int n = image.getHeight(), p = image.getWidth();
  this->setSize(n, p);
  // Pixels at depth 8 are read as their stored bytes, indexes included; depths other than 8 and 16
  // write no values.
  if (image.getDepth() == 8) {
    for (int i = 0; i < n; i++)
      for (int j = 0; j < p; j++) (*this)[i][j] = static_cast<T>(image.getPixels()[i][j]);
  } else if (image.getDepth() == 16) {
    for (int i = 0; i < n; i++) {
      const unsigned char* row = image.getPixels()[i];
      for (int j = 0; j < p; j++) {
        std::uint16_t w;
        // memcpy reads the two bytes in host byte order with no alignment requirement.
        std::memcpy(&w, row + 2 * j, 2);
        (*this)[i][j] = static_cast<T>(w);
      }
    }
  }
  // The calibration is copied whatever the depth.
  calibration = image.getHeader().getPixelCalibration();
}

template <class T>
void PixelMatrix<T>::convertFromImage(const Image& image, ImageChannel c) {
  const int depth = image.getDepth();
  // Grey 8-bit and 16-bit images have one channel, so c is ignored for them.
  if ((depth == 8 && !image.isIndexed()) || depth == 16) {
    convertFromImage(image);
    return;
  }
  const int n = image.getHeight(), p = image.getWidth();
  this->setSize(n, p);
  if (depth == 8) {
    const Colormap& map = *image.getColormap();
    const unsigned char* table = c == RedChannel     ? map.getRed()
                                 : c == GreenChannel ? map.getGreen()
                                 : c == BlueChannel  ? map.getBlue()
                                                     : nullptr;
    // A channel other than red, green or blue writes no values and returns before the calibration
    // is copied.
    if (!table) return;
    // An index beyond the colormap has no entry: it reads as 0.
    for (int i = 0; i < n; i++)
      for (int j = 0; j < p; j++) {
        const int index = image.getPixels()[i][j];
        (*this)[i][j] = static_cast<T>(index < map.getSize() ? table[index] : 0);
      }
    return;
  }
  if (depth == 24 || depth == 32) {
    // Colour pixels are interleaved with s bytes each, so channel c of pixel j is byte j * s + c.
    const int s = depth / 8;
    // A channel the pixel does not have writes nothing.
    if (c >= 0 && c < s)
      for (int i = 0; i < n; i++)
        for (int j = 0; j < p; j++) (*this)[i][j] = static_cast<T>(image.getPixels()[i][std::size_t(j) * s + c]);
  }
  calibration = image.getHeader().getPixelCalibration();
}

template <class T>
void PixelMatrix<T>::convertToImage(Image& image) const {
  const int n = this->getSize1(), p = this->getSize2();
  // init takes the width before the height.
  image.init(p, n, 8);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < p; j++) image.getPixels()[i][j] = ElementCast::lowByte((*this)[i][j]);
}

namespace {
// The factor of a range stretch or window: in T, the integer quotient for integer types.
template <class T>
T stretchFactor(int byteDifference, T low, T high) {
  if constexpr (std::is_same_v<T, bool>) {
    // For bool, low < high means 0 and 1, so the factor is true exactly when the byte span is not
    // zero.
    return static_cast<bool>(int(byteDifference != 0) / (int(high) - int(low)));
  } else if constexpr (std::is_same_v<T, unsigned int>) {
    // Unsigned int divides in unsigned arithmetic.
    return static_cast<T>(byteDifference) / (high - low);
  } else if constexpr (std::is_integral_v<T>) {
    // The numerator is the byte difference in T; the quotient is taken wide, so that no difference wraps.
    const long long numerator = static_cast<T>(byteDifference);
    // Example for short: values 0..50 onto bytes 0..255 give a factor of 5, so 50 maps to 250.
    return static_cast<T>(numerator / (static_cast<long long>(high) - static_cast<long long>(low)));
  } else {
    // Floating types get the exact ratio: values 0..2 onto bytes 0..255 give 127.5.
    return static_cast<T>(T(byteDifference) / (high - low));
  }
}

// The byte that value v at offset (v - low) from the low bound maps to, starting at byte `start`.
template <class T>
unsigned char stretchedByte(unsigned char start, T factor, T v, T low) {
  if constexpr (std::is_same_v<T, unsigned int>) {
    return static_cast<unsigned char>(start + factor * (v - low));
  } else if constexpr (std::is_integral_v<T>) {
    // The product is taken in long long, so a large factor times offset cannot overflow T;
    // conversion to a byte then keeps it modulo 256.
    const long long product = static_cast<long long>(factor) * (static_cast<long long>(v) - low);
    return static_cast<unsigned char>(start + product);
  } else {
    // The scaled offset becomes an int through ElementCast before it is added to start.
    return static_cast<unsigned char>(start + ElementCast::convert<int>((v - low) * factor));
  }
}
}  // namespace

template <class T>
void PixelMatrix<T>::convertToImage(Image& image, unsigned char lo, unsigned char hi) const {
  const Vector<T> extremes = this->range();
  const T low = extremes[0], high = extremes[1];
  // A constant matrix sends every pixel to lo, so the range is never divided by zero.
  const bool flat = low == high;
  const T factor = flat ? T(0) : stretchFactor<T>(hi - lo, low, high);
  const int n = this->getSize1(), p = this->getSize2();
  image.init(p, n, 8);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < p; j++)
      image.getPixels()[i][j] = flat ? lo : stretchedByte(lo, factor, (*this)[i][j], low);
}

template <class T>
void PixelMatrix<T>::convertToImage(Image& image, T low, T high, unsigned char c, unsigned char d) const {
  const int n = this->getSize1(), p = this->getSize2();
  image.init(p, n, 8);
  // Values at or below low map to c, at or above high to d, and between them they are stretched
  // from c. With high <= low, every value goes to c or to d alone. Float example: window 0..100
  // onto 0..255 has factor 2.55, so 40 maps to 102.
  const T factor = high > low ? stretchFactor<T>(d - c, low, high) : T(0);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < p; j++) {
      const T e = (*this)[i][j];
      image.getPixels()[i][j] = e <= low ? c : e >= high ? d : stretchedByte(c, factor, e, low);
    }
}

template <class T>
bool PixelMatrix<T>::contains(const Vector<int>& position) const {
  // A position needs at least two entries; any extra entries are ignored.
  return position.getSize() >= 2 && contains(position[0], position[1]);
}

template <class T>
Vector<unsigned int> PixelMatrix<T>::histogram(T origin, T width, unsigned int bins, const PixelMatrix<T>& mask) const {
  // A mask of another size raises SizeError; zero bins return an empty count vector.
  if (mask.getSize1() != this->getSize1() || mask.getSize2() != this->getSize2())
    raise<SizeError>("Vectorui PixelMatrix<T>::histogram(...)", "Incompatible mask size");
  Vector<unsigned int> counts(bins);
  counts.fill(0);
  if (bins == 0) return counts;
  // Counts are summed row by row through Vector's histogram with the matching mask row.
  for (int i = 0; i < this->getSize1(); i++) counts += (*this)[i].histogram(origin, width, int(bins), mask[i]);
  return counts;
}

template <class T>
void PixelMatrix<T>::saveAsImage(const std::string& fileName, bool overwrite) const {
  Image image;
  // Saved through the plain low-byte conversion, not a range stretch.
  convertToImage(image);
  ImageWriter writer;
  writer.write(image, fileName, overwrite);
}

// The conversions and helpers are compiled for these ten element types.
template class PixelMatrix<bool>;
template class PixelMatrix<char>;
template class PixelMatrix<unsigned char>;
template class PixelMatrix<short>;
template class PixelMatrix<unsigned short>;
template class PixelMatrix<int>;
template class PixelMatrix<unsigned int>;
template class PixelMatrix<float>;
template class PixelMatrix<double>;
template class PixelMatrix<long double>;
