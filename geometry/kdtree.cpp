/*
 * Builds a k-d tree over a shape's vertices and answers nearest and k-nearest vertex queries.
 * setShape must come before build. build records the vertices' server indices and lays each vertex
 * out with its index as a row of a sort matrix. It then splits the rows at the median of their
 * widest axis, level by level, into an implicit tree where node i has children 2i + 1 and 2i + 2
 * in nodeVertex and nodeAxis. Queries visit the near side first and skip a far side once its
 * squared gap along the split axis reaches the best distance found.
 */
#include "geometry/kdtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/usageerror.h"
#include "foundation/valueerror.h"
#include "geometry/vertexiterator.h"
#include "geometry/vertexstack.h"

template <class T>
KDTree<T>::KDTree() : shape(nullptr) {}

template <class T>
KDTree<T>::~KDTree() {}

template <class T>
void KDTree<T>::setShape(Shape<T>& s) {
  static const char* where = "void KDTree<T>::setShape(Shape<T>&)";
  if (s.getSize() == 0) raise<UsageError>(where, "The shape is empty");
  if (s.isComposite()) {
    const VertexStack<T>& stack = dynamic_cast<const VertexStack<T>&>(s);
    // A stack's levels must all share one server, since build keeps a single server for every
    // vertex of the tree.
    for (int i = 1; i < stack.getHeight(); ++i)
      if (stack[i].getServer() != stack[0].getServer()) raise<UsageError>(where, "The shape is indexed on several servers");
  }
  shape = &s;
}

template <class T>
void KDTree<T>::build() {
  if (!shape || shape->getSize() == 0) raise<UsageError>("void KDTree<T>::build()", "The shape is empty");
  // The vertices' own server: for a stack, that of its levels (setShape found them all on one).
  const VertexServer<T>* server = shape->getServer();
  if (shape->isComposite()) server = dynamic_cast<const VertexStack<T>&>(*shape)[0].getServer();
  const int n = shape->getSize();
  points = Vertices<T>();
  points.setServer(const_cast<VertexServer<T>&>(*server));
  points.setSize(n, false);
  int i = 0;
  // points lists the server index of every vertex, in the iterator's order.
  for (VertexIterator<T> it(*shape); it.current() && i < n; it++) points.setIndex(i++, it.currentServerIndex());
  // Sized one level deeper than the median splits need: 5 vertices give 2^(1+2) - 1 = 7 nodes, of
  // which the build fills 0, 1, 2, 3 and 5.
  const int nodes = static_cast<int>(std::pow(2.0, 1.0 + std::floor(std::log(n + 1.0) / 0.6931471805599453))) - 1;
  nodeVertex.setSize(nodes);
  // -1 marks a node with no vertex; an axis equal to the space's dimension marks a leaf, where
  // descents stop.
  nodeVertex.fill(-1);
  nodeAxis.setSize(nodes);
  nodeAxis.fill(points.getSpace());
  Matrix<T> m;
  initSortMatrix(m);
  rbuild(0, 0, n - 1, m);
  rowSlots.clear();
}

template <class T>
void KDTree<T>::initSortMatrix(Matrix<T>& m) {
  const int n = points.getSize(), d = points.getSpace();
  m.setSize(n, d + 1);
  rowSlots.assign(n, 0);
  int i = 0;
  for (VertexIterator<T> it(*shape); it.current() && i < n; it++, ++i) {
    const Vector<T>& v = *it.current();
    // A slot given a vector of another length would be read past its end here and by every query.
    Shape<T>::requireLength(v, d, "void KDTree<T>::build()");
    rowSlots[i] = points.getIndex(i);
    // Column 0 carries the vertex's server index with its coordinates while rows are reordered;
    // rowSlots keeps the same index as an int, which rbuild reads first, so the index need not
    // pass through T.
    m(i, 0) = static_cast<T>(rowSlots[i]);
    for (int c = 0; c < d; ++c) m(i, c + 1) = v[c];
  }
}

template <class T>
int KDTree<T>::maxExtensionAxis(int first, int last, const Matrix<T>& m) {
  const int d = m.getSize2() - 1;
  Vector<T> low(static_cast<unsigned int>(d)), high(static_cast<unsigned int>(d));
  for (int c = 0; c < d; ++c) low[c] = high[c] = m(first, c + 1);
  for (int r = first + 1; r <= last; ++r)
    for (int c = 0; c < d; ++c) {
      const T value = m(r, c + 1);
      // Tracks the rows' bounding box; the axis of its longest side becomes the split axis.
      if (value > high[c])
        high[c] = value;
      else if (value < low[c])
        low[c] = value;
    }
  return (high - low).maxPos();
}

// Puts the row of rank `middle` (by column) in its place, the rows before it not above it and the rows after
// it not below it: all that a median split needs, and equal keys may end in any order.
template <class T>
void KDTree<T>::sortRows(int first, int last, int column, int middle, Matrix<T>& m) {
  const bool slotted = static_cast<int>(rowSlots.size()) == m.getSize1();
  // The rows are ordered through their indices and only then moved, since placing them straight
  // into m would overwrite rows not yet read.
  std::vector<int> order(last - first + 1);
  for (int r = first; r <= last; ++r) order[r - first] = r;
  std::nth_element(order.begin(), order.begin() + (middle - first), order.end(),
                   [&](int a, int b) { return m(a, column) < m(b, column); });
  std::vector<Vector<T>> rows(order.size());
  std::vector<int> slots(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    rows[k].swap(m[order[k]]);
    if (slotted) slots[k] = rowSlots[order[k]];
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    m[first + static_cast<int>(k)].swap(rows[k]);
    if (slotted) rowSlots[first + k] = slots[k];
  }
}

