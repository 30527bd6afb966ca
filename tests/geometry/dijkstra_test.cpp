// dijkstra_test.cpp: least-cost bands.
#include "geometry/dijkstra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <vector>

#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/trimesh.h"
#include "linalg/tovelmatrix.h"

namespace {

// A contour of n vertices with small whole-number coordinates, so that many step costs tie.
Curve<double> jagged(int n, double z, unsigned seed) {
  Curve<double> c(3, n, 0, 0, false);
  for (int i = 0; i < n; ++i) {
    // Each coordinate comes from a linear congruential step, keeping bits 16 and up modulo 4, so x
    // and y lie in 0..3 and squared distances are small integers that often tie.
    seed = seed * 1103515245u + 12345u;
    c[i][0] = (seed >> 16) % 4;
    seed = seed * 1103515245u + 12345u;
    c[i][1] = (seed >> 16) % 4;
    c[i][2] = z;
  }
  return c;
}

// Builds the step costs for every pair (lower i, upper j). Entry 0 is the cost of advancing on the
// lower contour: the squared span l[i]-u[j] plus the squared length from u[j] to the next lower
// vertex. Entry 1 advances on the upper contour in the same way. The % wraps the last vertex to
// vertex 0. In OneVertexEach both entries are 9 + 9 = 18.
Matrix<std::vector<double>> gridOf(const Curve<double>& l, const Curve<double>& u) {
  const int nL = l.getNumVertices(), nU = u.getNumVertices();
  Matrix<std::vector<double>> g(nL, nU);
  for (int i = 0; i < nL; ++i)
    for (int j = 0; j < nU; ++j) {
      const double span = l[i].sdistance(u[j]);
      g(i, j) = {span + u[j].sdistance(l[(i + 1) % nL]), span + l[i].sdistance(u[(j + 1) % nU])};
    }
  return g;
}

// The search as a plain open list in insertion order, scanned in full: the reference for ties.
double referenceSearch(unsigned s, const Matrix<std::vector<double>>& g, std::vector<bool>& path) {
  const int R = g.getSize1(), K = g.getSize2();
  std::vector<std::vector<double>> dist(R + 1, std::vector<double>(K + 1, -1));
  std::vector<std::vector<int>> pred(R + 1, std::vector<int>(K + 1, 0));
  // (0,0) is never queued: its two successors are seeded directly from the cost pair at lower
  // vertex s and upper vertex 0.
  std::list<std::pair<int, int>> open = {{0, 1}, {1, 0}};
  dist[0][0] = 0, dist[1][0] = g(s % R, 0)[0], dist[0][1] = g(s % R, 0)[1];
  pred[1][0] = 1, pred[0][1] = 2;
  // A newly reached node goes to the end of the list. A known node changes only on a strictly
  // lower cost, so on a tie the first predecessor found stays.
  auto relax = [&](int u, int a, double e, int how) {
    if (dist[u][a] == -1) {
      open.push_back({u, a});
      dist[u][a] = e, pred[u][a] = how;
    } else if (e < dist[u][a]) {
      dist[u][a] = e, pred[u][a] = how;
    }
  };
  while (!open.empty()) {
    // Linear scan with strict <, so among equal costs the node queued earliest is taken.
    auto best = open.begin();
    for (auto it = open.begin(); it != open.end(); ++it)
      if (dist[it->first][it->second] < dist[best->first][best->second]) best = it;
    const auto [u, a] = *best;
    open.erase(best);
    // The lower index is shifted by the start and wraps at R. The upper index a reaches K only in
    // the last column, where a % K turns it back to 0.
    const std::vector<double>& c = g((s + u) % R, a % K);
    if (u + 1 <= R) relax(u + 1, a, dist[u][a] + c[0], 1);
    if (a + 1 <= K) relax(u, a + 1, dist[u][a] + c[1], 2);
    // At (R,K) neither relax applies, so stopping once it has been popped loses nothing.
    if (u == R && a == K) break;
  }
  // Walks back from the end; inserting at the front turns the reverse walk into start-to-end
  // order.
  for (int u = R, a = K; u > 0 || a > 0;) {
    const bool lower = pred[u][a] == 1;
    path.insert(path.begin(), !lower);
    lower ? --u : --a;
  }
  return dist[R][K];
}

}  // namespace

