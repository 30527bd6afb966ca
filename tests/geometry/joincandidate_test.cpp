// joincandidate_test.cpp: the order in which a branching joins its pairs.
#include "geometry/joincandidate.h"

#include <gtest/gtest.h>

#include <limits>

// The every-pair trace of the branching tests takes its order from JoinCandidate as the join search does, so the
// order itself is pinned here.
TEST(JoinCandidate, JoinOrderTakesTheGreaterSeparationThenTheEarlierPair) {
  const struct {
    const char* name;
    JoinCandidate<double> x, y;
    bool xFirst, yFirst;
  } cases[] = {
      {"greater separation", {0.75, 3, 4}, {0.5, 0, 1}, true, false},
      {"earlier first member", {0.5, 1, 4}, {0.5, 2, 3}, true, false},
      {"earlier second member", {0.5, 1, 2}, {0.5, 1, 3}, true, false},
      {"the same pair", {0.5, 1, 2}, {0.5, 1, 2}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.x.joinsBefore(c.y), c.xFirst) << c.name;
    EXPECT_EQ(c.y.joinsBefore(c.x), c.yFirst) << c.name;
  }
}

TEST(JoinCandidate, OnlyASeparationAboveZeroIsJoined) {
  const struct {
    double separation;
    bool joinable;
  } cases[] = {{1e-300, true}, {0.5, true}, {0.0, false}, {-0.0, false}, {-0.25, false},
               {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const auto& c : cases) EXPECT_EQ((JoinCandidate<double>{c.separation, 0, 1}.joinable()), c.joinable) << c.separation;
}
