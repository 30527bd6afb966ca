#pragma once
#include "foundation/exception.h"

// An error that concerns one file, whose name it carries and prints.
class FileError : public Exception {
public:
  FileError();

  void setFile(const std::string& file) { this->file = file; }
  const std::string& getFile() const { return file; }

  void print(std::ostream& stream) const override;

private:
  std::string file;
};
