#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "stack/stackio.h"

class CalibrationCurve;
class Model;
class ModelItem;
class ModelItemProperties;
class ModelProperties;
class Pose;
class Stack;
class StackSlice;
class StandardImage;
struct StandardSample;

// The reader's current position in the document. Making one object current clears the objects that
// cannot go with it, so that records of one object never act on another.
class StackIOContext {
public:
  StackIOContext() = default;

  void setStackFilename(const std::string& name) { stackFilename = name; }
  const std::string& getStackFilename() const { return stackFilename; }
  void setImagesPath(const std::string& path) { imagesPath = path; }
  const std::string& getImagesPath() const { return imagesPath; }

  void setStack(Stack* stack);
  Stack* getStack() const { return stack; }
  void setPose(Pose* pose) { this->pose = pose; }
  Pose* getPose() const { return pose; }

  void setSlice(StackSlice* slice);
  void setModel(Model* model);
  void setItem(ModelItem* item);
  void setStandardImage(StandardImage* image);
  void setCalibrationCurve(CalibrationCurve* curve);
  void setSample(StandardSample* sample);
  StackSlice* getSlice() const { return slice; }
  Model* getModel() const { return model; }
  ModelItem* getItem() const { return item; }
  StandardImage* getStandardImage() const { return standardImage; }
  CalibrationCurve* getCalibrationCurve() const { return calibrationCurve; }
  StandardSample* getSample() const { return sample; }

  ModelProperties* getModelProperties() const;
  ModelItemProperties* getModelItemProperties() const;

  // Index of the first model or slice of the current stack with that name, -1 when none. Kept as a
  // name index that follows the stack's growth, so that a file of many items reads in linear time.
  int findModel(std::string_view name);
  int findSlice(std::string_view name);

private:
  struct NameIndex {
    std::unordered_map<std::string, int, StackIO::TextHash, std::equal_to<>> first;
    int indexed = 0;
  };
  template <class Get>
  static int lookUp(NameIndex& index, int count, std::string_view name, Get nameAt);

  std::string imagesPath;
  std::string stackFilename;
  Stack* stack = nullptr;
  StackSlice* slice = nullptr;
  Model* model = nullptr;
  ModelItem* item = nullptr;
  Pose* pose = nullptr;
  StandardImage* standardImage = nullptr;
  CalibrationCurve* calibrationCurve = nullptr;
  StandardSample* sample = nullptr;
  NameIndex modelIndex;
  NameIndex sliceIndex;
};
