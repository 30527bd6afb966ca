// curvestacktriangulation2branching_test.cpp: one contour meshed against several.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/joincandidate.h"
#include "geometry/trimesh.h"
#include "tests/geometry/triangulationtesting.h"

namespace {

template <class T>
Curve<T> contour(std::initializer_list<std::array<T, 2>> xy, T z) {
  return triangulationtesting::polygon<T>(xy, z);
}

template <class T>
Curve<T> rectangle(T x, T y, T w, T h, T z) {
  return contour<T>({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}}, z);
}

// Clockwise in x-y, as contours reach the triangulation on the export road.
template <class T>
Curve<T> ellipse(int n, T cx, T cy, T rx, T ry, T z) {
  Curve<T> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    const double a = -2 * M_PI * i / n;
    c[i][0] = static_cast<T>(cx + rx * std::cos(a));
    c[i][1] = static_cast<T>(cy + ry * std::sin(a));
    c[i][2] = z;
  }
  return c;
}

using triangulationtesting::samePlace;

// Checks the mesh of a branching whose members hold `members` vertices in all and whose joined contours start at
// mesh index `added`, between the heights zLow and zHigh.
template <class T>
void expectBranching(const CurveStackTriangulation2<T>& tri, int single, int members, int added, T zLow, T zHigh) {
  const TriMesh<T> mesh = tri.getTriMesh();
  const CurveStack<T>& joined = tri.getJoinedCurves();
  ASSERT_EQ(joined.getHeight(), 1);
  const Curve<T>& j = joined[0];
  const int nJ = j.getNumVertices();
  ASSERT_EQ(mesh.getNumVertices(), added + nJ);
  EXPECT_EQ(static_cast<int>(mesh.getNumTriangles()), single + members + 2 * nJ - 2);
  int bridge = 1;  // the second copy of the first bridge vertex ends the first half
  while (bridge < nJ && !samePlace(j[bridge], j[0])) ++bridge;
  ASSERT_LT(bridge + 1, nJ);
  EXPECT_GE(bridge, 4);
  EXPECT_TRUE(samePlace(j[bridge + 1], j[nJ - 1]));
  for (int p = 0; p < nJ; ++p) {
    EXPECT_TRUE(samePlace(mesh[added + p], j[p])) << p;
    EXPECT_GT(j[p][2], zLow) << p;
    EXPECT_LT(j[p][2], zHigh) << p;
  }
  for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t) {
    const auto& v = mesh.getTriangleIndexes(t);
    EXPECT_TRUE(v[0] >= static_cast<unsigned int>(added) || v[1] >= static_cast<unsigned int>(added) ||
                v[2] >= static_cast<unsigned int>(added))
        << "triangle " << t << " joins the layers directly";
  }
}

}  // namespace

TEST(CurveStackTriangulationBranching, OneToTwoAndTwoToOne) {
  const Curve<float> big = rectangle<float>(0, 0, 4, 4, 0);
  const Curve<float> a = rectangle<float>(0.5f, 1.5f, 1, 1, 0), b = rectangle<float>(2.5f, 1.5f, 1, 1, 0);
  for (bool upward : {true, false}) {
    CurveStack<float> s(3, 0, 0, 0, 0, false);
    if (upward) {
      s.append(big);
      Curve<float> ua(a), ub(b);
      ua.detach(), ub.detach();
      for (int i = 0; i < 4; ++i) ua[i][2] = 1, ub[i][2] = 1;
      s.append(ua), s.append(ub);
    } else {
      Curve<float> upper(big);
      upper.detach();
      for (int i = 0; i < 4; ++i) upper[i][2] = 1;
      s.append(a), s.append(b), s.append(upper);
    }
    CurveStackTriangulation2<float> tri;
    tri.apply(s);
    expectBranching(tri, 4, 8, 12, 0.0f, 1.0f);
  }
}

