// Curve<T> closest points, signatures, normals, splitting, joining and resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "curvepoints.h"
#include "geometry/curve.h"

namespace {

typedef curvepoints::Points<double> Points;
using curvepoints::curveOf;
using curvepoints::pointsOf;

// Wraps a coordinate list as a Vector<double> so results can be compared exactly.
Vector<double> vec(std::vector<double> v) { return Vector<double>(v); }

// Six points on the x axis, from 0 to 5, as a closed curve.
Curve<double> line6() { return curveOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, false); }

}  // namespace

// closestPoint returns the distance and writes the nearest point. From (0.5,-1), edge 0 is nearest
// at (0.5,0), 1 away. The centre (0.5,0.5) is 0.5 from all four edges, and edge 0 wins because it
// comes first.
TEST(CurveClosestPoint, FirstNearestEdgeWins) {
  const Curve<double> square = Curve<double>::square(0, 0, 1);
  Vector<double> out;
  EXPECT_EQ(square.closestPoint(vec({0.5, -1}), out), 1.0);
  EXPECT_EQ(out, vec({0.5, 0}));
  EXPECT_EQ(square.closestPoint(vec({0.5, 0.5}), out), 0.5);
  EXPECT_EQ(out, vec({0.5, 0}));

  Vector<double> untouched = vec({9});
  // A single vertex has no edge, so the result is -1 and the output vector is left as it was.
  EXPECT_EQ(curveOf({{3, 3}}, false).closestPoint(vec({0, 0}), untouched), -1.0);
  EXPECT_EQ(untouched, vec({9}));

  // A repeated vertex makes a zero-length first edge; the later edges still count.
  EXPECT_EQ(curveOf({{0, 0}, {0, 0}, {4, 0}}, true).closestPoint(vec({2, 1}), out), 1.0);
  EXPECT_EQ(out, vec({2, 0}));
}

TEST(CurveSignature, SquaredDistancesToTheCentre) {
  // Each unit-square vertex lies 0.25 + 0.25 = 0.5 (squared) from the centre (0.5,0.5). An empty
  // curve is refused.
  EXPECT_EQ(Curve<double>::square(0, 0, 1).signature(), vec({0.5, 0.5, 0.5, 0.5}));
  EXPECT_THROW(Curve<double>().signature(), SizeError);
}

TEST(CurveNormals, PointInwardOnACounterClockwiseSquare) {
  // On the counter-clockwise square the normals point inward at 45 degrees: vertex 0 gets (h,h)
  // and vertex 1 gets (-h,h), with h = sqrt(0.5). After setClockwise each normal must have a
  // positive dot product with the vector from the centre to its vertex.
  Curve<double> square = Curve<double>::square(0, 0, 1);
  const Vertices<double> inward = square.normals(0, 1);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(inward[0][0], h, 1e-12);
  EXPECT_NEAR(inward[0][1], h, 1e-12);
  EXPECT_NEAR(inward[1][0], -h, 1e-12);
  EXPECT_NEAR(inward[1][1], h, 1e-12);
  square.setClockwise(true, 0, 1);
  const Vertices<double> outward = square.normals(0, 1);
  for (int i = 0; i < 4; ++i) {
    const Vector<double> fromCentre = square[i] - vec({0.5, 0.5});
    EXPECT_GT(fromCentre.scalarProduct(outward[i]), 0.0);
  }
  // The open segment's first normal is (-0, 1); -0.0 equals 0.0 under comparison. One vertex still
  // gives one normal, and int coordinates are refused.
  const Vertices<double> openEnds = curveOf({{0, 0}, {2, 0}}, true).normals(0, 1);
  EXPECT_EQ(openEnds[0], vec({-0.0, 1}));
  EXPECT_EQ(curveOf({{1, 1}}, true).normals(0, 1).getSize(), 1);
  EXPECT_THROW(curveOf<int>({{0, 0}, {2, 0}}, true).normals(0, 1), TypeError);
}

