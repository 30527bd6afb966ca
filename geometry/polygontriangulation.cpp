// polygontriangulation.cpp
#include "geometry/polygontriangulation.h"

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"

template <class T>
PolygonTriangulation<T>::PolygonTriangulation() : complete(true) {}

template <class T>
PolygonTriangulation<T>::~PolygonTriangulation() = default;

template <class T>
int PolygonTriangulation<T>::prev(int i) const {
  return i <= 0 ? polygon.getNumVertices() - 1 : i - 1;
}

template <class T>
int PolygonTriangulation<T>::next(int i) const {
  return i >= polygon.getNumVertices() - 1 ? 0 : i + 1;
}

// Twice the signed x-y area of the positions a, b, c, measured by the curve itself so that every test
// rounds exactly as the curve's own area does.
template <class T>
T PolygonTriangulation<T>::turn(int a, int b, int c) const {
  scratchTriangle.setIndex(0, polygon.getIndex(a));
  scratchTriangle.setIndex(1, polygon.getIndex(b));
  scratchTriangle.setIndex(2, polygon.getIndex(c));
  return scratchTriangle.twiceArea(0, 1);
}

template <class T>
bool PolygonTriangulation<T>::left(int a, int b, int c) const {
  return turn(a, b, c) > T(0);
}

template <class T>
bool PolygonTriangulation<T>::leftOn(int a, int b, int c) const {
  return turn(a, b, c) >= T(0);
}

// The negation of the usual counter-clockwise cone test: for a clockwise polygon, true when b lies within the
// interior angle at a, its bounding rays included.
template <class T>
bool PolygonTriangulation<T>::inCone(int a, int b) const {
  const int a0 = prev(a);
  const int a1 = next(a);
  if (leftOn(a, a1, a0)) return !(left(a, b, a0) && left(b, a, a1));
  return leftOn(b, a, a0) && leftOn(a, b, a1);
}

template <class T>
bool PolygonTriangulation<T>::weakDiagonal(int a, int b) const {
  const int last = polygon.getNumVertices() - 1;
  scratchSegment.setSlots(polygon.getIndex(a), polygon.getIndex(b));
  for (int i = 0; i < last; ++i) {
    if (a == i || a == i + 1 || b == i || b == i + 1) continue;
    scratchEdge.setSlots(polygon.getIndex(i), polygon.getIndex(i + 1));
    if (scratchSegment.projectionIntersects(scratchEdge, 0, 1)) return false;
  }
  if (a == last || a == 0 || b == last || b == 0) return true;
  scratchEdge.setSlots(polygon.getIndex(last), polygon.getIndex(0));
  return !scratchSegment.projectionIntersects(scratchEdge, 0, 1);
}

template <class T>
bool PolygonTriangulation<T>::diagonal(int a, int b) const {
  return inCone(a, b) && inCone(b, a) && weakDiagonal(a, b);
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
  earFlags.assign(n, false);
  vertexIndexes.assign(n, 0);
  for (int i = 0; i < n; ++i) vertexIndexes[i] = i;
  if (n < 3) return;  // no diagonal exists; apply never gets here
  earFlags[0] = diagonal(n - 1, 1);
  earFlags[n - 1] = diagonal(n - 2, 0);
  for (int i = 1; i <= n - 2; ++i) earFlags[i] = diagonal(i - 1, i + 1);
}

// Cuts off the ear whose tip is at position c; the two neighbours' flags are recomputed on the polygon that
// still holds the tip.
template <class T>
void PolygonTriangulation<T>::clip(int c) {
  const int p = prev(c);
  const int n = next(c);
  const int pp = prev(p);
  const int nn = next(n);
  mesh.addTriangle(vertexIndexes[p], vertexIndexes[c], vertexIndexes[n]);
  earFlags[p] = diagonal(pp, n);
  earFlags[n] = diagonal(p, nn);
  polygon.remove(c);
  earFlags.erase(earFlags.begin() + c);
  vertexIndexes.erase(vertexIndexes.begin() + c);
}

template <class T>
void PolygonTriangulation<T>::apply(const Curve<T>& curve) {
  static const char* where = "void PolygonTriangulation<T>::apply(const Curve<T>&)";
  if (curve.isOpen()) raise<UsageError>(where, "The curve is not a polygon (open curve)");
  if (curve.getSize() < 3) raise<SizeError>(where, "The polygonal curve contains less than 3 vertices");
  init(curve);
  complete = false;
  while (polygon.getNumVertices() > 3) {
    int c = 0;
    const int m = polygon.getNumVertices();
    while (c < m && !earFlags[c]) ++c;
    if (c == m) return;  // out of ears: the triangles so far stay, the flag tells
    clip(c);
  }
  mesh.addTriangle(vertexIndexes[0], vertexIndexes[1], vertexIndexes[2]);
  complete = true;
}

template class PolygonTriangulation<int>;
template class PolygonTriangulation<float>;
template class PolygonTriangulation<double>;
template class PolygonTriangulation<long double>;
