/*
 * Default sentence for file errors, and the file name added to printed reports.
 */
#include "foundation/fileerror.h"

#include <ostream>

FileError::FileError() { setWhat("Undocumented file error"); }

void FileError::print(std::ostream& stream) const {
  Exception::print(stream);
  stream << "  Filename: " << file << std::endl;
}
