// polygontriangulation.cpp
#include "geometry/polygontriangulation.h"

#include <algorithm>
#include <cmath>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"

template <class T>
PolygonTriangulation<T>::PolygonTriangulation() : head(0), remaining(0), complete(true), searchMargin(0) {}

template <class T>
PolygonTriangulation<T>::~PolygonTriangulation() = default;

template <class T>
int PolygonTriangulation<T>::nodeAt(int position) const {
  int node = head;
  for (int i = 0; i < position && remaining > 0; ++i) node = nextNodes[node];
  return node;
}

template <class T>
double PolygonTriangulation<T>::x(int node) const {
  return static_cast<double>(polygon.vertex(node)[0]);
}

template <class T>
double PolygonTriangulation<T>::y(int node) const {
  return static_cast<double>(polygon.vertex(node)[1]);
}

// Twice the signed x-y area of the nodes a, b, c, measured by the curve itself so that every test rounds
// exactly as the curve's own area does.
template <class T>
T PolygonTriangulation<T>::turnOf(int a, int b, int c) const {
  scratchTriangle.setIndex(0, polygon.getIndex(a));
  scratchTriangle.setIndex(1, polygon.getIndex(b));
  scratchTriangle.setIndex(2, polygon.getIndex(c));
  return scratchTriangle.twiceArea(0, 1);
}

// The negation of the usual counter-clockwise cone test: for a clockwise polygon, true when b lies within the
// interior angle at a, its bounding rays included.
template <class T>
bool PolygonTriangulation<T>::isInCone(int a, int b) const {
  const int a0 = prevNodes[a];
  const int a1 = nextNodes[a];
  if (isLeftOn(a, a1, a0)) return !(isLeft(a, b, a0) && isLeft(b, a, a1));
  return isLeftOn(b, a, a0) && isLeftOn(a, b, a1);
}

// No edge of the remaining polygon that does not end at a or b crosses the segment a-b. Only the edges near
// the segment can cross it, and the answer does not depend on the order in which they are tried.
template <class T>
bool PolygonTriangulation<T>::isWeakDiagonal(int a, int b) const {
  if (samePlace(a, b)) return true;  // a segment without length crosses nothing
  scratchSegment.setSlots(polygon.getIndex(a), polygon.getIndex(b));
  const auto crosses = [&](int i) {
    const int j = nextNodes[i];
    if (a == i || a == j || b == i || b == j) return false;
    scratchEdge.setSlots(polygon.getIndex(i), polygon.getIndex(j));
    return scratchSegment.projectionIntersects(scratchEdge, 0, 1);
  };
  return !edgeTree.anyCandidate(x(a), y(a), x(b), y(b), searchMargin, crosses);
}

// An edge without length crosses nothing, so it is left out of the search.
template <class T>
void PolygonTriangulation<T>::setEdge(int a, int b) {
  if (samePlace(a, b))
    edgeTree.remove(a);
  else
    edgeTree.set(a, x(a), y(a), x(b), y(b));
}

template <class T>
bool PolygonTriangulation<T>::samePlace(int a, int b) const {
  const Vector<T>& p = polygon.vertex(a);
  const Vector<T>& q = polygon.vertex(b);
  return p[0] == q[0] && p[1] == q[1];
}

// Rounding of the crossing tests stays far below a millionth of the polygon's size.
template <class T>
void PolygonTriangulation<T>::indexEdges() {
  const int n = remaining;
  double extent = 0;
  for (int i = 0; i < n; ++i) extent = std::max({extent, std::abs(x(i) - x(0)), std::abs(y(i) - y(0))});
  searchMargin = std::isfinite(extent) ? extent * 1e-6 : 0;
  edgeTree.reset(n);
  for (int i = 0; i < n; ++i) setEdge(i, nextNodes[i]);
}

