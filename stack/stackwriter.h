#pragma once
#include <ostream>
#include <string>

#include "stack/stackio.h"

class Model;
class Stack;

// Writes a stack (slices, models, items and poses) as a description file. The file is written beside its
// final name and put in place only when complete, so that a failure never leaves half a file where a
// whole one stood.
class StackWriter : public StackIO {
public:
  // The end of every record.
  static const std::string EOL;

  StackWriter() = default;
  ~StackWriter() override = default;

  bool write(const Stack& stack, const std::string& fileName);
  void writeSlices(const Stack& stack, const std::string& directory, std::ostream& out);
  void writeModels(const Stack& stack, std::ostream& out);
  void writePoses(const Stack& stack, std::ostream& out);

  // The stack's names and annotations, refused (ValueError) when one of them would not read back as
  // written: a "#" starts a comment and a line end splits the record.
  static void checkWritable(const Stack& stack);

private:
  void writeHeader(const Stack& stack, std::ostream& out) const;
  void writeModel(const Model& model, std::ostream& out) const;
};
