/*
 * Turns each slice's registration, rotation angle, shift and pixel size into an affine map from
 * pixel coordinates to shared stack coordinates, and gives it a depth from the stack's absolute
 * positions. setStack or computeMaps must run before any mapping, since maps and zMap are read by
 * row without further checks. apply walks the model's items slice by slice through forEachItemOf.
 * It builds one level per item, mapped into a single vertex store, and contourTags and levelSlices
 * report per-level data in that same order.
 */
#include "stack/stackreconstruction.h"

#include "foundation/sizeerror.h"
#include "geometry/curve.h"
#include "geometry/curvestack.h"
#include "geometry/vertexserver.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"
#include "image/imagesource.h"
#include "image/pixelcalibration.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/modelproperties.h"
#include "stack/stack.h"
#include "stack/stackslice.h"

#include <climits>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Converts the registration angle from degrees to radians.
constexpr double kPi = 3.141592653589793;

}  // namespace

template <class T>
StackReconstruction<T>::StackReconstruction() : stack(nullptr) {}

template <class T>
StackReconstruction<T>::StackReconstruction(const Stack& stack) : stack(nullptr) {
  setStack(stack);
}

template <class T>
void StackReconstruction<T>::setStack(const Stack& stack) {
  this->stack = &stack;
  computeMaps();
}

template <class T>
void StackReconstruction<T>::computeMaps() {
  // With no stack both tables become empty, so later lookups by slice index have no row to read.
  const int n = stack ? stack->getSize() : 0;
  maps.setSize(n, 6);
  maps.setZeros();
  zMap.setSize(n);
  for (int i = 0; i < n; ++i) zMap[i] = 0;
  // Also keeps computeDepths from reading a stack that may be null.
  if (n == 0) return;

  // Running totals of rotation and translation: each slice's registration is taken relative to the
  // slice before it.
  T theta = 0, c = 1, s = 0, tx = 0, ty = 0;
  for (int i = 0; i < n; ++i) {
    const StackSlice& slice = stack->getSlice(i);
    const PixelCalibration& calibration = slice.getPixelCalibration();
    const T pw = calibration.getPixelWidth();
    const T ph = calibration.getPixelHeight();
    const ImageSource& source = slice.getImageSource();
    const T cx = static_cast<T>(source.getSize2() * 0.5);
    const T cy = static_cast<T>(source.getSize1() * 0.5);
    const Registration& registration = slice.getRegistration();
    const T hp = registration.getHorShift() * pw;
    const T vp = registration.getVerShift() * ph;
    // The angle is subtracted, so a positive registration angle turns the slice clockwise in stack
    // coordinates.
    const T newTheta = theta - static_cast<T>(registration.getRotationAngle() * kPi / 180.0);
    // The shift is taken in the frame of the previous slice, hence the previous angle.
    const T newTx = tx + c * hp + s * vp;
    const T newTy = ty + s * hp - c * vp;
    const T newC = std::cos(newTheta);
    const T newS = std::sin(newTheta);

    Vector<T>& a = maps[i];
    // The coefficients map the image centre (cx, cy) to (newTx, newTy). For example, with no
    // rotation, unit pixels and a 100-row, 200-column image, a = [1, 0, -100, 0, -1, 50], so pixel
    // (100, 50) goes to (0, 0).
    a[0] = pw * newC;
    a[1] = ph * newS;
    a[2] = newTx - pw * cx * newC - ph * cy * newS;
    a[3] = pw * newS;
    // The negative sign turns the row axis, which grows downwards, into a y axis that grows
    // upwards.
    a[4] = -ph * newC;
    a[5] = newTy - pw * cx * newS + ph * cy * newC;

    theta = newTheta;
    c = newC;
    s = newS;
    tx = newTx;
    ty = newTy;
  }
  computeDepths();
}

template <class T>
void StackReconstruction<T>::computeDepths() {
  const std::vector<float> depths = stack->getAbsolutePositions();
  const bool inverted = stack->hasInvertedZAxis();
  for (int i = 0; i < zMap.getSize(); ++i) {
    const T depth = static_cast<T>(depths[static_cast<size_t>(i)]);
    // With an inverted z axis every depth changes sign, so the order of the slices along z is
    // reversed.
    zMap[i] = inverted ? -depth : depth;
  }
}

template <class T>
int StackReconstruction<T>::sliceOf(const ModelItem& item, int hint) const {
  const StackSlice* slice = item.getSlice();
  int i = -1;
  if (stack && slice)
    i = hint >= 0 && hint < stack->getSize() && &stack->getSlice(hint) == slice ? hint : stack->findSlice(*slice);
  if (i < 0) std::cerr << "invalid stack/item pair in StackReconstruction (ignored)" << std::endl;
  return i;
}

// Maps the item's vertices into the slots of store from first on.
template <class T>
void StackReconstruction<T>::mapInto(VertexServer<T>& store, int first, const ModelItem& item, int slice) const {
  const Vertices<int>& source = item.getVertices();
  const int m = item.getSize();
  const Vector<T>& a = maps[slice];
  const T z = zMap[slice];
  for (int k = 0; k < m; ++k) {
    const T x = static_cast<T>(source[k][0]);
    const T y = static_cast<T>(source[k][1]);
    // The store must already hold at least first + m slots, because nothing here resizes it.
    Vector<T>& v = store[first + k];
    v[0] = a[1] * y + a[0] * x + a[2];
    v[1] = a[4] * y + a[3] * x + a[5];
    // Every vertex of an item shares the depth of its slice.
    v[2] = z;
  }
}

