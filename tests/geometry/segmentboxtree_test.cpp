// segmentboxtree_test.cpp
#include "geometry/segmentboxtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Segment {
  double x0, y0, x1, y1;
  // Whether the two segments meet, touching included.
  bool meets(const Segment& o) const {
    // turn gives the sign of the cross product of a→b and a→c: 1 when c lies left of the line
    // through a and b, −1 when it lies right, and 0 when it lies on the line.
    const auto turn = [](double ax, double ay, double bx, double by, double cx, double cy) {
      const double t = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
      return t > 0 ? 1 : t < 0 ? -1 : 0;
    };
    const int a = turn(x0, y0, x1, y1, o.x0, o.y0), b = turn(x0, y0, x1, y1, o.x1, o.y1);
    const int c = turn(o.x0, o.y0, o.x1, o.y1, x0, y0), d = turn(o.x0, o.y0, o.x1, o.y1, x1, y1);
    const bool boxes = std::min(x0, x1) <= std::max(o.x0, o.x1) && std::min(o.x0, o.x1) <= std::max(x0, x1) &&
                       std::min(y0, y1) <= std::max(o.y0, o.y1) && std::min(o.y0, o.y1) <= std::max(y0, y1);
    // Neither segment may have both ends strictly on one side of the other's line. The box test
    // catches collinear pairs, where all four turns are 0: (0,0)–(1,0) and (2,0)–(3,0) pass the
    // turns but not the boxes.
    return boxes && a * b <= 0 && c * d <= 0;
  }
};

std::vector<int> candidates(SegmentBoxTree& tree, const Segment& q) {
  std::vector<int> ids;
  // The callback answers false to every id, so the search never stops early and every candidate is
  // gathered.
  tree.anyCandidate(q.x0, q.y0, q.x1, q.y1, 1e-9, [&](int id) {
    ids.push_back(id);
    return false;
  });
  return ids;
}

// Every present segment that meets the query is reported, and none twice; removed ones never are.
void expectComplete(SegmentBoxTree& tree, const std::vector<Segment>& segments, const std::vector<bool>& present,
                    const Segment& q) {
  std::vector<int> ids = candidates(tree, q);
  std::sort(ids.begin(), ids.end());
  EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end()) == ids.end()) << "an id reported twice";
  for (size_t i = 0; i < segments.size(); ++i) {
    const bool reported = std::binary_search(ids.begin(), ids.end(), static_cast<int>(i));
    // Only present segments that meet the query must be reported; extra candidates that do not
    // meet it are allowed.
    if (present[i] && segments[i].meets(q)) {
      EXPECT_TRUE(reported) << "missed segment " << i;
    }
    if (!present[i]) {
      EXPECT_FALSE(reported) << "removed segment " << i << " reported";
    }
  }
}

}  // namespace

TEST(SegmentBoxTree, QueriesSeeEveryMeetingSegmentAfterChanges) {
  // A fixed seed gives the same segments and queries on every run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(-10, 10), step(-0.5, 0.5);
  const int n = 500;
  std::vector<Segment> segments;
  for (int i = 0; i < n; ++i) {
    // Every 50th segment reaches up to ten units each way instead of half a unit, which puts long
    // boxes among short ones.
    const double x = at(rng), y = at(rng), reach = i % 50 == 0 ? 20 : 1;
    segments.push_back({x, y, x + reach * step(rng), y + reach * step(rng)});
  }
  std::vector<bool> present(n, true);
  SegmentBoxTree tree;
  tree.reset(n);
  for (int i = 0; i < n; ++i) tree.set(i, segments[i].x0, segments[i].y0, segments[i].x1, segments[i].y1);
  for (int i = 0; i < n; i += 3) {
    tree.remove(i);
    present[i] = false;
  }
  // Indexes that are also multiples of three, such as 15 = 1 + 2·7, were removed above and are put
  // back here.
  for (int i = 1; i < n; i += 7) {  // replaced by a segment elsewhere, or put back
    segments[i] = {at(rng), at(rng), at(rng), at(rng)};
    present[i] = true;
    tree.set(i, segments[i].x0, segments[i].y0, segments[i].x1, segments[i].y1);
  }
  for (int k = 0; k < 2000; ++k) {
    const double x = at(rng), y = at(rng), reach = k % 10 == 0 ? 30 : 2;
    expectComplete(tree, segments, present, {x, y, x + reach * step(rng), y + reach * step(rng)});
  }
  for (int k = 0; k < 50; ++k) {  // through existing ends, flat, upright and a single point
    const Segment& s = segments[k];
    expectComplete(tree, segments, present, {s.x1, s.y1, s.x1 + 3, s.y1 - 2});
    expectComplete(tree, segments, present, {-10, s.y0, 10, s.y0});
    expectComplete(tree, segments, present, {s.x0, -10, s.x0, 10});
    expectComplete(tree, segments, present, {s.x0, s.y0, s.x0, s.y0});
  }
}

TEST(SegmentBoxTree, StopsAtTheFirstCandidateThatPassesAndSkipsFarOnes) {
  SegmentBoxTree tree;
  tree.reset(5);
  for (int i = 0; i < 3; ++i) tree.set(i, 1, 1, 2, 2);
  tree.set(3, 5, 5, 6, 5);
  int calls = 0;
  // The query crosses the three stacked segments at (1.5, 1.5); the second callback answers true,
  // so anyCandidate returns true after two calls.
  EXPECT_TRUE(tree.anyCandidate(0, 3, 3, 0, 0, [&](int) { return ++calls == 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(tree.anyCandidate(8, 8, 9, 9, 0, [](int) { return true; }));
  // Inside the far segment's box but beside the segment itself.
  EXPECT_FALSE(tree.anyCandidate(0, 3, 3, 3.5, 0, [](int id) { return id == 3; }));
}

TEST(SegmentBoxTree, ANonFiniteSegmentMakesEverySegmentACandidate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {nan, inf}) {
    SegmentBoxTree tree;
    tree.reset(3);
    tree.set(0, 0, 0, 1, 1);
    tree.set(1, bad, 0, 1, 1);
    tree.set(2, 50, 50, 51, 51);
    // A NaN or infinite coordinate makes every present segment a candidate, even those far from
    // the query at x = 100. Once that segment is removed, none is reported, because the query
    // meets no remaining segment.
    EXPECT_EQ(candidates(tree, {100, 0, 101, 0}).size(), 3u) << bad;
    tree.remove(1);
    EXPECT_TRUE(candidates(tree, {100, 0, 101, 0}).empty()) << bad;
  }
}
