/*
 * Implements a model item: integer 2-D vertices with parallel selection flags, and membership in
 * the item lists of a model and of a slice. Its geometry (polygon, polyline or polypoint) is read
 * from the owning model's properties, so without a model the hasGeometry-based tests are false and
 * the geometry searches return -1 or nullptr. Distance and area arithmetic widen to 128 bits, so
 * coordinates at the int limits cannot overflow. Editing members record in updateBoxCorners the
 * area the edit touches, from localBox or boundingBox, which rectifyBox widens by the drawn point
 * size or line width.
 */
#include "stack/modelitem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/trace.h"
#include "geometry/curve.h"
#include "stack/model.h"
#include "stack/stackslice.h"

namespace {

// Room for 20 vertices, growing by 20, like an item drawn by hand.
constexpr int initialCapacity = 20;

// Products of coordinate differences: the differences of two ints need 33 bits, their products 66.
using Wide = __int128;

// Only the first two coordinates take part.
Wide squaredDistance(const Vector<int>& a, const Vector<int>& b) {
  const Wide dx = static_cast<Wide>(a[0]) - b[0];
  const Wide dy = static_cast<Wide>(a[1]) - b[1];
  return dx * dx + dy * dy;
}

Wide squared(int tolerance) { return static_cast<Wide>(tolerance) * tolerance; }

// Narrows a 64-bit result to int, saturating at the int limits instead of wrapping.
int clampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A size truncated toward zero, defined for every float a record may hold.
int truncatedSize(float size) {
  // A NaN size counts as 0.
  if (std::isnan(size)) return 0;
  // Clamping to +/-2e9 first keeps the conversion defined for infinities and huge values: 1e10
  // becomes 2000000000, which fits in an int.
  return clampToInt(static_cast<long long>(std::clamp(size, -2.0e9f, 2.0e9f)));
}

Vector<int> point(int x, int y) {
  Vector<int> p(2);
  p[0] = x;
  p[1] = y;
  return p;
}

// The per-coordinate minimum and maximum of the listed vertices.
BoundingBox<int> boxOf(const Vertices<int>& vertices, std::initializer_list<int> positions) {
  // The extremes start at opposite limits, so the first listed vertex sets all four.
  int minX = std::numeric_limits<int>::max(), minY = minX;
  int maxX = std::numeric_limits<int>::min(), maxY = maxX;
  for (const int k : positions) {
    const Vector<int>& v = vertices[k];
    minX = std::min(minX, v[0]);
    minY = std::min(minY, v[1]);
    maxX = std::max(maxX, v[0]);
    maxY = std::max(maxY, v[1]);
  }
  return BoundingBox<int>(point(minX, minY), point(maxX, maxY));
}

}  // namespace

ModelItem::ModelItem() : vertices(2, 0, initialCapacity, initialCapacity) {}

// The copy takes the original's model, slice and list pointers but does not add itself to those
// lists, so attach() is needed before it appears in them.
ModelItem::ModelItem(const ModelItem& other)
    : model(other.model),
      slice(other.slice),
      modelList(other.modelList),
      sliceList(other.sliceList),
      selection(other.selection),
      properties(other.properties),
      triangulationTag(other.triangulationTag) {
  // A private copy of the vertices, so that editing the copy never moves the original's.
  vertices = other.vertices;
  vertices.detach();
}

// Removing the item from both lists keeps them from holding a dangling item.
ModelItem::~ModelItem() { detach(); }

void ModelItem::setModel(Model& model) {
  // The item leaves its previous model's list, but it is only added to the new one by
  // attachToModel().
  detachFromModel();
  this->model = &model;
  modelList = &model;
}

void ModelItem::setSlice(StackSlice& slice) {
  // This only records the slice: attachToSlice() adds the item to the slice's list.
  this->slice = &slice;
  sliceList = &slice;
}

void ModelItem::attachToModel() {
  if (modelList) modelList->addItem(*this);
}

void ModelItem::attachToSlice() {
  if (sliceList) sliceList->addItem(*this);
}

void ModelItem::attach() {
  attachToModel();
  attachToSlice();
}

void ModelItem::detachFromModel() {
  if (modelList) modelList->removeItem(*this);
}

void ModelItem::detachFromSlice() {
  if (sliceList) sliceList->removeItem(*this);
}

void ModelItem::detach() {
  detachFromModel();
  detachFromSlice();
}

