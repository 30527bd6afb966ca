/*
 * Checks ResizeXForm: convertSize reports the size an image would get, apply resizes an Image in
 * place, and halve writes a half-size copy into a separate output image. The images are small and
 * their bytes are known, so each expected pixel can be traced by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/progressmonitor.h"
#include "foundation/valueerror.h"
#include "image/resizexform.h"
#include "imagetesting.h"

namespace {
// Counts start and finish notifications, so a case can check how many subjects a call reported.
struct Counter : ProgressMonitor {
  int started = 0, finished = 0;
  void subjectStarted(const std::string&) override { started++; }
  void subjectFinished(const std::string&) override { finished++; }
};

Image grey(int width, int height, std::initializer_list<unsigned char> values) {
  Image image(width, height, 8);
  std::memcpy(image.getData(), values.begin(), values.size());
  return image;
}
}  // namespace

TEST(ResizeXForm, AspectFriendlySizes) {
  // With the aspect kept, the side that needs the smaller scale sets it. 640x480 into 320x320
  // scales by 0.5 to 320x240. For 100x50, the 37.5 is expected as 38 and the 36.5 as 36, which
  // both fit rounding halves to the even neighbour.
  const struct { int w, h, W, H, outW, outH; } cases[] = {
      {640, 480, 320, 320, 320, 240}, {100, 50, 75, 75, 75, 38}, {100, 50, 73, 73, 73, 36}};
  for (const auto& c : cases) {
    ResizeXForm xform(NearestInterpolation);
    xform.setAspectFriendly(true);
    xform.setSize(c.W, c.H);
    int w = c.w, h = c.h;
    xform.convertSize(w, h);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
  }
}

// Nearest reads source column floor(j * sourceWidth / targetWidth). Widening 2 to 4 reads columns
// 0, 0, 1, 1. Narrowing 4 to 2 reads columns 0 and 2, so pixel 1 holds 3.
TEST(ResizeXForm, NearestResizeReadsFloorPositions) {
  ResizeXForm xform(NearestInterpolation);
  xform.setSize(4, 1);
  Image image = grey(2, 1, {10, 20});
  xform.apply(image);
  ASSERT_EQ(image.getWidth(), 4);
  const unsigned char expected[] = {10, 10, 20, 20};
  EXPECT_EQ(std::memcmp(image.getData(), expected, 4), 0);
  EXPECT_EQ(image.getHeader().getImageFormat(), NoImageFormat);
  xform.setSize(2, 1);
  image = grey(4, 1, {1, 2, 3, 4});
  xform.apply(image);
  EXPECT_EQ(image.getPixels()[0][1], 3);
}

// The plane count of 5 survives, which shows that an equal-size apply leaves even the header
// alone.
TEST(ResizeXForm, SameSizeLeavesImageAlone) {
  ResizeXForm xform(NearestInterpolation);
  xform.setSize(2, 1);
  Image image = grey(2, 1, {1, 2});
  ImageHeader header = image.getHeader();
  header.setPlanes(5);
  image.setHeader(header);
  xform.apply(image);
  EXPECT_EQ(image.getHeader().getPlanes(), 5);
}

TEST(ResizeXForm, ColourAndWidePixelsAreCopiedWhole) {
  ResizeXForm xform(NearestInterpolation);
  xform.setSize(2, 2);
  for (int depth : {16, 24, 32}) {
    Image image(1, 1, depth);
    for (int b = 0; b < depth / 8; b++) image.getData()[b] = static_cast<unsigned char>(b + 1);
    xform.apply(image);
    ASSERT_EQ(image.getDepth(), depth);
    EXPECT_EQ(std::memcmp(image.getPixels()[1] + depth / 8, image.getData(), depth / 8), 0);
  }
}

TEST(ResizeXForm, UnknownModeLeavesImageUntouched) {
  ResizeXForm xform(BilinearInterpolation);
  xform.setSize(4, 4);
  Image image = grey(2, 1, {1, 2});
  EXPECT_THROW(xform.apply(image), ValueError);
  EXPECT_EQ(image.getWidth(), 2);
  EXPECT_EQ(image.getPixels()[0][1], 2);
}

// Halving averages 2x2 blocks and drops an odd last row or column: 5x3 gives 2x1, and the first
// block of 4, 0, 0, 4 gives 2. The 8-bit grey run sends no notifications, while the 32-bit run
// sends four matched pairs.
TEST(ResizeXForm, Halving) {
  ResizeXForm xform(NearestInterpolation);
  Counter monitor;
  xform.addMonitor(monitor);
  Image out;
  Image image(5, 3, 8);
  image.clear();
  image.getPixels()[0][0] = 4, image.getPixels()[1][1] = 4;
  xform.halve(out, image);
  EXPECT_EQ(out.getWidth(), 2);
  EXPECT_EQ(out.getHeight(), 1);
  EXPECT_EQ(out.getPixels()[0][0], 2);
  EXPECT_EQ(monitor.started, 0);
  Image colour(4, 4, 32);
  colour.clear();
  xform.halve(out, colour);
  EXPECT_EQ(out.getDepth(), 32);
  EXPECT_EQ(monitor.started, 4);
  EXPECT_EQ(monitor.finished, 4);
  Image indexed(2, 2, 8);
  indexed.clear();
  Colormap map(2);
  // After clear every pixel is index 0, whose colour is (9, 0, 0), so the first output byte of 9
  // is its red.
  map.getRed()[0] = 9, map.getGreen()[0] = 0, map.getBlue()[0] = 0;
  map.getRed()[1] = map.getGreen()[1] = map.getBlue()[1] = 1;
  indexed.setColormap(map);
  xform.halve(out, indexed);
  EXPECT_EQ(out.getDepth(), 24);
  EXPECT_EQ(out.getPixels()[0][0], 9);
  Colormap identity(256);
  identity.makeGrayscale();
  indexed.setColormap(identity);
  xform.halve(out, indexed);
  EXPECT_EQ(out.getDepth(), 8);
  EXPECT_FALSE(out.isIndexed());
}
