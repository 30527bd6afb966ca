/*
 * Tests PixelCalibration and VoxelCalibration. PixelCalibration holds a pixel width, a height and
 * an aspect ratio. Its compute derives whichever of the three were not set from those that were,
 * and reports whether it wrote anything. calibrationOf builds a calibration by calling only the
 * setters whose value is present, so each table row states exactly which values count as known.
 * The VoxelCalibration test checks its defaults and its three-entry size vector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/sizeerror.h"
#include "image/pixelcalibration.h"
#include "image/voxelcalibration.h"
#include "imagetesting.h"

namespace {
struct Given {
  // An empty optional leaves that value unset, so compute treats it as unknown.
  std::optional<float> width, height, aspect;
};

PixelCalibration calibrationOf(const Given& g) {
  PixelCalibration c;
  if (g.width) c.setPixelWidth(*g.width);
  if (g.height) c.setPixelHeight(*g.height);
  if (g.aspect) c.setAspectRatio(*g.aspect);
  return c;
}
}  // namespace

// The rows show aspect = height / width. Height 3 with aspect 0.5 gives width 3 / 0.5 = 6, and
// width 2 with height 3 gives aspect 1.5. A lone width or height is copied to the other side with
// aspect 1. When all three are given, or none, compute writes nothing and returns false.
TEST(PixelCalibrationCompute, EveryCombinationOfKnownValues) {
  const struct {
    Given given;
    bool wrote;
    float width, height, aspect;
  } cases[] = {
      {{1.0f, 1.0f, 2.0f}, false, 1, 1, 2},  // all given and inconsistent: kept
      {{{}, 3.0f, 0.5f}, true, 6, 3, 0.5f},
      {{2.0f, {}, 0.5f}, true, 2, 1, 0.5f},
      {{{}, {}, 0.5f}, true, 1, 0.5f, 0.5f},
      {{2.0f, 3.0f, {}}, true, 2, 3, 1.5f},
      {{{}, 4.0f, {}}, true, 4, 4, 1},
      {{2.0f, {}, {}}, true, 2, 2, 1},
      {{{}, {}, {}}, false, 1, 1, 1},
  };
  for (const auto& c : cases) {
    PixelCalibration calibration = calibrationOf(c.given);
    EXPECT_EQ(calibration.compute(), c.wrote);
    EXPECT_FLOAT_EQ(calibration.getPixelWidth(), c.width);
    EXPECT_FLOAT_EQ(calibration.getPixelHeight(), c.height);
    EXPECT_FLOAT_EQ(calibration.getAspectRatio(), c.aspect);
  }
}

// Values that compute filled in are not kept as given. After the width changes to 5, a later
// compute derives the height again as 5 instead of keeping the earlier 2.
TEST(PixelCalibrationCompute, DerivedValuesAreDerivedAgain) {
  PixelCalibration c;
  c.setPixelWidth(2.0f);
  c.compute();
  c.compute();
  EXPECT_EQ(c.getPixelHeight(), 2.0f);
  c.setPixelWidth(5.0f);
  EXPECT_TRUE(c.compute());
  EXPECT_EQ(c.getPixelHeight(), 5.0f);
}

// Height 3 divided by aspect 0 gives positive infinity as the width, and compute still reports a
// write.
TEST(PixelCalibrationCompute, ZeroAspectGivesInfiniteWidth) {
  PixelCalibration c;
  c.setPixelHeight(3.0f);
  c.setAspectRatio(0.0f);
  EXPECT_TRUE(c.compute());
  EXPECT_TRUE(std::isinf(c.getPixelWidth()));
  EXPECT_GT(c.getPixelWidth(), 0.0f);
}

// Equality compares only the three values. A default calibration of all ones equals one whose ones
// were set explicitly, even when the length unit differs.
TEST(PixelCalibration, EqualityIgnoresFlagsAndUnit) {
  PixelCalibration given;
  given.setPixelWidth(1.0f);
  given.setPixelHeight(1.0f);
  given.setAspectRatio(1.0f);
  EXPECT_TRUE(PixelCalibration() == given);
  LengthUnit micro;
  micro.setScale(-6);
  given.setLengthUnit(micro);
  EXPECT_TRUE(PixelCalibration() == given);
  given.setPixelWidth(2.0f);
  EXPECT_TRUE(PixelCalibration() != given);
}

// getPixelSize lists height before width. The diagonal is sqrt(2² + 3²) = sqrt(13).
TEST(PixelCalibration, SizeIsHeightThenWidth) {
  PixelCalibration c;
  c.setPixelWidth(2.0f);
  c.setPixelHeight(3.0f);
  const Vector<float> size = c.getPixelSize();
  ASSERT_EQ(size.getSize(), 2);
  EXPECT_EQ(size[0], 3.0f);
  EXPECT_EQ(size[1], 2.0f);
  EXPECT_FLOAT_EQ(c.pixelDiagonal(), std::sqrt(13.0f));
}

TEST(VoxelCalibration, DefaultsAndSizeVectorOfThree) {
  VoxelCalibration c;
  EXPECT_EQ(c.getLengthUnit().getScale(), 0);
  EXPECT_EQ(c.getVoxelHeight(), 1.0f);
  EXPECT_EQ(c.getVoxelWidth(), 1.0f);
  EXPECT_EQ(c.getVoxelDepth(), 1.0f);
  Vector<float> size(3);
  size[0] = 2, size[1] = 3, size[2] = 4;
  c.setVoxelSize(size);
  c.setVoxelSize(c.getVoxelSize());
  EXPECT_EQ(c.getVoxelDepth(), 4.0f);
  // A vector of 2 or 4 entries throws SizeError and leaves the earlier sizes 2, 3 and 4 in place.
  for (int n : {2, 4}) {
    Vector<float> wrong(n);
    wrong.fill(9.0f);
    expectError<SizeError>([&] { c.setVoxelSize(wrong); }, "void VoxelCalibration::setVoxelSize(const Vector<float>&)",
                           "Size vector does not contain three values as expected");
    EXPECT_EQ(c.getVoxelHeight(), 2.0f);
    EXPECT_EQ(c.getVoxelWidth(), 3.0f);
  }
}
