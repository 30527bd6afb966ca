#pragma once
#include "linalg/tovelvector.h"

// Base of the vertex iterators, and the empty walk of a shape that has no vertices to visit.
template <class T>
class ConcreteVertexIterator {
public:
  ConcreteVertexIterator();
  ConcreteVertexIterator(const ConcreteVertexIterator<T>& other) = default;
  ConcreteVertexIterator<T>& operator=(const ConcreteVertexIterator<T>& other) = default;
  virtual ~ConcreteVertexIterator();
  virtual ConcreteVertexIterator<T>* clone() const;
  virtual Vector<T>* current();
  virtual const Vector<T>* current() const;
  virtual const Vector<unsigned int>& locator() const;
  virtual int currentServerIndex() const;
  virtual void operator++(int);
  virtual void operator++();
  virtual void rewind();

protected:
  Vector<T>* currentVertex;
  mutable Vector<unsigned int> currentLocator;
};
