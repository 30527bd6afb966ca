/*
 * Wraps the iterator that a shape's vertexIterator returns and deletes it with the handle, so each
 * such iterator has one owner.
 */
#include "geometry/vertexiterator.h"

#include "geometry/shape.h"

template <class T>
VertexIterator<T>::VertexIterator(Shape<T>& shape) : concrete(shape.vertexIterator()) {}

template <class T>
VertexIterator<T>::~VertexIterator() {
  delete concrete;
}

template class VertexIterator<int>;
template class VertexIterator<float>;
template class VertexIterator<double>;
template class VertexIterator<long double>;
