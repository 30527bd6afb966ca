// bandstartscreen.h
#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

// The least-cost band over all lower starts without a full search per start.
//
// The least-cost paths of two starts never need to cross, so each start is searched only between the paths of
// its neighbouring starts already solved (the middle start first, then each half): about log2(rows) searches
// of the whole grid in all. Those restricted searches run in a wider type, and their sums are exact up to a
// rounding bound; every start whose cost in T may lie within that bound of the least one is a candidate, then
// costed exactly in T. Provided for float, double and long double.
template <class T>
class BandStartScreen {
public:
  // Sums run in double for float, else in T.
  typedef std::conditional_t<std::is_same_v<T, float>, double, T> Wide;

  // steps: two costs per cell (lower step, upper step), rows x cols cells, row-major; every cost non-negative
  // and none not a number. The screen keeps a reference to them.
  BandStartScreen(const std::vector<T>& steps, int rows, int cols);

  // The starts, ascending, whose least cost in T may be the least of all starts 0 .. rows - 1 (all of them
  // when the sums come too close to the largest finite T for the bound to hold).
  std::vector<unsigned int> candidates();
  // The least cost of a start, summed in T along each path as the band search sums it.
  T cost(unsigned int start);
  // The band search's own least-cost path for a start (bits: true for an upper step), found by the grid
  // recurrence. Among paths of equal cost the search keeps the one whose nodes it reached first, that is the
  // one through the nearer predecessor; false (code untouched) when two predecessors on the path tie on that
  // too, and only the search itself can tell.
  bool path(unsigned int start, std::vector<bool>& code);

private:
  struct Path {
    std::vector<int> top;     // per column: the first row the path occupies
    std::vector<int> bottom;  // per column: the last row
  };

  // Least cost of start k over the nodes on or between the paths of the starts above and below (null: no
  // bound on that side), and that path.
  Wide search(int k, const Path* above, const Path* below, Path& path);
  void solveBetween(int first, int last, int depth);
  const T* rowCells(int row) const { return &steps[2 * static_cast<std::size_t>(row % rows) * cols]; }
  T fill(int k);
  T at(int u, int a) const { return grid[static_cast<std::size_t>(u) * width + a]; }
  int settledFirst(int u1, int a1, int u2, int a2, int& budget) const;
  bool firstReacher(int u, int a, int& pu, int& pa, int& budget) const;

  const std::vector<T>& steps;
  const int rows;
  const int cols;
  std::vector<Wide> wide;   // the step costs column-major: 2 * (col * rows + row) + step
  std::vector<Path> paths;  // per start 0 .. rows, while it bounds unsolved starts; rows is 0 moved down by rows
  std::vector<Wide> costs;
  std::vector<int> lo, hi;                // per column: the rows of the restricted search's region
  std::vector<Wide> distance;             // per node of the region
  std::vector<unsigned char> fromAbove;   // per node of the region: reached by a lower step
  std::vector<std::size_t> columnStart;   // where each column's nodes begin in the region arrays
  std::vector<T> grid;                    // the exact recurrence's distances of every node of one start
  const std::size_t width;                // nodes per grid row
  int filled = -1;                        // the start whose distances the grid holds, -1 for none
  int deepest;
};