TEST(Dijkstra, OneVertexEach) {
  Curve<float> l(3, 1, 0, 0, false), u(3, 1, 0, 0, false);
  l[0][0] = 0, l[0][1] = 0, l[0][2] = 0;
  u[0][0] = 0, u[0][1] = 0, u[0][2] = 3;
  Dijkstra<float> d;
  d.setGrid(l, u);
  std::vector<bool> path;
  // The squared span is 9, each step costs 18, and two steps give 36. Both first steps tie at 18.
  // (0,1) was queued first, so the upper step comes first, and the later equal offer to (1,1)
  // keeps its lower-step predecessor.
  EXPECT_EQ(d.search(0, path), 36.0f);
  EXPECT_EQ(path, (std::vector<bool>{true, false}));
  EXPECT_EQ(d.cost(0), 36.0f);
}

TEST(Dijkstra, HeapKeepsTheListOrderOfTies) {
  // Start 7 equals start 0 modulo the seven lower vertices, so the wrap of the start is covered as
  // well.
  for (unsigned seed : {1u, 7u, 42u}) {
    const Curve<double> l = jagged(7, 0, seed), u = jagged(5, 1, seed + 100);
    const Matrix<std::vector<double>> g = gridOf(l, u);
    Dijkstra<double> d;
    d.setGrid(l, u);
    for (unsigned s = 0; s <= 7; ++s) {
      std::vector<bool> expected, path;
      const double cost = referenceSearch(s, g, expected);
      EXPECT_EQ(d.search(s, path), cost) << seed << " " << s;
      EXPECT_EQ(path, expected) << seed << " " << s;
      EXPECT_EQ(d.cost(s), cost) << seed << " " << s;
      // A full band takes one false step per lower vertex and one true step per upper vertex.
      EXPECT_EQ(std::count(path.begin(), path.end(), false), 7);
      EXPECT_EQ(std::count(path.begin(), path.end(), true), 5);
    }
  }
}

TEST(Dijkstra, FreeFunctionsOverAMatrixGrid) {
  const Curve<double> l = jagged(6, 0, 3), u = jagged(4, 1, 4);
  const Matrix<std::vector<double>> g = gridOf(l, u);
  Matrix<bool> mask(7, 5);
  mask.fill(true);
  std::vector<bool> path(1, true);  // bits go in front of what the path holds
  std::vector<bool> expected;
  // The mask has one entry per grid node, R+1 by K+1. With all entries true, the search should
  // match the reference.
  EXPECT_EQ(shortestPath<double>(2, g, mask, path), referenceSearch(2, g, expected));
  expected.push_back(true);
  EXPECT_EQ(path, expected);

  mask(6, 4) = false;  // the end node cannot be entered
  path.clear();
  EXPECT_EQ(shortestPath<double>(2, g, mask, path), -1.0);
  EXPECT_TRUE(path.empty());

  const struct {
    unsigned first, last;
    std::vector<unsigned> solved;
  } ranges[] = {{0, 1, {}}, {0, 2, {1}}, {0, 6, {1, 2, 3, 4, 5}}, {2, 5, {3, 4}}};
  // The table expects pathBetween to solve only starts strictly between first and last. The others
  // keep their empty path and the -5 filled in here.
  for (const auto& r : ranges) {
    std::vector<std::vector<bool>> paths(7);
    std::vector<double> costs(7, -5);
    pathBetween<double>(r.first, r.last, g, mask, paths, costs);
    for (unsigned k = 0; k < 7; ++k) {
      const bool solved = std::find(r.solved.begin(), r.solved.end(), k) != r.solved.end();
      EXPECT_EQ(!paths[k].empty(), solved) << r.first << ".." << r.last << " start " << k;
      std::vector<bool> reference;
      const double expectedCost = solved ? referenceSearch(k, g, reference) : -5.0;
      EXPECT_EQ(costs[k], expectedCost) << k;
    }
    EXPECT_TRUE(mask(6, 4) || r.solved.empty());  // every search runs on an all-true mask
  }
}