bool ModelItem::hasGeometry(int geometry) const {
  return model && model->getProperties().getGeometry() == geometry;
}

bool ModelItem::isConnected() const { return hasGeometry(Polygon) || hasGeometry(Polyline); }

bool ModelItem::isClosed() const { return hasGeometry(Polygon); }

void ModelItem::setVertices(const Vertices<int>& vertices) {
  this->vertices = vertices;
  // Selection flags must match the new vertex count.
  selection.reset(this->vertices.getNumVertices());
}

// Clockwise means a negative shoelace sum. For (0,0), (0,1), (1,0) the terms are 0, -1 and 0, so
// this triangle counts as clockwise.
bool ModelItem::isClockwise() const {
  if (!isClosed()) return false;
  const int n = vertices.getNumVertices();
  if (n < 3) return false;
  // Twice the shoelace area in 128 bits: coordinates come from description files and may be as large as
  // an int holds, where a sum of int products would overflow.
  __int128 twiceArea = 0;
  for (int k = 0; k < n; ++k) {
    const Vector<int>& p = vertices[k];
    const Vector<int>& q = vertices[k + 1 < n ? k + 1 : 0];
    // Each product fits in 64 bits, but their difference may not, so it is taken in 128 bits.
    twiceArea += static_cast<__int128>(static_cast<long long>(p[0]) * q[1]) -
                 static_cast<__int128>(static_cast<long long>(q[0]) * p[1]);
  }
  return twiceArea < 0;
}

void ModelItem::setClockwise(bool clockwise) {
  if (!isClosed()) return;
  // The order is reversed only when it differs from the requested direction, so calling this twice
  // changes nothing.
  if (isClockwise() != clockwise) vertices.reverse();
}

bool ModelItem::partiallyContains(const ModelItem& other) const {
  // Items on different slices never contain one another.
  if (!isClosed() || slice != other.slice) return false;
  const Curve<int> outline(vertices, false);
  const int n = other.vertices.getNumVertices();
  for (int k = 0; k < n; ++k) {
    // The first vertex of the other item found inside this outline decides the result.
    if (outline.contains(other.vertices[k], 0, 1)) return true;
  }
  return false;
}

// ---- Editing

bool ModelItem::pointNearSegment(const Vector<int>& a, const Vector<int>& b, const Vector<int>& p, int tolerance,
                                 bool withEnds) {
  const Wide d0 = static_cast<Wide>(b[0]) - a[0], d1 = static_cast<Wide>(b[1]) - a[1];
  const Wide w0 = static_cast<Wide>(p[0]) - a[0], w1 = static_cast<Wide>(p[1]) - a[1];
  const Wide dot = d0 * w0 + d1 * w1;
  const Wide length = d0 * d0 + d1 * d1;
  // The perpendicular test applies only when the foot of the perpendicular lies strictly inside
  // the segment, so a zero-length segment skips it.
  if (dot > 0 && dot < length) {
    const float cross = static_cast<float>(d0 * w1 - d1 * w0);
    // Compares squared distance, cross^2 / length, with tolerance^2. For a = (0,0), b = (10,0), p
    // = (5,2) and tolerance 2: dot = 50, length = 100, cross = 20, and 20 * 0.2 = 4 <= 4, so the
    // point is near.
    if (static_cast<float>(squared(tolerance)) >= cross * (cross / static_cast<float>(length))) return true;
  }
  if (!withEnds) return false;
  // With ends, a point within tolerance of either endpoint also counts, which covers points beyond
  // the segment's ends.
  return squaredDistance(p, a) <= squared(tolerance) || squaredDistance(p, b) <= squared(tolerance);
}

int ModelItem::findNearestVertex(const Vector<int>& p, int tolerance) const {
  int best = -1;
  Wide bestDistance = 0;
  for (int k = 0; k < vertices.getNumVertices(); ++k) {
    const Wide distance = squaredDistance(vertices[k], p);
    // Only vertices within tolerance qualify, and a strictly smaller distance is needed to replace
    // the best, so ties keep the lower index. -1 means no vertex is in range.
    if (distance <= squared(tolerance) && (best < 0 || distance < bestDistance)) {
      best = k;
      bestDistance = distance;
    }
  }
  return best;
}

