#pragma once
#include <vector>

// Finds, for a query segment, the segments of a list that may meet it, so that a "does anything cross this
// segment" test looks at a few segments instead of all of them. The segments are named by their positions
// 0 to n - 1 and held in a balanced tree of bounding boxes over those positions: lists whose neighbours lie
// close together (the edges of a contour) give small boxes. A segment can be replaced or removed; every box
// above it is then recomputed, so boxes stay tight.
class SegmentBoxTree {
public:
  // Room for n segments, none present.
  void reset(int n);
  void set(int id, double x0, double y0, double x1, double y1);
  void remove(int id);

  // Calls test(id) for each present segment that may meet the segment (x0, y0)-(x1, y1), until a call returns
  // true; returns whether one did. Boxes are widened by `margin` so that a crossing found only through
  // rounding is still seen. A non-finite coordinate anywhere makes every present segment a candidate.
  template <class Test>
  bool anyCandidate(double x0, double y0, double x1, double y1, double margin, Test&& test);

private:
  struct Box {
    double x0, y0, x1, y1;
  };
  static Box empty();
  bool mayMeet(const Box& box, double x0, double y0, double x1, double y1, double margin) const;
  void update(int node);

  int leaves = 0;
  std::vector<Box> boxes;            // node 1 is the root, node k has children 2k and 2k + 1
  std::vector<char> present;
  int nonFinite = 0;                 // present segments with a coordinate that is not finite
  std::vector<int> pending;          // the query's stack of nodes
};

template <class Test>
bool SegmentBoxTree::anyCandidate(double x0, double y0, double x1, double y1, double margin, Test&& test) {
  const bool everything = nonFinite > 0;
  pending.clear();
  pending.push_back(1);
  while (!pending.empty()) {
    const int node = pending.back();
    pending.pop_back();
    if (!everything && !mayMeet(boxes[node], x0, y0, x1, y1, margin)) continue;
    if (node < leaves) {
      pending.push_back(2 * node + 1);
      pending.push_back(2 * node);
    } else if (present[node - leaves] && test(node - leaves)) {
      return true;
    }
  }
  return false;
}
