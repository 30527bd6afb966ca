// bandstartscreen.cpp
#include "geometry/bandstartscreen.h"

#include <algorithm>
#include <cmath>
#include <limits>

template <class T>
BandStartScreen<T>::BandStartScreen(const std::vector<T>& steps, int rows, int cols)
    : steps(steps),
      rows(std::max(rows, 0)),
      cols(std::max(cols, 0)),
      width(static_cast<std::size_t>(std::max(cols, 0)) + 1),
      deepest(0) {}

// Rows k .. k + rows of the doubled grid are the lower vertices from start k on; the region of a column runs
// from the path above's first row to the path below's last row, so it holds both bounding paths.
template <class T>
typename BandStartScreen<T>::Wide BandStartScreen<T>::search(int k, const Path* above, const Path* below,
                                                            Path& path) {
  lo.resize(cols + 1);
  hi.resize(cols + 1);
  columnStart.assign(cols + 2, 0);
  for (int a = 0; a <= cols; ++a) {
    lo[a] = above ? std::max(above->top[a], k) : k;
    hi[a] = below ? std::min(below->bottom[a], k + rows) : k + rows;
    columnStart[a + 1] = columnStart[a] + static_cast<std::size_t>(hi[a] - lo[a] + 1);
  }
  distance.resize(columnStart[cols + 1]);
  fromAbove.resize(columnStart[cols + 1]);
  for (int a = 0; a <= cols; ++a) {
    const Wide* here = &wide[2 * static_cast<std::size_t>(a % cols) * rows];
    const Wide* left = a > 0 ? &wide[2 * static_cast<std::size_t>(a - 1) * rows] : nullptr;
    Wide* d = &distance[columnStart[a]];
    unsigned char* fromAboveHere = &fromAbove[columnStart[a]];
    const Wide* dLeft = a > 0 ? &distance[columnStart[a - 1]] : nullptr;
    int i = lo[a] % rows;  // the lower vertex of row r
    for (int r = lo[a]; r <= hi[a]; ++r, ++d, ++fromAboveHere) {
      const int iUp = i == 0 ? rows - 1 : i - 1;
      const bool up = r > lo[a];
      const bool fromLeft = a > 0 && r >= lo[a - 1] && r <= hi[a - 1];
      if (!up && !fromLeft) {
        *d = 0;  // the start node
        *fromAboveHere = 0;
      } else {
        const Wide viaUp = up ? d[-1] + here[2 * iUp] : Wide(0);
        const Wide viaLeft = fromLeft ? dLeft[r - lo[a - 1]] + left[2 * i + 1] : Wide(0);
        const bool takeUp = up && (!fromLeft || !(viaLeft < viaUp));
        *d = takeUp ? viaUp : viaLeft;
        *fromAboveHere = takeUp ? 1 : 0;
      }
      if (++i == rows) i = 0;
    }
  }
  auto id = [&](int r, int a) { return columnStart[a] + static_cast<std::size_t>(r - lo[a]); };
  path.top.assign(cols + 1, k);
  path.bottom.assign(cols + 1, k);
  int r = k + rows, a = cols;
  path.bottom[a] = r;
  while (a > 0 || r > k) {
    if (fromAbove[id(r, a)]) {
      --r;
    } else {
      path.top[a] = r;
      --a;
      path.bottom[a] = r;
    }
  }
  return distance[id(k + rows, cols)];
}

template <class T>
void BandStartScreen<T>::solveBetween(int first, int last, int depth) {
  const int mid = first + (last - first) / 2;
  if (first >= mid) return;
  deepest = std::max(deepest, depth);
  costs[mid] = search(mid, &paths[first], &paths[last], paths[mid]);
  solveBetween(first, mid, depth + 1);
  solveBetween(mid, last, depth + 1);
  paths[mid] = Path();  // only the paths bounding unsolved starts are kept
}

// Rounding: a sum of L non-negative terms in T lies within a factor 1 +- L u_T of its exact value, and so does
// each wide sum; a restricted search can exceed the exact least cost by the slack of its two bounding paths,
// which at most doubles per level. A margin covers the bound's own arithmetic.
template <class T>
std::vector<unsigned int> BandStartScreen<T>::candidates() {
  std::vector<unsigned int> all(static_cast<std::size_t>(rows));
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<unsigned int>(k);
  if (rows <= 1 || cols <= 0) return all;
  wide.resize(2 * static_cast<std::size_t>(rows) * cols);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j)
      for (int s = 0; s < 2; ++s)
        wide[2 * (static_cast<std::size_t>(j) * rows + i) + s] = steps[2 * (static_cast<std::size_t>(i) * cols + j) + s];
  paths.assign(static_cast<std::size_t>(rows) + 1, Path());
  costs.assign(static_cast<std::size_t>(rows) + 1, Wide(0));
  costs[0] = search(0, nullptr, nullptr, paths[0]);
  paths[rows] = paths[0];
  for (int a = 0; a <= cols; ++a) {
    paths[rows].top[a] += rows;
    paths[rows].bottom[a] += rows;
  }
  costs[rows] = costs[0];
  deepest = 0;
  solveBetween(0, rows, 1);

  const Wide terms = static_cast<Wide>(rows) + static_cast<Wide>(cols);
  const Wide uT = static_cast<Wide>(std::numeric_limits<T>::epsilon()) / 2;
  const Wide uW = std::numeric_limits<Wide>::epsilon() / 2;
  if (!(terms * uT < Wide(0.01))) return all;
  const Wide gT = Wide(1.01) * terms * uT / (1 - terms * uT) + 8 * uW;
  const Wide gW = 2 * terms * uW / (1 - terms * uW);
  const Wide largest = *std::max_element(costs.begin(), costs.end());
  if (!(largest < static_cast<Wide>(std::numeric_limits<T>::max()) / 4)) return all;
  const Wide slack = std::ldexp(gW * largest, deepest + 2);
  Wide leastHigh = std::numeric_limits<Wide>::infinity();
  for (int k = 0; k < rows; ++k) leastHigh = std::min(leastHigh, (1 + gT) * costs[k] / (1 - gW));
  std::vector<unsigned int> result;
  for (int k = 0; k < rows; ++k)
    if ((1 - gT) * (costs[k] / (1 + gW) - slack) <= leastHigh) result.push_back(static_cast<unsigned int>(k));
  return result;
}

