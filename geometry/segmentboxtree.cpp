#include "geometry/segmentboxtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

SegmentBoxTree::Box SegmentBoxTree::empty() {
  const double inf = std::numeric_limits<double>::infinity();
  return {inf, inf, -inf, -inf};
}

void SegmentBoxTree::reset(int n) {
  leaves = 1;
  while (leaves < n) leaves *= 2;
  boxes.assign(2 * static_cast<size_t>(leaves), empty());
  present.assign(static_cast<size_t>(leaves), 0);
  nonFinite = 0;
}

void SegmentBoxTree::update(int node) {
  for (node /= 2; node >= 1; node /= 2) {
    const Box& a = boxes[2 * node];
    const Box& b = boxes[2 * node + 1];
    boxes[node] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }
}

void SegmentBoxTree::set(int id, double x0, double y0, double x1, double y1) {
  remove(id);
  const bool finite = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
  present[id] = finite ? 1 : 2;
  if (!finite) {
    ++nonFinite;
    return;
  }
  boxes[leaves + id] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  update(leaves + id);
}

void SegmentBoxTree::remove(int id) {
  if (!present[id]) return;
  if (present[id] == 2) --nonFinite;
  present[id] = 0;
  boxes[leaves + id] = empty();
  update(leaves + id);
}

// Whether the segment passes through the box widened by margin: the boxes overlap and the segment's line
// does not leave all four corners on one side. A corner at least `margin` away from the line decides each
// side, so rounding of the side tests cannot hide a real crossing.
bool SegmentBoxTree::mayMeet(const Box& box, double x0, double y0, double x1, double y1, double margin) const {
  const double bx0 = box.x0 - margin, by0 = box.y0 - margin, bx1 = box.x1 + margin, by1 = box.y1 + margin;
  if (std::max(x0, x1) < bx0 || std::min(x0, x1) > bx1 || std::max(y0, y1) < by0 || std::min(y0, y1) > by1)
    return false;
  const double dx = x1 - x0, dy = y1 - y0;
  const auto side = [&](double x, double y) { return (x - x0) * dy - (y - y0) * dx; };
  const double s0 = side(bx0, by0), s1 = side(bx1, by0), s2 = side(bx0, by1), s3 = side(bx1, by1);
  const bool allAbove = s0 > 0 && s1 > 0 && s2 > 0 && s3 > 0;
  const bool allBelow = s0 < 0 && s1 < 0 && s2 < 0 && s3 < 0;
  return !allAbove && !allBelow;
}
