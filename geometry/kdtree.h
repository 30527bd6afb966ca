#pragma once
#include <vector>

#include "geometry/vertices.h"
#include "linalg/tovelmatrix.h"

// Nearest-vertex queries over the vertices of one shape whose vertices all live on one server. The tree is
// implicit (heap numbering: the children of node a are 2a + 1 and 2a + 2) and built by median splits on the
// coordinate of largest extent; each node holds at most one vertex, by its server index.
template <class T>
class KDTree {
public:
  KDTree();
  ~KDTree();

  Shape<T>* getShape() { return shape; }
  void setShape(Shape<T>& s);
  void build();

  // The build steps: the sort matrix (server index, then the coordinates, per vertex), the split axis of a
  // range of its rows, and the subtree of a node over a range of rows (reordering them).
  void initSortMatrix(Matrix<T>& m);
  int maxExtensionAxis(int first, int last, const Matrix<T>& m);
  void rbuild(int node, int first, int last, Matrix<T>& m);

  void nearestNeighbour(int& bestNode, T& bestDistance, int node, const Vector<T>& q) const;
  const Vector<T>& nearestVertex(const Vector<T>& q) const;
  void kNearestNeighbours(Vector<int>& ids, Vector<T>& distances, int node, const Vector<T>& q, int k) const;
  // out lists the k nearest vertices (at most as many as the tree holds), nearest first, on the tree's server.
  void nearestVertices(Vertices<T>& out, const Vector<T>& q, int k);

private:
  const Vector<T>& vertexOf(int node) const { return (*points.getServer())[nodeVertex[node]]; }
  bool holdsVertex(int node) const { return node < nodeVertex.getSize() && nodeVertex[node] >= 0; }
  void checkBuilt(const char* where) const;
  // The descent shared by both searches: near side first, the far side when the plane is nearer than bound.
  template <class Visit>
  void descend(int node, const Vector<T>& q, const T& bound, Visit visit) const;
  void sortRows(int first, int last, int column, int middle, Matrix<T>& m);

  Shape<T>* shape;
  Vertices<T> points;
  Vector<int> nodeVertex;
  Vector<int> nodeAxis;
  // The server index of every sort-matrix row, kept as int beside the matrix: a float column holds indexes
  // exactly only below 2^24.
  std::vector<int> rowSlots;
};
