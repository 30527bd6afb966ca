#pragma once
#include <ostream>
#include <string>

#include "stack/stackio.h"

class Model;
class PixelCalibration;
class Stack;
template <class T>
class VoxelMatrix;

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

  // The same as saveVolumeAsStack; it does not use the writer it is called on.
  template <class T>
  void saveAsStack(const VoxelMatrix<T>& volume, const std::string& baseName, const std::string& imagesPath,
                   const std::string& descriptionPath, const PixelCalibration& calibration, float spacing);

private:
  void writeHeader(const Stack& stack, std::ostream& out) const;
  void writeModel(const Model& model, std::ostream& out) const;
};
