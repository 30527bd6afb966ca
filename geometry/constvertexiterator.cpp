/*
 * Manages the concrete iterator that a ConstVertexIterator wraps. It takes the one the shape's
 * vertexIterator() allocates, copies it through clone(), and deletes it on destruction.
 */
#include "geometry/constvertexiterator.h"

#include "geometry/shape.h"

template <class T>
ConstVertexIterator<T>::ConstVertexIterator(const Shape<T>& shape) : concrete(shape.vertexIterator()) {}

template <class T>
ConstVertexIterator<T>::ConstVertexIterator(const ConstVertexIterator<T>& other)
    : concrete(other.concrete->clone()) {}

template <class T>
ConstVertexIterator<T>& ConstVertexIterator<T>::operator=(const ConstVertexIterator<T>& other) {
  if (this == &other) return *this;
  // Cloning before deleting leaves this handle intact if clone throws.
  ConcreteVertexIterator<T>* copy = other.concrete->clone();
  delete concrete;
  concrete = copy;
  return *this;
}

template <class T>
ConstVertexIterator<T>::~ConstVertexIterator() {
  delete concrete;
}

template class ConstVertexIterator<int>;
template class ConstVertexIterator<float>;
template class ConstVertexIterator<double>;
template class ConstVertexIterator<long double>;
