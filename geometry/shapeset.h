#pragma once
#include <string>
#include <vector>

#include "geometry/shape.h"

template <class T> class VertexStack;
template <class T> class Vertices;

// A named list of shapes, each with a reference flag. It lists shapes without owning them: only clear
// deletes what it lists.
template <class T>
class ShapeSet {
public:
  ShapeSet();
  ~ShapeSet();

  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }
  int getSize() const { return static_cast<int>(shapes.size()); }
  int getNumShapes() const { return getSize(); }
  Shape<T>* operator[](int i) const { return shapes[i]; }
  bool isReference(int i) const { return referenceFlags[i]; }

  void addShape(Shape<T>* shape, bool reference);
  void removeShape(Shape<T>* shape);
  void clear();

  int numVertices() const;
  bool onlyShapeType(ShapeType type) const;
  bool onlyReference() const;
  ShapeSet<T> referenceShapeSet() const;
  ShapeSet<T>* clone() const;
  Shape<T>* average() const;
  void save(const std::string& directory, bool overwrite) const;

  // Pairwise measures with another set, entry i with the other's entry i; registrations of the set as a
  // whole; centroids and means (shapesetregistration.cpp). A registration (t, R) maps p to R p + t.
  Vector<T> rmsDistances(const ShapeSet<T>& other) const;
  std::vector<Vector<T>> squareDistances(const ShapeSet<T>& other) const;
  std::vector<Matrix<T>> sdistance(const ShapeSet<T>& other) const;
  Vector<int> matchSurfaces(const ShapeSet<T>& other);
  std::vector<std::vector<Vector<unsigned int>>> nearestNeighbors(const ShapeSet<T>& other) const;
  VertexStack<T> asVertexStack() const;
  void computePAT(Vector<T>& translation, SquareMatrix<T>& rotation) const;
  void applyPAT();
  void computeLSRegistration(const ShapeSet<T>& target, Vector<T>& translation, SquareMatrix<T>& rotation) const;
  void computeICPLSRegistration(const ShapeSet<T>& target, Vector<T>& translation,
                                SquareMatrix<T>& rotation) const;
  Vertices<T> centroids() const;
  static ShapeSet<T> computeMean(const std::vector<ShapeSet<T>*>& sets);

private:
  std::string name;
  std::vector<Shape<T>*> shapes;
  std::vector<bool> referenceFlags;
};