int ModelItem::findNearVertex(const Vector<int>& p, int tolerance) const {
  const int n = vertices.getNumVertices();
  if (n == 0 || !model) return -1;
  // Returns the first hit, not the nearest. A point near the segment ending at vertex k, or near
  // either of its ends, reports k.
  switch (model->getProperties().getGeometry()) {
    case Polygon:
      for (int k = 0; k < n; ++k) {
        if (pointNearSegment(vertices[k == 0 ? n - 1 : k - 1], vertices[k], p, tolerance, true)) return k;
      }
      return -1;
    case Polyline:
      // Vertex 0 is tested only through segment (0, 1), so a point by it reports 1, and a
      // one-vertex polyline reports -1.
      for (int k = 1; k < n; ++k) {
        if (pointNearSegment(vertices[k - 1], vertices[k], p, tolerance, true)) return k;
      }
      return -1;
    case Polypoint:
      for (int k = 0; k < n; ++k) {
        if (squaredDistance(vertices[k], p) <= squared(tolerance)) return k;
      }
      return -1;
    default:
      return -1;
  }
}

int ModelItem::findInsertion(const Vector<int>& p, int tolerance) const {
  const int n = vertices.getNumVertices();
  // Unconnected items take new vertices at the end.
  if (!isConnected()) return n;
  if (n == 0) return -1;
  for (int k = 0; k + 1 < n; ++k) {
    // A point near the inside of segment k to k+1 inserts between them.
    if (pointNearSegment(vertices[k], vertices[k + 1], p, tolerance, false)) return k + 1;
  }
  // For a polygon, the closing segment inserts after the last vertex, at n.
  if (isClosed() && pointNearSegment(vertices[n - 1], vertices[0], p, tolerance, false)) return n;
  return -1;
}

int ModelItem::margin() const {
  const ModelItemProperties* defaults = model ? &model->getItemProperties() : nullptr;
  // An item's own value wins over the model's default. With neither, the size counts as 0.
  const auto size = [&](bool own, float ownValue, bool fallback, float fallbackValue) {
    if (own) return truncatedSize(ownValue);
    return fallback ? truncatedSize(fallbackValue) : 0;
  };
  const int point = size(properties.definesPointSize(), properties.getPointSize(),
                         defaults && defaults->definesPointSize(), defaults ? defaults->getPointSize() : 0.0f);
  const int line = size(properties.definesLineWidth(), properties.getLineWidth(),
                        defaults && defaults->definesLineWidth(), defaults ? defaults->getLineWidth() : 0.0f);
  return std::max(point, line);
}

BoundingBox<int> ModelItem::rectifyBox(const BoundingBox<int>& box) const {
  // long long keeps box +/- margin from overflowing before clampToInt. With margin 3, a box
  // (10,10)-(20,20) becomes (7,7)-(24,24), because the far corner also gains 1.
  const long long m = margin();
  Vector<int> first = box.getVertex1();
  Vector<int> second = box.getVertex2();
  for (int c = 0; c < first.getSize(); ++c) first[c] = clampToInt(first[c] - m);
  for (int c = 0; c < second.getSize(); ++c) second[c] = clampToInt(second[c] + m + 1);
  return BoundingBox<int>(first, second);
}

BoundingBox<int> ModelItem::boundingBox() const { return rectifyBox(vertices.boundingBox()); }

// The box covers vertex i and the neighbours joined to it by an edge, which are the vertices whose
// drawing changes when it does. A polygon wraps around at its ends, an open polyline's end vertex
// has one neighbour, and unconnected items cover only i.
BoundingBox<int> ModelItem::localBox(int i) const {
  const int n = vertices.getNumVertices();
  if (!isConnected()) return boxOf(vertices, {i});
  if (n == 1) return boxOf(vertices, {0});
  if (n == 2) return boxOf(vertices, {0, 1});
  if (isClosed()) return boxOf(vertices, {i == 0 ? n - 1 : i - 1, i, i == n - 1 ? 0 : i + 1});
  if (i == 0) return boxOf(vertices, {0, 1});
  if (i == n - 1) return boxOf(vertices, {n - 1, n - 2});
  return boxOf(vertices, {i - 1, i, i + 1});
}

void ModelItem::computeVertexUpdateBox(unsigned int i) { updateBoxCorners = localBox(static_cast<int>(i)); }

void ModelItem::appendVertex(const Vector<int>& p) {
  const int n = vertices.getNumVertices();
  vertices.append(p);
  selection.reset(n + 1);
  // The touched area is the new vertex plus the previous one, since an edge now joins them.
  updateBoxCorners = n == 0 ? boxOf(vertices, {0}) : boxOf(vertices, {n - 1, n});
}

