/*
 * Implements the base edge iterator as a walk with no edges: current() stays null, because
 * stepping and rewinding do nothing unless a subclass overrides them.
 */
#include "geometry/concreteedgeiterator.h"

template <class T>
ConcreteEdgeIterator<T>::ConcreteEdgeIterator() : currentEdge(nullptr) {}

template <class T>
ConcreteEdgeIterator<T>::~ConcreteEdgeIterator() {}

template <class T>
Edge<T>* ConcreteEdgeIterator<T>::current() {
  return currentEdge;
}

template <class T>
void ConcreteEdgeIterator<T>::operator++(int) {}

template <class T>
void ConcreteEdgeIterator<T>::rewind() {}

template class ConcreteEdgeIterator<int>;
template class ConcreteEdgeIterator<float>;
template class ConcreteEdgeIterator<double>;
template class ConcreteEdgeIterator<long double>;