TEST(CurveStackTriangulationBranching, ThreeMembersTakeTwoPasses) {
  CurveStackTriangulation2<double> tri;
  tri.apply(CurveStack<double>(3, 0, 0, 0, 0, false));  // an empty mesh to append to
  const Curve<double> single = rectangle<double>(0, 0, 7, 2, 0);
  const Curve<double> m0 = rectangle<double>(0.5, 0.5, 1, 1, 1), m1 = rectangle<double>(3, 0.5, 1, 1, 1),
                      m2 = rectangle<double>(5.5, 0.5, 1, 1, 1);
  std::vector<const Curve<double>*> group = {&m0, &m1, &m2};
  // The contours are not in the mesh: the offsets only have to be valid indexes, the triangles are not read.
  tri.junctionTriangulation(single, 0, group, {0, 0, 0}, std::numeric_limits<double>::epsilon());
  EXPECT_EQ(group.size(), 3u);
  EXPECT_EQ(tri.getJoinedCurves().getHeight(), 2);
  const TriMesh<double> mesh = tri.getTriMesh();
  EXPECT_EQ(mesh.getNumVertices(),
            tri.getJoinedCurves()[0].getNumVertices() + tri.getJoinedCurves()[1].getNumVertices());
}

TEST(CurveStackTriangulationBranching, JoinRunsRoundBothContoursFromTheirClosestPair) {
  const Curve<float> a = rectangle<float>(0, 0, 1, 1, 0);
  const Curve<float> b = contour<float>({{3, 3}, {1.5f, 1.5f}, {3, 1}}, 0);
  CurveStackTriangulation2<float> tri;
  const Curve<float> j = tri.join(a, b);
  ASSERT_EQ(j.getNumVertices(), 9);
  const int order[9][2] = {{0, 2}, {0, 3}, {0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 0}, {1, 1}};
  for (int p = 0; p < 9; ++p) EXPECT_TRUE(samePlace(j[p], (order[p][0] ? b : a)[order[p][1]])) << p;
  EXPECT_FALSE(j.isOpen());
}

