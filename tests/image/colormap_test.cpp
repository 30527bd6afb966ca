/*
 * Tests Colormap, a table of red, green and blue entries. It covers grey ramps, averaging to grey,
 * classification by colour, equality, the fixed flag table, the cold-to-hot ramp and printing,
 * plus the default messages of ColormapError and DepthError. mapOf sizes a map to the list and
 * fills it entry by entry through the three channel arrays. expectEntry checks all three channels
 * of one entry and names the index on failure.
 */
#include <gtest/gtest.h>

#include "foundation/sizeerror.h"
#include "image/colormap.h"
#include "image/colormaperror.h"
#include "image/deptherror.h"
#include "imagetesting.h"

namespace {
struct Rgb {
  int r, g, b;
};

void expectEntry(const Colormap& map, int i, Rgb rgb) {
  EXPECT_EQ(map.getRed()[i], rgb.r) << "entry " << i;
  EXPECT_EQ(map.getGreen()[i], rgb.g) << "entry " << i;
  EXPECT_EQ(map.getBlue()[i], rgb.b) << "entry " << i;
}

Colormap mapOf(std::initializer_list<Rgb> entries) {
  Colormap map(int(entries.size()));
  int i = 0;
  for (const Rgb& e : entries) {
    map.getRed()[i] = e.r;
    map.getGreen()[i] = e.g;
    map.getBlue()[i] = e.b;
    i++;
  }
  return map;
}
}  // namespace

// A three-entry ramp runs 0, 127, 255 and a one-entry ramp holds only 0. isIdentity holds for a
// ramp of exactly 256 entries but not for 257.
TEST(Colormap, GreyRamps) {
  Colormap three(3);
  three.makeGrayscale();
  expectEntry(three, 1, {127, 127, 127});
  expectEntry(three, 2, {255, 255, 255});
  Colormap one(1);
  one.makeGrayscale();
  expectEntry(one, 0, {0, 0, 0});
  Colormap full(256);
  full.makeGrayscale();
  EXPECT_TRUE(full.isIdentity());
  Colormap larger(257);
  larger.makeGrayscale();
  EXPECT_FALSE(larger.isIdentity());
}

// Each entry becomes the truncated mean of its channels: (255 + 0 + 0) / 3 = 85 and (1 + 1 + 0) /
// 3 = 0.
TEST(Colormap, ConvertToGrayscaleAverages) {
  Colormap map = mapOf({{255, 0, 0}, {1, 1, 0}});
  map.convertToGrayscale();
  expectEntry(map, 0, {85, 85, 85});
  expectEntry(map, 1, {0, 0, 0});
  EXPECT_TRUE(map.isGrayscale());
}

// The empty map counts as every kind at once. Entries with equal channels count only as grey, and
// all-zero entries are allowed inside the single-channel kinds.
TEST(Colormap, ClassificationTable) {
  const struct { Colormap map; bool grey, red, green, blue; } cases[] = {
      {Colormap(), true, true, true, true},
      {mapOf({{0, 0, 0}, {9, 9, 9}}), true, false, false, false},
      {mapOf({{0, 0, 0}, {9, 0, 0}}), false, true, false, false},
      {mapOf({{0, 5, 0}}), false, false, true, false},
      {mapOf({{0, 0, 5}}), false, false, false, true},
      {mapOf({{1, 2, 3}}), false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.map.isGrayscale(), c.grey);
    EXPECT_EQ(c.map.isRedOnly(), c.red);
    EXPECT_EQ(c.map.isGreenOnly(), c.green);
    EXPECT_EQ(c.map.isBlueOnly(), c.blue);
  }
}

// Maps of different sizes are unequal even when their shared entries match. Self-assignment
// through a reference must leave the entries intact.
TEST(Colormap, EqualityNeedsSameSizeAndEntries) {
  EXPECT_TRUE(Colormap() == Colormap());
  EXPECT_TRUE(mapOf({{1, 2, 3}}) != mapOf({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_TRUE(mapOf({{1, 2, 3}}) != mapOf({{1, 2, 4}}));
  Colormap copy = mapOf({{1, 2, 3}});
  const Colormap& same = copy;
  copy = same;
  EXPECT_TRUE(copy == mapOf({{1, 2, 3}}));
}

// setSize to the current size keeps the entries, and clear leaves a map of size zero.
TEST(Colormap, SetSizeToSameSizeKeepsValues) {
  Colormap map = mapOf({{1, 2, 3}});
  map.setSize(1);
  expectEntry(map, 0, {1, 2, 3});
  map.clear();
  EXPECT_EQ(map.getSize(), 0);
}

TEST(Colormap, FlagTable) {
  const Colormap flag = Colormap::flag();
  ASSERT_EQ(flag.getSize(), 16);
  expectEntry(flag, 3, {85, 0, 255});
  expectEntry(flag, 6, {170, 255, 127});
  expectEntry(flag, 15, {255, 0, 255});
}

// Four entries step through blue, green, yellow and red. With 16 entries each of those steps is
// spread over a quarter of the map, so the first four greens and the last four reds are checked.
// Size 0 gives an empty map, and a size not divisible by 4 throws SizeError.
TEST(Colormap, ColdToHot) {
  const Colormap four = Colormap::cold2Hot(4);
  expectEntry(four, 0, {0, 0, 255});
  expectEntry(four, 1, {0, 255, 0});
  expectEntry(four, 2, {255, 255, 0});
  expectEntry(four, 3, {255, 0, 0});
  const Colormap sixteen = Colormap::cold2Hot(16);
  const int green[] = {0, 0, 127, 202};
  for (int i = 0; i < 4; i++) EXPECT_EQ(sixteen.getGreen()[i], green[i]);
  for (int i = 12; i < 16; i++) EXPECT_EQ(sixteen.getRed()[i], 255);
  expectEntry(sixteen, 0, {0, 0, 255});
  expectEntry(sixteen, 15, {255, 0, 0});
  EXPECT_EQ(Colormap::cold2Hot(0).getSize(), 0);
  expectError<SizeError>([] { Colormap::cold2Hot(6); }, "Colormap Colormap::cold2Hot(const int)",
                         "Colormap dimension is not a multiple of 4");
}

// print writes the title line, then one "index = r g b" line per entry. An empty title prints no
// title line at all.
TEST(Colormap, PrintListsEntries) {
  testing::internal::CaptureStdout();
  Colormap::flag().print("flags");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(0, 6), "flags\n");
  EXPECT_NE(out.find("\n3 = 85 0 255\n"), std::string::npos);
  testing::internal::CaptureStdout();
  mapOf({{1, 2, 3}}).print("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 = 1 2 3\n");
}

TEST(ImageErrors, DefaultMessages) {
  EXPECT_EQ(ColormapError().getWhat(), "Colormap error");
  EXPECT_EQ(DepthError().getWhat(), "Image depth error");
}
