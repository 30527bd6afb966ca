#include "stack/modelitem.h"

#include "geometry/curve.h"
#include "stack/model.h"
#include "stack/stackslice.h"

namespace {

// Room for 20 vertices, growing by 20, like an item drawn by hand.
constexpr int initialCapacity = 20;

}  // namespace

ModelItem::ModelItem() : vertices(2, 0, initialCapacity, initialCapacity) {}

ModelItem::ModelItem(const ModelItem& other)
    : model(other.model),
      slice(other.slice),
      selection(other.selection),
      properties(other.properties),
      triangulationTag(other.triangulationTag) {
  // A private copy of the vertices, so that editing the copy never moves the original's.
  vertices = other.vertices;
  vertices.detach();
}

ModelItem::~ModelItem() { detach(); }

void ModelItem::setModel(Model& model) {
  detachFromModel();
  this->model = &model;
}

void ModelItem::setSlice(StackSlice& slice) { this->slice = &slice; }

void ModelItem::attachToModel() {
  if (model) model->addItem(*this);
}

void ModelItem::attachToSlice() {
  if (slice) slice->addItem(*this);
}

void ModelItem::attach() {
  attachToModel();
  attachToSlice();
}

void ModelItem::detachFromModel() {
  if (model) model->removeItem(*this);
}

void ModelItem::detachFromSlice() {
  if (slice) slice->removeItem(*this);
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
  selection.reset(this->vertices.getNumVertices());
}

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
    twiceArea += static_cast<__int128>(static_cast<long long>(p[0]) * q[1]) -
                 static_cast<__int128>(static_cast<long long>(q[0]) * p[1]);
  }
  return twiceArea < 0;
}

void ModelItem::setClockwise(bool clockwise) {
  if (!isClosed()) return;
  if (isClockwise() != clockwise) vertices.reverse();
}

bool ModelItem::partiallyContains(const ModelItem& other) const {
  if (!isClosed() || slice != other.slice) return false;
  const Curve<int> outline(vertices, false);
  const int n = other.vertices.getNumVertices();
  for (int k = 0; k < n; ++k) {
    if (outline.contains(other.vertices[k], 0, 1)) return true;
  }
  return false;
}

template <class T>
Vertices<T>* ModelItem::toShape() const {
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

template Vertices<int>* ModelItem::toShape<int>() const;
template Vertices<float>* ModelItem::toShape<float>() const;
template Vertices<double>* ModelItem::toShape<double>() const;
template Vertices<long double>* ModelItem::toShape<long double>() const;
