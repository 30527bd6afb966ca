// dijkstra.cpp
#include "geometry/dijkstra.h"

#include <algorithm>
#include <cmath>

#include "foundation/sizeerror.h"
#include "geometry/curve.h"
#include "linalg/tovelmatrix.h"

// Starts with an empty grid, so search and cost return -1 until a setGrid; ordered stays true
// until a grid holds a cost that is not a number.
template <class T>
Dijkstra<T>::Dijkstra() : rows(0), cols(0), ordered(true), inserted(0) {}

// Cell (i, j) holds two step costs that share the span from lower[i] to upper[j]. Step 0 adds the
// sdistance from upper[j] to the next lower vertex, and step 1 adds the one from lower[i] to the
// next upper vertex. Both wrap to vertex 0 at the end, so with 3 lower vertices, cell (2, j)
// closes step 0 at lower[0].
template <class T>
void Dijkstra<T>::setGrid(const Curve<T>& lower, const Curve<T>& upper) {
  rows = lower.getNumVertices();
  cols = upper.getNumVertices();
  steps.resize(2 * static_cast<std::size_t>(rows) * cols);
  ordered = true;
  for (int i = 0; i < rows; ++i) {
    const Vector<T>& li = lower[i];
    const Vector<T>& next = lower[i + 1 < rows ? i + 1 : 0];
    for (int j = 0; j < cols; ++j) {
      const Vector<T>& uj = upper[j];
      const T span = li.sdistance(uj);
      T* c = &steps[2 * (static_cast<std::size_t>(i) * cols + j)];
      c[0] = span + uj.sdistance(next);
      c[1] = span + li.sdistance(upper[j + 1 < cols ? j + 1 : 0]);
      if (std::isnan(c[0]) || std::isnan(c[1])) ordered = false;
    }
  }
  // This mask allows every one of the (rows+1)*(cols+1) nodes.
  mask.assign(static_cast<std::size_t>(rows + 1) * (cols + 1), 1);
}

template <class T>
void Dijkstra<T>::setGrid(const Matrix<std::vector<T>>& grid, const Matrix<bool>& allowed) {
  static const char* where = "void Dijkstra<T>::setGrid(...)";
  // A negative size counts as empty, and no rows means no columns either.
  rows = std::max(grid.getSize1(), 0);
  cols = rows > 0 ? std::max(grid.getSize2(), 0) : 0;
  steps.resize(2 * static_cast<std::size_t>(rows) * cols);
  ordered = true;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const std::vector<T>& cell = grid(i, j);
      // Each cell must carry at least the two step costs; any values beyond the first two are
      // ignored.
      if (cell.size() < 2) raise<SizeError>(where, "A grid cell needs the costs of its two steps");
      T* c = &steps[2 * (static_cast<std::size_t>(i) * cols + j)];
      c[0] = cell[0];
      c[1] = cell[1];
      if (std::isnan(c[0]) || std::isnan(c[1])) ordered = false;
    }
  // Nodes beyond (rows, cols) lead only away from the end node, so the mask is read up to it.
  mask.assign(static_cast<std::size_t>(rows + 1) * (cols + 1), 0);
  // Nodes outside allowed stay at 0, forbidden. For example, a 2 by 2 allowed over a 3 by 3 grid
  // of cells opens only (0,0), (0,1), (1,0) and (1,1) to relaxation.
  const int maskRows = std::min(allowed.getSize1(), rows + 1);
  const int maskCols = std::min(allowed.getSize2(), cols + 1);
  for (int u = 0; u < maskRows; ++u)
    for (int a = 0; a < maskCols; ++a) mask[node(u, a)] = allowed(u, a) ? 1 : 0;
}

template <class T>
const T* Dijkstra<T>::cell(unsigned int start, int u, int a) const {
  // Rows are counted from start and wrap, so with rows 4 and start 3, u 2 reads row 1. Node u ==
  // rows comes back to row start and a == cols to column 0, so the last steps close the band.
  const std::size_t i = (static_cast<std::size_t>(start) + u) % rows;
  const std::size_t j = static_cast<std::size_t>(a) % cols;
  return &steps[2 * (i * cols + j)];
}

// Of equal distances the node inserted first comes first: the order of a list scanned from its front.
template <class T>
bool Dijkstra<T>::before(const OpenNode& x, const OpenNode& y) const {
  if (x.distance < y.distance) return true;
  if (y.distance < x.distance) return false;
  return x.sequence < y.sequence;
}

