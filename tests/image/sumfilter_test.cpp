/*
 * Checks the offset tables that NeighbourhoodFilter builds and how SumFilter sums over them on 2D
 * and 3D matrices. It covers square mode, which uses a box of half size h and reports progress,
 * and ball mode, which uses a disc or ball of the radius and shows no events. SumFilter is reached
 * both as PixelMatrixProcessing and as VoxelMatrixProcessing, so monitors and cancellation go
 * through a cast to one base.
 */
#include <gtest/gtest.h>

#include "foundation/programerror.h"
#include "foundation/progressmonitor.h"
#include "image/sumfilter.h"
#include "imagetesting.h"

namespace {
PixelMatrix<int> constant(int n, int p, int v) {
  PixelMatrix<int> m(n, p);
  m.fill(v);
  return m;
}
}  // namespace

TEST(NeighbourhoodFilter, BallModeNeedsAcceptance) {
  NeighbourhoodFilter plain;
  EXPECT_FALSE(plain.acceptBallMode());
  expectError<ProgramError>([&] { plain.setBallMode(true); }, "void NeighbourhoodFilter::setBallMode(const bool)",
                            "This filter does not accept ball mode");
  plain.setBallMode(false);
  SumFilter<int> filter;
  EXPECT_EQ(filter.getHalfSize(), 1);
  EXPECT_EQ(filter.getRadius(), 1);
  EXPECT_FALSE(filter.ballMode());
  EXPECT_TRUE(filter.acceptBallMode());
}

TEST(NeighbourhoodFilter, TableLengthsAndOrder) {
  // These are the integer offsets within the radius. For example, 13 for r = 2 counts every (i, j)
  // with i^2 + j^2 <= 4, and 33 counts the same points for the ball of radius 2 in three
  // dimensions.
  const int discs[] = {1, 5, 13, 29, 49, 81};
  const int balls[] = {1, 7, 33, 123};
  Vector<int> di, dj, dk;
  for (int r = 0; r < 6; r++) {
    NeighbourhoodFilter::initCircularNeighborhood(r, di, dj);
    EXPECT_EQ(di.getSize(), discs[r]);
  }
  for (int r = 0; r < 4; r++) {
    NeighbourhoodFilter::initSphericalNeighborhood(r, di, dj, dk);
    EXPECT_EQ(dk.getSize(), balls[r]);
  }
  NeighbourhoodFilter::initCircularNeighborhood(1, di, dj);
  // Offsets come sorted by row offset, then by column offset.
  const int a[] = {-1, 0, 0, 0, 1}, b[] = {0, -1, 0, 1, 0};
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(di[k], a[k]);
    EXPECT_EQ(dj[k], b[k]);
  }
  NeighbourhoodFilter::initCircularNeighborhood(-1, di, dj);
  EXPECT_EQ(di.getSize(), 0);
}

TEST(SumFilter, SquareCaseLineRule) {
  PixelMatrix<int> m(1, 5);
  for (int j = 0; j < 5; j++) m(0, j) = j + 1;
  SumFilter<int> filter;
  filter.apply(m);
  // Each sum is nine times the centre, as if the row continued its straight line past each end (0
  // before 1, 6 after 5) and repeated above and below. Constant matrices keep 2 * (2h+1)^2 even
  // when h reaches beyond the matrix.
  const int expected[] = {9, 18, 27, 36, 45};
  for (int j = 0; j < 5; j++) EXPECT_EQ(m(0, j), expected[j]);
  for (auto [n, p, h] : {std::tuple{1, 1, 1}, {4, 6, 2}, {3, 3, 3}, {2, 2, 5}}) {
    PixelMatrix<int> c = constant(n, p, 2);
    filter.setHalfSize(h);
    filter.apply(c);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < p; j++) EXPECT_EQ(c(i, j), 2 * (2 * h + 1) * (2 * h + 1)) << n << "x" << p << " h " << h;
  }
  PixelMatrix<int> unchanged = constant(2, 2, 3);
  filter.setHalfSize(0);
  filter.apply(unchanged);
  EXPECT_EQ(unchanged(1, 1), 3);
}

TEST(SumFilter, SquareCaseNotifications) {
  SumFilter<float> filter;
  Recorder monitor;
  // The cast picks the pixel base's addMonitor. The voxel run below still reports to this monitor.
  static_cast<PixelMatrixProcessing<float>&>(filter).addMonitor(monitor);
  PixelMatrix<float> m(2, 3);
  m.fill(1.0f);
  filter.apply(m);
  // The whole event sequence is pinned exactly, including its uneven steps.
  EXPECT_EQ(monitor.events,
            (std::vector<std::string>{"started", "3/12", "6/12", "8/12", "10/12", "12/12", "finished"}));
  monitor.events.clear();
  VoxelMatrix<float> v(2, 3, 4);
  v.fill(1.0f);
  filter.apply(v);
  EXPECT_EQ(monitor.events, (std::vector<std::string>{"started", "2/10", "4/10", "6/10", "8/10", "9/10", "10/10",
                                                      "finished"}));
  EXPECT_EQ(v(0, 0, 0), 27.0f);
}

TEST(SumFilter, BallModes) {
  SumFilter<int> filter;
  filter.setBallMode(true);
  Recorder monitor;
  static_cast<VoxelMatrixProcessing<int>&>(filter).addMonitor(monitor);
  PixelMatrix<int> m = constant(3, 3, 1);
  PixelCalibration calibration;
  calibration.setPixelWidth(2.0f);
  m.setPixelCalibration(calibration);
  // A ball of radius 1 on ones counts the disc points inside the matrix: corner 3, edge 4, centre
  // 5. A pixel width of 2 does not change the disc.
  filter.apply(m);
  EXPECT_EQ(m(0, 0), 3);
  EXPECT_EQ(m(0, 1), 4);
  EXPECT_EQ(m(1, 1), 5);
  EXPECT_EQ(m.getPixelCalibration().getPixelWidth(), 2.0f);
  filter.setHalfSize(-1);
  filter.apply(m);
  EXPECT_EQ(m(1, 1), 0);
  VoxelMatrix<int> v(3, 3, 3);
  v.setOnes();
  VoxelCalibration voxel;
  voxel.setVoxelDepth(4.0f);
  v.setVoxelCalibration(voxel);
  filter.setHalfSize(1);
  filter.apply(v);
  EXPECT_EQ(v(1, 1, 1), 7);
  EXPECT_EQ(v(0, 0, 0), 4);
  // The ball run leaves the voxel depth at 1 rather than the 4 set before it.
  EXPECT_EQ(v.getVoxelCalibration().getVoxelDepth(), 1.0f);
  EXPECT_TRUE(monitor.events.empty());
}

TEST(SumFilter, DeletedThroughEitherBase) {
  VoxelMatrixProcessing<short>* filter = new SumFilter<short>;
  filter->cancel();
  EXPECT_TRUE(dynamic_cast<PixelMatrixProcessing<short>*>(filter)->isCanceled());
  // Deleting through the voxel base pointer is defined only if that base has a virtual destructor.
  delete filter;
}
