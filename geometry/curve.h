#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "geometry/concreteedgeiterator.h"
#include "geometry/vertices.h"

template <class T> class Edge;

// A closed polygon or an open polyline on a shared vertex server. Planar operations take two coordinate
// indexes a and b: only those coordinates of each vertex take part.
template <class T>
class Curve : public Vertices<T> {
public:
  // Yields edges 0 .. n-2 and, on a closed curve, the closing edge last. One edge object serves the whole
  // walk; its two slot entries are rewritten at each step.
  class __ConcreteEdgeIterator : public ConcreteEdgeIterator<T> {
  public:
    explicit __ConcreteEdgeIterator(const Curve<T>& c);
    ~__ConcreteEdgeIterator() override;
    void operator++(int) override;
    void rewind() override;

    bool operator==(const ConcreteEdgeIterator<T>& other) const;
    bool operator!=(const ConcreteEdgeIterator<T>& other) const;
    bool operator==(const __ConcreteEdgeIterator& other) const;
    bool operator!=(const __ConcreteEdgeIterator& other) const;
    bool isPrevious(const __ConcreteEdgeIterator& other) const;
    bool isNext(const __ConcreteEdgeIterator& other) const;
    bool isAdjacent(const __ConcreteEdgeIterator& other);
    int getPosition() const { return position; }

  private:
    void dropEdge();

    int position;
    const Curve<T>* curve;
    bool closingPending;
  };

  Curve();
  Curve(int space, int size, int capacity, int growth, bool open);
  Curve(const Vertices<T>& v, bool open);
  Curve(const Curve<T>& c);
  explicit Curve(const std::string& fileName);
  ~Curve() override;

  Curve<T>* clone() const override;
  void assign(const VertexClient<T>& other) override;
  using Vertices<T>::operator=;
  Curve<T>& operator=(const Curve<T>& c);

  void setOpen(bool open) { this->open = open; }
  bool isOpen() const { return open; }
  bool isClosed() const { return !open; }
  ShapeType getShapeType() const override { return open ? OPEN_CURVE : CLOSED_CURVE; }

  ConcreteEdgeIterator<T>* edgeIterator() override;
  ConcreteEdgeIterator<T>* edgeIterator() const override;

  // Measures, orientation and construction.
  T length() const;
  T twiceArea(int a, int b) const;
  bool isClockwise(int a, int b) const;
  void setClockwise(bool clockwise, int a, int b);
  static Curve<T> square(T x, T y, T side);

  // Containment and intersections.
  bool contains(const Vector<T>& p, int a, int b) const;
  bool contains(const Curve<T>& c, int a, int b) const;
  bool intersects(const Curve<T>& c, int a, int b) const;
  bool selfIntersects(int a, int b);
  std::vector<int> intersectionIndexes(const Curve<T>& c, int a, int b) const;

  // Closest points, signatures, normals, splitting, joining and resampling (curvesampling.cpp).
  T closestPoint(const Vector<T>& p, Vector<T>& out) const;
  Vector<T> signature() const;
  Vertices<T> normals(int a, int b) const;
  std::vector<Curve<T>> split(const std::vector<int>& cuts) const;
  std::vector<Curve<T>> split(const Curve<T>& c, int a, int b) const;
  Curve<T> join(const Curve<T>& c) const;
  void resample(Curve<T>& out) const;
  Curve<T> resample(int m) const;
  void resamplePolygon(Curve<T>& out) const;
  void resamplePolyline(Curve<T>& out) const;
  void resamplingError(const Curve<T>& reference, Vector<T>& errors, int a, int b) const;

  int read(std::istream& is) override;

protected:
  bool open;
};
