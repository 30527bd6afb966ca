// curvestacktriangulation2_test.cpp: the layer sweep, tags, caps, correspondence and bands.
#include "geometry/curvestacktriangulation2.h"
#include "tests/geometry/triangulationtesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "foundation/parallelloop.h"
#include "foundation/usageerror.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/trimesh.h"

namespace {

// A contour that gets no tag, whether from a short or an empty tag vector, is treated as None.
typedef CurveStackTriangulationContourTag Tag;
using triangulationtesting::expectClosedAndConsistent;
using triangulationtesting::Tri;
using triangulationtesting::triangles;

// The vertices keep the order given, and that order fixes the contour's turn, which check and the
// caps depend on.
Curve<float> contour(std::initializer_list<std::array<float, 2>> xy, float z) {
  return triangulationtesting::polygon<float>(xy, z);
}

// Clockwise in x-y, as contours reach the triangulation on the export road.
Curve<float> square(float x, float y, float side, float z) {
  // The index lists below rest on this corner order: vertex 0 is (x, y), and vertex 2 is the
  // opposite corner.
  return contour({{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}}, z);
}

CurveStack<float> stackOf(std::initializer_list<Curve<float>> curves) {
  // The stack is closed, so each appended curve has to be closed too; the levels follow the order
  // of the list.
  CurveStack<float> s(3, 0, 0, 0, 0, false);
  for (const auto& c : curves) s.append(c);
  return s;
}

Vector<Tag> tagsOf(std::initializer_list<Tag> list) {
  // The vector is sized from the list and filled in order, so tag i belongs to level i.
  Vector<Tag> v(static_cast<unsigned int>(list.size()));
  int i = 0;
  for (Tag t : list) v[i++] = t;
  return v;
}


// The brace lists in the cases follow this field order: caps, first caps, last caps.
struct Settings {
  bool caps = false, first = false, last = false;
};

// Every call builds a fresh triangulation, so no setting carries over from one case to the next.
// Default Settings asks for no cap.
TriMesh<float> triangulate(const CurveStack<float>& s, const Vector<Tag>& tags, Settings st = {}) {
  CurveStackTriangulation2<float> tri;
  tri.setContourTags(tags);
  tri.setTriangulateCaps(st.caps);
  tri.setTriangulateFirstCaps(st.first);
  tri.setTriangulateLastCaps(st.last);
  tri.apply(s);
  return tri.getTriMesh();
}

// The band between two four-vertex squares, lower 0..3 and upper 4..7: each lower edge gives two
// triangles, and the last pair wraps round through vertices 3, 0 and 4. Eight vertices make eight
// triangles.
const std::vector<Tri> squareBand = {{0, 5, 4}, {0, 1, 5}, {1, 6, 5}, {1, 2, 6},
                                     {2, 7, 6}, {2, 3, 7}, {3, 4, 7}, {3, 0, 4}};

}  // namespace

TEST(CurveStackTriangulation2, TwoSquaresCappedAtBothEndsCloseTheBody) {
  const TriMesh<float> mesh =
      triangulate(stackOf({square(0, 0, 1, 0), square(0, 0, 1, 1)}), tagsOf({Tag::None, Tag::None}),
                  {true, true, true});
  // The start cap comes first, made of two triangles over corners 3, 1, 0 and 1, 3, 2.
  std::vector<Tri> expected = {{3, 1, 0}, {1, 3, 2}};
  expected.insert(expected.end(), squareBand.begin(), squareBand.end());
  expected.push_back({7, 4, 5});  // the end cap turns with its contour
  expected.push_back({5, 6, 7});
  EXPECT_EQ(triangles(mesh), expected);
  ASSERT_EQ(mesh.getNumVertices(), 8);
  // Vertex 5 is the upper square's second corner, (0, 1, 1).
  EXPECT_EQ(mesh[5][1], 1.0f);
  EXPECT_EQ(mesh[5][2], 1.0f);
  // There is one normal per vertex.
  EXPECT_EQ(mesh.getNumNormals(), 8);
  expectClosedAndConsistent(mesh);
}

