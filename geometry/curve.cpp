/*
 * Implements Curve as a closed polygon or open polyline. It covers an edge iterator that reuses
 * one edge object, construction and copying, perimeter and signed area in a chosen coordinate
 * plane, orientation control, and tests for containment and edge crossings. The planar tests walk
 * edges by position through edgeEnd, edgeCount and standOn. Each test repoints a single Edge at a
 * pair of vertex slots instead of allocating one per edge. intersects and intersectionIndexes
 * share one scan (crossings) and differ only in the callback that decides whether to stop.
 */
#include "geometry/curve.h"

#include <istream>

#include "geometry/edge.h"

// ---- Edge iterator ----

template <class T>
Curve<T>::__ConcreteEdgeIterator::__ConcreteEdgeIterator(const Curve<T>& c)
    : position(0), curve(&c), closingPending(false) {
  // rewind sets up the first edge, so a new iterator sits on edge 0, or holds no edge when there
  // are fewer than two vertices.
  rewind();
}

template <class T>
Curve<T>::__ConcreteEdgeIterator::~__ConcreteEdgeIterator() {
  // The iterator owns its edge, so deleting it here ends the validity of any pointer current()
  // returned.
  dropEdge();
}

template <class T>
void Curve<T>::__ConcreteEdgeIterator::dropEdge() {
  delete this->currentEdge;
  this->currentEdge = nullptr;
}

template <class T>
void Curve<T>::__ConcreteEdgeIterator::rewind() {
  position = 0;
  dropEdge();
  closingPending = curve->isClosed();
  // With 0 or 1 vertices, currentEdge stays null, which operator++ reads as an ended walk.
  if (curve->getNumVertices() >= 2) this->currentEdge = new Edge<T>(*curve, 0, 1);
}

