#pragma once
#include "geometry/curve.h"

// The straight segment from vertex A to vertex B, an open curve of two vertices. Its tests compare exactly,
// with no tolerance, and fix their boundary cases.
template <class T>
class Edge : public Curve<T> {
public:
  Edge();
  explicit Edge(int dim);
  Edge(const Vertices<T>& v, int i, int j);
  Edge(const Edge<T>& e);
  ~Edge() override;
  using Curve<T>::operator=;
  Edge<T>& operator=(const Edge<T>& e);

  Edge<T>* clone() const override;

  T closestPoint(const Vector<T>& p, Vector<T>& out) const;
  bool projectionIntersects(const Edge<T>& other, int a, int b, Vector<T>* out = nullptr) const;
  bool projectionIntersectsLine(const Edge<T>& other, int a, int b, Vector<T>* out = nullptr) const;
  int intersects(const Vector<T>& n, T d, Vector<T>& out) const;

  // Lets the curve's edge iterator point this edge at two other slots without reallocating.
  void setSlots(int a, int b) {
    this->indices[0] = a;
    this->indices[1] = b;
  }

private:
  // The projection test shared by both forms; `whole` also requires the other edge's parameter in [0, 1].
  bool projectionTest(const Edge<T>& other, int a, int b, Vector<T>* out, bool whole) const;
};
