/*
 * Tests PixelMatrix: bounds checks, random fill, border fill, conversion from images by element
 * type and channel, conversion back to 8-bit images with plain, stretched and windowed mapping, a
 * masked histogram and saving as an image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/filewriteerror.h"
#include "foundation/randomgenerator.h"
#include "foundation/sizeerror.h"
#include "image/imagereader.h"
#include "image/pixelmatrix.h"
#include "imagetesting.h"

namespace {
// Builds a one-row 16-bit image; memcpy copies each value's two bytes in host byte order.
Image sixteenBit(std::initializer_list<std::uint16_t> values) {
  Image image(int(values.size()), 1, 16);
  std::memcpy(image.getData(), values.begin(), 2 * values.size());
  return image;
}

PixelCalibration widthOf(float w) {
  PixelCalibration c;
  c.setPixelWidth(w);
  return c;
}
}  // namespace

TEST(PixelMatrix, ConstructionAndContainment) {
  const PixelMatrix<int> m(2, 3);
  EXPECT_EQ(m.getSize1(), 2);
  // contains holds only for rows 0 to 1 and columns 0 to 2; (1, 2) is the last cell of the 2 x 3
  // matrix.
  EXPECT_FALSE(m.contains(-1, 0));
  EXPECT_FALSE(m.contains(2, 0));
  EXPECT_TRUE(m.contains(0, 0));
  Vector<int> at(2);
  at[0] = 1, at[1] = 2;
  EXPECT_TRUE(m.contains(at));
  PixelMatrix<int> calibrated(2, 2);
  calibrated.setPixelCalibration(widthOf(2.0f));
  // A matrix built from a plain Matrix has pixel width 1, even though the source matrix was
  // calibrated to 2.
  EXPECT_EQ(PixelMatrix<int>(static_cast<const Matrix<int>&>(calibrated)).getPixelCalibration().getPixelWidth(), 1.0f);
}

TEST(PixelMatrix, RandomFillGivesWholeNumbersInRange) {
  PixelMatrix<float> reals(10, 10);
  // With no bounds, randomise gives whole numbers from 0 to 255.
  reals.randomise();
  for (int i = 0; i < 10; i++)
    for (int j = 0; j < 10; j++) {
      EXPECT_EQ(reals(i, j), std::floor(reals(i, j)));
      EXPECT_GE(reals(i, j), 0.0f);
      EXPECT_LE(reals(i, j), 255.0f);
    }
  PixelMatrix<char> chars(20, 20);
  // With a signed char, values from 128 to 255 wrap to negative numbers, which the check expects.
  chars.randomise(128, 255);
  EXPECT_LT(chars(3, 3), 0);
}

TEST(PixelMatrix, BorderFill) {
  PixelMatrix<int> m(3, 3);
  m.fill(0);
  // A width-1 border sets the edges, as (0,1) shows, and leaves the centre at 0.
  m.fillBorder(5);
  EXPECT_EQ(m(0, 1), 5);
  EXPECT_EQ(m(1, 1), 0);
  // A border 2 wide covers all of a 3 x 3 matrix, and a width of 100 does too.
  m.fillBorder(2, 7);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_EQ(m(i, j), 7);
  m.fillBorder(100, 8);
  EXPECT_EQ(m(1, 1), 8);
  PixelMatrix<int> empty;
  // Border fill on an empty matrix does not throw.
  empty.fillBorder(3, 1);
}

TEST(PixelMatrix, WholeValueConversionByElementType) {
  const Image image = sixteenBit({65535, 300});
  // 65535 read into a short gives -1.
  PixelMatrix<short> shorts(image);
  EXPECT_EQ(shorts(0, 0), -1);
  PixelMatrix<unsigned char> bytes(image);
  // Into unsigned char only the low byte is kept: 65535 gives 255 and 300 gives 44, while float
  // keeps the full 65535.
  EXPECT_EQ(bytes(0, 0), 255);
  EXPECT_EQ(bytes(0, 1), 44);
  PixelMatrix<float> reals(image);
  EXPECT_EQ(reals(0, 0), 65535.0f);
  Image colour(2, 2, 24);
  ImageHeader header = colour.getHeader();
  header.setPixelCalibration(widthOf(4.0f));
  colour.setHeader(header);
  // A 24-bit image converted with no channel still gives a matrix 2 columns wide, and the image's
  // pixel width 4 is carried over.
  PixelMatrix<int> none(colour);
  EXPECT_EQ(none.getSize2(), 2);
  EXPECT_EQ(none.getPixelCalibration().getPixelWidth(), 4.0f);
}

TEST(PixelMatrix, ChannelConversion) {
  Image indexed(2, 1, 8);
  indexed.getData()[0] = 1, indexed.getData()[1] = 0;
  Colormap map(2);
  std::memset(map.getRed(), 0, 2), std::memset(map.getBlue(), 0, 2);
  map.getGreen()[0] = 10, map.getGreen()[1] = 20;
  indexed.setColormap(map);
  PixelMatrix<int> m(1, 2);
  m.setPixelCalibration(widthOf(3.0f));
  // The indexed image goes through its colormap: index 1 maps to green 20 and index 0 to green 10,
  // and the matrix keeps its width of 3.
  m.convertFromImage(indexed, GreenChannel);
  EXPECT_EQ(m(0, 0), 20);
  EXPECT_EQ(m(0, 1), 10);
  EXPECT_EQ(m.getPixelCalibration().getPixelWidth(), 3.0f);
  m.fill(-1);
  // An 8-bit indexed image has no fourth channel, so the matrix keeps its -1 values.
  m.convertFromImage(indexed, FourthChannel);
  EXPECT_EQ(m(0, 0), -1);
  Image colour(1, 1, 32);
  const unsigned char pixel[] = {1, 2, 3, 4};
  std::memcpy(colour.getData(), pixel, 4);
  // Blue is the third byte of a 32-bit pixel, here 3; this conversion sets pixel width to 1.
  m.convertFromImage(colour, BlueChannel);
  EXPECT_EQ(m(0, 0), 3);
  EXPECT_EQ(m.getPixelCalibration().getPixelWidth(), 1.0f);
}

TEST(PixelMatrix, PlainConversionKeepsTheLowByte) {
  Image image;
  // With no range, values become single bytes: 300.7 gives 44, -1.5 gives 255, NaN gives 0 and
  // 1e30 gives 255.
  rowOf<float>({300.7f, -1.5f, NAN, 1e30f}).convertToImage(image);
  EXPECT_EQ(image.getDepth(), 8);
  EXPECT_EQ(image.getPixels()[0][0], 44);
  EXPECT_EQ(image.getPixels()[0][1], 255);
  EXPECT_EQ(image.getPixels()[0][2], 0);
  EXPECT_EQ(image.getPixels()[0][3], 255);
  // A matrix with zero rows gives an image of height 0.
  PixelMatrix<int> noRows(0, 3);
  noRows.convertToImage(image);
  EXPECT_EQ(image.getHeight(), 0);
}

TEST(PixelMatrix, RangeStretchAndWindow) {
  Image image;
  // A constant matrix stretched to 10 to 200 maps every value to the low end, 10.
  rowOf<int>({4, 4}).convertToImage(image, 10, 200);
  EXPECT_EQ(image.getPixels()[0][1], 10);
  rowOf<int>({0, 500, 1000}).convertToImage(image, 0, 255);
  EXPECT_EQ(image.getPixels()[0][2], 0);
  // Float {0, 5, 10} stretched to 0 to 255 gives 127 for 5 (127.5 truncated) and 255 for 10.
  rowOf<float>({0, 5, 10}).convertToImage(image, 0, 255);
  EXPECT_EQ(image.getPixels()[0][1], 127);
  EXPECT_EQ(image.getPixels()[0][2], 255);
  expectError<SizeError>([&] { PixelMatrix<float>().convertToImage(image, 0, 255); },
                         "Vector<T> Matrix<T>::range() const", "This matrix is empty.");
  // Window 5 to 5 mapped onto 10 to 20: values at or below 5 give 10 and values above give 20.
  rowOf<int>({1, 5, 9}).convertToImage(image, 5, 5, 10, 20);
  EXPECT_EQ(image.getPixels()[0][0], 10);
  EXPECT_EQ(image.getPixels()[0][1], 10);
  EXPECT_EQ(image.getPixels()[0][2], 20);
  // 5 in a window of 0 to 10 maps to the middle of 0 to 100, 50.
  rowOf<float>({0, 5, 10}).convertToImage(image, 0.0f, 10.0f, 0, 100);
  EXPECT_EQ(image.getPixels()[0][1], 50);
  // A bool matrix maps false to 3 and true to 9.
  rowOf<bool>({false, true}).convertToImage(image, false, true, 3, 9);
  EXPECT_EQ(image.getPixels()[0][0], 3);
  EXPECT_EQ(image.getPixels()[0][1], 9);
}

TEST(PixelMatrix, MaskedHistogram) {
  const PixelMatrix<int> m = rowOf<int>({-100, 5, 1000});
  PixelMatrix<int> mask = rowOf<int>({1, 1, 1});
  // Histogram over 0 to 10 in 3 bins with a full mask: -100 and 5 are counted in bin 0, and 1000
  // in bin 2.
  const Vectorui counts = m.histogram(0, 10, 3, mask);
  EXPECT_EQ(counts[0], 2u);
  EXPECT_EQ(counts[2], 1u);
  mask.fill(0);
  // With an all-zero mask no value is counted.
  EXPECT_EQ(m.histogram(0, 10, 3, mask)[0], 0u);
  // A 3 x 1 mask against a 1 x 3 matrix throws SizeError.
  expectError<SizeError>([&] { m.histogram(0, 10, 3, PixelMatrix<int>(3, 1)); },
                         "Vectorui PixelMatrix<T>::histogram(...)", "Incompatible mask size");
}

class PixelMatrixFile : public TempDir {};

TEST_F(PixelMatrixFile, SaveAsImage) {
  // The saved matrix reads back as an image with the same byte values.
  rowOf<int>({1, 2}).saveAsImage(path("m"), false);
  Image back;
  ImageReader().read(back, path("m"));
  EXPECT_EQ(back.getPixels()[0][1], 2);
  // A second save to the same name without overwrite is refused by the writer.
  expectError<FileWriteError>([&] { rowOf<int>({1}).saveAsImage(path("m"), false); }, "void ImageWriter::write(...)",
                              "File already exists");
}
