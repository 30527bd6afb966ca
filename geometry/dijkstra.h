// dijkstra.h
#pragma once
#include <cstdint>
#include <vector>

template <class T> class Curve;
template <class T> class Matrix;

// Least-cost paths over the band grid of two closed contours. Node (u, a) stands for the span from lower vertex
// (start + u) mod R to upper vertex a mod K; a lower step goes to (u + 1, a), an upper step to (u, a + 1), each
// at the cost stored in cell ((start + u) mod R, a mod K). Work arrays are kept between searches.
// Provided for float, double and long double.
template <class T>
class Dijkstra {
public:
  Dijkstra();

  // Cell (i, j) costs d2(L[i], U[j]) + d2(U[j], L[i+1]) for a lower step, d2(L[i], U[j]) + d2(L[i], U[j+1])
  // for an upper step. All nodes are allowed.
  void setGrid(const Curve<T>& lower, const Curve<T>& upper);
  // The cells of a grid whose entries hold the two step costs, and a mask of the nodes that may be entered.
  void setGrid(const Matrix<std::vector<T>>& grid, const Matrix<bool>& mask);

  int getRows() const { return rows; }
  int getCols() const { return cols; }
  // The two step costs of each cell, row-major.
  const std::vector<T>& getSteps() const { return steps; }

  // Least-cost path from (0, 0) to (rows, cols); among paths of equal cost the one whose nodes were reached
  // first stands. Its bits (false: lower step) are inserted at the front of path. Returns the path cost,
  // or -1 when the end node cannot be reached (path untouched).
  T search(unsigned int start, std::vector<bool>& path);
  // The cost that search would return for this start, without the path; valid when isOrdered().
  T cost(unsigned int start);
  // True when every step cost compares (no NaN), so that cost() equals search()'s result.
  bool isOrdered() const { return ordered; }

private:
  struct OpenNode {
    T distance;
    std::uint32_t sequence;
    std::uint32_t node;
  };

  std::size_t node(int u, int a) const { return static_cast<std::size_t>(u) * (cols + 1) + a; }
  const T* cell(unsigned int start, int u, int a) const;
  bool allowed(int u, int a) const { return mask[node(u, a)] != 0; }
  void relax(int u, int a, T e, std::uint8_t how);
  std::uint32_t extract();
  void siftUp(std::size_t i);
  void siftDown(std::size_t i);
  bool before(const OpenNode& x, const OpenNode& y) const;
  void place(std::size_t i, const OpenNode& n);

  int rows;
  int cols;
  bool ordered;
  std::vector<T> steps;              // two costs per cell, rows x cols cells
  std::vector<std::uint8_t> mask;    // (rows + 1) x (cols + 1)
  std::vector<T> distances;          // per node, -1 when not reached
  std::vector<std::uint8_t> preds;   // per node: 0 none, 1 lower step, 2 upper step
  std::vector<std::int64_t> where;   // per node: position in the open list, -1 when not in it
  std::vector<OpenNode> open;        // the open list: a heap, or insertion order when !ordered
  std::uint32_t inserted;
};

// Least-cost path for lower start s over a grid of cells holding the two step costs; see Dijkstra::search.
template <class T>
T shortestPath(const unsigned int& start, const Matrix<std::vector<T>>& grid, const Matrix<bool>& mask,
               std::vector<bool>& path);

// Solves every start strictly between first and last, middle first, with an all-true mask.
template <class T>
void pathBetween(const unsigned int& first, const unsigned int& last, const Matrix<std::vector<T>>& grid,
                 Matrix<bool>& mask, std::vector<std::vector<bool>>& paths, std::vector<T>& costs);