TEST(CurveStackTriangulation2, SquareBelowEightVertexSquare) {
  const Curve<float> upper =
      contour({{0, 0}, {0, 0.5f}, {0, 1}, {0.5f, 1}, {1, 1}, {1, 0.5f}, {1, 0}, {0.5f, 0}}, 1);
  // An empty tag vector leaves every contour as None, and no cap is asked for.
  const TriMesh<float> mesh = triangulate(stackOf({square(0, 0, 1, 0), upper}), Vector<Tag>());
  // The band triangle count is the sum of the two contours' vertex counts, 4 + 8. Lower vertex 1
  // fans over upper 5, 6 and 7, and vertex 2 over 7, 8 and 9.
  const std::vector<Tri> expected = {{0, 5, 4}, {0, 1, 5},  {1, 6, 5},  {1, 7, 6},  {1, 2, 7},  {2, 8, 7},
                                     {2, 9, 8}, {2, 3, 9}, {3, 10, 9}, {3, 11, 10}, {3, 0, 11}, {0, 4, 11}};
  EXPECT_EQ(triangles(mesh), expected);
  EXPECT_EQ(mesh.getNumVertices(), 12);
}

// With a single layer there is no band, so only a start cap can appear. It comes from first caps,
// or from caps on a Begin contour, and it is made once even when several switches ask for it. Last
// caps alone make no triangle, and an End contour alone is dropped with its vertices.
TEST(CurveStackTriangulation2, SingleLayerGetsOnlyFirstOrBeginCaps) {
  const struct {
    const char* name;
    Tag tag;
    Settings settings;
    int vertices;
    std::vector<Tri> triangles;
  } cases[] = {
      {"first caps", Tag::None, {false, true, false}, 4, {{3, 1, 0}, {1, 3, 2}}},
      {"last caps only", Tag::None, {false, false, true}, 4, {}},
      {"begin with caps", Tag::Begin, {true, false, false}, 4, {{3, 1, 0}, {1, 3, 2}}},
      {"begin, caps and first caps: one cap", Tag::Begin, {true, true, true}, 4, {{3, 1, 0}, {1, 3, 2}}},
      {"end never enters", Tag::End, {true, true, true}, 0, {}},
  };
  for (const auto& c : cases) {
    const TriMesh<float> mesh = triangulate(stackOf({square(0, 0, 1, 0)}), tagsOf({c.tag}), c.settings);
    EXPECT_EQ(mesh.getNumVertices(), c.vertices) << c.name;
    EXPECT_EQ(triangles(mesh), c.triangles) << c.name;
    EXPECT_EQ(mesh.getSpace(), 3) << c.name;
  }
}

// Three squares at z 0, 1, 2 with the middle one tagged; counts of vertices, band and cap triangles.
TEST(CurveStackTriangulation2, TagsOfALaterLayer) {
  const struct {
    const char* name;
    Tag middle;
    Settings settings;
    int triangles;
    std::vector<Tri> firstTriangles;
  } cases[] = {
      {"none", Tag::None, {}, 16, {squareBand[0]}},
      // Begin: no band from below; the layer below ends there.
      {"begin", Tag::Begin, {}, 8, {{4, 9, 8}}},
      {"begin capped", Tag::Begin, {true, false, false}, 10, {{7, 5, 4}}},
      // End: band from below only; capped once, by its own tag or by nothing else.
      {"end", Tag::End, {}, 8, {squareBand[0]}},
      {"end capped", Tag::End, {true, false, false}, 10, {{7, 4, 5}}},
      {"end capped, last caps", Tag::End, {true, false, true}, 12, {{7, 4, 5}}},
      {"all caps", Tag::None, {true, true, true}, 20, {{3, 1, 0}}},
  };
  // All 12 vertices stay in every case. The tags and switches change only the triangles: each band
  // makes 8 and each cap makes 2.
  for (const auto& c : cases) {
    const TriMesh<float> mesh =
        triangulate(stackOf({square(0, 0, 1, 0), square(0, 0, 1, 1), square(0, 0, 1, 2)}),
                    tagsOf({Tag::None, c.middle, Tag::None}), c.settings);
    EXPECT_EQ(mesh.getNumVertices(), 12) << c.name;
    // In the "all caps" case the count is 16 + 2 + 2. In "end capped, last caps" it is one band,
    // the End cap, and the top contour's cap.
    EXPECT_EQ(mesh.getNumTriangles(), static_cast<unsigned int>(c.triangles)) << c.name;
    const auto all = triangles(mesh);
    ASSERT_GE(all.size(), c.firstTriangles.size()) << c.name;
    // Only the leading triangles are compared, which shows which piece is written first.
    EXPECT_EQ(std::vector<Tri>(all.begin(), all.begin() + c.firstTriangles.size()), c.firstTriangles) << c.name;
  }
}