template <class T>
void Dijkstra<T>::place(std::size_t i, const OpenNode& n) {
  open[i] = n;
  where[n.node] = static_cast<std::int64_t>(i);
}

template <class T>
void Dijkstra<T>::siftUp(std::size_t i) {
  // The node is held aside while nearer parents move down, then written once into its final slot.
  const OpenNode n = open[i];
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!before(n, open[parent])) break;
    place(i, open[parent]);
    i = parent;
  }
  place(i, n);
}

template <class T>
void Dijkstra<T>::siftDown(std::size_t i) {
  const OpenNode n = open[i];
  const std::size_t size = open.size();
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= size) break;
    // This picks the nearer of the two children, taking the left one on a tie of before.
    if (child + 1 < size && before(open[child + 1], open[child])) ++child;
    if (!before(open[child], n)) break;
    place(i, open[child]);
    i = child;
  }
  place(i, n);
}

// Takes out the open node of smallest distance. Costs that do not compare (not a number) rule out a heap; the
// open list is then scanned in insertion order, a later node replacing the candidate only when strictly nearer.
template <class T>
std::uint32_t Dijkstra<T>::extract() {
  std::size_t pick = 0;
  if (!ordered) {
    for (std::size_t k = 1; k < open.size(); ++k)
      if (open[k].distance < open[pick].distance) pick = k;
    const std::uint32_t id = open[pick].node;
    open.erase(open.begin() + pick);
    // Erasing shifts the later nodes one place down, so their positions in where are renewed.
    for (std::size_t k = pick; k < open.size(); ++k) where[open[k].node] = static_cast<std::int64_t>(k);
    where[id] = -1;
    return id;
  }
  const std::uint32_t id = open[0].node;
  const OpenNode last = open.back();
  open.pop_back();
  if (!open.empty()) {
    // The last node fills the root and sinks. Setting where to -1 for the taken node marks it as
    // no longer open.
    open[0] = last;
    siftDown(0);
  }
  where[id] = -1;
  return id;
}

template <class T>
void Dijkstra<T>::relax(int u, int a, T e, std::uint8_t how) {
  const std::size_t id = node(u, a);
  // The value -1 marks a node not yet reached, so each node is pushed once. A later, lower
  // distance only updates it, and siftUp is enough because the distance only falls. A node already
  // taken out keeps the new distance and predecessor but is not queued again.
  if (distances[id] == T(-1)) {
    distances[id] = e;
    preds[id] = how;
    open.push_back({e, inserted++, static_cast<std::uint32_t>(id)});
    where[id] = static_cast<std::int64_t>(open.size() - 1);
    if (ordered) siftUp(open.size() - 1);
  } else if (e < distances[id]) {
    distances[id] = e;
    preds[id] = how;
    if (where[id] >= 0) {
      open[where[id]].distance = e;
      if (ordered) siftUp(static_cast<std::size_t>(where[id]));
    }
  }
}

template <class T>
T Dijkstra<T>::search(unsigned int start, std::vector<bool>& path) {
  // An empty grid gives -1 and leaves path untouched.
  if (rows == 0 || cols == 0) return T(-1);
  const std::size_t nodes = static_cast<std::size_t>(rows + 1) * (cols + 1);
  distances.assign(nodes, T(-1));
  preds.assign(nodes, 0);
  where.assign(nodes, -1);
  open.clear();
  inserted = 0;
  // The two seeds are set whatever the mask says.
  distances[node(0, 0)] = 0;
  // The start node gets distance 0 without entering the open list. Its preds stays 0, which ends
  // the walk back.
  const T* seed = cell(start, 0, 0);
  relax(0, 1, seed[1], 2);
  relax(1, 0, seed[0], 1);
  while (!open.empty()) {
    const std::uint32_t id = extract();
    const int u = static_cast<int>(id / (cols + 1));
    const int a = static_cast<int>(id % (cols + 1));
    const T d = distances[id];
    const T* c = cell(start, u, a);
    // Step 0 advances the lower index u and is recorded as 1; step 1 advances the upper index a
    // and is recorded as 2. A forbidden node is never relaxed.
    if (u + 1 <= rows && allowed(u + 1, a)) relax(u + 1, a, d + c[0], 1);
    if (a + 1 <= cols && allowed(u, a + 1)) relax(u, a + 1, d + c[1], 2);
    // Once the end node is taken out, its distance is settled and the search stops, leaving any
    // other open nodes behind.
    if (u == rows && a == cols) break;
  }
  // An end node never reached, for example one cut off by the mask, gives -1 and leaves path
  // untouched.
  if (preds[node(rows, cols)] == 0) return T(-1);
  std::vector<bool> bits;
  bits.reserve(static_cast<std::size_t>(rows) + cols);
  int u = rows, a = cols;
  // Walks back from the end node along preds, adding one bit per step, true for an upper step. The
  // bits come out in reverse order.
  while ((u > 0 || a > 0) && preds[node(u, a)] != 0) {
    const bool lowerStep = preds[node(u, a)] == 1;
    bits.push_back(!lowerStep);
    if (lowerStep)
      --u;
    else
      --a;
  }
  // The path is inserted before whatever path already holds rather than replacing it. For example,
  // with rows 1 and cols 1, a lower step then an upper step yields bits {true, false}, reversed to
  // {false, true}.
  path.insert(path.begin(), bits.rbegin(), bits.rend());
  return distances[node(rows, cols)];
}

