#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "linalg/tovelvector.h"

class WholeFile;

// Text and numbers for a stream, in its number format. Behind a whole file's stream in the default format
// they are formatted straight into the file's buffer; another stream in the default format gets them
// formatted the same way through a small buffer of its own, and a stream in any other format through its
// operators. The default format: floating values in general notation with six significant digits (a float
// widened to double), integers in decimal.
class TextOut {
public:
  explicit TextOut(std::ostream& os);
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void text(std::string_view s);
  // count values separated by one blank, then end (a few bytes).
  template <class T>
  void row(const T* values, int count, std::string_view end);
  // "# " and n, then a newline; n is an int or an unsigned int.
  template <class I>
  void header(I n);

  // write(out, first, last) puts out items first to last - 1, for every item below count, in order. Behind a
  // whole file in the default format, runs of `grain` items are formatted on all cores at once and then put
  // out in order, so the text is the same as from one loop; memory grows by some blocks, not by the file.
  void inParallel(std::size_t count, std::size_t grain,
                  const std::function<void(TextOut& out, std::size_t first, std::size_t last)>& write);
  // Items of `values` numbers each to a run: about 32,768 numbers, so that a block stays near a megabyte
  // whatever the items' size.
  static std::size_t itemsPerRun(std::size_t values) {
    return std::max<std::size_t>(1, (std::size_t(1) << 15) / std::max<std::size_t>(values, 1));
  }

private:
  // A text out that formats into a block of memory, for inParallel.
  explicit TextOut(std::vector<char>& block);
  // Room for n bytes (at most the local buffer's size): in the file's buffer, the block or the local one.
  char* room(std::size_t n);
  // The bytes from start to end in the room become output.
  void done(const char* start, const char* end);

  std::ostream& os;
  WholeFile* file;
  std::vector<char>* block = nullptr;
  std::size_t blockUsed = 0;
  bool fast;
  char local[384];
};

// The text pieces that every shape file shares: header lines, vertex lines and the checked reading of both.
// Readers refuse what a file cannot hold instead of trusting its counts, so a lying or cut header never
// drives an allocation or leaves a coordinate unset.
class ShapeText {
public:
  // "# " and n, then a newline.
  static void writeHeader(TextOut& out, int n) { out.header(n); }
  // The first `count` coordinates of v separated by one blank, then a newline.
  template <class T>
  static void writeVertex(TextOut& out, const Vector<T>& v, int count) {
    out.row(v.data(), count, "\n");
  }

  // One header line: any one non-blank character, then an integer.
  static int readHeader(std::istream& is, const char* where);
  // A count of n vertices of d coordinates: refused when negative or larger than the rest of the stream.
  static void checkCount(std::istream& is, long long n, long long d, const char* where);
  // n times d coordinates, appended to out in file order.
  template <class T>
  static void readCoordinates(std::istream& is, int n, int d, std::vector<T>& out, const char* where);
  // One blank-separated number: any text the writer writes ("nan", "-nan", "inf" and "-inf" included) or
  // the stream's own extraction accepts. False, with the stream failed, for anything else.
  template <class T>
  static bool readNumber(std::istream& is, T& x);

  // The largest space a header may declare: a file without vertices would otherwise let any size through
  // to the first vertex added later.
  static constexpr int maxSpace = 1024;

private:
  static long long remainingBytes(std::istream& is);
};