TEST(CurveStackTriangulation2, ExportRoadClosesEveryBody) {
  // Two bodies: one over z 0..2, one starting at a Begin contour of z 1 and ending at an End contour of z 2.
  const CurveStack<float> s = stackOf(
      {square(0, 0, 1, 0), square(0, 0, 1, 1), square(5, 0, 1, 1), square(0, 0, 1, 2), square(5, 0, 1, 2)});
  const TriMesh<float> mesh =
      triangulate(s, tagsOf({Tag::None, Tag::None, Tag::Begin, Tag::None, Tag::End}), {true, true, true});
  // Body one has two bands and body two has one, and each body gets a bottom cap and a top cap.
  EXPECT_EQ(mesh.getNumTriangles(), 3u * 8 + 4 * 2);
  expectClosedAndConsistent(mesh);
}

TEST(CurveStackTriangulation2, LastCapsCapEachContourOnce) {
  const CurveStack<float> s =
      stackOf({square(0, 0, 1, 0), square(5, 0, 1, 0), square(0, 0, 1, 1), square(5, 0, 1, 1),
               square(0, 0, 1, 2), square(5, 0, 1, 2)});
  const TriMesh<float> mesh =
      triangulate(s, tagsOf({Tag::None, Tag::None, Tag::None, Tag::None, Tag::None, Tag::End}), {false, true, true});
  // There are two columns, at x 0 and 5, each with two bands. The End on the last contour does not
  // add a cap beyond the four that first and last caps give.
  EXPECT_EQ(mesh.getNumTriangles(), 4u * 8 + 4 * 2);
  expectClosedAndConsistent(mesh);
}

TEST(CurveStackTriangulation2, DegenerateInput) {
  // An empty stack yields an empty mesh.
  EXPECT_EQ(triangulate(CurveStack<float>(3, 0, 0, 0, 0, false), Vector<Tag>()).getNumVertices(), 0);
  // A contour without vertices takes its tag with it: the End below belongs to the dropped contour.
  CurveStack<float> s = stackOf({square(0, 0, 1, 0), Curve<float>(3, 0, 0, 0, false), square(0, 0, 1, 1)});
  const TriMesh<float> mesh = triangulate(s, tagsOf({Tag::None, Tag::End, Tag::None}));
  // The empty contour is dropped, so the squares around it are joined as successive layers, with
  // the usual vertex numbering.
  EXPECT_EQ(mesh.getNumVertices(), 8);
  EXPECT_EQ(triangles(mesh), squareBand);
  // Missing tags count as None.
  EXPECT_EQ(triangulate(stackOf({square(0, 0, 1, 0), square(0, 0, 1, 1)}), tagsOf({Tag::None})).getNumTriangles(), 8u);
  // A contour that is a single point makes no band and does not stall.
  const TriMesh<float> point = triangulate(
      stackOf({square(0, 0, 1, 0), contour({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, 1)}), Vector<Tag>());
  // The point contour's three coincident vertices are kept (4 + 3), yet no band is made.
  EXPECT_EQ(point.getNumVertices(), 7);
  EXPECT_EQ(point.getNumTriangles(), 0u);
}

TEST(CurveStackTriangulation2, RejectsDepthsThatAreNotFinite) {
  // The same object is reused for both values, so each apply has to throw again on its own input.
  CurveStackTriangulation2<float> tri;
  for (float z : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    try {
      tri.apply(stackOf({square(0, 0, 1, 0), square(0, 0, 1, z)}));
      // This line is reached only if apply returned instead of throwing.
      FAIL() << z;
    } catch (const UsageError& e) {
      EXPECT_EQ(e.getWhat(), "Contour depth is not a finite number");
    }
  }
}

TEST(CurveStackTriangulation2, ResultBeforeAndAfterApply) {
  CurveStackTriangulation2<float> tri;
  // Before any apply the result is an empty mesh that already has space 3.
  EXPECT_EQ(tri.getTriMesh().getNumVertices(), 0);
  EXPECT_EQ(tri.getTriMesh().getSpace(), 3);
  const CurveStack<float> s = stackOf({square(0, 0, 1, 0), square(0, 0, 1, 1)});
  tri.apply(s);
  // A second apply on the same stack gives one band, not two, so each apply replaces the previous
  // result.
  tri.apply(s);
  EXPECT_EQ(triangles(tri.getTriMesh()), squareBand);
  EXPECT_EQ(tri.getTriMesh().getNumVertices(), 8);
}

TEST(CurveStackTriangulation2, IncompleteCapsAreCounted) {
  CurveStackTriangulation2<float> tri;
  tri.setTriangulateFirstCaps(true);
  tri.apply(stackOf({contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0)}));  // counter-clockwise: no ear
  // The square listed counter-clockwise leaves its cap incomplete, and the count records it.
  EXPECT_EQ(tri.getNumIncompleteCaps(), 1u);
  tri.apply(stackOf({square(0, 0, 1, 0)}));
  // The next apply starts the count over, so it reflects only the latest stack.
  EXPECT_EQ(tri.getNumIncompleteCaps(), 0u);
}

