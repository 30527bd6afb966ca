/*
 * Exercises the k-d tree over a shape's vertices: setShape attaches a shape, build indexes its
 * current positions, and nearestVertex and nearestVertices answer queries from that index.
 * Hand-checked cases, a brute-force comparison over random clouds and a stack whose vertices share
 * one server cover the answers. Moving a vertex needs another build before queries follow it. A
 * refused shape leaves the previously set shape in place. Vectors whose length differs from the
 * space raise a SizeError, at query time for queries and at build time for vertices.
 */
#include "geometry/kdtree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/vertexstack.h"
#include "shapetesting.h"

using shapetesting::vec;
using shapetesting::withPoints;

namespace {

Vertices<double> lineOfSeven() {
  // Seven one-dimensional vertices at 0 to 6.
  return withPoints<Vertices<double>, double>(1, {{0}, {1}, {2}, {3}, {4}, {5}, {6}});
}

std::vector<double> xsOf(const Vertices<double>& v) {
  std::vector<double> xs;
  for (int i = 0; i < v.getSize(); ++i) xs.push_back(v[i][0]);
  return xs;
}

}  // namespace

TEST(KDTree, SmallTreesAnswerAsBuilt) {
  const struct {
    std::vector<std::vector<double>> points;
    std::vector<double> query, nearest;
  } cases[] = {
      {{{4, 4}}, {-100, 7}, {4, 4}},
      {{{0, 0}, {10, 1}}, {0.5, 0}, {0, 0}},
      {{{0, 0}, {10, 1}}, {10.1, -50}, {10, 1}},
      {{{10, 10}, {0, 0}}, {10.1, -1}, {0, 0}},  // the lower side is searched across a near plane
  };
  // Third case: (10,1) is 0.01 + 2601 from the query, against 102.01 + 2500 for (0,0). Fourth
  // case: (0,0) is at 103.01, against 121.01 for (10,10).
  for (const auto& c : cases) {
    Vertices<double> v(2, static_cast<int>(c.points.size()), 0, 0);
    for (int i = 0; i < v.getSize(); ++i) v[i] = Vector<double>(c.points[i]);
    KDTree<double> tree;
    tree.setShape(v);
    tree.build();
    EXPECT_EQ(tree.nearestVertex(Vector<double>(c.query)), Vector<double>(c.nearest)) << c.query[0];
  }
}