TEST(CurveStackTriangulationBranching, CurveInterpolation) {
  const Curve<float> from = rectangle<float>(0, 0, 1, 1, 0), to = rectangle<float>(2, 0, 1, 1, 10);
  CurveStackTriangulation2<float> tri;
  // A reference height halfway scales the parameter: k = (5 - 0) * 0.5 / 10 = 0.25.
  const Curve<float> w = tri.curveInterpolation(from, to, 0.5f, 5, 1, 1);
  ASSERT_EQ(w.getNumVertices(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(w[i][0], from[i][0] + 0.5f, 1e-6) << i;
    EXPECT_NEAR(w[i][1], from[i][1], 1e-6) << i;
    EXPECT_NEAR(w[i][2], 2.5f, 1e-6) << i;
  }
  const struct {
    const char* name;
    float fromEdge, toEdge;
    int vertices;
  } counts[] = {{"finer edge decides", 1, 0.5f, 8}, {"at least four", 100, 100, 4},
                {"zero edge", 0, 1, 4}, {"edge not a number", std::numeric_limits<float>::quiet_NaN(), 1, 4},
                {"tiny edge is capped", 1e-20f, 1, 1024}};
  for (const auto& c : counts)
    EXPECT_EQ(tri.curveInterpolation(from, to, 0.5f, 5, c.fromEdge, c.toEdge).getNumVertices(), c.vertices) << c.name;
  // Equal depths interpolate by the parameter itself.
  const Curve<float> flat = tri.curveInterpolation(from, rectangle<float>(2, 0, 1, 1, 0), 0.5f, 0, 1, 1);
  EXPECT_NEAR(flat[0][0], 1.0f, 1e-6);
}

TEST(CurveStackTriangulationBranching, SeparationOfTwoMembers) {
  CurveStackTriangulation2<float> tri;
  const float eps = std::numeric_limits<float>::epsilon();
  const Curve<float> single = rectangle<float>(0, 0, 4, 2, 0);
  const Curve<float> a = rectangle<float>(0.5f, 0.5f, 1, 1, 1), b = rectangle<float>(2.5f, 0.5f, 1, 1, 1);
  Curve<float> ia, ib;
  const float s = tri.interpolatedHeightResearch(single, a, b, ia, ib, eps);
  EXPECT_GT(s, 0.0f);
  EXPECT_LT(s, 1.0f);
  EXPECT_FALSE(ia.intersects(ib, 0, 1));
  for (const Curve<float>* c : {&ia, &ib}) {
    EXPECT_GE(c->getNumVertices(), 4);
    EXPECT_NEAR((*c)[0][2], s, 1e-6);
  }
  // Members at the single contour's height give no separation; the branching still joins them.
  const Curve<float> flatA = rectangle<float>(0.5f, 0.5f, 1, 1, 0), flatB = rectangle<float>(2.5f, 0.5f, 1, 1, 0);
  EXPECT_FALSE(tri.interpolatedHeightResearch(single, flatA, flatB, ia, ib, eps) > 0.0f);
  tri.apply(CurveStack<float>(3, 0, 0, 0, 0, false));
  std::vector<const Curve<float>*> group = {&flatA, &flatB};
  tri.junctionTriangulation(single, 0, group, {0, 0}, eps);
  EXPECT_EQ(tri.getJoinedCurves().getHeight(), 1);
}

// The separation as the plain algorithm finds it: both interpolated contours made in full at every step and
// every pair of their edges tried.
template <class T>
T plainSeparation(const CurveStackTriangulation2<T>& tri, const Curve<T>& single, const Curve<T>& first,
                  const Curve<T>& second, T eps, Curve<T>& ia, Curve<T>& ib) {
  auto meanEdge = [](const Curve<T>& c) { return c.length() / static_cast<T>(c.getNumVertices()); };
  const T e1 = meanEdge(single), e2 = meanEdge(first), e3 = meanEdge(second);
  const int m2 = std::max(single.getNumVertices(), first.getNumVertices());
  const int m3 = std::max(single.getNumVertices(), second.getNumVertices());
  Curve<T> s2 = single.resample(m2), s3 = single.resample(m3);
  const Curve<T> r2 = first.resample(m2), r3 = second.resample(m3);
  s2.match(r2);
  s3.match(r3);
  const T z1 = single[0][2], z2 = first[0][2], z3 = second[0][2];
  auto crossesAt = [&](T t) {
    ia = tri.curveInterpolation(s2, r2, t, z2, e1, e2);
    ib = tri.curveInterpolation(s3, r3, t, z2, e1, e3);
    return ia.intersects(ib, 0, 1);
  };
  T lo = 0, hi = (z2 - z1) / (z2 - z1), s = 0;
  bool crossing = false;
  do {
    s = (lo + hi) * T(0.5);
    crossing = crossesAt(s);
    (crossing ? lo : hi) = s;
  } while (hi - lo > eps);
  while (crossing && s < 1) {
    s += eps;
    crossing = crossesAt(s);
  }
  const T nearer = std::abs(z3 - z1) < std::abs(z2 - z1) ? z3 : z2;
  const T r = std::abs(nearer - z1) / std::abs(z2 - z1);
  if (s >= r) s = r - eps;
  crossesAt(s);
  return s;
}

// A large member (such as a joined contour of many members) against a small one near its rim, inside, across or
// far away: the separation and both interpolated contours are those of the plain algorithm, bit for bit, in
// either order of the pair, for an evenly and an unevenly spaced outline.
template <class T>
void expectLargeMemberSeparatesAsWhenMadeInFull() {
  const T eps = std::numeric_limits<T>::epsilon();
  const Curve<T> single = ellipse<T>(16, 0, 0, 25, 20, 1);
  Curve<T> wavy(3, 400, 0, 0, false), crowded(3, 300, 0, 0, false);
  for (int i = 0; i < 400; ++i) {
    const double a = -2 * M_PI * i / 400, r = 1 + 0.1 * std::sin(7 * a);
    wavy[i][0] = static_cast<T>(10 * r * std::cos(a)), wavy[i][1] = static_cast<T>(6 * r * std::sin(a));
    wavy[i][2] = 0;
  }
  for (int i = 0; i < 300; ++i) {
    const double u = i / 300.0, a = -2 * M_PI * u * u;  // edges from tiny to long
    crowded[i][0] = static_cast<T>(9 * std::cos(a)), crowded[i][1] = static_cast<T>(7 * std::sin(a));
    crowded[i][2] = 0;
  }
  // Edges much longer than the small member: its contours can meet a chord of the large one between samples
  // that both lie far from it.
  const Curve<T> wide = ellipse<T>(300, 0, 0, 1000, 800, 0);
  std::vector<std::array<T, 3>> nearWide;  // x, y, radius
  for (const int k : {10, 151}) {
    const int next = k + 1;
    nearWide.push_back({(wide[k][0] + wide[next][0]) / 2, (wide[k][1] + wide[next][1]) / 2, 2});
    nearWide.push_back({wide[k][0], wide[k][1], T(0.5)});
  }
  CurveStackTriangulation2<T> tri;
  std::vector<std::pair<const Curve<T>*, std::array<T, 3>>> cases;
  for (const Curve<T>* large : {&wavy, &crowded})
    for (const std::array<T, 2> at : {std::array<T, 2>{T(10.8), 0}, {T(8.6), 0}, {0, T(6.5)}, {-T(9.5), T(0.5)},
                                      {0, 0}, {30, 0}, {T(6.5), -T(4.5)}})
      cases.push_back({large, {at[0], at[1], 1}});
  for (const std::array<T, 3>& at : nearWide) cases.push_back({&wide, at});
  for (const auto& [large, at] : cases) {
    const Curve<T> outer = large == &wide ? ellipse<T>(16, 0, 0, 2500, 2000, 1) : single;
    const Curve<T> small = ellipse<T>(4, at[0], at[1], at[2], at[2], 0);
    for (const bool largeFirst : {true, false}) {
      const Curve<T>& first = largeFirst ? *large : small;
      const Curve<T>& second = largeFirst ? small : *large;
      Curve<T> ia, ib, pa, pb;
      const T s = tri.interpolatedHeightResearch(outer, first, second, ia, ib, eps);
      const T plain = plainSeparation(tri, outer, first, second, eps, pa, pb);
      const std::string name = std::to_string(large->getNumVertices()) + " at " + std::to_string(at[0]) + "," +
                               std::to_string(at[1]) + (largeFirst ? " first" : " second");
      ASSERT_EQ(s, plain) << name;
      for (const auto& [got, want] : {std::pair{&ia, &pa}, std::pair{&ib, &pb}}) {
        ASSERT_EQ(got->getNumVertices(), want->getNumVertices()) << name;
        for (int v = 0; v < got->getNumVertices(); ++v) ASSERT_TRUE(samePlace((*got)[v], (*want)[v])) << name;
      }
    }
  }
}

TEST(CurveStackTriangulationBranching, LargeMemberSeparatesAsWhenMadeInFull) {
  expectLargeMemberSeparatesAsWhenMadeInFull<float>();
  expectLargeMemberSeparatesAsWhenMadeInFull<double>();
}

// With both end caps the branched body is closed and consistently wound once the duplicated bridge vertices
// are taken as one: every directed edge once, and its reverse once.
TEST(CurveStackTriangulationBranching, CappedBranchingClosesTheBody) {
  for (bool upward : {true, false}) {
    const float zBig = upward ? 0 : 1, zSmall = upward ? 1 : 0;
    CurveStack<float> s(3, 0, 0, 0, 0, false);
    if (!upward) s.append(rectangle<float>(0.5f, 1.5f, 1, 1, zSmall)), s.append(rectangle<float>(2.5f, 1.5f, 1, 1, zSmall));
    s.append(rectangle<float>(0, 0, 4, 4, zBig));
    if (upward) s.append(rectangle<float>(0.5f, 1.5f, 1, 1, zSmall)), s.append(rectangle<float>(2.5f, 1.5f, 1, 1, zSmall));
    CurveStackTriangulation2<float> tri;
    tri.setTriangulateFirstCaps(true);
    tri.setTriangulateLastCaps(true);
    tri.apply(s);
    triangulationtesting::expectClosedAndConsistent(tri.getTriMesh(), &tri.getJoinedCurves(),
                                                   upward ? "upward" : "downward");
  }
}

// A body that splits into two and joins again, as the export road meshes it (all caps). Bands and branchings
// follow the stack's order whatever the depths do: falling depths, and depths so far out that the joined
// contours' heights round onto a layer's, wind the same way as rising ones.
TEST(CurveStackTriangulationBranching, SplitAndJoinIsWoundByStackOrder) {
  const struct {
    const char* name;
    std::vector<float> depths;
  } cases[] = {{"rising", {0, 4, 8, 12}},
               {"falling", {12, 8, 4, 0}},
               {"far out", {1000000.0f, 1000000.125f, 1000000.25f}},
               {"far out, falling", {1000000.25f, 1000000.125f, 1000000.0f}}};
  for (const auto& c : cases) {
    CurveStack<float> s(3, 0, 0, 0, 0, false);
    for (std::size_t k = 0; k < c.depths.size(); ++k) {
      const float z = c.depths[k];
      if (k == 0 || k + 1 == c.depths.size()) {
        s.append(ellipse<float>(24, 0, 0, 4, 2, z));
      } else {
        s.append(ellipse<float>(12, -2, 0, 1, 1, z));
        s.append(ellipse<float>(12, 2, 0, 1, 1, z));
      }
    }
    CurveStackTriangulation2<float> tri;
    tri.setTriangulateCaps(true);
    tri.setTriangulateFirstCaps(true);
    tri.setTriangulateLastCaps(true);
    tri.apply(s);
    EXPECT_EQ(tri.getJoinedCurves().getHeight(), 2) << c.name;
    const TriMesh<float> mesh = tri.getTriMesh();
    triangulationtesting::expectConsistentlyWound(mesh, c.name);
    triangulationtesting::expectClosedAndConsistent(mesh, &tri.getJoinedCurves(), c.name);
  }
}

// The joins of a branching traced by trying every pair in every pass and taking the first in the join order:
// the joined contours in creation order, and for each the positions of its two members and the size of its
// first half. A pair's search depends on its two contours alone, so each is run once and remembered.
struct PlainJoins {
  struct Record {
    std::size_t a, b;
    int firstSize;
  };
  std::vector<Curve<float>> joined;
  std::vector<Record> records;
};

PlainJoins joinsOfEveryPair(const Curve<float>& single, const std::vector<Curve<float>>& members, float eps) {
  struct Search {
    float separation;
    Curve<float> first, second;
  };
  CurveStackTriangulation2<float> reference;
  std::vector<Curve<float>> all = members;
  std::vector<bool> used(2 * members.size() - 1, false);
  std::map<std::pair<std::size_t, std::size_t>, Search> searched;
  PlainJoins plain;
  for (std::size_t pass = 0; pass + 1 < members.size(); ++pass) {
    std::optional<JoinCandidate<float>> best;
    for (unsigned int p = 0; p < all.size(); ++p)
      for (unsigned int q = p + 1; q < all.size(); ++q) {
        if (used[p] || used[q]) continue;
        auto [found, added] = searched.try_emplace({p, q});
        Search& s = found->second;
        if (added) s.separation = reference.interpolatedHeightResearch(single, all[p], all[q], s.first, s.second, eps);
        const JoinCandidate<float> candidate{s.separation, p, q};
        if (candidate.joinable() && (!best || candidate.joinsBefore(*best))) best = candidate;
      }
    if (!best) {
      ADD_FAILURE() << "no pair separates in pass " << pass;
      return plain;
    }
    const unsigned int a = best->first, b = best->second;
    used[a] = used[b] = true;
    const Search& chosen = searched.at({a, b});
    plain.joined.push_back(reference.join(chosen.first, chosen.second));
    plain.records.push_back({a, b, chosen.first.getNumVertices()});
    all.push_back(plain.joined.back());
  }
  return plain;
}

struct ManyMembers {
  const char* name;
  Curve<float> single;
  std::vector<Curve<float>> members;
};

std::vector<ManyMembers> manyMemberCases() {
  std::vector<Curve<float>> mixed;
  for (int k = 0; k < 4; ++k) mixed.push_back(rectangle<float>(1, 1, 1, 1, 1));
  for (int k = 0; k < 9; ++k) mixed.push_back(rectangle<float>(3.0f * (k % 3), 3.0f * (k / 3) + 2, 1, 1, 1));
  for (int k = 0; k < 3; ++k) mixed.push_back(ellipse<float>(5 + k, 2.0f * k, 9, 0.5f + 0.3f * k, 0.4f, 1));
  // Joined contours soon lie nearer the single contour than the threshold of the search, in both directions.
  std::vector<Curve<float>> below, above;
  for (int k = 0; k < 16; ++k) {
    below.push_back(ellipse<float>(4, 3.0f * (k % 4), 3.0f * (k / 4), 1, 1, 0));
    above.push_back(ellipse<float>(4, 3.0f * (k % 4), 3.0f * (k / 4), 1, 1, 1));
  }
  return {{"mixed", ellipse<float>(16, 5, 5, 9, 8, 0), mixed},
          {"grid above", ellipse<float>(4, 4.5f, 4.5f, 7, 7, 1), below},
          {"grid below", ellipse<float>(4, 4.5f, 4.5f, 7, 7, 0), above}};
}

// The joins chosen among many members are those of trying every pair in every pass: identical members, a grid
// of disjoint ones, and members at different sizes.
TEST(CurveStackTriangulationBranching, ManyMembersJoinAsWhenEveryPairIsTried) {
  const float eps = std::numeric_limits<float>::epsilon();
  for (const ManyMembers& c : manyMemberCases()) {
    const std::vector<Curve<float>> expected = joinsOfEveryPair(c.single, c.members, eps).joined;
    CurveStackTriangulation2<float> tri;
    tri.apply(CurveStack<float>(3, 0, 0, 0, 0, false));
    std::vector<const Curve<float>*> group;
    for (const Curve<float>& m : c.members) group.push_back(&m);
    tri.junctionTriangulation(c.single, 0, group, std::vector<int>(c.members.size(), 0), eps);
    const CurveStack<float>& joined = tri.getJoinedCurves();
    ASSERT_EQ(joined.getHeight(), static_cast<int>(expected.size())) << c.name;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      ASSERT_EQ(joined[static_cast<int>(k)].getNumVertices(), expected[k].getNumVertices()) << c.name << " join " << k;
      for (int v = 0; v < expected[k].getNumVertices(); ++v)
        ASSERT_TRUE(samePlace(joined[static_cast<int>(k)][v], expected[k][v]))
            << c.name << " join " << k << " vertex " << v;
    }
  }
}

