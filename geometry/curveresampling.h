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

  // The closed-outline samples on coordinates kept in a row: n points of `space` coordinates from `in`, m points
  // into `out`, which must not overlap `in`; `arcs` is scratch. resamplePolygon runs through it, so callers
  // that keep their coordinates in a row get the same numbers.
  static void polygonSamples(const T* in, int n, int space, T* out, int m, std::vector<T>& arcs);

  // The perimeter of n points of `space` coordinates in a row, summed as Curve<T>::length sums a closed curve:
  // the closing edge first.
  static T closedLength(const T* in, int n, int space);
};
