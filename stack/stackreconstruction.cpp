#include "stack/stackreconstruction.h"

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

#include <cmath>
#include <iostream>
#include <vector>

namespace {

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
  const int n = stack ? stack->getSize() : 0;
  maps.setSize(n, 6);
  maps.setZeros();
  zMap.setSize(n);
  for (int i = 0; i < n; ++i) zMap[i] = 0;
  if (n == 0) return;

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
    const T newTheta = theta - static_cast<T>(registration.getRotationAngle() * kPi / 180.0);
    // The shift is taken in the frame of the previous slice, hence the previous angle.
    const T newTx = tx + c * hp + s * vp;
    const T newTy = ty + s * hp - c * vp;
    const T newC = std::cos(newTheta);
    const T newS = std::sin(newTheta);

    Vector<T>& a = maps[i];
    a[0] = pw * newC;
    a[1] = ph * newS;
    a[2] = newTx - pw * cx * newC - ph * cy * newS;
    a[3] = pw * newS;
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
    zMap[i] = inverted ? -depth : depth;
  }
}

template <class T>
void StackReconstruction<T>::map(Vertices<T>& vertices, const ModelItem& item) const {
  const int i = stack && item.getSlice() ? stack->findSlice(*item.getSlice()) : -1;
  if (i < 0) {
    std::cerr << "invalid stack/item pair in StackReconstruction (ignored)" << std::endl;
    return;
  }
  const Vertices<int>& source = item.getVertices();
  const int m = item.getSize();
  vertices.setServer(*new VertexServer<T>(3, m, m, 0));
  vertices.setSize(m, true);
  const Vector<T>& a = maps[i];
  const T z = zMap[i];
  for (int k = 0; k < m; ++k) {
    const T x = static_cast<T>(source[k][0]);
    const T y = static_cast<T>(source[k][1]);
    Vector<T>& v = vertices[k];
    v[0] = a[1] * y + a[0] * x + a[2];
    v[1] = a[4] * y + a[3] * x + a[5];
    v[2] = z;
  }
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
      if (item.getModel() == &model) visit(item);
    }
  }
}

template <class T>
Shape<T>* StackReconstruction<T>::apply(const Model& model) const {
  const QPrimitive geometry = model.getProperties().getGeometry();
  VertexStack<T>* result;
  Vertices<T>* work;
  if (geometry == Polypoint) {
    result = new VertexStack<T>(3, 0, 0, 0, 0);
    work = new Vertices<T>(3, 0, 0, 0);
  } else {
    const bool open = geometry == Polyline;
    result = new CurveStack<T>(3, 0, 0, 0, 0, open);
    work = new Curve<T>(3, 0, 0, 0, open);
  }
  forEachItemOf(model, [&](const ModelItem& item) {
    map(*work, item);
    result->append(*work);
  });
  result->detach();
  delete work;
  return result;
}

template <class T>
Shape<T>* StackReconstruction<T>::apply(const ModelItem& item) const {
  const QPrimitive geometry = item.getModel()->getProperties().getGeometry();
  Vertices<T>* shape = geometry == Polypoint ? new Vertices<T>(3, 0, 0, 0)
                                             : new Curve<T>(3, 0, 0, 0, geometry == Polyline);
  map(*shape, item);
  return shape;
}

template <class T>
Vector<CurveStackTriangulationContourTag> StackReconstruction<T>::contourTags(const Model& model) const {
  Vector<CurveStackTriangulationContourTag> tags(model.getNumItems());
  for (int j = 0; j < tags.getSize(); ++j) tags[j] = CurveStackTriangulationContourTag(0);
  int j = 0;
  forEachItemOf(model, [&](const ModelItem& item) {
    if (j < tags.getSize()) tags[j++] = item.getTriangulationTag();
  });
  return tags;
}

template class StackReconstruction<float>;
template class StackReconstruction<double>;
template class StackReconstruction<long double>;
