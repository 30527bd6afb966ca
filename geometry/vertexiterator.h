/*
 * Forwards each walking call to the shape's concrete iterator.
 */
#pragma once
#include "geometry/concretevertexiterator.h"

template <class T> class Shape;

// Owning handle on a shape's vertex iterator, for walks that change vertices.
template <class T>
class VertexIterator {
public:
  explicit VertexIterator(Shape<T>& shape);
  // Copying is refused because two handles would delete the same concrete iterator.
  VertexIterator(const VertexIterator<T>&) = delete;
  VertexIterator<T>& operator=(const VertexIterator<T>&) = delete;
  ~VertexIterator();

  Vector<T>* current() { return concrete->current(); }
  // The locator's layout is the concrete iterator's; for a vertex stack it is (level, position in
  // level).
  const Vector<unsigned int>& locator() const { return concrete->locator(); }
  int currentServerIndex() const { return concrete->currentServerIndex(); }
  void operator++(int) { (*concrete)++; }
  void rewind() { concrete->rewind(); }

private:
  ConcreteVertexIterator<T>* concrete;
};
