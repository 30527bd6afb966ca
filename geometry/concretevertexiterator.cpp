/*
 * Implements the base vertex iterator as an empty walk: current() is null from construction, and
 * neither step nor rewind changes it. currentServerIndex() always reports -1.
 */
#include "geometry/concretevertexiterator.h"

template <class T>
ConcreteVertexIterator<T>::ConcreteVertexIterator() : currentVertex(nullptr) {}

template <class T>
ConcreteVertexIterator<T>::~ConcreteVertexIterator() {}

template <class T>
ConcreteVertexIterator<T>* ConcreteVertexIterator<T>::clone() const {
  // The copy shares the currentVertex pointer and copies the locator. The caller owns the result
  // and must delete it, as ConstVertexIterator does.
  return new ConcreteVertexIterator<T>(*this);
}

template <class T>
Vector<T>* ConcreteVertexIterator<T>::current() {
  return currentVertex;
}

template <class T>
const Vector<T>* ConcreteVertexIterator<T>::current() const {
  return currentVertex;
}

template <class T>
const Vector<unsigned int>& ConcreteVertexIterator<T>::locator() const {
  return currentLocator;
}

template <class T>
int ConcreteVertexIterator<T>::currentServerIndex() const {
  // No vertex is ever current here, so no server index can be given.
  return -1;
}

template <class T>
void ConcreteVertexIterator<T>::operator++(int) {}

template <class T>
void ConcreteVertexIterator<T>::operator++() {}

template <class T>
void ConcreteVertexIterator<T>::rewind() {}

template class ConcreteVertexIterator<int>;
template class ConcreteVertexIterator<float>;
template class ConcreteVertexIterator<double>;
template class ConcreteVertexIterator<long double>;
