#pragma once
#include "linalg/tovelvector.h"

// A filter over the neighbourhood of every element: a square or cube of half size h, or, in ball mode,
// a disc or ball of radius h.
class NeighbourhoodFilter {
public:
  NeighbourhoodFilter() = default;
  virtual ~NeighbourhoodFilter() = default;

  virtual void setHalfSize(int h) { halfSize = h; }
  int getHalfSize() const { return halfSize; }
  int getRadius() const { return halfSize; }

  bool ballMode() const { return ball; }
  void setBallMode(bool on);
  bool acceptBallMode() const { return acceptsBall; }
  void setAcceptBallMode(bool accept) { acceptsBall = accept; }

  static void initCircularNeighborhood(int r, Vector<int>& di, Vector<int>& dj);
  static void initSphericalNeighborhood(int r, Vector<int>& di, Vector<int>& dj, Vector<int>& dk);

private:
  int halfSize = 1;
  bool acceptsBall = false;
  bool ball = false;
};
