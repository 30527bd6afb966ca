#pragma once
#include <string>
#include <vector>

#include "geometry/shape.h"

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

private:
  std::string name;
  std::vector<Shape<T>*> shapes;
  std::vector<bool> referenceFlags;
};
