#pragma once
#include <cstdint>
#include <fstream>
#include <string>

// Opening of files named by outside input: only regular files are opened, so that a FIFO or a device named
// in a description file can neither hang the reader nor feed it endlessly.
class InputFile {
public:
  static bool isRegular(const std::string& path);
  // The size in bytes of a regular file, -1 when there is none.
  static std::int64_t size(const std::string& path);
  // Opens a regular file for binary reading; false when it is not one or cannot be opened.
  static bool open(std::ifstream& stream, const std::string& path);
};
