// edgesweep.cpp
#include "geometry/edgesweep.h"

#include <algorithm>
#include <array>

#include "geometry/edge.h"

template <class T>
bool EdgeSweep<T>::crosses(const PlaneSegments<T>& a, const PlaneSegments<T>& b) {
  items.clear();
  addItems(a, 0);
  addItems(b, 1);
  // Once sorted by left edge, an active item whose right edge lies left of the current item's left
  // edge can meet no later item either, so it is dropped for good.
  std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.box.lo[0] < y.box.lo[0]; });
  active[0].clear();
  active[1].clear();
  for (const Item& item : items) {
    std::vector<const Item*>& others = active[1 - item.side];
    std::size_t kept = 0;
    for (const Item* o : others) {
      if (o->box.hi[0] < item.box.lo[0]) continue;  // left behind by the sweep
      others[kept++] = o;
      if (!o->box.meets(item.box, T(0))) continue;
      // a's ends go with whichever of the two items is on side 0, and b's with the other, so only
      // segments from opposite sides are tested.
      const std::array<T, 4>& p = a.ends[item.side == 0 ? item.index : o->index];
      const std::array<T, 4>& q = b.ends[item.side == 0 ? o->index : item.index];
      if (Edge<T>::projectionsMeet(&p[0], &p[2], &q[0], &q[2], true)) return true;
    }
    others.resize(kept);
    // The pointer stays valid because items is not changed while the sweep runs.
    active[item.side].push_back(&item);
  }
  return false;
}

template <class T>
void EdgeSweep<T>::addItems(const PlaneSegments<T>& segments, int side) {
  for (std::size_t i = 0; i < segments.ends.size(); ++i) {
    const std::array<T, 4>& e = segments.ends[i];
    // Each box spans the segment's two ends, stored as x0, y0, x1, y1.
    Item item{PlaneBox<T>::ofPoint(&e[0]), side, i};
    item.box.add(e[2], e[3]);
    items.push_back(item);
  }
}

template class EdgeSweep<float>;
template class EdgeSweep<double>;
template class EdgeSweep<long double>;
