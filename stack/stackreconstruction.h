#pragma once
#include <vector>
#include "geometry/curvestacktriangulation2.h"
#include "linalg/tovelmatrix.h"
#include "linalg/tovelvector.h"

class Stack;
class Model;
class ModelItem;
template <class T>
class Shape;
template <class T>
class Vertices;
template <class T>
class VertexServer;

// Maps the slices of a stack into common three-dimensional stack coordinates and rebuilds its models there.
// The slice maps are a snapshot taken by setStack: later changes to the stack are seen after the next setStack.
template <class T>
class StackReconstruction {
public:
  StackReconstruction();
  explicit StackReconstruction(const Stack& stack);

  void setStack(const Stack& stack);
  void computeMaps();
  const Vector<T>& getZMap() const { return zMap; }

  void map(Vertices<T>& vertices, const ModelItem& item) const;
  Shape<T>* apply(const Model& model) const;
  Shape<T>* apply(const ModelItem& item) const;
  Vector<CurveStackTriangulationContourTag> contourTags(const Model& model) const;
  // The stack index of the slice of each of the model's items, in the order of the levels apply builds.
  std::vector<int> levelSlices(const Model& model) const;

private:
  void computeDepths();
  // The stack index of the item's slice (hint first), or -1 after a message when it is not in the stack.
  int sliceOf(const ModelItem& item, int hint) const;
  void mapInto(VertexServer<T>& store, int first, const ModelItem& item, int slice) const;
  template <class Visit>
  void forEachItemOf(const Model& model, Visit visit) const;

  const Stack* stack;
  Matrix<T> maps;  // one row of six affine coefficients per slice
  Vector<T> zMap;
};