template <class T>
void KDTree<T>::rbuild(int node, int first, int last, Matrix<T>& m) {
  const bool slotted = static_cast<int>(rowSlots.size()) == m.getSize1();
  auto slotOf = [&](int row) { return slotted ? rowSlots[row] : static_cast<int>(m(row, 0)); };
  while (true) {
    const int axis = maxExtensionAxis(first, last, m);
    // c is the median row: rows 0 to 4 give c = 2, with children over rows 0-1 and 3-4.
    const int c = first + (last - first + 1) / 2;
    sortRows(first, last, axis + 1, c, m);
    nodeVertex[node] = slotOf(c);
    nodeAxis[node] = axis;
    // A single row on either side becomes a leaf directly, with no split axis.
    if (c - 1 == first)
      nodeVertex[2 * node + 1] = slotOf(first);
    else if (c - 1 > first)
      rbuild(2 * node + 1, first, c - 1, m);
    if (c + 1 == last) {
      nodeVertex[2 * node + 2] = slotOf(last);
    } else if (c + 1 < last) {
      // The upper side continues in this loop instead of a call, so only lower sides add to the
      // call depth.
      node = 2 * node + 2;
      first = c + 1;
      continue;
    }
    return;
  }
}

template <class T>
template <class Visit>
void KDTree<T>::descend(int node, const Vector<T>& q, const T& bound, Visit visit) const {
  const int axis = nodeAxis[node];
  const int lower = 2 * node + 1, upper = 2 * node + 2;
  // A split node with no lower child holds the only vertex of a one-vertex tree, so there is
  // nothing below it.
  if (axis >= points.getSpace() || !holdsVertex(lower)) return;
  const T diff = q[axis] - vertexOf(node)[axis];
  if (diff < T(0)) {
    visit(lower);
    // bound refers to the best found so far, so the far side is judged by what the near side
    // found: a query 3 from the split plane is not sent across once the best squared distance is
    // 4.
    if (diff * diff < bound && holdsVertex(upper)) visit(upper);
  } else {
    if (holdsVertex(upper)) visit(upper);
    if (diff * diff < bound) visit(lower);
  }
}

template <class T>
void KDTree<T>::nearestNeighbour(int& bestNode, T& bestDistance, int node, const Vector<T>& q) const {
  descend(node, q, bestDistance, [&](int child) { nearestNeighbour(bestNode, bestDistance, child, q); });
  const T s = vertexOf(node).sdistance(q);
  if (s < bestDistance) {
    bestNode = node;
    bestDistance = s;
  }
}

template <class T>
void KDTree<T>::checkBuilt(const char* where) const {
  if (!holdsVertex(0)) raise<UsageError>(where, "The tree is not built");
}

template <class T>
const Vector<T>& KDTree<T>::nearestVertex(const Vector<T>& q) const {
  checkBuilt("const Vector<T>& KDTree<T>::nearestVertex(const Vector<T>&) const");
  int bestNode = 0;
  // The root starts as the best, so the bound is a real distance from the first comparison.
  T bestDistance = vertexOf(0).sdistance(q);
  nearestNeighbour(bestNode, bestDistance, 0, q);
  return vertexOf(bestNode);
}

template <class T>
void KDTree<T>::kNearestNeighbours(Vector<int>& ids, Vector<T>& distances, int node, const Vector<T>& q,
                                   int k) const {
  descend(node, q, distances[k - 1], [&](int child) { kNearestNeighbours(ids, distances, child, q, k); });
  const T s = vertexOf(node).sdistance(q);
  // distances stays sorted ascending, and a vertex enters only below the k-th: with [1, 4, max]
  // and s = 2 it becomes [1, 2, 4].
  if (!(s < distances[k - 1])) return;
  int pos = k - 1;
  for (; pos > 0 && distances[pos - 1] > s; --pos) {
    distances[pos] = distances[pos - 1];
    ids[pos] = ids[pos - 1];
  }
  distances[pos] = s;
  ids[pos] = nodeVertex[node];
}

template <class T>
void KDTree<T>::nearestVertices(Vertices<T>& out, const Vector<T>& q, int k) {
  static const char* where = "void KDTree<T>::nearestVertices(Vertices<T>&,const Vector<T>&,int)";
  checkBuilt(where);
  if (k < 1) raise<ValueError>(where, "The number of vertices must be positive");
  k = std::min(k, points.getSize());  // beyond the tree's vertices there is nothing to list
  vertexOf(0).sdistance(q);           // the descent reads the query's coordinates: refuse another length first
  Vector<int> ids(static_cast<unsigned int>(k));
  ids.fill(-1);
  Vector<T> distances(static_cast<unsigned int>(k));
  // The k-th distance starts at the largest T, so the first k vertices reached all enter.
  distances.fill(std::numeric_limits<T>::max());
  kNearestNeighbours(ids, distances, 0, q, k);
  out.setSize(k, true);
  out.setServer(*points.getServer());
  for (int i = 0; i < k; ++i) out.setIndex(i, ids[i]);
}

template class KDTree<int>;
template class KDTree<float>;
template class KDTree<double>;
template class KDTree<long double>;
