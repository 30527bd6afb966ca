#include "geometry/shapetext.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <type_traits>

#include "foundation/fileformaterror.h"

namespace {

// Without a known rest of stream, a list of coordinate-less vertices is capped here.
const long long unknownRestLimit = 1LL << 24;

bool defaultFormat(const std::ostream& os) {
  return os.flags() == (std::ios_base::skipws | std::ios_base::dec) && os.precision() == 6 && os.width() == 0;
}

// The default stream text of one number, produced without the locale machinery: general notation with six
// significant digits (a float widened to double), integers in decimal.
template <class T>
void writeNumber(std::ostream& os, T x) {
  char buffer[64];
  std::to_chars_result r;
  if constexpr (std::is_same_v<T, float>)
    r = std::to_chars(buffer, buffer + sizeof buffer, double(x), std::chars_format::general, 6);
  else if constexpr (std::is_floating_point_v<T>)
    r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
  else
    r = std::to_chars(buffer, buffer + sizeof buffer, x);
  os.write(buffer, r.ptr - buffer);
}

}  // namespace

void ShapeText::writeHeader(std::ostream& os, int n) {
  os << "# " << n << '\n';
}

template <class T>
void ShapeText::writeVertex(std::ostream& os, const Vector<T>& v, int count) {
  const bool fast = defaultFormat(os);
  for (int k = 0; k < count; ++k) {
    if (k > 0) os.put(' ');
    if (fast)
      writeNumber(os, v[k]);
    else
      os << v[k];
  }
  os.put('\n');
}

int ShapeText::readHeader(std::istream& is, const char* where) {
  char mark = 0;
  int value = 0;
  if (!(is >> mark >> value)) raise<FileFormatError>(where, "Invalid shape file header");
  return value;
}

long long ShapeText::remainingBytes(std::istream& is) {
  std::streambuf* buffer = is.rdbuf();
  if (!buffer) return -1;
  const std::streampos here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  if (here == std::streampos(-1)) return -1;
  const std::streampos end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
  buffer->pubseekpos(here, std::ios_base::in);
  if (end == std::streampos(-1)) return -1;
  return static_cast<long long>(end - here);
}

void ShapeText::checkCount(std::istream& is, long long n, long long d, const char* where) {
  if (n < 0 || d < 0) raise<FileFormatError>(where, "Negative count in shape file header");
  if (n == 0) return;
  const long long rest = remainingBytes(is);
  // Every vertex takes at least one byte (a coordinate or its line end), every coordinate a digit and a blank.
  const long long perVertex = d > 0 ? 2 * d : 1;
  const long long limit = rest >= 0 ? rest + 1 : (d > 0 ? -1 : unknownRestLimit);
  if (limit >= 0 && (d > limit || n > limit / perVertex + 1))
    raise<FileFormatError>(where, "Shape file header announces more data than the file holds");
}

template <class T>
void ShapeText::readCoordinates(std::istream& is, int n, int d, std::vector<T>& out, const char* where) {
  const long long total = static_cast<long long>(n) * d;
  for (long long i = 0; i < total; ++i) {
    T x;
    if (!(is >> x)) raise<FileFormatError>(where, "Missing or invalid coordinate in shape file");
    out.push_back(x);
  }
}

#define VYR_SHAPETEXT(T)                                                                        \
  template void ShapeText::writeVertex<T>(std::ostream&, const Vector<T>&, int);               \
  template void ShapeText::readCoordinates<T>(std::istream&, int, int, std::vector<T>&, const char*);
VYR_SHAPETEXT(int)
VYR_SHAPETEXT(float)
VYR_SHAPETEXT(double)
VYR_SHAPETEXT(long double)
#undef VYR_SHAPETEXT
