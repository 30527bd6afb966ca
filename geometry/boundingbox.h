/*
 * Declares an axis-aligned box held as two Vector<T> corners, with operations to grow it, measure
 * it per axis, test whether it holds points or shapes, and merge boxes. The box counts as empty
 * when both corners have no coordinates at all. Shape and Vertices are only forward-declared, so
 * callers that pass them must include them.
 */
#pragma once
#include "linalg/tovelvector.h"

template <class T> class Shape;
template <class T> class Vertices;

// Axis-aligned box given by a minimum and a maximum corner; the box with two empty corners is the empty box.
template <class T>
class BoundingBox {
public:
  BoundingBox();
  BoundingBox(const Vector<T>& vertex1, const Vector<T>& vertex2);

  bool isValid() const;
  const Vector<T>& getVertex1() const { return vertex1; }
  const Vector<T>& getVertex2() const { return vertex2; }
  void setVertex1(const Vector<T>& v) { vertex1 = v; }
  void setVertex2(const Vector<T>& v) { vertex2 = v; }

  void rectify();
  void expand(T margin);
  void expand(const Vector<T>& margins);
  void expandUpToPosition(const Vector<T>& p);

  T min(int i) const;
  T max(int i) const;
  T width(int i) const;
  Vector<T> widths() const;
  T diagonal() const;
  Vector<T> cog() const;
  Vector<int> adjustToResolution(T r);

  bool contains(const Vector<T>& p) const;
  bool containsAllVertices(const Shape<T>& shape) const;
  bool containsAny(const Shape<T>& shape) const;
  BoundingBox<T> merge(const BoundingBox<T>& other) const;
  Vertices<T> vertices() const;

private:
  // Emptiness means both corners have size zero, not that they coincide: a box of two equal points
  // is not empty.
  bool isEmpty() const { return vertex1.getSize() == 0 && vertex2.getSize() == 0; }

  Vector<T> vertex1;
  Vector<T> vertex2;
};
