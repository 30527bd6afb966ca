/*
 * Tests MatrixResize on small matrices with known values: nearest and bilinear scaling up and
 * down, box averaging with the low-pass filter, the target size check, progress notifications,
 * calibration after resizing, and halving with its cancel path.
 */
#include <gtest/gtest.h>

#include "foundation/progressmonitor.h"
#include "foundation/valueerror.h"
#include "image/matrixresize.h"
#include "imagetesting.h"

namespace {

// Target size as rows, then columns.
Vector<int> sizeOf(int rows, int cols) {
  Vector<int> v(2);
  v[0] = rows, v[1] = cols;
  return v;
}

// Sets up a fresh resizer with size, mode and filter for a single apply.
template <class T>
void resize(PixelMatrix<T>& m, int rows, int cols, InterpolationMode mode, bool filter = false) {
  MatrixResize<T> r;
  r.setSize(sizeOf(rows, cols));
  r.setInterpolationMode(mode);
  r.setLowPassFilteringEnabled(filter);
  r.apply(m);
}

template <class T>
void expectRow(const PixelMatrix<T>& m, std::initializer_list<T> values) {
  ASSERT_EQ(m.getSize2(), int(values.size()));
  int j = 0;
  for (T v : values) EXPECT_EQ(m(0, j++), v) << "column " << j - 1;
}
}  // namespace

TEST(MatrixResize, EnlargeAndReduceRows) {
  PixelMatrix<float> m = rowOf<float>({1, 2});
  // Nearest scaling of {1, 2} up to 4 columns gives {1, 1, 1, 2}.
  resize(m, 1, 4, NearestInterpolation);
  expectRow<float>(m, {1, 1, 1, 2});
  m = rowOf<float>({0, 3});
  // Bilinear scaling keeps both end values, so {0, 3} spreads evenly to 0, 1, 2, 3.
  resize(m, 1, 4, BilinearInterpolation);
  expectRow<float>(m, {0, 1, 2, 3});
  m = rowOf<float>({1, 2, 3, 4});
  // Nearest scaling down from 4 to 2 columns keeps the 1st and 3rd values.
  resize(m, 1, 2, NearestInterpolation);
  expectRow<float>(m, {1, 3});
  m = rowOf<float>({0, 3, 6});
  // Bilinear scaling of {0, 3, 6} to 2 columns gives 0 and 4.5.
  resize(m, 1, 2, BilinearInterpolation);
  expectRow<float>(m, {0, 4.5f});
  PixelMatrix<double> one = rowOf<double>({7});
  // A single value fills a 3 x 3 result.
  resize(one, 3, 3, NearestInterpolation);
  EXPECT_EQ(one(2, 2), 7.0);
}

TEST(MatrixResize, CalibrationAndNotifications) {
  PixelCalibration calibration;
  calibration.setPixelWidth(2.0f);
  PixelMatrix<float> m(3, 4);
  m.fill(1.0f);
  m.setPixelCalibration(calibration);
  MatrixResize<float> r;
  Recorder monitor;
  r.addMonitor(monitor);
  r.setSize(sizeOf(3, 4));
  // Applying the size the matrix already has sends no notifications.
  r.apply(m);
  EXPECT_TRUE(monitor.events.empty());
  // 3 x 4 to 5 x 6 sends started, nine steps and finished, and keeps pixel width 2.
  r.setSize(sizeOf(5, 6));
  r.apply(m);
  EXPECT_EQ(monitor.events, (std::vector<std::string>{"started", "1/9", "2/9", "3/9", "4/9", "5/9", "6/9", "7/9",
                                                      "8/9", "9/9", "finished"}));
  EXPECT_EQ(m.getPixelCalibration().getPixelWidth(), 2.0f);
  monitor.events.clear();
  // Scaling down to 2 x 2 sends nothing and sets pixel width back to 1.
  r.setSize(sizeOf(2, 2));
  r.apply(m);
  EXPECT_TRUE(monitor.events.empty());
  EXPECT_EQ(m.getPixelCalibration().getPixelWidth(), 1.0f);
  // A target of 4 x 1 grows rows while it shrinks columns, still without notifications.
  r.setSize(sizeOf(4, 1));
  r.apply(m);
  EXPECT_EQ(m.getSize1(), 4);
  EXPECT_EQ(m.getSize2(), 1);
  EXPECT_TRUE(monitor.events.empty());
}

// With filtering, a uniform matrix stays uniform: 3 stays 3 after 4 x 4 to 2 x 2.
TEST(MatrixResize, FilteredReductionAveragesBoxes) {
  PixelMatrix<float> m(4, 4);
  m.fill(3.0f);
  resize(m, 2, 2, NearestInterpolation, true);
  EXPECT_EQ(m(1, 1), 3.0f);
  // 40 columns averaged down to 2 with bilinear mode still give 5.
  PixelMatrix<float> strip(2, 40);
  strip.fill(5.0f);
  resize(strip, 1, 2, BilinearInterpolation, true);
  EXPECT_FLOAT_EQ(strip(0, 1), 5.0f);
}

// A zero or negative side is refused in apply with ValueError.
TEST(MatrixResize, TargetsMustBePositive) {
  PixelMatrix<float> m(2, 2);
  for (const auto& target : {std::pair{0, 2}, {2, -1}})
    expectError<ValueError>([&] { resize(m, target.first, target.second, NearestInterpolation); },
                            "void MatrixResize<T>::apply(PixelMatrix<T>&)", "Target size must be two positive values");
}

// Halving 3 x 5 gives 1 x 2, dropping the odd last row and column; (0,0) averages 1, 2, 3, 4 to
// 2.5, stored in unsigned char as 2.
TEST(MatrixResize, HalvingAveragesDownward) {
  PixelMatrix<unsigned char> m(3, 5);
  m.fill(0);
  // Only the top-left 2 x 2 block is set; the rest stays 0.
  m(0, 0) = 1, m(0, 1) = 2, m(1, 0) = 3, m(1, 1) = 4;
  MatrixResize<float> r;
  Recorder monitor;
  r.addMonitor(monitor);
  r.halve(m);
  EXPECT_EQ(m.getSize1(), 1);
  EXPECT_EQ(m.getSize2(), 2);
  EXPECT_EQ(m(0, 0), 2);
  EXPECT_EQ(monitor.events, (std::vector<std::string>{"started", "finished"}));
  PixelMatrix<unsigned char> row(1, 4);
  // A one-row matrix halves to 0 rows and 2 columns.
  r.halve(row);
  EXPECT_EQ(row.getSize1(), 0);
  EXPECT_EQ(row.getSize2(), 2);
  PixelMatrix<unsigned char> kept(2, 2);
  kept(0, 0) = 9, kept(0, 1) = 1, kept(1, 0) = 1, kept(1, 1) = 1;
  // After cancel, halve sends started then canceled and leaves kept unchanged: (0,0) stays 9
  // instead of the average 3.
  r.cancel();
  monitor.events.clear();
  r.halve(kept);
  EXPECT_EQ(kept(0, 0), 9);
  EXPECT_EQ(monitor.events, (std::vector<std::string>{"started", "canceled"}));
}
