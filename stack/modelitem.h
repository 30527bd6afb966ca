#pragma once
#include "geometry/boundingbox.h"
#include "geometry/curvestacktriangulationcontourtag.h"
#include "geometry/vertices.h"
#include "stack/modelitemproperties.h"
#include "stack/modelitemselection.h"

class Model;
class StackSlice;

// One closed outline, open line or point set of a model, drawn in integer pixel coordinates of a slice.
// Listed by its model and by its slice; deleting it takes it out of both lists.
class ModelItem {
public:
  ModelItem();
  ModelItem(const ModelItem& other);
  ModelItem& operator=(const ModelItem&) = delete;
  ~ModelItem();

  void setModel(Model& model);
  void setSlice(StackSlice& slice);
  Model* getModel() { return model; }
  const Model* getModel() const { return model; }
  StackSlice* getSlice() { return slice; }
  const StackSlice* getSlice() const { return slice; }

  void attachToModel();
  void attachToSlice();
  void attach();
  void detachFromModel();
  void detachFromSlice();
  void detach();

  void setProperties(const ModelItemProperties& properties) { this->properties = properties; }
  ModelItemProperties& getProperties() { return properties; }
  const ModelItemProperties& getProperties() const { return properties; }

  bool isConnected() const;
  bool isClosed() const;
  int getSize() const { return vertices.getNumVertices(); }
  void setVertices(const Vertices<int>& vertices);
  const Vertices<int>& getVertices() const { return vertices; }
  const ModelItemSelection& getSelection() const { return selection; }
  ModelItemSelection& getSelection() { return selection; }
  const BoundingBox<int>& getUpdateBox() const { return updateBox; }

  void setTriangulationTag(const CurveStackTriangulationContourTag& tag) { triangulationTag = tag; }
  CurveStackTriangulationContourTag getTriangulationTag() const { return triangulationTag; }

  bool isClockwise() const;
  void setClockwise(bool clockwise);
  bool partiallyContains(const ModelItem& other) const;

  // A new two-dimensional shape of the item's geometry (closed or open curve, or vertex list), owned by
  // the caller; null for a geometry outside the three known ones.
  template <class T>
  Vertices<T>* toShape() const;

private:
  bool hasGeometry(int geometry) const;

  Model* model = nullptr;
  StackSlice* slice = nullptr;
  Vertices<int> vertices;
  BoundingBox<int> updateBox;
  ModelItemSelection selection;
  ModelItemProperties properties;
  CurveStackTriangulationContourTag triangulationTag = CurveStackTriangulationContourTag::None;
};
