/*
 * Tests CurveResampling<T>::apply, which fills an output curve with m samples spaced evenly along
 * an input curve, and the Curve::resample calls that reach it. A table fixes exact samples for
 * closed and open curves, repeated vertices, zero length and a single vertex. Long float runs
 * check that rounding keeps samples in order and ends on the last vertex. Further tests cover
 * keeping an output's store, an output that is or shares the input, and the inputs refused with
 * SizeError or ValueError before anything is written.
 */
#include "geometry/curveresampling.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "curvepoints.h"
#include "geometry/curve.h"
#include "shapetesting.h"

namespace {

// Points are nested vectors of doubles, so expected samples are compared exactly.
typedef curvepoints::Points<double> Points;
using curvepoints::curveOf;
using curvepoints::pointsOf;

}  // namespace

// Worked rows: the square has perimeter 4, so 8 samples are 0.5 apart and stop one step before
// returning to (0,0). The open line has length 3, so 3 samples are 1.5 apart and include both
// ends. One sample of a closed curve is its first vertex, and one of an open curve is its last. A
// repeated vertex adds a zero-length edge and changes nothing. A curve of no length repeats its
// point m times.
TEST(CurveResampling, TableOfCurves) {
  const struct {
    const char* label;
    Points in;
    bool open;
    int m;
    Points out;
  } cases[] = {
      {"square to 8", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false, 8,
       {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}}},
      {"line to 3", {{0, 0}, {1, 0}, {3, 0}}, true, 3, {{0, 0}, {1.5, 0}, {3, 0}}},
      {"closed to 1", {{2, 0}, {1, 0}, {3, 0}}, false, 1, {{2, 0}}},
      {"open to 1", {{2, 0}, {1, 0}, {3, 0}}, true, 1, {{3, 0}}},
      {"open to 2", {{2, 0}, {1, 0}, {3, 0}}, true, 2, {{2, 0}, {3, 0}}},
      {"repeated vertex", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, false, 8,
       {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}}},
      {"repeated last vertex", {{0, 0}, {1, 0}, {1, 0}}, true, 3, {{0, 0}, {0.5, 0}, {1, 0}}},
      {"zero length closed", {{4, 4}, {4, 4}}, false, 3, {{4, 4}, {4, 4}, {4, 4}}},
      {"zero length open", {{4, 4}, {4, 4}, {4, 4}}, true, 4, {{4, 4}, {4, 4}, {4, 4}, {4, 4}}},
      {"one vertex", {{4, 4}}, true, 3, {{4, 4}, {4, 4}, {4, 4}}},
  };
  CurveResampling<double> resampling;
  for (const auto& c : cases) {
    Curve<double> out;
    // One resampler is reused across all cases, so no case may depend on state left by an earlier
    // one. The output must also keep the input's openness.
    resampling.apply(curveOf(c.in, c.open), out, c.m);
    EXPECT_EQ(pointsOf(out), c.out) << c.label;
    EXPECT_EQ(out.isOpen(), c.open) << c.label;
  }
}

namespace {

// Every sample lies on the x axis between 0 and end, each at or after the one before; stops at the first
// that does not.
void expectInOrderOnTheAxis(const Curve<float>& out, float end) {
  // The loop starts at 1, so sample 0 is checked only as the lower bound of sample 1. Each ASSERT
  // ends the scan at the first failure.
  for (int i = 1; i < out.getSize(); ++i) {
    ASSERT_EQ(out[i][1], 0.0f) << i;
    ASSERT_GE(out[i][0], out[i - 1][0]) << i;
    ASSERT_LE(out[i][0], end) << i;
  }
}

}  // namespace

// The float cases reach 100000 and 1000000 samples, enough for the summed step to drift past the
// true length.
TEST(CurveResampling, ManySamplesAlongALineStayOnItInOrder) {
  // The running sum of the steps may pass the length through rounding before the last sample.
  const struct {
    curvepoints::Points<float> in;
    int m;
  } cases[] = {
      {{{0, 0}, {0.1f, 0}}, 100000},
      {{{0, 0}, {1, 0}}, 100001},
      {{{0, 0}, {1, 0}, {3, 0}}, 1000000},
  };
  for (const auto& c : cases) {
    const float end = c.in.back()[0];
    SCOPED_TRACE(end);
    Curve<float> out;
    CurveResampling<float>().apply(curveOf(c.in, true), out, c.m);
    ASSERT_EQ(out.getSize(), c.m);
    // The last sample must equal the last vertex exactly, not just come near it.
    EXPECT_EQ(out[c.m - 1][0], end);
    expectInOrderOnTheAxis(out, end);
  }
}

