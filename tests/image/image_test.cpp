/*
 * Tests Image, a block of pixel bytes with a header holding size, depth, an optional colormap and
 * a format. It covers size arithmetic, the rules of init and copying, pasting, colour content,
 * depth conversions, channel access, grey ramps and the printed dump, plus ImageHeader's colormap
 * rule. filled makes an image whose data is the given pixel bytes repeated to the end. greyMap
 * makes an n-entry grey ramp, and printed captures what print writes to standard output.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "image/colormaperror.h"
#include "image/deptherror.h"
#include "image/image.h"
#include "image/pixelmatrix.h"
#include "imagetesting.h"

namespace {
// The pixel's byte count must divide dataLength, because each step copies the whole pixel.
Image filled(int width, int height, int depth, std::initializer_list<unsigned char> pixel) {
  Image image(width, height, depth);
  const std::size_t step = pixel.size();
  for (std::size_t at = 0; at < image.dataLength(); at += step) std::memcpy(image.getData() + at, pixel.begin(), step);
  return image;
}

Colormap greyMap(int n) {
  Colormap map(n);
  map.makeGrayscale();
  return map;
}

std::string printed(const Image& image, bool hide) {
  testing::internal::CaptureStdout();
  image.print("T", hide);
  return testing::internal::GetCapturedStdout();
}
}  // namespace

// getSize gives height before width, while the bounding box's far corner is (3, 2), the last
// column then the last row. Row pointers are 12 bytes apart, so row 2 starts 24 bytes after row 0.
TEST(Image, SizesOfA24BitImage) {
  const Image image(4, 3, 24);
  EXPECT_EQ(image.bytesPerPixel(), 3);
  EXPECT_EQ(image.bytesPerLine(), 12);
  EXPECT_EQ(image.dataLength(), 36u);
  EXPECT_EQ(image.getSize()[0], 3);
  EXPECT_EQ(image.getSize()[1], 4);
  const BoundingBox<int> box = image.boundingBox();
  EXPECT_EQ(box.getVertex2()[0], 3);
  EXPECT_EQ(box.getVertex2()[1], 2);
  EXPECT_EQ(image.getPixels()[2] - image.getPixels()[0], 24);
}

// A depth of 12 throws DepthError and leaves the image emptied, with no data, zero width and zero
// depth. A negative width, or a size whose byte count is too large, throws SizeError instead.
TEST(Image, InitRefusesBadDepthsAndSizes) {
  Image image(2, 2, 8);
  expectError<DepthError>([&] { image.init(2, 2, 12); }, "void Image::init(...)", "Invalid depth value");
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(image.getWidth(), 0);
  EXPECT_EQ(image.getDepth(), 0);
  EXPECT_THROW(image.init(-1, 2, 8), SizeError);
  EXPECT_THROW(image.init(1 << 30, 1 << 30, 32), SizeError);
  EXPECT_EQ(image.getData(), nullptr);
}

// Calling init again with the same width, height and depth keeps both pixels and colormap. Any
// change of size drops the colormap.
TEST(Image, InitWithSameSizeKeepsEverything) {
  Image image = filled(2, 2, 8, {9});
  image.setColormap(greyMap(4));
  image.init(2, 2, 8);
  EXPECT_EQ(image.getPixels()[1][1], 9);
  EXPECT_TRUE(image.isIndexed());
  image.init(3, 2, 8);
  EXPECT_FALSE(image.isIndexed());
}

// An image with no depth set cannot be copied: the copy constructor throws DepthError.
TEST(Image, CopyingAnEmptyImageFails) {
  const Image empty;
  EXPECT_THROW(Image copy(empty), DepthError);
}

// Copying keeps the colormap. Assigning an image that has none removes the target's colormap.
TEST(Image, AssignmentTakesPixelsAndColormapOnly) {
  Image indexed = filled(2, 2, 8, {3});
  indexed.setColormap(greyMap(4));
  Image copy(indexed);
  EXPECT_TRUE(copy.isIndexed());
  EXPECT_EQ(copy.getPixels()[1][0], 3);
  copy = filled(2, 2, 8, {5});
  EXPECT_FALSE(copy.isIndexed());
  EXPECT_EQ(copy.getPixels()[0][1], 5);
}

// setColormap is ignored unless the depth is 8. Assignment takes over the source's lack of a
// colormap. Equality ignores the colormap but not the plane count.
TEST(ImageHeader, ColormapOnlyAtDepthEight) {
  ImageHeader header;
  header.setColormap(greyMap(4));
  EXPECT_FALSE(header.hasColormap());
  header.setDepth(8);
  header.setColormap(greyMap(4));
  EXPECT_TRUE(header.hasColormap());
  ImageHeader plain;
  plain.setDepth(8);
  header = plain;
  EXPECT_FALSE(header.hasColormap());
  ImageHeader other(plain);
  other.setColormap(greyMap(2));
  EXPECT_TRUE(other == plain);
  other.setPlanes(3);
  EXPECT_TRUE(other != plain);
}

// The tile must fit wholly inside the target: at column 3 a 2-wide tile would reach column 4 of a
// 4-wide target. paste(tile, 2, 1) covers columns 2–3 and rows 1–2. The depths must match, and a
// colormap on only one side throws ColormapError.
TEST(Image, PasteChecksDepthColormapAndPlace) {
  const char* where = "void Image::paste(...)";
  Image target = filled(4, 4, 8, {0});
  const Image tile = filled(2, 2, 8, {7});
  expectError<SizeError>([&] { target.paste(tile, 3, 0); }, where, "Incompatible size and position");
  expectError<SizeError>([&] { target.paste(tile, -1, 0); }, where, "Incompatible size and position");
  expectError<DepthError>([&] { target.paste(filled(1, 1, 16, {1, 1}), 0, 0); }, where, "Incompatible image depths");
  target.paste(tile, 2, 1);
  EXPECT_EQ(target.getPixels()[2][3], 7);
  EXPECT_EQ(target.getPixels()[0][3], 0);
  target.setColormap(greyMap(8));
  expectError<ColormapError>([&] { target.paste(tile, 0, 0); }, where, "Incompatible image colormaps");
}

// Bytes are taken in red, green, blue order, and a 32-bit pixel's fourth byte (9) plays no part in
// the content. All-zero images and empty images both count as grey.
TEST(Image, ColourContentOfTrueColourImages) {
  const struct { Image image; ImageColorContent content; bool redOnly; } cases[] = {
      {filled(2, 2, 24, {0, 0, 0}), GrayContent, true},
      {filled(2, 2, 24, {0, 7, 0}), GreenOnlyContent, false},
      {filled(2, 1, 32, {0, 0, 7, 9}), BlueOnlyContent, false},
      {filled(1, 1, 24, {1, 2, 3}), ColorContent, false},
      {Image(0, 2, 24), GrayContent, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.image.colorContent(), c.content);
    EXPECT_EQ(c.image.isRedOnly(), c.redOnly);
  }
  Image mixed = filled(2, 1, 24, {0, 0, 0});
  mixed.getData()[3] = 9;
  EXPECT_EQ(mixed.colorContent(), ColorContent);
  EXPECT_TRUE(mixed.isRedOnly());
  EXPECT_TRUE(Image(0, 3, 24).isGrayscale());
  EXPECT_TRUE(Image(0, 3, 24).isBlueOnly());
}

// 16-bit values are rescaled when the largest exceeds 255: 1000 becomes 255 and 2 becomes 1, while
// a largest value of 200 is kept as it is. The colour cases fit the truncated mean of the first
// three bytes, (10 + 20 + 30) / 3 = 20 and (1 + 1 + 2) / 3 = 1. Converting a colour image also
// resets the format to none.
TEST(Image, EightBitGreyConversions) {
  Image wide(2, 1, 16);
  auto* values = reinterpret_cast<std::uint16_t*>(wide.getData());
  values[0] = 1000, values[1] = 2;
  wide.make8bitsGrayscale();
  EXPECT_EQ(wide.getDepth(), 8);
  EXPECT_EQ(wide.getPixels()[0][0], 255);
  EXPECT_EQ(wide.getPixels()[0][1], 1);
  Image small(1, 1, 16);
  *reinterpret_cast<std::uint16_t*>(small.getData()) = 200;
  small.make8bitsGrayscale();
  EXPECT_EQ(small.getPixels()[0][0], 200);
  Image colour = filled(1, 1, 24, {10, 20, 30});
  colour.make8bitsGrayscale();
  EXPECT_EQ(colour.getPixels()[0][0], 20);
  Image four = filled(1, 1, 32, {1, 1, 2, 200});
  four.make8bitsGrayscale();
  EXPECT_EQ(four.getPixels()[0][0], 1);
  EXPECT_EQ(four.getHeader().getImageFormat(), NoImageFormat);
}

// An indexed 8-bit image expands through its colormap, so entry 1 becomes 10, 20, 30. make32bits
// adds a zero fourth byte, and make24bits accepts only 8-bit input. Without a colormap, the grey
// value is repeated in each byte.
TEST(Image, DepthConversions) {
  Image indexed = filled(1, 1, 8, {1});
  Colormap map(2);
  map.getRed()[1] = 10, map.getGreen()[1] = 20, map.getBlue()[1] = 30;
  indexed.setColormap(map);
  indexed.make24bits();
  EXPECT_EQ(indexed.getDepth(), 24);
  EXPECT_EQ(indexed.getPixels()[0][2], 30);
  indexed.make32bits();
  EXPECT_EQ(indexed.getPixels()[0][3], 0);
  EXPECT_EQ(indexed.getPixels()[0][1], 20);
  expectError<DepthError>([&] { indexed.make24bits(); }, "void Image::make24bits()", "Cannot convert non-8 bits images");
  Image plain = filled(1, 1, 8, {5});
  plain.make24bits();
  EXPECT_EQ(plain.getPixels()[0][1], 5);
}

// channel copies one byte per pixel into an 8-bit image. The fourth channel of a 24-bit or an
// 8-bit image reads as zeros, and setting it throws ValueError. The blue of pixel 1 is data byte 3
// + 2 = 5. The matrix must be the image's height by width. On a grey image every colour channel is
// the grey value itself.
TEST(Image, ChannelsInAndOut) {
  Image colour = filled(2, 1, 24, {1, 2, 3});
  const Image green = colour.channel(GreenChannel);
  EXPECT_EQ(green.getDepth(), 8);
  EXPECT_EQ(green.getPixels()[0][1], 2);
  EXPECT_EQ(colour.channel(FourthChannel).getPixels()[0][0], 0);
  PixelMatrix<unsigned char> m(1, 2);
  m(0, 0) = 7, m(0, 1) = 8;
  colour.setChannel(BlueChannel, m);
  EXPECT_EQ(colour.getPixels()[0][5], 8);
  EXPECT_THROW(colour.setChannel(FourthChannel, m), ValueError);
  expectError<SizeError>([&] { colour.setChannel(RedChannel, PixelMatrix<unsigned char>(2, 2)); },
                         "void Image::setChannel(...)", "This image and pixelMatrix have different sizes");
  Image grey = filled(2, 1, 8, {4});
  EXPECT_EQ(grey.channel(RedChannel).getPixels()[0][1], 4);
  EXPECT_EQ(grey.channel(FourthChannel).getPixels()[0][1], 0);
}

// setGrayscale(n) attaches an n-entry grey ramp, and n = 0 removes the colormap.
TEST(Image, GreyRampColormap) {
  Image image = filled(1, 1, 8, {0});
  image.setGrayscale(3);
  ASSERT_TRUE(image.isIndexed());
  EXPECT_EQ(image.getColormap()->getRed()[1], 127);
  image.setGrayscale(0);
  EXPECT_FALSE(image.isIndexed());
}

// print shows a header block, then the pixel data unless hide is set. Colour pixels appear as
// bracketed triples, while 8-bit and 16-bit values appear as plain numbers, one row per line.
TEST(Image, PrintedDump) {
  EXPECT_NE(printed(Image(), false).find("[No data allocated yet.]\n"), std::string::npos);
  const std::string hidden = printed(filled(2, 1, 24, {1, 2, 3}), true);
  EXPECT_EQ(hidden.substr(0, 2), "T\n");
  EXPECT_NE(hidden.find("Rows:     1\nCols:     2\nDepth:    24\nColormap:  none\nSize:     6 octets\n"
                        "Format:   None\nPixel width:  1\nPixel height: 1\nLength unit:  meter\n"),
            std::string::npos);
  EXPECT_NE(hidden.find("Data: (not shown).\n"), std::string::npos);
  EXPECT_NE(printed(filled(2, 1, 24, {1, 2, 3}), false).find("(  1.  2.  3) (  1.  2.  3) \n"), std::string::npos);
  EXPECT_NE(printed(filled(2, 1, 8, {5}), false).find("   5   5\n"), std::string::npos);
  Image wide(2, 1, 16);
  reinterpret_cast<std::uint16_t*>(wide.getData())[0] = 300;
  reinterpret_cast<std::uint16_t*>(wide.getData())[1] = 4;
  EXPECT_NE(printed(wide, false).find("\n300 4\n"), std::string::npos);
}
