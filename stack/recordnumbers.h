#pragma once
#include <string_view>

// Numbers of description-file records, read from the start of a token in place. The results are those of
// the C library's strtol (base 10) and strtod in the classic locale, which the file format has always
// used: leading white space and a sign are taken, reading stops at the first character that cannot go on
// the number, a token that does not begin with one reads as 0, and a value out of range saturates.
class RecordNumbers {
public:
  // `end`, when given, receives the position after the number, or the token's start when it holds none.
  static long toLong(std::string_view token, const char** end = nullptr);
  // toLong narrowed as a cast narrows it.
  static int toInt(std::string_view token, const char** end = nullptr) {
    return static_cast<int>(toLong(token, end));
  }
  static double toDouble(std::string_view token);
};
