/*
 * Tests ShapeInterpolation, which is given a source and a target shape and whose apply(step, out)
 * fills out with source + (target - source) * step for each source vertex. The tests cover a table
 * of steps, including NaN, which is not refused and gives the source. They check that step 1 gives
 * the target without rounding. They check the order of the refusals: missing shapes first, then
 * the step range, then a shorter target, then mismatched vertex dimensions. They also check that
 * out is left unchanged or only partly written when apply fails. The last test checks that
 * QuadMesh caps are built as this same interpolation, bit for bit.
 */
#include "geometry/shapeinterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/programerror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/quadmesh.h"
#include "geometry/vertexstack.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// The function name that every error raised inside apply reports as its origin.
const char* const applyWhere = "void ShapeInterpolation<T>::apply(const T, Shape<T>&)";

// The members are initialised in declaration order, so source and target are filled before the
// constructor body hands them to interpolation.
struct Pair {
  Vertices<double> source = withPoints<Vertices<double>, double>(2, {{0, 0}, {2, 4}, {-1, 1}});
  Vertices<double> target = withPoints<Vertices<double>, double>(2, {{1, 1}, {0, 0}, {-1, 3}});
  ShapeInterpolation<double> interpolation;
  Pair() {
    interpolation.setSourceShape(source);
    interpolation.setTargetShape(target);
  }
};

}  // namespace

// Worked case for step 0.5: vertex 1 moves from (2, 4) toward (0, 0), giving (2 - 1, 4 - 2) = (1,
// 2). For step 0.25, vertex 2 gives (-1, 1 + 2 * 0.25) = (-1, 1.5). A NaN step is not refused and
// yields the source coordinates.
TEST(ShapeInterpolation, StepsTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double step;
    double expected[3][2];
  } cases[] = {
      {0, {{0, 0}, {2, 4}, {-1, 1}}},   {1, {{1, 1}, {0, 0}, {-1, 3}}},     {0.5, {{0.5, 0.5}, {1, 2}, {-1, 2}}},
      {nan, {{0, 0}, {2, 4}, {-1, 1}}}, {0.25, {{0.25, 0.25}, {1.5, 3}, {-1, 1.5}}},
  };
  for (auto& c : cases) {
    // A fresh Pair for each case, so that the write into out at the end of one case cannot leak
    // into the next.
    Pair p;
    Vertices<double> out;
    p.interpolation.apply(c.step, out);
    ASSERT_EQ(out.getSize(), 3) << c.step;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], vec<double>({c.expected[i][0], c.expected[i][1]})) << c.step;
    // out holds its own coordinates.
    out[0][0] = 99;
    EXPECT_EQ(p.source[0], vec<double>({0, 0}));
    EXPECT_EQ(p.target[0], vec<double>({1, 1}));
  }
}

TEST(ShapeInterpolation, StepOneIsTheTargetExactly) {
  // source + (target - source) * 1 would round; the target itself does not.
  Vertices<double> source = withPoints<Vertices<double>, double>(1, {{1e17}});
  Vertices<double> target = withPoints<Vertices<double>, double>(1, {{1}});
  // The target and out are VertexStacks while the source is plain Vertices, so apply accepts a mix
  // of shape kinds.
  VertexStack<double> stack;
  stack.append(target);
  ShapeInterpolation<double> interpolation;
  interpolation.setSourceShape(source);
  interpolation.setTargetShape(stack);
  VertexStack<double> out;
  interpolation.apply(1, out);
  EXPECT_EQ(out.getHeight(), 1);
  EXPECT_EQ(out[0][0], target[0]);
}

