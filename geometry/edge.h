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

  // Whether segment p0p1 meets segment q0q1 (or, unless `whole`, the line through q0q1), each point given by
  // its two coordinates on the projection axes. S / D (when asked for) is the meeting point's parameter on p.
  static bool projectionsMeet(const T* p0, const T* p1, const T* q0, const T* q1, bool whole, T* S = nullptr,
                              T* D = nullptr);

  // Lets the curve's edge iterator point this edge at two other slots without reallocating.
  void setSlots(int a, int b) {
    this->indices[0] = a;
    this->indices[1] = b;
  }

private:
  // The projection test shared by both forms; `whole` also requires the other edge's parameter in [0, 1].
  bool projectionTest(const Edge<T>& other, int a, int b, Vector<T>* out, bool whole) const;
};