namespace {

Curve<float> part(const Curve<float>& c, int from, int n) {
  Curve<float> p(3, n, 0, 0, false);
  for (int v = 0; v < n; ++v) p[v] = c[from + v];
  return p;
}

// The triangles of a branching of a single contour below its group, meshed band by band in the plain order: the
// halves of each join, first half first, each below its member, then the single contour below the last joined
// contour. The joined contours follow one another in the mesh from index `added`.
std::vector<triangulationtesting::Tri> plainBranchingTriangles(const Curve<float>& single, unsigned int singleOffset,
                                                               const std::vector<Curve<float>>& members,
                                                               const std::vector<int>& memberOffsets,
                                                               const PlainJoins& joins, unsigned int added) {
  CurveStackTriangulation2<float> walker;
  std::vector<triangulationtesting::Tri> out;
  auto band = [&](const Curve<float>& lower, unsigned int lo, const Curve<float>& upper, unsigned int uo) {
    std::vector<bool> code;
    unsigned int i = 0, j = 0;
    walker.computeTriangulationCode(code, i, j, lower, upper);
    const unsigned int nL = static_cast<unsigned int>(lower.getNumVertices());
    const unsigned int nU = static_cast<unsigned int>(upper.getNumVertices());
    for (const bool upperStep : code) {
      if (upperStep) {
        out.push_back({lo + i, uo + (j + 1) % nU, uo + j});
        j = (j + 1) % nU;
      } else {
        out.push_back({lo + i, lo + (i + 1) % nL, uo + j});
        i = (i + 1) % nL;
      }
    }
  };
  std::vector<const Curve<float>*> all;
  std::vector<unsigned int> offsets(memberOffsets.begin(), memberOffsets.end());
  for (const Curve<float>& m : members) all.push_back(&m);
  for (const Curve<float>& j : joins.joined) {
    all.push_back(&j);
    offsets.push_back(added);
    added += static_cast<unsigned int>(j.getNumVertices());
  }
  for (std::size_t k = 0; k < joins.records.size(); ++k) {
    const PlainJoins::Record& r = joins.records[k];
    const Curve<float>& joined = joins.joined[k];
    const unsigned int at = offsets[members.size() + k];
    const int nA = r.firstSize, nB = joined.getNumVertices() - nA - 2;
    band(part(joined, 1, nA), at + 1, *all[r.a], offsets[r.a]);
    band(part(joined, nA + 2, nB), at + static_cast<unsigned int>(nA) + 2, *all[r.b], offsets[r.b]);
  }
  band(single, singleOffset, joins.joined.back(), offsets.back());
  return out;
}

}  // namespace

