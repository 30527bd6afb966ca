/*
 * Guards the ball mode switch and builds offset lists for disc and ball neighbourhoods.
 */
#include "image/neighbourhoodfilter.h"
#include "foundation/programerror.h"

void NeighbourhoodFilter::setBallMode(bool on) {
  // Ball mode can always be turned off, but it can be turned on only where it is accepted;
  // otherwise ProgramError is raised and the mode stays.
  if (on && !acceptsBall)
    raise<ProgramError>("void NeighbourhoodFilter::setBallMode(const bool)", "This filter does not accept ball mode");
  ball = on;
}

void NeighbourhoodFilter::initCircularNeighborhood(int r, Vector<int>& di, Vector<int>& dj) {
  // A first pass counts the offsets so each vector is sized once; the second fills them in the
  // same order. Radius 1 gives (-1,0), (0,-1), (0,0), (0,1), (1,0).
  int count = 0;
  for (int a = -r; a <= r; a++)
    for (int b = -r; b <= r; b++)
      if (a * a + b * b <= r * r) count++;
  di.setSize(count);
  dj.setSize(count);
  int k = 0;
  for (int a = -r; a <= r; a++)
    for (int b = -r; b <= r; b++)
      if (a * a + b * b <= r * r) {
        di[k] = a;
        dj[k] = b;
        k++;
      }
}

void NeighbourhoodFilter::initSphericalNeighborhood(int r, Vector<int>& di, Vector<int>& dj, Vector<int>& dk) {
  // Radius 1 gives 7 offsets: the centre and its six face neighbours.
  int count = 0;
  for (int a = -r; a <= r; a++)
    for (int b = -r; b <= r; b++)
      for (int c = -r; c <= r; c++)
        if (a * a + b * b + c * c <= r * r) count++;
  di.setSize(count);
  dj.setSize(count);
  dk.setSize(count);
  int k = 0;
  for (int a = -r; a <= r; a++)
    for (int b = -r; b <= r; b++)
      for (int c = -r; c <= r; c++)
        if (a * a + b * b + c * c <= r * r) {
          di[k] = a;
          dj[k] = b;
          dk[k] = c;
          k++;
        }
}
