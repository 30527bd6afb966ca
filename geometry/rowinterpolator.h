// rowinterpolator.h
#pragma once
#include <utility>
#include <vector>

#include "geometry/coordinaterow.h"
#include "geometry/planebox.h"
#include "geometry/planesegments.h"

// Makes the contours interpolated between a source F and a target D, W = F + k (D − F), resampled to the count
// their length asks for, on coordinates in a row. The object keeps the scratch of one contour: W before
// resampling, its arc lengths, the samples, and the sample ranges and chords of a search near a box; a contour
// it returns lives until its next call. Provided for float, double and long double.
template <class T>
class RowInterpolator {
public:
  // How far from source towards target an interpolated contour at `height` lies, for parameter t. The box
  // screen of the join search relies on computing it exactly as the interpolation does.
  static T factor(T zF, T zD, T height, T t);

  // W resampled; the samples, or W itself when its length is not finite (coordinates that are not numbers
  // cannot be resampled).
  const CoordinateRow<T>& contour(const CoordinateRow<T>& f, const CoordinateRow<T>& d, T k, T sourceEdge,
                                  T targetEdge);

  // The chords of the contour `contour` makes from F, D and k that can meet the box `near`, added to `chords`;
  // only they are made, so a large contour tested against a small one costs its outline and arc lengths but not
  // its samples. extent: no coordinate of F or D is larger. False, with no chord added, when the contour is not
  // one the bounds of the search hold for (a length that is not finite, coordinates near overflow) or when much
  // of it lies near the box: the caller then makes it in full.
  bool chordsNear(const CoordinateRow<T>& f, const CoordinateRow<T>& d, T extent, T k, T sourceEdge, T targetEdge,
                  const PlaneBox<T>& near, PlaneSegments<T>& chords);

private:
  // The sample count of an interpolated contour: its length over the finer mean edge length, truncated; a count
  // that is not a number or below 4 becomes 4, and a huge one (a member of almost no extent) is capped.
  static int sampleCount(T length, T sourceEdge, T targetEdge, int n, int targetCount);
  // W into w, with its arc lengths; returns the sample count its length asks for, or 0 when that length is not
  // finite.
  int outline(const CoordinateRow<T>& f, const CoordinateRow<T>& d, T k, T sourceEdge, T targetEdge);

  CoordinateRow<T> w;
  std::vector<T> arcs;
  CoordinateRow<T> samples;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> chordStarts;
  std::vector<T> ends;  // the two ends of a chord
};
