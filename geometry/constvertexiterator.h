/*
 * Declares a value-like handle that owns one concrete vertex iterator and forwards reads and steps
 * to it. Callers get polymorphic iteration without managing the pointer.
 */
#pragma once
#include "geometry/concretevertexiterator.h"

template <class T> class Shape;

// Owning handle on a shape's vertex iterator, for walks that only read vertices; copies walk independently.
template <class T>
class ConstVertexIterator {
public:
  explicit ConstVertexIterator(const Shape<T>& shape);
  ConstVertexIterator(const ConstVertexIterator<T>& other);
  ConstVertexIterator<T>& operator=(const ConstVertexIterator<T>& other);
  ~ConstVertexIterator();

  // The cast selects the const overload of current(), so the handle never gives out a writable
  // vertex.
  const Vector<T>* current() const { return static_cast<const ConcreteVertexIterator<T>*>(concrete)->current(); }
  const Vector<unsigned int>& locator() const { return concrete->locator(); }
  int currentServerIndex() const { return concrete->currentServerIndex(); }
  void operator++(int) { (*concrete)++; }
  void operator++() { ++(*concrete); }
  void rewind() { concrete->rewind(); }

private:
  ConcreteVertexIterator<T>* concrete;
};