TEST(CurveStackTriangulation2, Check) {
  const char* where = "CurveStackTriangulation2<T>::check(...) const";
  const struct {
    const char* name;
    CurveStack<float> stack;
    const char* error;
  } cases[] = {
      {"one contour", stackOf({square(0, 0, 1, 0)}), "Unsufficient depth in stack"},
      {"ordered with equal depths", stackOf({square(0, 0, 1, 0), square(0, 0, 1, 1), square(0, 0, 1, 1), square(0, 0, 1, 2)}), nullptr},
      {"out of order", stackOf({square(0, 0, 1, 0), square(0, 0, 1, 2), square(0, 0, 1, 1)}), "Stack should be ordered in depth"},
      {"mixed turns", stackOf({square(0, 0, 1, 0), contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1)}),
       "Curves should all have same orientation"},
  };
  CurveStackTriangulation2<float> tri;
  // A null error marks a stack that check must accept without throwing.
  for (const auto& c : cases) {
    if (!c.error) {
      EXPECT_NO_THROW(tri.check(c.stack)) << c.name;
      continue;
    }
    try {
      tri.check(c.stack);
      ADD_FAILURE() << c.name;
    } catch (const UsageError& e) {
      EXPECT_EQ(e.getWhere(), where) << c.name;
      EXPECT_EQ(e.getWhat(), c.error) << c.name;
    }
  }
}

TEST(CurveStackTriangulationCorrespondence, GroupsAreMeshedFromTheEndOfThePairList) {
  // Layer 0 holds vertices 0..3 (x 0) and 4..7 (x 3), and layer 1 holds 8..11 and 12..15.
  const TriMesh<float> mesh = triangulate(
      stackOf({square(0, 0, 1, 0), square(3, 0, 1, 0), square(0, 0, 1, 1), square(3, 0, 1, 1)}), Vector<Tag>());
  ASSERT_EQ(mesh.getNumTriangles(), 16u);
  // {4,13,12} joins the x 3 squares, so the band from the later pair is written before the band
  // from x 0.
  EXPECT_EQ(triangles(mesh)[0], (Tri{4, 13, 12}));  // the second pair's band comes first
  EXPECT_EQ(triangles(mesh)[8], (Tri{0, 9, 8}));
}

TEST(CurveStackTriangulationCorrespondence, CrossLinksAreRemoved) {
  // Centroid costs with the orderings of the cost tables {{1, 2}, {3, 10}} and {{1, 5}, {2, 3}}.
  const struct {
    float lower[2];
    float upper[2];
    std::vector<std::vector<unsigned int>> pairs;
  } cases[] = {
      {{0, -3}, {0, 1}, {{1, 0}, {0, 1}}},
      {{0, 2.5f}, {1, 5}, {{0, 0}, {1, 1}}},
  };
  CurveStackTriangulation2<float> tri;
  for (const auto& c : cases) {
    const Curve<float> l0 = square(c.lower[0], 0, 1, 0), l1 = square(c.lower[1], 0, 1, 0);
    const Curve<float> u0 = square(c.upper[0], 0, 1, 1), u1 = square(c.upper[1], 0, 1, 1);
    std::vector<std::vector<unsigned int>> pairs;
    // The call fills `pairs`, and each case compares the whole list.
    tri.findCurveCorrespondances({&l0, &l1}, {&u0, &u1}, pairs);
    EXPECT_EQ(pairs, c.pairs);
  }
}

