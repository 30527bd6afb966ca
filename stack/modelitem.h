#pragma once
#include "geometry/boundingbox.h"
#include "geometry/curvestacktriangulationcontourtag.h"
#include "geometry/vertices.h"
#include "stack/modelitemowner.h"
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
  
  void setTriangulationTag(const CurveStackTriangulationContourTag& tag) { triangulationTag = tag; }
  CurveStackTriangulationContourTag getTriangulationTag() const { return triangulationTag; }

  bool isClockwise() const;
  void setClockwise(bool clockwise);
  bool partiallyContains(const ModelItem& other) const;

  // Editing: searches near a point within a tolerance, vertex edits that keep the selection in step, and
  // the update box, the region of the slice that the last edit touched.
  static bool pointNearSegment(const Vector<int>& a, const Vector<int>& b, const Vector<int>& p, int tolerance,
                               bool withEnds);
  int findNearestVertex(const Vector<int>& p, int tolerance) const;
  int findNearVertex(const Vector<int>& p, int tolerance) const;
  int findInsertion(const Vector<int>& p, int tolerance) const;
  void appendVertex(const Vector<int>& p);
  void appendVertices(const Vertices<int>& vertices);
  void insertVertex(int i, const Vector<int>& p);
  void removeVertex(int i);
  void removeVertices(int first, int last);
  void moveVertex(int i, const Vector<int>& p);
  void translate(int dx, int dy);
  Vertices<int> selectedVertices() const;
  Vertices<int> unselectedVertices() const;
  void removeSelectedVertices();
  void removeUnselectedVertices();
  void removeSelection();
  void computeVertexUpdateBox(unsigned int i);
  BoundingBox<int> rectifyBox(const BoundingBox<int>& box) const;
  BoundingBox<int> boundingBox() const;
  BoundingBox<int> updateBox() const { return rectifyBox(updateBoxCorners); }

  // A new two-dimensional shape of the item's geometry (closed or open curve, or vertex list), owned by
  // the caller; null for a geometry outside the three known ones.
  template <class T>
  Vertices<T>* toShape() const;

private:
  friend class ModelItemOwner;

  bool hasGeometry(int geometry) const;
  int margin() const;
  BoundingBox<int> localBox(int i) const;
  Vertices<int> verticesSelected(bool selected) const;

  Model* model = nullptr;
  StackSlice* slice = nullptr;
  // The two lists, taken while their owners are whole: an owner being destroyed deletes its items from
  // its base part, where it is no longer a model or a slice.
  ModelItemOwner* modelList = nullptr;
  ModelItemOwner* sliceList = nullptr;
  Vertices<int> vertices;
  BoundingBox<int> updateBoxCorners;
  ModelItemSelection selection;
  ModelItemProperties properties;
  CurveStackTriangulationContourTag triangulationTag = CurveStackTriangulationContourTag::None;
};