TEST(ShapeInterpolation, Refusals) {
  ShapeInterpolation<float> unset;
  Vertices<float> source = withPoints<Vertices<float>, float>(1, {{0}});
  Vertices<float> out = withPoints<Vertices<float>, float>(1, {{7}});
  // Even with step -5, which is out of range, the missing shapes are reported first. That fixes
  // the order of the checks.
  expectError<ProgramError>([&] { unset.apply(-5, out); }, applyWhere, "Missing source and/or target shape");
  unset.setSourceShape(source);
  expectError<ProgramError>([&] { unset.apply(0.5f, out); }, applyWhere, "Missing source and/or target shape");
  unset.setTargetShape(source);
  // Values just outside [0, 1] and minus infinity are refused. A NaN step is not refused, as
  // StepsTable shows.
  for (float step : {-0.0001f, 1.0001f, -std::numeric_limits<float>::infinity()})
    expectError<UsageError>([&] { unset.apply(step, out); }, applyWhere, "Interpolation step out of [0-1] range");
  // None of the failed calls touched out.
  EXPECT_EQ(out[0], vec<float>({7}));

  // A shorter target is refused before out changes; the extra vertices of a longer one go unused.
  Vertices<float> two = withPoints<Vertices<float>, float>(1, {{0}, {10}});
  Vertices<float> three = withPoints<Vertices<float>, float>(1, {{4}, {20}, {100}});
  ShapeInterpolation<float> longer;
  longer.setSourceShape(two);
  longer.setTargetShape(three);
  // The third target vertex is ignored. Vertex 1 gives 10 + (20 - 10) * 0.5 = 15.
  longer.apply(0.5f, out);
  ASSERT_EQ(out.getSize(), 2);
  EXPECT_EQ(out[1], vec<float>({15}));
  ShapeInterpolation<float> shorter;
  shorter.setSourceShape(three);
  shorter.setTargetShape(two);
  expectError<SizeError>([&] { shorter.apply(0.5f, out); }, applyWhere,
                         "The target shape has fewer vertices than the source shape");
  EXPECT_EQ(out.getSize(), 2);
  // With step 0 the shorter target is not refused, and out takes all three source vertices. At
  // step 0 no target vertex is needed.
  shorter.apply(0, out);
  EXPECT_EQ(out.getSize(), 3);

  // Paired vertices of different dimensions: the vertices before the failing one are moved.
  Vertices<float> flat = withPoints<Vertices<float>, float>(2, {{0, 0}, {2, 2}});
  Vertices<float> mixed = withPoints<Vertices<float>, float>(2, {{2, 2}, {0, 0}});
  // The second target vertex is made three-dimensional, so only the second pair fails.
  mixed[1] = vec<float>({1, 1, 1});
  ShapeInterpolation<float> mismatched;
  mismatched.setSourceShape(flat);
  mismatched.setTargetShape(mixed);
  expectError<SizeError>([&] { mismatched.apply(0.5f, out); }, "Vector<T> Vector<T>::operator-(const Vector&) const",
                         "Incompatible vector dimensions");
  // Vertex 0 went halfway, from (0, 0) toward (2, 2). Vertex 1 equals the source's (2, 2), and the
  // source itself is not moved.
  EXPECT_EQ(out[0], vec<float>({1, 1}));
  EXPECT_EQ(out[1], vec<float>({2, 2}));
  EXPECT_EQ(flat[0], vec<float>({0, 0}));
}

namespace {

// Every inner cap level equals contour + (shrunk - contour) * t bit for bit, with the cap's own steps.
template <class T>
void capsAreTheInterpolation() {
  // Two levels of seven 3-D vertices, as the loops below index them. The z coordinate i / 3 keeps
  // the two levels apart.
  QuadMesh<T> mesh(3, 2, 7, 0, 0, false);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 7; ++j)
      mesh.level(i)[j] = vec<T>({T(1.3) * std::cos(T(0.9) * j), T(0.7) + std::sin(T(1.1) * j), T(i) / T(3)});
  mesh.buildCaps();
  for (int end = 0; end < 2; ++end) {
    const Curve<T>& contour = mesh.level(end);
    // The shrunk contour is a detached copy, centred, scaled by 0.01 and moved back onto the
    // contour's centre of gravity. It is the inner end of the cap.
    Curve<T> shrunk(contour);
    shrunk.detach();
    shrunk.center();
    shrunk *= static_cast<T>(0.01);
    shrunk.translate(contour.cog());
    const QuadMesh<T>& cap = end == 0 ? *mesh.getBeginCap() : *mesh.getEndCap();
    for (int k = 0; k < 10; ++k) {
      // t = 1 - sqrt((9 - k) / 9) runs from 0 at k = 0 to 1 at k = 9. For example, k = 5 gives 1 -
      // 2/3 = 1/3, and the steps shrink toward the inner end.
      const T t = T(1) - std::sqrt(static_cast<T>(9 - k) / T(9));
      for (int v = 0; v < 7; ++v) {
        const Vector<T> expected =
            k == 0 ? contour[v] : k == 9 ? shrunk[v] : contour[v] + (shrunk[v] - contour[v]) * t;
        EXPECT_EQ(cap.level(k)[v], expected) << end << " " << k << " " << v;
      }
    }
  }
}

}  // namespace

TEST(ShapeInterpolation, QuadMeshCapsAreTheInterpolation) {
  // Each floating type is checked separately, because bit-for-bit equality depends on the type's
  // rounding.
  capsAreTheInterpolation<float>();
  capsAreTheInterpolation<double>();
  capsAreTheInterpolation<long double>();
}
