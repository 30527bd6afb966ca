#pragma once
#include <string>
#include <vector>

// Small text operations shared by the libraries.
class StringTools {
public:
  StringTools() {}

  // The maximal runs of text without a delimiter character, in order; never an empty token. The text is
  // read up to its first NUL character.
  static std::vector<std::string> tokenize(const std::string& text, const std::string& delimiters);
  static std::string toString(int value);
  // Right-aligned in at least width characters; the fill goes before a minus sign ("00-7").
  static std::string toString(int value, int width, char fill);
};