void ModelItem::appendVertices(const Vertices<int>& added) {
  // Appending nothing leaves the box and the selection untouched.
  if (added.getNumVertices() == 0) return;
  if (vertices.getNumVertices() > 0) {
    vertices.append(added);
  } else {
    vertices = added;
  }
  selection.reset(vertices.getNumVertices());
  updateBoxCorners = boundingBox();
}

void ModelItem::insertVertex(int i, const Vector<int>& p) {
  vertices.insert(i, p);
  selection.insert(i, false);
  // Taken after the insertion, so the box spans the new vertex and its new neighbours.
  updateBoxCorners = localBox(i);
}

void ModelItem::removeVertex(int i) {
  // Taken before the removal, while the removed vertex and its neighbours are still in place.
  updateBoxCorners = localBox(i);
  vertices.remove(i);
  selection.remove(i);
}

void ModelItem::removeVertices(int first, int last) {
  // The whole item's box is taken before shrinking, so it covers every vertex that disappears.
  updateBoxCorners = boundingBox();
  vertices.remove(first, last);
  selection.remove(first, last);
}

void ModelItem::moveVertex(int i, const Vector<int>& p) {
  // Merging the boxes before and after the move covers both the old and the new edges.
  const BoundingBox<int> before = localBox(i);
  vertices[i][0] = p[0];
  vertices[i][1] = p[1];
  updateBoxCorners = before.merge(localBox(i));
}

void ModelItem::translate(int dx, int dy) {
  for (int k = 0; k < vertices.getNumVertices(); ++k) {
    // Coordinates saturate at the int limits, and updateBoxCorners is left as it was.
    vertices[k][0] = clampToInt(static_cast<long long>(vertices[k][0]) + dx);
    vertices[k][1] = clampToInt(static_cast<long long>(vertices[k][1]) + dy);
  }
}

Vertices<int> ModelItem::verticesSelected(bool selected) const {
  // The kept vertices stay in their original order.
  Vertices<int> result(vertices.getSpace(), 0, 0, 0);
  for (int k = 0; k < vertices.getNumVertices(); ++k) {
    if (selection.isSelected(k) == selected) result.append(vertices[k]);
  }
  return result;
}

Vertices<int> ModelItem::selectedVertices() const { return verticesSelected(true); }

Vertices<int> ModelItem::unselectedVertices() const { return verticesSelected(false); }

void ModelItem::removeSelectedVertices() {
  // With nothing selected there is nothing to remove, and the box is left as it was.
  if (selection.isEmpty()) return;
  updateBoxCorners = boundingBox();
  vertices = unselectedVertices();
  selection.reset(vertices.getNumVertices());
}

void ModelItem::removeUnselectedVertices() {
  if (selection.isComplete()) return;
  updateBoxCorners = boundingBox();
  vertices = selectedVertices();
  selection.reset(vertices.getNumVertices());
  // Every remaining vertex was selected, so the fresh flags are set to true.
  selection.set(true);
}

void ModelItem::removeSelection() {
  // Reports that this member is obsolete, then does the work of removeSelectedVertices.
  OBSOLETE("void ModelItem::removeSelection()", "void ModelItem::removeSelectedVertices()");
  removeSelectedVertices();
}

template <class T>
Vertices<T>* ModelItem::toShape() const {
  // Returns nullptr without a model or for other geometries. The caller owns any object returned.
  if (!model) return nullptr;
  const int n = vertices.getNumVertices();
  Vertices<T>* shape = nullptr;
  switch (model->getProperties().getGeometry()) {
    case Polygon: shape = new Curve<T>(2, n, 0, 0, false); break;
    case Polyline: shape = new Curve<T>(2, n, 0, 0, true); break;
    case Polypoint: shape = new Vertices<T>(2, n, 0, 0); break;
    default: return nullptr;
  }
  for (int k = 0; k < n; ++k) {
    (*shape)[k][0] = static_cast<T>(vertices[k][0]);
    (*shape)[k][1] = static_cast<T>(vertices[k][1]);
  }
  return shape;
}

// Instantiates toShape for the int and the three floating vertex types.
template Vertices<int>* ModelItem::toShape<int>() const;
template Vertices<float>* ModelItem::toShape<float>() const;
template Vertices<double>* ModelItem::toShape<double>() const;
template Vertices<long double>* ModelItem::toShape<long double>() const;