// The search's distance of the end node is the least of the two ways into it, the same sums in the same
// order, because no node is settled before a predecessor that could lower it.
template <class T>
T Dijkstra<T>::cost(unsigned int start) {
  // Only one row of distances is kept. Before distances[a] is overwritten it still holds row u-1,
  // the way from above, while distances[a-1] already holds row u, the way from the left. The mask
  // is not read, and on a tie the way from above wins.
  if (rows == 0 || cols == 0) return T(-1);
  distances.assign(static_cast<std::size_t>(cols) + 1, T(0));
  for (int u = 0; u <= rows; ++u)
    for (int a = 0; a <= cols; ++a) {
      if (u == 0 && a == 0) continue;
      T best = 0;
      bool any = false;
      if (u > 0) {
        best = distances[a] + cell(start, u - 1, a)[0];
        any = true;
      }
      if (a > 0) {
        const T left = distances[a - 1] + cell(start, u, a - 1)[1];
        if (!any || left < best) best = left;
      }
      distances[a] = best;
    }
  return distances[cols];
}

template <class T>
T shortestPath(const unsigned int& start, const Matrix<std::vector<T>>& grid, const Matrix<bool>& mask,
               std::vector<bool>& path) {
  Dijkstra<T> search;
  search.setGrid(grid, mask);
  return search.search(start, path);
}

template <class T>
void pathBetween(const unsigned int& first, const unsigned int& last, const Matrix<std::vector<T>>& grid,
                 Matrix<bool>& mask, std::vector<std::vector<bool>>& paths, std::vector<T>& costs) {
  // Bisects the range of starts: only mid is searched, and a range of one start or fewer stops.
  // With first 0 and last 4, searches run for 2, then 1, then 3, and neither 0 nor 4 is searched.
  const unsigned int mid = (first + last) / 2;
  if (first >= mid) return;
  if (paths.size() <= mid || costs.size() <= mid)
    raise<SizeError>("void pathBetween(...)", "Too few paths for the lower starts");
  // The mask is reset to all allowed before each search, so every search covers the whole grid.
  for (int u = 0; u < mask.getSize1(); ++u)
    for (int a = 0; a < mask.getSize2(); ++a) mask(u, a) = true;
  costs[mid] = shortestPath(mid, grid, mask, paths[mid]);
  pathBetween(first, mid, grid, mask, paths, costs);
  pathBetween(mid, last, grid, mask, paths, costs);
}

// Dijkstra and both free functions are instantiated for float, double and long double.
#define VYR_INSTANTIATE_DIJKSTRA(T)                                                                            \
  template class Dijkstra<T>;                                                                                 \
  template T shortestPath<T>(const unsigned int&, const Matrix<std::vector<T>>&, const Matrix<bool>&,         \
                             std::vector<bool>&);                                                             \
  template void pathBetween<T>(const unsigned int&, const unsigned int&, const Matrix<std::vector<T>>&,       \
                               Matrix<bool>&, std::vector<std::vector<bool>>&, std::vector<T>&);

VYR_INSTANTIATE_DIJKSTRA(float)
VYR_INSTANTIATE_DIJKSTRA(double)
VYR_INSTANTIATE_DIJKSTRA(long double)
