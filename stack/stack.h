/*
 * Holds the whole document in memory: a vector of slice pointers whose index is the slice's place
 * in the stack, a vector of model pointers, the standard images that carry calibration curves, and
 * stack-wide defaults. Slices and models are reached by position, and name or object lookups
 * return such a position. The length unit is read from the default pixel calibration, so replacing
 * that calibration replaces the unit too. The reader gives each new slice a copy of the defaults
 * as they stand at that moment, so a later change of a default leaves existing slices alone.
 */
#pragma once
#include <string>
#include <vector>

#include "foundation/lengthunit.h"
#include "image/pixelcalibration.h"
#include "stack/modelproperties.h"
#include "stack/poseowner.h"

class CalibrationCurve;
class Model;
class ModelItem;
template <class T>
class VoxelMatrix;
// An opaque enum declaration with its underlying type lets toVoxelMatrix name ImageColorContent
// without the header that defines its values.
enum ImageColorContent : int;
class StackSlice;
class StandardImage;

// The document: an ordered list of slices, the models drawn on them, the standard images with their
// calibration curves, the display poses and the settings that hold for the whole stack.
class Stack : public PoseOwner {
public:
  Stack();
  ~Stack() override;

  void clear();

  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }
  void setAnnotation(const std::string& annotation) { this->annotation = annotation; }
  const std::string& getAnnotation() const { return annotation; }
  void setImagesPath(const std::string& path);
  const std::string& getImagesPath() const { return imagesPath; }
  void setAbsoluteImagesPathPolicy(bool policy) { absoluteImagesPathPolicy = policy; }
  bool getAbsoluteImagesPathPolicy() const { return absoluteImagesPathPolicy; }

  // There is no length-unit field of its own: the unit is the one held inside
  // defaultPixelCalibration.
  const LengthUnit& getLengthUnit() const { return defaultPixelCalibration.getLengthUnit(); }
  void setLengthUnit(const LengthUnit& unit);
  void setDefaultSliceSpacing(float spacing) { defaultSliceSpacing = spacing; }
  float getDefaultSliceSpacing() const { return defaultSliceSpacing; }
  void setDefaultRelativePosition(float position) { defaultSliceSpacing = position; }
  float getDefaultRelativePosition() const { return defaultSliceSpacing; }
  void setDefaultSliceThickness(float thickness) { defaultSliceThickness = thickness; }
  float getDefaultSliceThickness() const { return defaultSliceThickness; }
  void setInvertedZAxis(bool inverted) { invertedZAxis = inverted; }
  bool hasInvertedZAxis() const { return invertedZAxis; }
  // Replaces the whole calibration, length unit included, since getLengthUnit reads the unit from
  // here.
  void setDefaultPixelCalibration(const PixelCalibration& calibration) { defaultPixelCalibration = calibration; }
  const PixelCalibration& getDefaultPixelCalibration() const { return defaultPixelCalibration; }

  // The count is an int taken from a size_t vector; valid indices run from 0 to getNumSlices()
  // minus one, in stack order.
  int getNumSlices() const { return static_cast<int>(slices.size()); }
  int getSize() const { return getNumSlices(); }
  int findSlice(const std::string& name) const;
  int findSlice(const StackSlice& slice) const;
  // This is unchecked operator[] on the vector, so i must lie in [0, getNumSlices()).
  StackSlice& getSlice(int i) { return *slices[static_cast<std::size_t>(i)]; }
  const StackSlice& getSlice(int i) const { return *slices[static_cast<std::size_t>(i)]; }
  // front and back need at least one slice; on an empty stack they are undefined.
  StackSlice& getFirstSlice() { return *slices.front(); }
  const StackSlice& getFirstSlice() const { return *slices.front(); }
  StackSlice& getLastSlice() { return *slices.back(); }
  const StackSlice& getLastSlice() const { return *slices.back(); }
  StackSlice& getNextSlice(StackSlice& slice);
  const StackSlice& getNextSlice(const StackSlice& slice) const;
  StackSlice& getPreviousSlice(StackSlice& slice);
  const StackSlice& getPreviousSlice(const StackSlice& slice) const;
  // The absolute depth of every slice in stack order, in one pass; equal to getAbsolutePosition of each.
  std::vector<float> getAbsolutePositions() const;
  bool isRegular() const;

  void addSlice(StackSlice& slice);
  void addSlice(StackSlice& slice, int index);
  void deleteSlice(int index);
  StackSlice* removeSlice(int index);

  int getNumModels() const { return static_cast<int>(models.size()); }
  int findModel(const std::string& name) const;
  int findModel(const Model& model) const;
  // This is unchecked like getSlice: i must lie in [0, getNumModels()).
  Model& getModel(int i) { return *models[static_cast<std::size_t>(i)]; }
  const Model& getModel(int i) const { return *models[static_cast<std::size_t>(i)]; }
  // The reader calls this with a freshly built model and then releases its own unique_ptr, keeping
  // the pointer only as the context's current model.
  void addModel(Model& model);
  void removeModel(Model& model);
  void deleteModel(int index);
  void deleteAllModels();
  bool hasGeometryModels(QPrimitive geometry) const;
  bool hasGeometryModelItems(QPrimitive geometry) const;
  std::vector<Model*> listGeometryModels(QPrimitive geometry) const;

  // The pointer is kept; the reader passes image.get() and releases its unique_ptr right after
  // this call.
  void addStandardImage(StandardImage* image);
  // The unsigned index is unchecked; getNumCalibration gives its bound.
  StandardImage& getStandardImage(unsigned int i) { return *standardImages[i]; }
  const StandardImage& getStandardImage(unsigned int i) const { return *standardImages[i]; }
  // One count serves both images and calibrations: it is the number of standard images.
  unsigned int getNumCalibration() const { return static_cast<unsigned int>(standardImages.size()); }
  CalibrationCurve* getCalibration(unsigned int index);
  CalibrationCurve* getCalibration(const std::string& name);
  const CalibrationCurve* getCalibration(const std::string& name) const;

  // The slice is held by name, not by index; the reader stores the token without checking that
  // such a slice exists.
  void setLastSegmentedSlice(const std::string& name) { lastSegmentedSlice = name; }
  const std::string& getLastSegmentedSlice() const { return lastSegmentedSlice; }
  void setLastRegisteredSlice(const std::string& name) { lastRegisteredSlice = name; }
  const std::string& getLastRegisteredSlice() const { return lastRegisteredSlice; }

  void print(const std::string& label) const;

  // Conversions to volumes. The colour content is that of ImageColorContent, 5 for a stack without slices.
  int colorContent() const;
  template <class T>
  VoxelMatrix<T> toVoxelMatrix(ImageColorContent content) const;
  void writeModelMasks(VoxelMatrix<int>& mask) const;
  void writeModelMask(VoxelMatrix<int>& mask, const Model& model, int value) const;
  void writeModelItemMask(VoxelMatrix<int>& mask, const ModelItem& item, int value) const;

private:
  void keepNextSliceDepth(int index);

  std::string name;
  std::string annotation;
  std::string imagesPath;
  // When false, relative image paths are taken relative to the stack; files before format 1.01 set
  // this from their images path record.
  bool absoluteImagesPathPolicy = false;
  // Vector order is stack order; the positions here are what findSlice returns and getSlice takes.
  std::vector<StackSlice*> slices;
  std::vector<Model*> models;
  // Both defaults stay zero until set.
  float defaultSliceThickness = 0.0f;
  float defaultSliceSpacing = 0.0f;
  bool invertedZAxis = false;
  // Besides pixel sizes, this also holds the stack's length unit.
  PixelCalibration defaultPixelCalibration;
  std::vector<StandardImage*> standardImages;
  std::string lastSegmentedSlice;
  std::string lastRegisteredSlice;
};