// Every node's distance, row by row: a node takes the cheaper way in, the lower step on a tie, as the search
// would. Returns the end node's.
template <class T>
T BandStartScreen<T>::fill(int k) {
  if (k == filled) return grid.back();  // the winner's path follows its costing
  filled = -1;
  grid.assign((static_cast<std::size_t>(rows) + 1) * width, T(0));
  T* d = grid.data();
  const T* cells = rowCells(k);
  for (int a = 1; a <= cols; ++a) d[a] = d[a - 1] + cells[2 * (a - 1) + 1];
  for (int u = 1; u <= rows; ++u) {
    const T* above = rowCells(k + u - 1);
    cells = rowCells(k + u);
    T* here = d + u * width;
    const T* up = here - width;
    here[0] = up[0] + above[0];
    for (int a = 1; a <= cols; ++a) {
      const T viaUp = up[a] + above[2 * (a < cols ? a : 0)];
      const T viaLeft = here[a - 1] + cells[2 * (a - 1) + 1];
      here[a] = viaLeft < viaUp ? viaLeft : viaUp;
    }
  }
  filled = k;
  return grid.back();
}

template <class T>
T BandStartScreen<T>::cost(unsigned int start) {
  if (rows == 0 || cols == 0) return T(-1);
  return fill(static_cast<int>(start % static_cast<unsigned int>(rows)));
}

// The search settles nodes by distance, so of two equally cheap ways into a node the one from the predecessor
// settled first stands. When every step raises a distance (no step cost below the end distance's rounding
// unit), nodes are settled by distance and then by when they were first reached: the first of a node's
// predecessors to be settled reached it, and one node reaches its lower neighbour before its right one (the
// start reaches its right neighbour first).
template <class T>
bool BandStartScreen<T>::path(unsigned int start, std::vector<bool>& code) {
  if (rows == 0 || cols == 0) return false;
  const int k = static_cast<int>(start % static_cast<unsigned int>(rows));
  const T end = fill(k);
  const T least = *std::min_element(steps.begin(), steps.end());
  const bool rising = least > T(0) && least >= std::nextafter(end, std::numeric_limits<T>::infinity()) - end;
  std::vector<bool> bits(static_cast<std::size_t>(rows) + cols);
  std::size_t n = bits.size();
  for (int u = rows, a = cols; u > 0 || a > 0;) {
    bool fromAbove = a == 0;
    if (u > 0 && a > 0) {
      const T viaUp = at(u - 1, a) + rowCells(k + u - 1)[2 * (a < cols ? a : 0)];
      const T viaLeft = at(u, a - 1) + rowCells(k + u)[2 * (a - 1) + 1];
      if (viaUp < viaLeft || viaLeft < viaUp) {
        fromAbove = viaUp < viaLeft;
      } else {
        if (!rising) return false;
        int budget = 256;
        const int order = settledFirst(u - 1, a, u, a - 1, budget);
        if (order == 0) return false;
        fromAbove = order < 0;
      }
    }
    bits[--n] = !fromAbove;
    if (fromAbove)
      --u;
    else
      --a;
  }
  code.insert(code.begin(), bits.begin(), bits.end());
  return true;
}

// -1 when node (u1, a1) is settled before node (u2, a2), 1 when after, 0 when the budget of comparisons runs
// out. Settling order: distance, then the settling order of the predecessors that first reached them.
template <class T>
int BandStartScreen<T>::settledFirst(int u1, int a1, int u2, int a2, int& budget) const {
  if (u1 == u2 && a1 == a2) return 0;
  if (at(u1, a1) < at(u2, a2)) return -1;
  if (at(u2, a2) < at(u1, a1)) return 1;
  if (--budget <= 0) return 0;
  if ((u1 == 0 && a1 == 0) || (u2 == 0 && a2 == 0)) return u1 == 0 && a1 == 0 ? -1 : 1;
  int pu1, pa1, pu2, pa2;
  if (!firstReacher(u1, a1, pu1, pa1, budget) || !firstReacher(u2, a2, pu2, pa2, budget)) return 0;
  if (pu1 != pu2 || pa1 != pa2) return settledFirst(pu1, pa1, pu2, pa2, budget);
  // Reached by the same node: the start reaches its right neighbour first, any other node its lower one.
  const bool firstIsLower = u1 > pu1;
  const bool fromStart = pu1 == 0 && pa1 == 0;
  return firstIsLower != fromStart ? -1 : 1;
}

template <class T>
bool BandStartScreen<T>::firstReacher(int u, int a, int& pu, int& pa, int& budget) const {
  if (u == 0 || a == 0) {
    pu = a == 0 ? u - 1 : u;
    pa = a == 0 ? a : a - 1;
    return true;
  }
  const int order = settledFirst(u - 1, a, u, a - 1, budget);
  if (order == 0) return false;
  pu = order < 0 ? u - 1 : u;
  pa = order < 0 ? a : a - 1;
  return true;
}

template class BandStartScreen<float>;
template class BandStartScreen<double>;
template class BandStartScreen<long double>;
