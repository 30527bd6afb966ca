/*
 * Checks paths with stat, which follows symbolic links, before use; open checks the path first and
 * then opens it by name, as two separate lookups.
 */
#include "image/inputfile.h"
#include <sys/stat.h>

bool InputFile::isRegular(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::int64_t InputFile::size(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

bool InputFile::open(std::ifstream& stream, const std::string& path) {
  if (!isRegular(path)) return false;
  stream.open(path, std::ios::in | std::ios::binary);
  return stream.is_open();
}
