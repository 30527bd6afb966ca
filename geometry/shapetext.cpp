#include "geometry/shapetext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "foundation/fileformaterror.h"
#include "foundation/numbertext.h"
#include "foundation/parallelloop.h"
#include "foundation/wholefile.h"

namespace {

// Without a known rest of stream, a list of coordinate-less vertices is capped here.
const long long unknownRestLimit = 1LL << 24;

bool defaultFormat(const std::ostream& os) {
  return os.flags() == (std::ios_base::skipws | std::ios_base::dec) && os.precision() == 6 && os.width() == 0;
}

// Values formatted per room, so that a row of any length fits the local buffer a chunk at a time.
constexpr int chunkValues = 8;
constexpr std::size_t maxEnd = 64;

}  // namespace

TextOut::TextOut(std::ostream& os) : os(os), file(WholeFile::behind(os)), fast(defaultFormat(os)) {}

// The stream is never used: every path of a block text out goes through room and done.
TextOut::TextOut(std::vector<char>& block) : os(std::cout), file(nullptr), block(&block), fast(true) {}

char* TextOut::room(std::size_t n) {
  if (file) return file->reserve(n);
  if (!block) return local;
  if (block->size() - blockUsed < n) block->resize(std::max(2 * block->size(), blockUsed + n));
  return block->data() + blockUsed;
}

void TextOut::done(const char* start, const char* end) {
  if (file)
    file->commit(static_cast<std::size_t>(end - start));
  else if (block)
    blockUsed += static_cast<std::size_t>(end - start);
  else
    os.write(start, end - start);
}

void TextOut::text(std::string_view s) {
  if (!fast) {
    os << s;
  } else if (file) {
    file->append(s);
  } else if (block) {
    char* at = room(s.size());
    std::copy(s.begin(), s.end(), at);
    done(at, at + s.size());
  } else {
    os.write(s.data(), static_cast<std::streamsize>(s.size()));
  }
}

void TextOut::inParallel(std::size_t count, std::size_t grain,
                         const std::function<void(TextOut&, std::size_t, std::size_t)>& write) {
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t runs = (count + grain - 1) / grain;
  if (!fast || !file || runs < 2) {
    write(*this, 0, count);
    return;
  }
  // A few runs per thread at a time keep the threads busy while the blocks stay small. One thread puts out
  // the last wave's blocks while the others format the next wave into the other set.
  const std::size_t wave = std::min<std::size_t>(runs, 2 * std::size_t(ParallelLoop::threads()));
  std::vector<std::vector<char>> blocks[2];
  std::vector<std::size_t> used[2];
  for (int s = 0; s < 2; ++s) {
    blocks[s].resize(wave);
    used[s].resize(wave);
  }
  auto putOut = [&](int set, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) file->append(std::string_view(blocks[set][k].data(), used[set][k]));
  };
  std::size_t previous = 0;  // blocks of the last wave, not yet put out
  int set = 0;
  for (std::size_t first = 0; first < runs; first += wave, set = 1 - set) {
    const std::size_t n = std::min(wave, runs - first);
    const std::size_t extra = previous > 0 ? 1 : 0;
    ParallelLoop::run(n + extra, [&](std::size_t k) {
      if (k < extra) {
        putOut(1 - set, previous);
        return;
      }
      k -= extra;
      TextOut out(blocks[set][k]);
      const std::size_t run = first + k;
      write(out, run * grain, std::min(count, (run + 1) * grain));
      used[set][k] = out.blockUsed;
    });
    previous = n;
  }
  putOut(1 - set, previous);
}

template <class T>
void TextOut::row(const T* values, int count, std::string_view end) {
  if (!fast) {
    for (int k = 0; k < count; ++k) {
      if (k > 0) os.put(' ');
      os << values[k];
    }
    text(end);
    return;
  }
  static_assert(chunkValues * (numberTextWidth + 1) + maxEnd <= sizeof local);
  // A short end shares the last chunk's room.
  const std::size_t endRoom = end.size() <= maxEnd ? end.size() : 0;
  int k = 0;
  do {
    const int last = std::min(count, k + chunkValues);
    char* const start = room(static_cast<std::size_t>(last - k) * (numberTextWidth + 1) + endRoom);
    char* at = start;
    for (; k < last; ++k) {
      at = numberText(at, values[k]);
      *at++ = ' ';
    }
    if (k == count) {
      if (count > 0) --at;  // no blank after the last value
      if (endRoom > 0) at = std::copy(end.begin(), end.end(), at);
    }
    done(start, at);
  } while (k < count);
  if (endRoom == 0) text(end);
}

template <class I>
void TextOut::header(I n) {
  if (!fast) {
    os << "# " << n << '\n';
    return;
  }
  char* const start = room(numberTextWidth + 3);
  char* at = start;
  *at++ = '#';
  *at++ = ' ';
  at = numberText(at, n);
  *at++ = '\n';
  done(start, at);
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
  if (d > maxSpace) raise<FileFormatError>(where, "Shape file header announces a space beyond " + std::to_string(maxSpace));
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
    if (!readNumber(is, x)) raise<FileFormatError>(where, "Missing or invalid coordinate in shape file");
    out.push_back(x);
  }
}

template <class T>
bool ShapeText::readNumber(std::istream& is, T& x) {
  // The token is taken whole first: the stream's extraction stops inside "nan" and "inf" and cannot go back.
  // The buffer is kept between calls, so a token of any length costs no allocation once it has grown.
  thread_local std::string token;
  token.clear();
  is >> std::ws;
  for (int c = is.peek(); c != std::char_traits<char>::eof() && !std::isspace(c); c = is.peek())
    token.push_back(static_cast<char>(is.get()));
  if (token.empty()) {
    is.setstate(std::ios_base::failbit);
    return false;
  }
  const char* const end = token.data() + token.size();
  const std::from_chars_result read = std::from_chars(token.data(), end, x);
  if (read.ec == std::errc() && read.ptr == end) return true;
  // A plus sign, or a magnitude below the type's range, which the stream takes and the conversion refuses.
  std::istringstream alone(token);
  alone.imbue(is.getloc());
  if (alone >> x && alone.peek() == std::char_traits<char>::eof()) return true;
  is.setstate(std::ios_base::failbit);
  return false;
}

#define VYR_SHAPETEXT(T)                                                        \
  template void TextOut::row<T>(const T*, int, std::string_view);               \
  template void ShapeText::readCoordinates<T>(std::istream&, int, int, std::vector<T>&, const char*); \
  template bool ShapeText::readNumber<T>(std::istream&, T&);
VYR_SHAPETEXT(int)
VYR_SHAPETEXT(float)
VYR_SHAPETEXT(double)
VYR_SHAPETEXT(long double)
#undef VYR_SHAPETEXT
template void TextOut::row<unsigned int>(const unsigned int*, int, std::string_view);
template void TextOut::header<int>(int);
template void TextOut::header<unsigned int>(unsigned int);