TEST(CurveStackTriangulationCorrespondence, CostCriteria) {
  const Curve<float> lower = square(0, 0, 1, 0), upper = square(0, 0, 1, 1);
  CurveStackTriangulation2<float> tri;
  // For unit squares one apart, criteria 1, 2 and 5 each give 1, criterion 3 gives (√2 + 1)/2, and
  // criterion 4 gives 8.
  EXPECT_FLOAT_EQ(tri.meshCost1(lower, upper), 1.0f);
  EXPECT_FLOAT_EQ(tri.meshCost2(lower, upper), 1.0f);
  EXPECT_FLOAT_EQ(tri.meshCost3(lower, upper), (std::sqrt(2.0f) + 1) / 2);
  EXPECT_FLOAT_EQ(tri.meshCost4(lower, upper), 8.0f);
  EXPECT_FLOAT_EQ(tri.meshCost5(lower, upper), 1.0f);
  // Criteria 0, 6 and 100 make meshCost give the same value as meshCost1, just as criterion 1
  // does.
  for (unsigned int criterion : {0u, 1u, 6u, 100u}) {
    tri.setCostCriterion(criterion);
    EXPECT_EQ(tri.meshCost(lower, upper), tri.meshCost1(lower, upper)) << criterion;
  }
  // Method value 2 has no name here; with it meshCost3 gives NaN and meshCost4 gives 0.
  tri.setMethod(static_cast<CurveStackTriangulationMethod>(2));
  EXPECT_TRUE(std::isnan(tri.meshCost3(lower, upper)));
  EXPECT_EQ(tri.meshCost4(lower, upper), 0.0f);
}

