#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "linalg/tovelvector.h"

// The text pieces that every shape file shares: header lines, vertex lines and the checked reading of both.
// Readers refuse what a file cannot hold instead of trusting its counts, so a lying or cut header never
// drives an allocation or leaves a coordinate unset.
class ShapeText {
public:
  // "# " and n, then a newline.
  static void writeHeader(std::ostream& os, int n);
  // The first `count` coordinates of v separated by one blank, then a newline; the stream's number format.
  template <class T>
  static void writeVertex(std::ostream& os, const Vector<T>& v, int count);

  // One header line: any one non-blank character, then an integer.
  static int readHeader(std::istream& is, const char* where);
  // A count of n vertices of d coordinates: refused when negative or larger than the rest of the stream.
  static void checkCount(std::istream& is, long long n, long long d, const char* where);
  // n times d coordinates, appended to out in file order.
  template <class T>
  static void readCoordinates(std::istream& is, int n, int d, std::vector<T>& out, const char* where);

private:
  static long long remainingBytes(std::istream& is);
};