TEST(CurveResampling, OutputOfTheRightShapeKeepsItsStore) {
  const Curve<double> square = curveOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
  // The output already has the target shape (2-D, 4 vertices) and shares its store with sharer.
  // apply writes into that store in place: the store pointer is unchanged, openness becomes
  // closed, and sharer sees (1,0) at index 1.
  Curve<double> out(2, 4, 0, 0, true);
  Curve<double> sharer(out);
  const VertexServer<double>* store = out.getServer();
  CurveResampling<double>().apply(square, out, 4);
  EXPECT_EQ(out.getServer(), store);
  EXPECT_FALSE(out.isOpen());
  EXPECT_EQ(sharer[1], Vector<double>(std::vector<double>{1, 0}));  // the sharer sees the new coordinates

  Curve<double> wrongSize(3, 4, 0, 0, false);
  // An output of the wrong dimension is reshaped, and its space is expected to become 2.
  CurveResampling<double>().apply(square, wrongSize, 4);
  EXPECT_EQ(wrongSize.getSpace(), 2);
}

TEST(CurveResampling, OutputSharingTheInputStoreReadsTheOriginal) {
  Curve<double> square = curveOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
  // same shares the input's store, so the square must come through intact. Four samples of a
  // perimeter of 4 are its own vertices.
  Curve<double> same(square);
  CurveResampling<double>().apply(square, same, 4);
  EXPECT_EQ(pointsOf(square), (Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));

  Curve<double> itself = curveOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
  // Resampling a curve into itself must give the same 8 samples as the table, ending at (0,0.5).
  CurveResampling<double>().apply(itself, itself, 8);
  EXPECT_EQ(pointsOf(itself)[7], (std::vector<double>{0, 0.5}));
  Curve<double> line = curveOf({{0, 0}, {4, 0}}, true);
  line.resample(line);  // its own vertex count: unchanged
  EXPECT_EQ(pointsOf(line), (Points{{0, 0}, {4, 0}}));
}

TEST(CurveResampling, RefusesWhatHasNoSamples) {
  CurveResampling<double> resampling;
  Curve<double> out;
  // No vertices gives SizeError and m of 0 gives ValueError. The last case sums edges of 1e308,
  // 2e308 and 1e308, which overflows double to infinity and is refused as ValueError.
  EXPECT_THROW(resampling.apply(Curve<double>(2, 0, 0, 0, false), out, 4), SizeError);
  EXPECT_THROW(resampling.apply(curveOf({{0, 0}, {1, 0}}, false), out, 0), ValueError);
  Curve<double> infinite = curveOf({{0, 0}, {1e308, 0}, {-1e308, 0}}, false);
  EXPECT_THROW(resampling.apply(infinite, out, 4), ValueError);
}

TEST(CurveResampling, RefusesAVertexOfAnotherLengthOpenOrClosed) {
  // The second vertex is one coordinate short, or one long, of the curve's space; the closed path refuses it
  // as the open path's edge lengths do, in every entry point.
  const std::string where = "T Vector<T>::sdistance(const Vector&) const";
  const std::string what = "The two vectors have different sizes";
  // Each curve has a second vertex one coordinate short of, or one more than, the 3-D space. It is
  // tried open and closed through resample by count, resample into a target, and apply.
  const Points wrongVertex[] = {{{0, 0, 0}, {1, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0, 7}, {1, 1, 0}}};
  for (const Points& points : wrongVertex)
    for (bool open : {true, false}) {
      SCOPED_TRACE(std::string(open ? "open " : "closed ") + std::to_string(points[1].size()));
      const Curve<double> in = curveOf(points, open);
      shapetesting::expectError<SizeError>([&] { in.resample(4); }, where, what);
      Curve<double> out(3, 4, 0, 0, open);
      shapetesting::expectError<SizeError>([&] { in.resample(out); }, where, what);
      shapetesting::expectError<SizeError>([&] { CurveResampling<double>().apply(in, out, 5); }, where, what);
    }
}

TEST(CurveResampling, ClosedPathRefusesATargetHoldingAVertexOfAnotherLength) {
  const Curve<double> square = curveOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
  for (const std::vector<double>& wrong : {std::vector<double>{5}, std::vector<double>{5, 5, 5}}) {
    Curve<double> out(2, 4, 0, 0, false);
    // The target is 2-D, but its vertex 2 is given length 1 or 3.
    out[2] = Vector<double>(wrong);
    shapetesting::expectError<SizeError>([&] { square.resample(out); }, "T Vector<T>::sdistance(const Vector&) const",
                                         "The two vectors have different sizes");
    // The vertex keeps its wrong length, which shows the refusal comes before any write to the
    // target.
    EXPECT_EQ(out[2].getSize(), static_cast<int>(wrong.size()));  // refused before anything is written
  }
}
