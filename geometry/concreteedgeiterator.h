#pragma once

template <class T> class Edge;

// Base of the edge iterators, and the empty walk of a shape without edges. The edge handed out belongs to
// the iterator and is valid until the next step, rewind or destruction.
template <class T>
class ConcreteEdgeIterator {
public:
  ConcreteEdgeIterator();
  ConcreteEdgeIterator(const ConcreteEdgeIterator<T>&) = delete;
  ConcreteEdgeIterator<T>& operator=(const ConcreteEdgeIterator<T>&) = delete;
  virtual ~ConcreteEdgeIterator();
  virtual Edge<T>* current();
  virtual void operator++(int);
  virtual void rewind();

protected:
  Edge<T>* currentEdge;
};
