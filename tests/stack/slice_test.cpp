/*
 * Checks how registrations combine and compare, and what sizes a slice reports once its pixel
 * calibration is applied. Every slice test builds its slice through sliceOf, which attaches a fake
 * image of the given rows and columns and a calibration that holds only an aspect ratio. Width,
 * height, the bounding box and sizeForSize therefore depend on that ratio alone. The last two
 * tests cover a slice with no source, which throws on its size queries, and copies that must keep
 * working after the slice they came from is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/programerror.h"
#include "foundation/valueerror.h"
#include "stack/registration.h"
#include "stack/slice.h"
#include "tests/stack/fakeimagesource.h"

namespace {

// Rows become the image's first size and columns its second, so sliceOf(20, 10, …) reports a first
// size of 20.
Slice sliceOf(int rows, int columns, float aspect) {
  Slice slice;
  slice.setImageSource(FakeImageSource(rows, columns));
  PixelCalibration calibration;
  calibration.setAspectRatio(aspect);
  slice.setPixelCalibration(calibration);
  return slice;
}

}  // namespace

// Angles wrap by one turn at most. For example, 350 + 20 = 370 gives 10 and 10 − 20 = −10 gives
// 350. But 400 + 400 = 800 gives 440 and 10 − 400 = −390 gives −30, so only a single 360 is added
// or taken off.
TEST(Registration, AngleArithmeticWrapsOnce) {
  const struct { float a, b; bool add; float expected; } cases[] = {
      {350.0f, 20.0f, true, 10.0f},   {10.0f, 20.0f, false, 350.0f}, {0.0f, 0.0f, true, 0.0f},
      {400.0f, 400.0f, true, 440.0f}, {10.0f, 400.0f, false, -30.0f}, {180.0f, 180.0f, true, 0.0f}};
  for (const auto& c : cases) {
    const Registration a(0, 0, c.a), b(0, 0, c.b);
    EXPECT_FLOAT_EQ((c.add ? a + b : a - b).getRotationAngle(), c.expected) << c.a << (c.add ? "+" : "-") << c.b;
  }
}

TEST(Registration, ShiftsAndComparison) {
  const Registration a(3, -4, 10), b(1, 2, 5.0f);
  EXPECT_EQ((a + b).getHorShift(), 4);
  EXPECT_EQ((a - b).getVerShift(), -6);
  EXPECT_TRUE(Registration().isNull());
  EXPECT_FALSE(Registration(0, 0, 0.5f).isNull());
  EXPECT_EQ(a, Registration(3, -4, 10.0f));
  EXPECT_NE(Registration(0, 0, std::nanf("")), Registration(0, 0, std::nanf("")));
  // Adding 1 to INT_MAX is expected to wrap to INT_MIN rather than clamp.
  const Registration extreme(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0);
  EXPECT_EQ((extreme + Registration(1, 0, 0)).getHorShift(), std::numeric_limits<int>::min());
}

// From 100 × 100 pixels, an aspect of 2 halves the width to 50 and an aspect of 0.5 halves the
// height. An aspect of 3 gives 100 / 3 truncated to 33, and 0 gives a height of 0. The box's far
// corner is each size minus one: (49, 99).
TEST(Slice, CorrectedSizeFollowsTheLargerPixelSide) {
  const struct { float aspect; unsigned int width, height; } cases[] = {
      {2.0f, 50, 100}, {0.5f, 100, 50}, {1.0f, 100, 100}, {3.0f, 33, 100}, {0.0f, 100, 0}};
  for (const auto& c : cases) {
    const Slice slice = sliceOf(100, 100, c.aspect);
    EXPECT_EQ(slice.width(), c.width) << c.aspect;
    EXPECT_EQ(slice.height(), c.height) << c.aspect;
  }
  const BoundingBox<int> box = sliceOf(100, 100, 2.0f).boundingBox();
  EXPECT_EQ(box.getVertex2()[0], 49);
  EXPECT_EQ(box.getVertex2()[1], 99);
}

TEST(Slice, NonFiniteOrNegativeAspectIsRefused) {
  for (const float aspect : {std::nanf(""), -1.0f, std::numeric_limits<float>::infinity()}) {
    const Slice slice = sliceOf(10, 10, aspect);
    EXPECT_THROW(slice.width(), ValueError) << aspect;
    EXPECT_THROW(slice.height(), ValueError) << aspect;
  }
}

// The requested 200 × 200 shrinks along one side to keep the slice's proportions. A 100 × 50 slice
// gives 200 × 100.
TEST(Slice, SizeForSizeKeepsTheProportions) {
  const struct { float aspect; unsigned int w, h, expectedW, expectedH; } cases[] = {
      {0.5f, 200, 200, 200, 100},  // slice 100 x 50
      {2.0f, 200, 200, 100, 200},  // slice 50 x 100
      {1.0f, 30, 30, 30, 30}};
  for (const auto& c : cases) {
    unsigned int w = c.w, h = c.h;
    sliceOf(100, 100, c.aspect).sizeForSize(w, h);
    EXPECT_EQ(w, c.expectedW) << c.aspect;
    EXPECT_EQ(h, c.expectedH) << c.aspect;
  }
}

TEST(Slice, WithoutSourceEverySizeQueryFails) {
  Slice slice;
  EXPECT_EQ(slice.getName(), "<slice>");
  EXPECT_TRUE(slice.isEmpty());
  try {
    slice.getImageSource();
    FAIL();
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.getWhere(), "const ImageSource& Slice::getImageSource() const");
    EXPECT_EQ(error.getWhat(), "This slice has no image source");
  }
  EXPECT_THROW(slice.width(), ProgramError);
  unsigned int w = 1, h = 1;
  EXPECT_THROW(slice.sizeForSize(w, h), ProgramError);
}

// The original is destroyed before the copies are read, so each copy must hold its own image
// source. Self-assignment and setting a slice's own source on itself must leave it usable.
TEST(Slice, CopiesOwnTheirSources) {
  auto original = std::make_unique<Slice>(sliceOf(20, 10, 1.0f));
  const Slice copy(*original);
  Slice assigned;
  assigned = *original;
  original.reset();
  EXPECT_EQ(copy.getImageSource().getSize1(), 20);
  EXPECT_EQ(assigned.getImageSource().getSize2(), 10);
  const Slice& self = assigned;
  assigned = self;
  assigned.setImageSource(assigned.getImageSource());
  EXPECT_EQ(assigned.height(), 20u);
}