// A branching of many members meshes its bands as one band after another would, in order, past the number of
// joins whose halves are meshed together.
TEST(CurveStackTriangulationBranching, ManyJoinsMeshInOrder) {
  const float eps = std::numeric_limits<float>::epsilon();
  std::vector<Curve<float>> members;
  std::vector<int> offsets;
  for (int k = 0; k < 70; ++k) {
    members.push_back(ellipse<float>(4 + k % 3, 3.0f * (k % 7), 3.0f * (k / 7), 1, 1, 1));
    offsets.push_back(1000 + 10 * k);
  }
  const Curve<float> single = ellipse<float>(8, 9, 13.5f, 16, 20, 0);
  const PlainJoins plain = joinsOfEveryPair(single, members, eps);
  CurveStackTriangulation2<float> tri;
  tri.apply(CurveStack<float>(3, 0, 0, 0, 0, false));
  std::vector<const Curve<float>*> group;
  for (const Curve<float>& m : members) group.push_back(&m);
  tri.junctionTriangulation(single, 7, group, offsets, eps);
  EXPECT_EQ(triangulationtesting::triangles(tri.getTriMesh()),
            plainBranchingTriangles(single, 7, members, offsets, plain, 0));
}

namespace {

std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.getWhere() + ": " + e.getWhat();
  }
  return "no failure";
}

}  // namespace

