#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "geometry/boundingbox.h"
#include "geometry/vertexclient.h"
#include "linalg/tovelvector.h"

template <class T> class Matrix;
template <class T> class SquareMatrix;
template <class T> class CurveStack;
template <class T> class ShapeSet;
template <class T> class ConcreteVertexIterator;
template <class T> class ConcreteEdgeIterator;

// The kind of a shape, also the code in the first line of its shape file.
enum ShapeType {
  CLOSED_CURVE = 0,
  OPEN_CURVE = 1,
  CLOSED_CURVE_STACK = 2,
  OPEN_CURVE_STACK = 3,
  CLOSED_QUAD_MESH = 4,
  OPEN_QUAD_MESH = 5,
  VERTICES = 6,
  VERTEX_STACK = 7,
  TRIANGLE_MESH = 8
};

// Abstract base of every geometric shape. Generic operations walk the vertices through the shape's own vertex
// iterator, so vertex lists and vertex stacks are handled alike.
template <class T>
class Shape : public VertexClient<T> {
public:
  Shape();
  Shape(int space, int size, int capacity, int growth);
  Shape(const Shape<T>& s);
  ~Shape() override;
  using VertexClient<T>::operator=;
  virtual Shape<T>& operator=(const Shape<T>& s);

  virtual Shape<T>* clone() const = 0;
  virtual int getSpace() const;
  virtual int getNumVertices() const = 0;
  virtual ShapeType getShapeType() const = 0;
  virtual bool isComposite() const = 0;
  virtual Vector<T>& operator[](const Vector<unsigned int>& locator) = 0;
  virtual const Vector<T>& operator[](const Vector<unsigned int>& locator) const = 0;
  virtual void operator+=(const Shape<T>& s);
  virtual void operator-=(const Shape<T>& s);
  virtual int read(std::istream& is) = 0;
  virtual void write(std::ostream& os) const = 0;
  virtual void print(const std::string& title, std::ostream& os) const;
  virtual ConcreteVertexIterator<T>* vertexIterator();
  virtual ConcreteVertexIterator<T>* vertexIterator() const;
  virtual ConcreteEdgeIterator<T>* edgeIterator();
  virtual ConcreteEdgeIterator<T>* edgeIterator() const;

  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }
  bool hasExtensions() const;
  ShapeSet<T>& getExtensions() { return *extensions; }
  const ShapeSet<T>& getExtensions() const { return *extensions; }
  int getSize() const { return getNumVertices(); }

  // Arithmetic and transforms; they change the coordinates in the server, seen by every sharer.
  void translate(const Vector<T>& t);
  void scale(const Vector<T>& f);
  void scale(const T& f);
  void multiply(const Matrix<T>& M);
  void center();
  void operator*=(T f);
  void operator/=(T f);
  Vector<T> toVector() const;
  void fromVector(const Vector<T>& x);
  BoundingBox<T> boundingBox() const;

  // Measures and nearest neighbours (shapemeasures.cpp).
  Vector<T> cog() const;
  Vector<T> squareDistances(const Shape<T>& s) const;
  T rmsDistance(const Shape<T>& s) const;
  Vector<T> squareNearestNeighborDistances() const;
  Vector<T> squareNearestNeighborDistances(const Shape<T>& s) const;
  Vector<T> nearestNeighborDistances(const Shape<T>& s) const;
  void stats(T& mean, T& max);
  std::vector<Vector<unsigned int>> nearestNeighbors() const;
  std::vector<Vector<unsigned int>> nearestNeighbors(const Shape<T>& s) const;

  // Second-order measures, rigid transforms and deformations (shaperegistration.cpp). A principal-axes
  // transform (t, R) maps v to R(v + t); a registration (t, R) maps v to R v + t.
  SquareMatrix<T> inertia(Vector<T>& c) const;
  SquareMatrix<T> inertia() const;
  SquareMatrix<T> principalAxes(Vector<T>& values) const;
  SquareMatrix<T> principalAxes() const;
  void computePAT(Vector<T>& t, SquareMatrix<T>& R) const;
  void applyPAT();
  void computeLSRegistration(Vector<T>& t, SquareMatrix<T>& R, const Shape<T>& target) const;
  void computeLSRegistration(Vector<T>& t, SquareMatrix<T>& R, const Shape<T>& target,
                             const std::vector<Vector<unsigned int>>& correspondences) const;
  CurveStack<T> deformations(Shape<T>& s);
  void saveDeformations(Shape<T>& s, const std::string& fileName, bool overwrite);

  // Shape files.
  // The file that save(name, ...) writes: the name with the suffix of the shape's type.
  std::string fileName(const std::string& name) const;
  void save(const std::string& name, bool overwrite) const;
  static Shape<T>* loadFile(const std::string& name);
  void load(const std::string& name);

  // Raises SizeError at `where` unless v holds `space` coordinates. Walks over bare coordinates take `space` of
  // every vertex, and a slot may have been given a vector of another length.
  static void requireLength(const Vector<T>& v, int space, const char* where);

protected:
  ShapeSet<T>* extensions;
  std::string name;
};
