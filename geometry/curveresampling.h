#pragma once

#include <vector>

template <class T> class Curve;

// Redistributes the vertices of a curve evenly by arc length. Stateless: one object serves any number of calls.
template <class T>
class CurveResampling {
public:
  CurveResampling() {}
  ~CurveResampling() {}

  // out takes in's closure, then m vertices along in (around it when closed, end to end when open).
  void apply(const Curve<T>& in, Curve<T>& out, int m);
  void resamplePolygon(const Curve<T>& in, Curve<T>& out, int m);
  void resamplePolyline(const Curve<T>& in, Curve<T>& out, int m);

  // The open-line samples written into out's existing m vertices (out is neither replaced nor reclosed);
  // shared with Curve<T>::resamplePolyline.
  static void polylineInto(const Curve<T>& in, Curve<T>& out);

  // Closed outlines given as coordinates in a row: n points of `space` coordinates, vertex after vertex.
  // resamplePolygon runs through these, so callers that keep their coordinates in a row get the same numbers.
  // The arc lengths: arcs[0] = 0, arcs[k] = arcs[k−1] + |p(k) − p(k−1)| for 0 < k < n, and arcs[n] = arcs[n−1]
  // + |p(0) − p(n−1)|, the closing edge last. Returns the perimeter summed as Curve<T>::length sums a closed
  // curve: the closing edge first.
  static T closedArcs(const T* in, int n, int space, std::vector<T>& arcs);
  // m samples evenly spaced by the arcs, into out, which must not overlap in.
  static void polygonSamples(const T* in, int n, int space, const std::vector<T>& arcs, T* out, int m);
  // Sample i of those m alone: the same numbers polygonSamples writes.
  static void polygonSample(const T* in, int n, int space, const std::vector<T>& arcs, int m, int i, T* out);
};