// Members whose searches fail in different ways: the failure that comes out is that of the first failing pair
// in order, as when the pairs are searched one after another.
TEST(CurveStackTriangulationBranching, FirstFailingPairGivesTheFailure) {
  const float eps = std::numeric_limits<float>::epsilon();
  const Curve<float> single = ellipse<float>(8, 4, 4, 9, 9, 0);
  std::vector<Curve<float>> members;
  for (int k = 0; k < 6; ++k) members.push_back(ellipse<float>(4, 3.0f * (k % 3), 3.0f * (k / 3), 1, 1, 1));
  members[3][1][0] = std::numeric_limits<float>::infinity();
  members[4] = Curve<float>(2, 4, 0, 0, false);
  for (int v = 0; v < 4; ++v) members[4][v][0] = members[4][v][1] = static_cast<float>(v % 2);
  CurveStackTriangulation2<float> plain;
  Curve<float> a, b;
  auto search = [&](int second) { plain.interpolatedHeightResearch(single, members[0], members[second], a, b, eps); };
  const std::string first = failureOf([&] { search(3); });
  const std::string later = failureOf([&] { search(4); });
  ASSERT_NE(first, "no failure");
  ASSERT_NE(first, later);
  for (int run = 0; run < 20; ++run) {
    CurveStackTriangulation2<float> tri;
    tri.apply(CurveStack<float>(3, 0, 0, 0, 0, false));
    std::vector<const Curve<float>*> group;
    for (const Curve<float>& m : members) group.push_back(&m);
    EXPECT_EQ(failureOf([&] { tri.junctionTriangulation(single, 0, group, std::vector<int>(6, 0), eps); }), first);
    EXPECT_EQ(group.size(), members.size());
  }
}