template <class T>
void StackReconstruction<T>::map(Vertices<T>& vertices, const ModelItem& item) const {
  const int i = sliceOf(item, -1);
  if (i < 0) return;
  const int m = item.getSize();
  // The new store holds exactly the item's m vertices. If the item's slice is not found, vertices
  // is left as it was.
  vertices.setServer(*new VertexServer<T>(3, m, m, 0));
  vertices.setSize(m, true);
  mapInto(*vertices.getServer(), 0, item, i);
}

// Visits the model's items in level order: slices in stack order, items in slice order.
template <class T>
template <class Visit>
void StackReconstruction<T>::forEachItemOf(const Model& model, Visit visit) const {
  if (!stack) return;
  const int n = stack->getSize();
  for (int i = 0; i < n; ++i) {
    const StackSlice& slice = stack->getSlice(i);
    const int numItems = slice.getNumItems();
    for (int k = 0; k < numItems; ++k) {
      const ModelItem& item = slice.getItem(k);
      // Only items whose model pointer is this model are visited. Their order sets the level order
      // used by apply, contourTags and levelSlices.
      if (item.getModel() == &model) visit(item, i);
    }
  }
}

// Every level is mapped straight into one store sized for the whole model, so no vertex is copied afterwards.
template <class T>
Shape<T>* StackReconstruction<T>::apply(const Model& model) const {
  const QPrimitive geometry = model.getProperties().getGeometry();
  // The count is held in a long long so that a total above INT_MAX is detected rather than
  // wrapped.
  long long total = 0;
  forEachItemOf(model, [&](const ModelItem& item, int) { total += item.getSize(); });
  if (total > INT_MAX)
    raise<SizeError>("Shape<T>* StackReconstruction<T>::apply(const Model&) const", "The model has too many vertices");
  std::unique_ptr<VertexStack<T>> result;
  std::unique_ptr<Vertices<T>> level;
  if (geometry == Polypoint) {
    result = std::make_unique<VertexStack<T>>(3, 0, 0, 0, 0);
    level = std::make_unique<Vertices<T>>(3, 0, 0, 0);
  } else {
    // Every geometry other than Polypoint builds curves, and only Polyline leaves them open.
    const bool open = geometry == Polyline;
    result = std::make_unique<CurveStack<T>>(3, 0, 0, 0, 0, open);
    level = std::make_unique<Curve<T>>(3, 0, 0, 0, open);
  }
  // Made once its two clients exist, which then own it.
  VertexServer<T>& store = *new VertexServer<T>(3, static_cast<int>(total), static_cast<int>(total), 0);
  result->setServer(store);
  level->setServer(store);
  int first = 0;
  forEachItemOf(model, [&](const ModelItem& item, int slice) {
    // An item whose slice is not in the stack repeats the level before it, so the level count stays that of
    // the model's items.
    const int i = sliceOf(item, slice);
    if (i >= 0) {
      const int m = item.getSize();
      level->setSize(m, false);
      // The level's indices point into the shared store. For items of 3 and 4 vertices, the first
      // level uses slots 0 to 2 and the second uses slots 3 to 6.
      for (int k = 0; k < m; ++k) level->setIndex(k, first + k);
      mapInto(store, first, item, i);
      first += m;
    }
    result->append(*level);
  });
  level.reset();
  result->detach();
  return result.release();
}

template <class T>
Shape<T>* StackReconstruction<T>::apply(const ModelItem& item) const {
  // The item must belong to a model, since its properties are read without a check.
  const QPrimitive geometry = item.getModel()->getProperties().getGeometry();
  Vertices<T>* shape = geometry == Polypoint ? new Vertices<T>(3, 0, 0, 0)
                                             : new Curve<T>(3, 0, 0, 0, geometry == Polyline);
  map(*shape, item);
  return shape;
}

template <class T>
Vector<CurveStackTriangulationContourTag> StackReconstruction<T>::contourTags(const Model& model) const {
  Vector<CurveStackTriangulationContourTag> tags(model.getNumItems());
  // Items beyond the count of the model's items are dropped, and slots left unfilled keep tag 0.
  for (int j = 0; j < tags.getSize(); ++j) tags[j] = CurveStackTriangulationContourTag(0);
  int j = 0;
  forEachItemOf(model, [&](const ModelItem& item, int) {
    if (j < tags.getSize()) tags[j++] = item.getTriangulationTag();
  });
  return tags;
}

template <class T>
std::vector<int> StackReconstruction<T>::levelSlices(const Model& model) const {
  std::vector<int> slices;
  // These are the loop indices from forEachItemOf, so each one is a valid index into the stack.
  forEachItemOf(model, [&](const ModelItem&, int slice) { slices.push_back(slice); });
  return slices;
}

// Only these three element types are instantiated, so other types of T fail to link.
template class StackReconstruction<float>;
template class StackReconstruction<double>;
template class StackReconstruction<long double>;