TEST(Dijkstra, CostsThatAreNotNumbersStillEnd) {
  Curve<double> l = jagged(5, 0, 9), u = jagged(4, 1, 10);
  // A NaN coordinate makes every cost that involves lower vertex 2 NaN, so comparisons no longer
  // order the costs; the search must still finish and make the reference's choices.
  l[2][0] = std::numeric_limits<double>::quiet_NaN();
  Dijkstra<double> d;
  d.setGrid(l, u);
  EXPECT_FALSE(d.isOrdered());
  std::vector<bool> path, expected;
  d.search(1, path);
  referenceSearch(1, gridOf(l, u), expected);
  EXPECT_EQ(path, expected);
}

TEST(LeastCostBand, SmallestStartOfLeastCostWins) {
  CurveStackTriangulation2<double> tri;
  for (unsigned seed : {5u, 6u, 11u}) {
    const Curve<double> l = jagged(6, 0, seed), u = jagged(5, 1, seed * 3);
    const Matrix<std::vector<double>> g = gridOf(l, u);
    unsigned best = 0;
    double bestCost = 0;
    std::vector<bool> bestPath;
    for (unsigned s = 0; s < 6; ++s) {
      std::vector<bool> path;
      const double c = referenceSearch(s, g, path);
      // Strict < keeps the smallest start among equal least costs.
      if (s == 0 || c < bestCost) best = s, bestCost = c, bestPath = path;
    }
    std::vector<bool> code(3, true);  // replaced, not extended
    // 99 is out of range for six lower vertices, so a passing check shows that start was written.
    unsigned start = 99;
    tri.computeOptimalTriangulationCode(code, start, l, u);
    EXPECT_EQ(start, best) << seed;
    EXPECT_EQ(code, bestPath) << seed;
  }
}

TEST(LeastCostBand, MethodOneMeshesABand) {
  CurveStack<float> s(3, 0, 0, 0, 0, false);
  // Two unit squares at z 0 and 1 form one band; four steps on each contour give eight triangles.
  for (float z : {0.0f, 1.0f}) {
    Curve<float> c(3, 4, 0, 0, false);
    const float xy[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) c[i][0] = xy[i][0], c[i][1] = xy[i][1], c[i][2] = z;
    s.append(c);
  }
  CurveStackTriangulation2<float> tri;
  tri.setMethod(CurveStackTriangulationMethod::LeastCost);
  tri.apply(s);
  const TriMesh<float> mesh = tri.getTriMesh();
  // Upper vertices are numbered after the four lower ones, so {0,5,4} is lower 0, upper 1 and
  // upper 0: the band opens with an upper step.
  ASSERT_EQ(mesh.getNumTriangles(), 8u);
  // Equal costs at every start: start 0, and the first path found stands.
  EXPECT_EQ(mesh.getTriangleIndexes(0), (TriangleIndexes{0, 5, 4}));
}

TEST(LeastCostBand, AssociationSearch) {
  CurveStackTriangulation2<double> tri;
  // Each of three rows must take a distinct column. The least total maps rows 0, 1, 2 to columns
  // 1, 0, 2. No other permutation ties; the next best total is 6.
  const std::vector<std::vector<double>> costs = {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}};
  std::list<int> freeValues = {0, 1, 2};
  std::vector<std::vector<int>> current(3, std::vector<int>(2)), best;
  double bestCost = 1e9;
  tri.associationSearch(3, 0, freeValues, current, 0, bestCost, costs, best);
  EXPECT_EQ(bestCost, 5.0);  // 1 + 2 + 2
  EXPECT_EQ(best, (std::vector<std::vector<int>>{{0, 1}, {1, 0}, {2, 2}}));
  // Free values taken during the search are given back in their original order.
  EXPECT_EQ(freeValues, (std::list<int>{0, 1, 2}));

  std::vector<std::vector<int>> none;
  double emptyCost = 1;
  // With nothing to assign, the empty assignment costs 0 and best receives current as it stands.
  tri.associationSearch(0, 0, freeValues, current, 0, emptyCost, costs, none);
  EXPECT_EQ(emptyCost, 0.0);
  EXPECT_EQ(none, current);

  std::list<int> tooFew = {0};
  double unchanged = 1e9;
  // Two rows cannot each take a distinct value from a single one, so no complete assignment exists
  // and the best cost stays as it was.
  tri.associationSearch(2, 0, tooFew, current, 0, unchanged, costs, none);
  EXPECT_EQ(unchanged, 1e9);
}
