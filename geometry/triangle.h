#pragma once
#include "geometry/curve.h"

template <class T> class Edge;

// A closed curve of exactly three vertices with the geometry a triangle mesh needs: normal, containment,
// crossing with an edge and closest point. Its vertices usually live on the server of a mesh or polygon.
template <class T>
class Triangle : public Curve<T> {
public:
  Triangle();
  explicit Triangle(int dimension);
  Triangle(const Vertices<T>& vertices, int i, int j, int k);
  Triangle(const Triangle<T>& other);
  ~Triangle() override;
  using Curve<T>::operator=;

  Triangle<T>* clone() const override;

  // (V1 − V0) × (V2 − V1), of unit length when asked (a degenerate triangle gives the zero vector).
  Vector<T> normal(bool unit) const;

  using Curve<T>::contains;
  using Curve<T>::intersects;
  bool contains(const Vector<T>& point, const Vector<T>& normal) const;
  bool contains(const Vector<T>& point) const;
  // 0: no crossing; 1: the edge crosses the inside at point; 2: a degenerate meeting (side, vertex, in-plane).
  int intersects(Edge<T>& edge, Vector<T>& point, const Vector<T>& normal) const;
  int intersects(Edge<T>& edge, Vector<T>& point) const;
  T closestPoint(const Vector<T>& point, Vector<T>& closest) const;

  // The formula of normal() on three loose points; the mesh uses it to avoid building a triangle per face.
  // Points that are not all three-dimensional raise the errors of the vector difference and product.
  static void crossNormal(const Vector<T>& v0, const Vector<T>& v1, const Vector<T>& v2, bool unit, T out[3]);
  // The same on three-dimensional points given as bare coordinates.
  static void crossNormal(const T* v0, const T* v1, const T* v2, bool unit, T out[3]);

private:
  static void unitLength(T out[3]);
};