// A vertex shorter than its contour's space (a slot may be given one) is refused where the contours come in,
// before any of the flat copies reads past its end.
TEST(CurveStackTriangulationBranching, AVertexOfAnotherLengthIsRefusedWhereTheContoursComeIn) {
  const Curve<float> whole = ellipse<float>(8, 4, 4, 9, 9, 0);
  Curve<float> shortVertex = ellipse<float>(8, 4, 4, 9, 9, 0);
  shortVertex[5] = Vector<float>(2);
  const Curve<float> upper = ellipse<float>(6, 1, 1, 2, 2, 1), upper2 = ellipse<float>(6, 7, 7, 2, 2, 1);
  Curve<float> shortUpper = upper;
  shortUpper[2] = Vector<float>(2);
  const float eps = std::numeric_limits<float>::epsilon();
  CurveStackTriangulation2<float> tri;
  Curve<float> a, b;
  const std::string refused = ": A vertex has another length than the shape's space";
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string where;
  };
  const Case cases[] = {
      {"apply",
       [&] {
         CurveStack<float> stack(3, 0, 0, 0, 0, false);
         stack.append(whole);
         stack.append(shortUpper);
         tri.apply(stack);
       },
       "void CurveStackTriangulation2<T>::apply(const CurveStack<T>&)"},
      {"junction, single",
       [&] {
         std::vector<const Curve<float>*> group{&upper, &upper2};
         tri.junctionTriangulation(shortVertex, 0, group, std::vector<int>(2, 0), eps);
       },
       "void CurveStackTriangulation2<T>::junctionTriangulation(...)"},
      {"junction, member",
       [&] {
         std::vector<const Curve<float>*> group{&upper, &shortUpper};
         tri.junctionTriangulation(whole, 0, group, std::vector<int>(2, 0), eps);
       },
       "void CurveStackTriangulation2<T>::junctionTriangulation(...)"},
      {"height search", [&] { tri.interpolatedHeightResearch(whole, upper, shortUpper, a, b, eps); },
       "T CurveStackTriangulation2<T>::interpolatedHeightResearch(...) const"},
      {"interpolation", [&] { tri.curveInterpolation(shortVertex, upper, 0.5f, 1, 1, 1); },
       "Curve<T> CurveStackTriangulation2<T>::curveInterpolation(...) const"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureOf(c.call), c.where + refused) << c.name;
}