TEST(KDTree, KNearestInSearchOrder) {
  Vertices<double> line = lineOfSeven();
  KDTree<double> tree;
  tree.setShape(line);
  tree.build();
  Vertices<double> out;
  // Squared distances 0.16, 0.36 and 1.96 order the answer 2, 3, 1. The result refers to the
  // line's own server.
  tree.nearestVertices(out, vec<double>({2.4}), 3);
  EXPECT_EQ(xsOf(out), (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(out.getServer(), line.getServer());
  // Vertices 2 and 3 tie at 0.5 from the query, and 2 comes first.
  tree.nearestVertices(out, vec<double>({2.5}), 2);
  EXPECT_EQ(xsOf(out), (std::vector<double>{2, 3}));
  tree.nearestVertices(out, vec<double>({9}), 20);  // no more than the tree holds
  EXPECT_EQ(xsOf(out), (std::vector<double>{6, 5, 4, 3, 2, 1, 0}));
}

TEST(KDTree, AgreesWithABruteForceSearch) {
  // A fixed seed keeps clouds and probes the same on every run. Probes reach 50 beyond the cloud
  // on each side in x and y.
  std::srand(7);
  for (int n : {1, 2, 3, 6, 7, 8, 15, 100, 257}) {
    Vertices<float> cloud(3, n, 0, 0);
    for (int i = 0; i < n; ++i)
      cloud[i] = vec<float>({float(std::rand() % 1000), float(std::rand() % 1000), float(std::rand() % 50)});
    KDTree<float> tree;
    tree.setShape(cloud);
    tree.build();
    for (int probe = 0; probe < 50; ++probe) {
      const Vector<float> q = vec<float>({float(std::rand() % 1100) - 50, float(std::rand() % 1100) - 50, 25.5f});
      float best = cloud[0].sdistance(q);
      for (int i = 1; i < n; ++i) best = std::min(best, cloud[i].sdistance(q));
      // Compares squared distances rather than vertices, since equal distances may be met at
      // different vertices.
      EXPECT_EQ(tree.nearestVertex(q).sdistance(q), best) << n;
    }
  }
}

TEST(KDTree, RefusedShapesLeaveTheTree) {
  Vertices<double> line = lineOfSeven();
  KDTree<double> tree;
  tree.setShape(line);
  Vertices<double> empty;
  shapetesting::expectError<UsageError>([&] { tree.setShape(empty); }, "void KDTree<T>::setShape(Shape<T>&)",
                                        "The shape is empty");
  VertexStack<double> mixed;
  mixed.append(withPoints<Vertices<double>, double>(1, {{0}, {2}}));
  mixed.append(withPoints<Vertices<double>, double>(1, {{9}}));  // keeps its own server until detach
  ASSERT_NE(mixed[1].getServer(), mixed[0].getServer());
  shapetesting::expectError<UsageError>([&] { tree.setShape(mixed); }, "void KDTree<T>::setShape(Shape<T>&)",
                                        "The shape is indexed on several servers");
  EXPECT_EQ(tree.getShape(), &line);
  // A tree with no shape refuses queries.
  EXPECT_THROW(KDTree<double>().nearestVertex(vec<double>({0})), UsageError);
}

TEST(KDTree, VerticesAndQueriesOfAnotherLengthAreRefused) {
  // Spread along coordinate 2 alone, so the descent compares that coordinate of the query first.
  Vertices<double> column = withPoints<Vertices<double>, double>(3, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  KDTree<double> tree;
  tree.setShape(column);
  tree.build();
  const std::string where = "T Vector<T>::sdistance(const Vector&) const";
  const std::string what = "The two vectors have different sizes";
  // One query is one coordinate shorter and one is one longer than the three-coordinate space.
  for (const Vector<double>& q : {vec<double>({0, 0}), vec<double>({0, 0, 1, 1})}) {
    SCOPED_TRACE(q.getSize());
    shapetesting::expectError<SizeError>([&] { tree.nearestVertex(q); }, where, what);
    Vertices<double> out;
    shapetesting::expectError<SizeError>([&] { tree.nearestVertices(out, q, 2); }, where, what);
    // The wrong-length vertex is placed first or last, and build refuses either way.
    for (int position : {0, 2}) {
      Vertices<double> wrong = withPoints<Vertices<double>, double>(3, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
      wrong[position] = q;
      KDTree<double> refused;
      refused.setShape(wrong);
      shapetesting::expectError<SizeError>([&] { refused.build(); }, "void KDTree<T>::build()",
                                           "A vertex has another length than the shape's space");
    }
  }
}

TEST(KDTree, StackOnOneServer) {
  // Two curves of two 2-D vertices each, on a single server, which setShape accepts.
  VertexStack<double> stack = VertexStack<double>(2, 2, 2, 0, 0);
  stack[0][0] = vec<double>({0, 0});
  stack[0][1] = vec<double>({5, 0});
  stack[1][0] = vec<double>({0, 5});
  stack[1][1] = vec<double>({5, 5});
  KDTree<double> tree;
  tree.setShape(stack);
  tree.build();
  // (5,5) is 1 + 1 from (4,6), against 16 + 1 for (0,5).
  EXPECT_EQ(tree.nearestVertex(vec<double>({4, 6})), vec<double>({5, 5}));
  stack[1][1] = vec<double>({50, 50});  // moved: a rebuild follows it
  tree.build();
  // After the move and the rebuild, (0,5) at 17 beats (5,0) at 37 and (0,0) at 52.
  EXPECT_EQ(tree.nearestVertex(vec<double>({4, 6})), vec<double>({0, 5}));
}