template <class T>
void PolygonTriangulation<T>::init(const Curve<T>& curve) {
  const int n = curve.getNumVertices();
  polygon = curve;
  polygon.setOpen(false);
  mesh = TriMesh<T>(static_cast<const Vertices<T>&>(curve));
  if (polygon.getServer()) {
    scratchTriangle.setServer(*polygon.getServer());
    scratchSegment.setServer(*polygon.getServer());
    scratchEdge.setServer(*polygon.getServer());
  }
  scratchTriangle.setSize(3, false);
  scratchSegment.setSize(2, false);
  scratchEdge.setSize(2, false);
  head = 0;
  remaining = n;
  prevNodes.resize(n);
  nextNodes.resize(n);
  for (int i = 0; i < n; ++i) {
    prevNodes[i] = i == 0 ? n - 1 : i - 1;
    nextNodes[i] = i == n - 1 ? 0 : i + 1;
  }
  earFlags.assign(n, 0);
  if (n < 3) return;  // no diagonal exists; apply never gets here
  indexEdges();
  for (int i = 0; i < n; ++i) earFlags[i] = isDiagonal(prevNodes[i], nextNodes[i]);
}

// Cuts off the ear whose tip is c and returns the first ear left in position order, or -1. The two
// neighbours' flags are recomputed on the polygon that still holds the tip; every other flag stays, and no
// node before the tip was an ear, so only the neighbours and the nodes after the tip need a look.
template <class T>
int PolygonTriangulation<T>::clip(int c) {
  const int p = prevNodes[c];
  const int n = nextNodes[c];
  mesh.addTriangle(p, c, n);
  earFlags[p] = isDiagonal(prevNodes[p], n);
  earFlags[n] = isDiagonal(p, nextNodes[n]);
  edgeTree.remove(c);
  setEdge(p, n);
  nextNodes[p] = n;
  prevNodes[n] = p;
  --remaining;
  if (c == head) head = n;

  int first = -1;
  if (earFlags[p]) first = p;
  if (earFlags[n] && (first < 0 || n < first)) first = n;
  if (n < c) return first;  // the tip was the last node: every node but its neighbours came before it
  return first >= 0 && first <= n ? first : firstEarFrom(nextNodes[n], first);
}

// The first ear from node on in position order, stopping at the end of the ring or at stop (returned as is).
template <class T>
int PolygonTriangulation<T>::firstEarFrom(int node, int stop) const {
  for (; node != head && node != stop; node = nextNodes[node])
    if (earFlags[node]) return node;
  return stop;
}

template <class T>
void PolygonTriangulation<T>::apply(const Curve<T>& curve) {
  static const char* where = "void PolygonTriangulation<T>::apply(const Curve<T>&)";
  if (curve.isOpen()) raise<UsageError>(where, "The curve is not a polygon (open curve)");
  if (curve.getSize() < 3) raise<SizeError>(where, "The polygonal curve contains less than 3 vertices");
  init(curve);
  complete = false;
  mesh.reserveTriangles(static_cast<unsigned int>(remaining - 2));
  int ear = earFlags[head] ? head : firstEarFrom(nextNodes[head], -1);
  while (remaining > 3) {
    if (ear < 0) return;  // out of ears: the triangles so far stay, the flag tells
    ear = clip(ear);
  }
  mesh.addTriangle(head, nextNodes[head], nextNodes[nextNodes[head]]);
  complete = true;
}

template <class T>
bool PolygonTriangulation<T>::left(int a, int b, int c) const {
  return isLeft(nodeAt(a), nodeAt(b), nodeAt(c));
}

template <class T>
bool PolygonTriangulation<T>::leftOn(int a, int b, int c) const {
  return isLeftOn(nodeAt(a), nodeAt(b), nodeAt(c));
}

template <class T>
bool PolygonTriangulation<T>::inCone(int a, int b) const {
  return isInCone(nodeAt(a), nodeAt(b));
}

template <class T>
bool PolygonTriangulation<T>::diagonal(int a, int b) const {
  return isDiagonal(nodeAt(a), nodeAt(b));
}

template <class T>
bool PolygonTriangulation<T>::weakDiagonal(int a, int b) const {
  return isWeakDiagonal(nodeAt(a), nodeAt(b));
}

template class PolygonTriangulation<int>;
template class PolygonTriangulation<float>;
template class PolygonTriangulation<double>;
template class PolygonTriangulation<long double>;
