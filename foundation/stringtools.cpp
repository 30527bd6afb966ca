/*
 * Splits text into tokens at delimiter characters, and formats integers through a string stream.
 */
#include "foundation/stringtools.h"

#include <cstring>
#include <iomanip>
#include <sstream>

std::vector<std::string> StringTools::tokenize(const std::string& text, const std::string& delimiters) {
  // Only the part before the first NUL counts, as for a C string.
  const std::string::size_type length = std::strlen(text.c_str());
  // Built from c_str, so the delimiter set also ends at its first NUL.
  const std::string delims(delimiters.c_str());
  std::vector<std::string> tokens;
  std::string::size_type pos = 0;
  while (pos < length) {
    const std::string::size_type begin = text.find_first_not_of(delims, pos);
    // begin can pass length when only delimiters remain before the NUL but text follows it. For
    // example, "a,,b" with "," gives "a" and "b".
    if (begin == std::string::npos || begin >= length) break;
    std::string::size_type end = text.find_first_of(delims, begin);
    if (end == std::string::npos || end > length) end = length;
    tokens.push_back(text.substr(begin, end - begin));
    pos = end;
  }
  return tokens;
}

std::string StringTools::toString(int value) {
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

std::string StringTools::toString(int value, int width, char fill) {
  std::ostringstream stream;
  // setw applies to this one insertion; a value wider than width is not cut.
  stream << std::setw(width) << std::setfill(fill) << value;
  return stream.str();
}