TEST(CurveStackTriangulationBand, OffsetsAndStarts) {
  CurveStackTriangulation2<float> tri;
  std::vector<bool> code;
  // Both starts begin at 9, so the test can see the call overwrite them.
  unsigned int lowerStart = 9, upperStart = 9;
  const Curve<float> lower = square(0, 0, 1, 0);
  // The upper contour starts at its vertex 0; the lower start follows it round.
  const Curve<float> upper = contour({{1, 1}, {1, 0}, {0, 0}, {0, 1}}, 1);
  tri.computeTriangulationCode(code, lowerStart, upperStart, lower, upper);
  EXPECT_EQ(upperStart, 0u);
  EXPECT_EQ(lowerStart, 2u);
  // The code has eight entries, one per vertex of the two contours, and true and false alternate.
  EXPECT_EQ(code, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST(CurveStackTriangulationBand, OtherMethodsMakeNoBand) {
  CurveStackTriangulation2<float> tri;
  // With method value 2, apply writes no triangle.
  tri.setMethod(static_cast<CurveStackTriangulationMethod>(2));
  tri.apply(stackOf({square(0, 0, 1, 0), square(0, 0, 1, 1)}));
  EXPECT_EQ(tri.getTriMesh().getNumTriangles(), 0u);
}

TEST(CurveStackTriangulationBand, CircleAgainstCircleOfHalfTheVertices) {
  const int n = 40;
  // The lower contour has 40 clockwise vertices on the unit circle. The upper contour takes every
  // second one, which gives 20.
  Curve<double> lower(3, n, 0, 0, false), upper(3, n / 2, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;
    lower[i][0] = std::cos(a), lower[i][1] = std::sin(a), lower[i][2] = 0;
    if (i % 2 == 0) upper[i / 2][0] = std::cos(a), upper[i / 2][1] = std::sin(a), upper[i / 2][2] = 1;
  }
  CurveStackTriangulation2<double> tri;
  std::vector<bool> code;
  unsigned int ls, us;
  tri.computeTriangulationCode(code, ls, us, lower, upper);
  // The code holds 40 + 20 entries, one per vertex of either contour.
  EXPECT_EQ(code.size(), 3u * n / 2);
  // The number of true entries equals the upper contour's vertex count, 20.
  EXPECT_EQ(std::count(code.begin(), code.end(), true), n / 2);
}

namespace {

// A wavy clockwise ring of n vertices at depth z, its phase and size turning with the depth.
Curve<float> ring(int n, float cx, float cy, float r, float z) {
  Curve<float> c(3, n, 0, 0, false);
  for (int k = 0; k < n; ++k) {
    // The angle falls with k, which makes the ring clockwise, and its phase moves 0.37 per unit of
    // depth.
    const float a = -6.2831853f * static_cast<float>(k) / static_cast<float>(n) + 0.37f * z;
    // The radius swings by 15% with 3a + z, so layers differ in shape as well as in vertex count.
    const float radius = r * (1 + 0.15f * std::sin(3 * a + z));
    c[k][0] = cx + radius * std::cos(a);
    c[k][1] = cy + 0.8f * radius * std::sin(a);
    c[k][2] = z;
  }
  return c;
}

// One configuration for the comparison below. Its method and criterion go to setMethod and
// setCostCriterion.
struct PlanCase {
  const char* name;
  CurveStackTriangulationMethod method;
  unsigned int criterion;
  bool twoColumns;  // two rings per layer, which join into one near the top
  bool tagged;      // a Begin and an End tag in the middle, so the sweep's layers are not the stack's
  int grid = 0;     // instead, this many small rings side by side on each of a few layers
};

}  // namespace

// The bands are worked out on other threads while the sweep runs; in a serial scope the sweep, the loop's first
// index, runs before any of that work and works each band out when it needs it. Both must give the same mesh.
TEST(CurveStackTriangulation2, SameMeshWhetherBandsAreWorkedOutAheadOrInPlace) {
  const PlanCase cases[] = {
      {"rings", CurveStackTriangulationMethod::ArcLength, 6, false, false},
      {"least cost", CurveStackTriangulationMethod::LeastCost, 6, false, false},
      {"band costs", CurveStackTriangulationMethod::ArcLength, 3, true, false},
      {"area costs", CurveStackTriangulationMethod::ArcLength, 4, true, true},
      {"columns", CurveStackTriangulationMethod::ArcLength, 6, true, true},
      {"many contours", CurveStackTriangulationMethod::ArcLength, 6, false, false, 300},
  };
  for (const PlanCase& c : cases) {
    CurveStack<float> stack(3, 0, 0, 0, 0, false);
    std::vector<Tag> tags;
    // In grid cases each layer holds `grid` rings, 20 to a row and 3 apart. "many contours" has
    // 300 rings per layer, in 15 rows.
    for (int layer = 0; c.grid > 0 && layer < 3; ++layer)
      for (int k = 0; k < c.grid; ++k) {
        stack.append(ring(6, 3.f * static_cast<float>(k % 20), 3.f * static_cast<float>(k / 20), 1,
                          static_cast<float>(layer)));
        tags.push_back(Tag::None);
      }
    // There are 24 layers. The left ring has 24 to 28 vertices and the right ring 28 to 30. From
    // layer 20 on, a single ring of radius 9 at the origin replaces the two columns.
    for (int layer = 0; c.grid == 0 && layer < 24; ++layer) {
      const float z = static_cast<float>(layer);
      const bool joined = c.twoColumns && layer >= 20;
      stack.append(joined ? ring(40, 0, 0, 9, z) : ring(24 + layer % 5, c.twoColumns ? -5.f : 0.f, 0, 4, z));
      // The End tag sits on the left ring at layer 8. The Begin tag, pushed below, sits on the
      // right ring at layer 12.
      tags.push_back(c.tagged && layer == 8 ? Tag::End : Tag::None);
      if (c.twoColumns && !joined) {
        stack.append(ring(30 - layer % 3, 5, 0, 4, z));
        tags.push_back(c.tagged && layer == 12 ? Tag::Begin : Tag::None);
      }
    }
    Vector<Tag> tagVector(static_cast<unsigned int>(tags.size()));
    for (std::size_t k = 0; k < tags.size(); ++k) tagVector[static_cast<int>(k)] = tags[k];
    // A new triangulation is built for each run, so both runs start from the same state.
    auto mesh = [&] {
      CurveStackTriangulation2<float> tri;
      tri.setMethod(c.method);
      tri.setCostCriterion(c.criterion);
      tri.setContourTags(tagVector);
      tri.setTriangulateCaps(true);
      tri.apply(stack);
      return triangles(tri.getTriMesh());
    };
    // The "ahead" run happens outside the serial scope.
    const std::vector<Tri> ahead = mesh();
    std::vector<Tri> inPlace;
    {
      // The serial scope lasts only for this second run and ends before the comparison.
      const ParallelLoop::Serial serial;
      inPlace = mesh();
    }
    EXPECT_GT(ahead.size(), 0u) << c.name;
    // The triangle lists have to match exactly, order included.
    EXPECT_EQ(ahead, inPlace) << c.name;
  }
}