TEST(CurveSplit, PiecesAtPairsOfEdges) {
  const Curve<double> c = line6();
  // Cuts come in pairs of vertex indexes. With {1,3}, piece 0 keeps the outer part (0,1 then 4,5)
  // and piece 1 the inner part from 1 to 4. Each piece has its own store, apart from the source
  // and from the other piece.
  const std::vector<Curve<double>> pieces = c.split(std::vector<int>{1, 3});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pointsOf(pieces[0]), (Points{{0, 0}, {1, 0}, {4, 0}, {5, 0}}));
  EXPECT_EQ(pointsOf(pieces[1]), (Points{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_NE(pieces[0].getServer(), c.getServer());
  EXPECT_NE(pieces[0].getServer(), pieces[1].getServer());
  // An odd trailing index is ignored. No cuts give the whole curve. With {0,1,3,5}, the third
  // piece runs from vertex 3 to 5.
  EXPECT_EQ(pointsOf(c.split(std::vector<int>{1, 3, 4})[0]), pointsOf(pieces[0]));  // odd trailing entry
  EXPECT_EQ(pointsOf(c.split(std::vector<int>{})[0]), pointsOf(c));
  EXPECT_EQ(pointsOf(c.split(std::vector<int>{0, 1, 3, 5})[2]), (Points{{3, 0}, {4, 0}, {5, 0}}));

  // Rejected: equal indexes, a descending pair, an index past the last vertex, a negative index,
  // and a pair that starts before the previous pair ends.
  const std::vector<int> invalid[] = {{3, 3}, {3, 1}, {1, 6}, {-1, 2}, {1, 3, 2, 4}};
  for (const std::vector<int>& cuts : invalid) EXPECT_THROW(c.split(cuts), ValueError) << cuts[0] << cuts[1];
}

TEST(CurveSplit, WhereAnotherCurveCrosses) {
  const Curve<double> square = Curve<double>::square(0, 0, 1);
  // The line at y=0.5 crosses the right and left sides. One piece keeps only the first edge, and
  // the other runs from (1,0) round to (0,1).
  const std::vector<Curve<double>> pieces = square.split(curveOf({{-1, 0.5}, {2, 0.5}}, true), 0, 1);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pointsOf(pieces[1]), (Points{{1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(pointsOf(pieces[0]), (Points{{0, 0}, {1, 0}}));
}

TEST(CurveJoin, BridgesTheClosestPair) {
  // The closest pair is (1,0) and (2,0). The result follows the first square to (1,0), goes right
  // round the second square from (2,0) back to (2,0), and returns to (1,0). Both bridge vertices
  // therefore appear twice. Joining with an empty curve is a SizeError.
  const Curve<double> joined = Curve<double>::square(0, 0, 1).join(Curve<double>::square(2, 0, 1));
  EXPECT_FALSE(joined.isOpen());
  EXPECT_EQ(pointsOf(joined),
            (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_THROW(Curve<double>::square(0, 0, 1).join(Curve<double>()), SizeError);
}

TEST(CurveResample, OpenAndClosed) {
  const Curve<double> segment = curveOf({{0, 0}, {4, 0}}, true);
  // The segment has length 4, so 5 samples are 1 apart and 2 samples are its end points. The
  // square's 8 samples end at (0,0.5) as in the table.
  const Curve<double> five = segment.resample(5);
  EXPECT_TRUE(five.isOpen());
  EXPECT_EQ(pointsOf(five), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(pointsOf(segment.resample(2)), (Points{{0, 0}, {4, 0}}));
  const Curve<double> eight = Curve<double>::square(0, 0, 1).resample(8);
  EXPECT_FALSE(eight.isOpen());
  EXPECT_EQ(pointsOf(eight)[7], (std::vector<double>{0, 0.5}));

  Curve<double> into(2, 3, 0, 0, false);
  // Resampling into a given curve takes the count (3) from the target and sets its openness from
  // the segment.
  segment.resample(into);
  EXPECT_TRUE(into.isOpen());
  EXPECT_EQ(pointsOf(into), (Points{{0, 0}, {2, 0}, {4, 0}}));
}

TEST(CurveResample, IntegerCurvesRefuse) {
  const Curve<int> closed = curveOf<int>({{0, 0}, {4, 0}, {4, 4}}, false);
  try {
    // A closed int curve is refused by resamplePolygon, the path closed curves take.
    closed.resample(4);
    ADD_FAILURE();
  } catch (const TypeError& error) {
    EXPECT_EQ(error.getWhere(), "void Curve<T>::resamplePolygon(Curve&) const");
  }
  Curve<int> out(2, 3, 0, 0, true);
  const Curve<int> open = curveOf<int>({{0, 0}, {4, 0}}, true);
  EXPECT_THROW(open.resamplePolyline(out), TypeError);
  // The open path writes both end points before refusing, so out[2] already holds 4.
  EXPECT_EQ(out[2][0], 4);  // the end points were written before the refusal
}

TEST(CurveResamplingError, DistancesToTheReference) {
  Vector<double> errors;
  // Each vertex gets its distance to the reference line: the end points lie on it, and (1,1) is 1
  // away.
  curveOf({{0, 0}, {1, 1}, {2, 0}}, true).resamplingError(curveOf({{0, 0}, {2, 0}}, true), errors, 0, 1);
  ASSERT_EQ(errors.getSize(), 3);
  EXPECT_NEAR(errors[0], 0, 1e-12);
  EXPECT_NEAR(errors[1], 1, 1e-12);
  EXPECT_NEAR(errors[2], 0, 1e-12);

  const Curve<double> straight = curveOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true);
  straight.resamplingError(curveOf({{0, 0}, {3, 0}}, true), errors, 0, 1);
  // Vertices lying on the reference give all zeros, one per vertex.
  EXPECT_EQ(errors, vec({0, 0, 0, 0}));

  // A reference of no length has no lines: the distances to its point are taken, and the walk ends.
  curveOf({{0, 0}, {3, 4}}, true).resamplingError(curveOf({{0, 0}, {0, 0}}, true), errors, 0, 1);
  EXPECT_NEAR(errors[1], 5, 1e-12);
  Vector<int> integerErrors;
  const Curve<int> integer = curveOf<int>({{0, 0}, {1, 0}}, true);
  // Int curves are refused here too.
  EXPECT_THROW(integer.resamplingError(integer, integerErrors, 0, 1), TypeError);
}