template <class T>
void Curve<T>::__ConcreteEdgeIterator::operator++(int) {
  // A null edge means the walk has ended, so further steps leave position unchanged.
  if (!this->currentEdge) return;
  ++position;
  const int n = curve->getNumVertices();
  // Example with n = 4, closed: positions 1 and 2 give edges 1–2 and 2–3. Position 3 sets the
  // closing edge 3–0 and clears closingPending. Position 4 drops the edge. On an open curve,
  // position 3 drops it at once.
  if (position < n - 1) {
    this->currentEdge->setSlots(curve->getIndex(position), curve->getIndex(position + 1));
  } else if (closingPending) {
    this->currentEdge->setSlots(curve->getIndex(n - 1), curve->getIndex(0));
    closingPending = false;
  } else {
    dropEdge();
  }
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::operator==(const __ConcreteEdgeIterator& other) const {
  // Equality compares only the curve and the position, not whether an edge is still held.
  return curve == other.curve && position == other.position;
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::operator!=(const __ConcreteEdgeIterator& other) const {
  return !(*this == other);
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::operator==(const ConcreteEdgeIterator<T>& other) const {
  // The dynamic_cast to a reference throws std::bad_cast when other is another iterator type.
  return *this == dynamic_cast<const __ConcreteEdgeIterator&>(other);
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::operator!=(const ConcreteEdgeIterator<T>& other) const {
  return !(*this == other);
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::isPrevious(const __ConcreteEdgeIterator& other) const {
  if (!curve || curve != other.curve) return false;
  if (other.position == position + 1) return true;
  // On a closed curve, the closing edge at position n-1 is followed by edge 0, wrapping the order.
  return curve->isClosed() && position == curve->getNumVertices() - 1 && other.position == 0;
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::isNext(const __ConcreteEdgeIterator& other) const {
  return other.isPrevious(*this);
}

template <class T>
bool Curve<T>::__ConcreteEdgeIterator::isAdjacent(const __ConcreteEdgeIterator& other) {
  return isPrevious(other) || isNext(other);
}

// ---- Construction ----

template <class T>
Curve<T>::Curve() : open(false) {}

template <class T>
Curve<T>::Curve(int space, int size, int capacity, int growth, bool open)
    : Vertices<T>(space, size, capacity, growth), open(open) {}

template <class T>
Curve<T>::Curve(const Vertices<T>& v, bool open) : Vertices<T>(v), open(open) {}

template <class T>
Curve<T>::Curve(const Curve<T>& c) : Vertices<T>(c), open(c.open) {}

template <class T>
Curve<T>::Curve(const std::string& fileName) : open(false) {
  this->load(fileName);
}

template <class T>
Curve<T>::~Curve() {}

template <class T>
Curve<T>* Curve<T>::clone() const {
  return new Curve<T>(*this);
}

template <class T>
void Curve<T>::assign(const VertexClient<T>& other) {
  // Self-assignment returns early. A VertexClient that is not a Curve makes the dynamic_cast throw
  // std::bad_cast.
  if (&other == this) return;
  const Curve<T>& c = dynamic_cast<const Curve<T>&>(other);
  Vertices<T>::assign(c);
  open = c.open;
}

template <class T>
Curve<T>& Curve<T>::operator=(const Curve<T>& c) {
  this->assign(c);
  return *this;
}

template <class T>
ConcreteEdgeIterator<T>* Curve<T>::edgeIterator() {
  return new __ConcreteEdgeIterator(*this);
}

template <class T>
ConcreteEdgeIterator<T>* Curve<T>::edgeIterator() const {
  return new __ConcreteEdgeIterator(*this);
}

template <class T>
int Curve<T>::read(std::istream& is) {
  const int t = Vertices<T>::read(is);
  // Only the shape type OPEN_CURVE opens the curve; any other value returned by the base read
  // closes it.
  setOpen(t == OPEN_CURVE);
  return t;
}

// ---- Measures and orientation ----

namespace {

// Edge e of a curve of n vertices starts at position e and ends at e + 1, the closing edge at 0.
inline int edgeEnd(int e, int n) {
  // Example: edgeEnd(3, 5) is 4, and edgeEnd(4, 5) is 0, the closing edge.
  return e + 1 < n ? e + 1 : 0;
}

template <class T>
int edgeCount(const Curve<T>& c) {
  const int n = c.getNumVertices();
  if (n < 2) return 0;
  // A closed curve of n ≥ 2 vertices has n edges, including the closing one. With n = 2, that edge
  // retraces edge 0.
  return c.isOpen() ? n - 1 : n;
}

// An edge object pointed at edge e of c without a new allocation.
template <class T>
void standOn(Edge<T>& edge, const Curve<T>& c, int e) {
  // The slots come through getIndex, so e is a position on the curve, not a server index.
  edge.setSlots(c.getIndex(e), c.getIndex(edgeEnd(e, c.getNumVertices())));
}

}  // namespace

template <class T>
T Curve<T>::length() const {
  const int n = this->getNumVertices();
  T sum = T(0);
  if (n == 0) return sum;
  // The closing edge from the last vertex back to the first counts only when the curve is closed.
  // A single vertex adds its zero distance to itself.
  if (!open) sum += this->vertex(0).distance(this->vertex(n - 1));
  for (int i = 0; i + 1 < n; ++i) sum += this->vertex(i).distance(this->vertex(i + 1));
  return sum;
}

template <class T>
T Curve<T>::twiceArea(int a, int b) const {
  const int n = this->getNumVertices();
  // An open curve, or one with fewer than three vertices, encloses no area, so the result is zero.
  if (open || n < 3) return T(0);
  const Vector<T>& first = this->vertex(0);
  const Vector<T>& last = this->vertex(n - 1);
  // Shoelace sum that starts with the closing pair (last, first). Example: square(0, 0, 1) with a
  // = 0, b = 1 gives 0 + 0 + 1 + 1 = 2, positive for this counter-clockwise order.
  T sum = last[a] * first[b] - first[a] * last[b];
  for (int i = 1; i < n; ++i) {
    const Vector<T>& p = this->vertex(i - 1);
    const Vector<T>& q = this->vertex(i);
    sum += p[a] * q[b] - p[b] * q[a];
  }
  return sum;
}

template <class T>
bool Curve<T>::isClockwise(int a, int b) const {
  // A zero area, from an open, degenerate or collinear curve, counts as not clockwise.
  return twiceArea(a, b) < T(0);
}

template <class T>
void Curve<T>::setClockwise(bool clockwise, int a, int b) {
  const T area = twiceArea(a, b);
  // The order is reversed only when the current sign contradicts the request; a zero area leaves
  // it as it is.
  if ((clockwise && area > T(0)) || (!clockwise && area < T(0))) this->reverse();
}

template <class T>
Curve<T> Curve<T>::square(T x, T y, T side) {
  // The corners run counter-clockwise from (x, y), so for a positive side, twiceArea(0, 1) is
  // 2·side².
  Curve<T> c(2, 4, 0, 0, false);
  const T xs[4] = {x, x + side, x + side, x};
  const T ys[4] = {y, y, y + side, y + side};
  for (int i = 0; i < 4; ++i) {
    c[i][0] = xs[i];
    c[i][1] = ys[i];
  }
  return c;
}

// ---- Containment and intersections ----

template <class T>
bool Curve<T>::contains(const Vector<T>& p, int a, int b) const {
  if (open) return false;
  const int n = this->getNumVertices();
  const int edges = edgeCount(*this);
  int count = 0;
  for (int e = 0; e < edges; ++e) {
    const Vector<T>& P = this->vertex(e);
    const Vector<T>& Q = this->vertex(edgeEnd(e, n));
    // A point equal to a vertex counts as inside.
    if (p[a] == P[a] && p[b] == P[b]) return true;
    // c is minus the (a, b) cross product of P − p and Q − p, so its sign tells on which side of
    // line PQ the point p lies.
    const T c = (P[b] - p[b]) * (Q[a] - p[a]) - (P[a] - p[a]) * (Q[b] - p[b]);
    // Bands that include one end and exclude the other count an edge ending exactly at p's
    // b-coordinate once, and horizontal edges never. The parity of the counted edges decides
    // containment. A c of zero counts in both branches.
    if (Q[b] <= p[b] && p[b] < P[b]) {
      if (c >= T(0)) ++count;
    } else if (P[b] <= p[b] && p[b] < Q[b]) {
      if (c <= T(0)) ++count;
    }
  }
  return count % 2 == 1;
}

template <class T>
bool Curve<T>::contains(const Curve<T>& c, int a, int b) const {
  const int n = this->getNumVertices();
  if (open || n == 0) return false;
  // xmax, the largest a-coordinate of this curve, taken at the vertex findMax(a) names, is the far
  // end of every test ray.
  const T xmax = this->vertex(this->findMax(a))[a];
  const int edges = edgeCount(*this);
  // When this curve has space 0, the ray is built for 2 coordinates. side starts on slots 0, 0 and
  // is repointed to each edge by standOn.
  Edge<T> ray(this->getSpace() > 0 ? this->getSpace() : 2);
  Edge<T> side(*this, 0, 0);
  for (int k = 0; k < c.getNumVertices(); ++k) {
    const Vector<T>& v = c.vertex(k);
    (*ray.getServer())[0] = v;
    Vector<T>& end = (*ray.getServer())[1];
    // The ray runs from the vertex along a up to xmax and keeps its other coordinates.
    end = v;
    end[a] = xmax;
    int count = 0;
    for (int e = 0; e < edges; ++e) {
      const Vector<T>& P = this->vertex(e);
      const Vector<T>& Q = this->vertex(edgeEnd(e, n));
      const bool between = (P[b] < v[b] && v[b] < Q[b]) || (Q[b] < v[b] && v[b] < P[b]);
      // An edge can cross the ray only if its b-span strictly straddles v and it reaches beyond v
      // in a. Edges with an end exactly at v's height are skipped.
      if (!between || (P[a] > Q[a] ? P[a] : Q[a]) <= v[a]) continue;
      standOn(side, *this, e);
      if (ray.projectionIntersects(side, a, b)) ++count;
    }
    // An even count, none included, puts the vertex outside.
    if (count % 2 == 0) return false;
  }
  // Vertices inside are not enough, because a crossing of edges means c leaves this curve. An
  // empty c passes the loop and has no edges, so it counts as contained.
  return !intersects(c, a, b);
}

namespace {

// Calls crossing(i) for every pair of crossing edges (edge i of `mine`, any edge of `theirs`), in walk order,
// until it returns true; tells whether it did.
template <class T, class F>
bool crossings(const Curve<T>& mine, const Curve<T>& theirs, int a, int b, F crossing) {
  const int m = edgeCount(mine), t = edgeCount(theirs);
  if (m == 0 || t == 0) return false;
  Edge<T> e(mine, 0, 1), f(theirs, 0, 1);
  for (int i = 0; i < m; ++i) {
    standOn(e, mine, i);
    for (int j = 0; j < t; ++j) {
      standOn(f, theirs, j);
      // crossing(i) runs only for a crossing pair. Returning false continues the scan, so edge i
      // is reported once for each edge of theirs that it crosses.
      if (e.projectionIntersects(f, a, b) && crossing(i)) return true;
    }
  }
  return false;
}

}  // namespace

template <class T>
bool Curve<T>::intersects(const Curve<T>& c, int a, int b) const {
  // The scan stops at the first crossing found.
  return crossings(*this, c, a, b, [](int) { return true; });
}

template <class T>
bool Curve<T>::selfIntersects(int a, int b) {
  const int edges = edgeCount(*this);
  if (edges == 0) return false;
  const int last = this->getNumVertices() - 1;
  // Edges that share a vertex always touch there, so they are not tested. On a closed curve, the
  // closing edge at position last neighbours edge 0.
  auto adjacent = [&](int i, int j) {
    if (j == i + 1 || i == j + 1) return true;
    return !open && ((i == last && j == 0) || (j == last && i == 0));
  };
  Edge<T> e(*this, 0, 1), f(*this, 0, 1);
  for (int i = 0; i < edges; ++i) {
    standOn(e, *this, i);
    for (int j = 0; j < edges; ++j) {
      // Each non-adjacent pair is tested in both orders.
      if (i == j || adjacent(i, j)) continue;
      standOn(f, *this, j);
      if (e.projectionIntersects(f, a, b)) return true;
    }
  }
  return false;
}

template <class T>
std::vector<int> Curve<T>::intersectionIndexes(const Curve<T>& c, int a, int b) const {
  std::vector<int> result;
  // The callback records i and returns false, so the scan covers every pair and repeated indexes
  // are kept.
  crossings(*this, c, a, b, [&result](int i) {
    result.push_back(i);
    return false;
  });
  return result;
}

template class Curve<int>;
template class Curve<float>;
template class Curve<double>;
template class Curve<long double>;
