/*
 * Implements a stack that owns its slices, models and standard images by pointer and deletes them
 * in clear, which the destructor runs. Slices are kept in order, and their neighbours, depths and
 * regularity all follow from that order. Models attach their items to slices when added and detach
 * them when removed. Voxel volumes and label masks are built from the slices, with calibration
 * from the stack's default pixel calibration and slice spacing. Lookups by name or identity return
 * an index, or -1 when nothing matches.
 */
#include "stack/stack.h"

#include <algorithm>
#include <iostream>

#include "foundation/sizeerror.h"
#include "foundation/system.h"
#include "image/image.h"
#include "image/imagereader.h"
#include "image/voxelmatrix.h"
#include "stack/calibrationcurve.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/stackslice.h"
#include "stack/standardimage.h"
#include "stack/stackvolume.h"

namespace {

// Index of the first element whose name equals name exactly, -1 when none.
template <class T>
int findByName(const std::vector<T*>& list, const std::string& name) {
  // The search is linear, so when names repeat the first listed element wins.
  const auto found = std::find_if(list.begin(), list.end(), [&](const T* t) { return t->getName() == name; });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

template <class T>
int findByIdentity(const std::vector<T*>& list, const T& object) {
  // Addresses are compared, so an equal but distinct object is not found.
  const auto found = std::find(list.begin(), list.end(), &object);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// The length unit's scale is set to -6, and every other calibration field keeps its default.
PixelCalibration micrometreCalibration() {
  PixelCalibration calibration;
  LengthUnit unit;
  unit.setScale(-6);
  calibration.setLengthUnit(unit);
  return calibration;
}

}  // namespace

Stack::Stack() : defaultPixelCalibration(micrometreCalibration()) {}

Stack::~Stack() { clear(); }

void Stack::clear() {
  // The items of all slices and models go first, in one linear pass; then the emptied owners.
  std::vector<ModelItemOwner*> owners(slices.begin(), slices.end());
  owners.insert(owners.end(), models.begin(), models.end());
  // deleteItems runs while every owner still exists, before any slice or model below is deleted.
  ModelItemOwner::deleteItems(owners);
  for (StackSlice* slice : slices) delete slice;
  slices.clear();
  for (Model* model : models) delete model;
  models.clear();
  for (StandardImage* image : standardImages) delete image;
  standardImages.clear();
  // The records of the last segmented and last registered slice are reset along with the slices.
  lastSegmentedSlice.clear();
  lastRegisteredSlice.clear();
}

void Stack::setImagesPath(const std::string& path) {
  imagesPath = path;
  // ensureDirSeparator is applied to the stored copy, so the path kept may differ from the one
  // passed in.
  System::ensureDirSeparator(imagesPath);
}

void Stack::setLengthUnit(const LengthUnit& unit) {
  // Only the length unit changes. Each slice's calibration is copied, given the unit and set back,
  // so its pixel sizes stay as they were.
  defaultPixelCalibration.setLengthUnit(unit);
  for (StackSlice* slice : slices) {
    PixelCalibration calibration = slice->getPixelCalibration();
    calibration.setLengthUnit(unit);
    slice->setPixelCalibration(calibration);
  }
}

int Stack::findSlice(const std::string& name) const { return findByName(slices, name); }

int Stack::findSlice(const StackSlice& slice) const { return findByIdentity(slices, slice); }

StackSlice& Stack::getNextSlice(StackSlice& slice) {
  // The non-const overload reuses the const one. The result is either the argument itself or a
  // slice this stack holds through a non-const pointer.
  return const_cast<StackSlice&>(static_cast<const Stack*>(this)->getNextSlice(slice));
}

const StackSlice& Stack::getNextSlice(const StackSlice& slice) const {
  const int i = findSlice(slice);
  // The slice itself comes back when it is last or not listed, so a caller detects the end by
  // comparing addresses.
  if (i < 0 || i + 1 >= getNumSlices()) return slice;
  return *slices[static_cast<std::size_t>(i + 1)];
}

StackSlice& Stack::getPreviousSlice(StackSlice& slice) {
  return const_cast<StackSlice&>(static_cast<const Stack*>(this)->getPreviousSlice(slice));
}

const StackSlice& Stack::getPreviousSlice(const StackSlice& slice) const {
  if (slices.empty()) return slice;
  const int i = findSlice(slice);
  // The first slice counts as its own previous slice.
  if (i == 0) return slice;
  // A slice that is not listed yet counts as following the last one.
  if (i < 0) return *slices.back();
  return *slices[static_cast<std::size_t>(i - 1)];
}

std::vector<float> Stack::getAbsolutePositions() const {
  std::vector<float> depths;
  depths.reserve(slices.size());
  for (std::size_t i = 0; i < slices.size(); ++i) {
    // Each slice computes its depth from whether it is first and from the depth before it, so
    // positions accumulate in order. The first slice gets 0 as its previous depth.
    depths.push_back(slices[i]->depthIn(*this, i == 0, depths.empty() ? 0.0f : depths.back()));
  }
  return depths;
}

bool Stack::isRegular() const {
  // An empty stack is never regular.
  if (slices.empty()) return false;
  const StackSlice& first = *slices.front();
  const unsigned int width = first.width();
  const unsigned int height = first.height();
  for (const StackSlice* slice : slices) {
    if (slice->height() != height || slice->width() != width) return false;
  }
  // Registrations are checked from index 1, so the first slice's registration is ignored.
  for (std::size_t i = 1; i < slices.size(); ++i) {
    const Registration& registration = slices[i]->getRegistration();
    if (registration.getHorShift() != 0 || registration.getVerShift() != 0 || registration.getRotationAngle() != 0.0f) {
      return false;
    }
  }
  // Spacing is compared from index 2 against slice 1. The first slice's relative position is
  // therefore ignored, and a stack of one or two slices always passes this test.
  for (std::size_t i = 2; i < slices.size(); ++i) {
    if (slices[i]->getRelativePosition() != slices[1]->getRelativePosition()) return false;
  }
  return true;
}

void Stack::addSlice(StackSlice& slice) { slices.push_back(&slice); }

// index may equal getNumSlices() to append; any larger index is undefined.
void Stack::addSlice(StackSlice& slice, int index) { slices.insert(slices.begin() + index, &slice); }

void Stack::keepNextSliceDepth(int index) {
  // Nothing is kept for the first or last slice, since the first has no predecessor and the last
  // has no successor.
  if (index <= 0 || index >= getNumSlices() - 1) return;
  StackSlice& next = *slices[static_cast<std::size_t>(index + 1)];
  if (!next.useRelativePosition()) return;
  // Example: with slices at 0, 2 and 5, removing index 1 sets the next slice's relative position
  // to 5 - 0 = 5, so it stays at depth 5.
  const float offset =
      next.getAbsolutePosition() - slices[static_cast<std::size_t>(index - 1)]->getAbsolutePosition();
  next.setRelativePosition(offset);
}

void Stack::deleteSlice(int index) {
  delete removeSlice(index);
}

StackSlice* Stack::removeSlice(int index) {
  // This must run before the erase, while the neighbours of index are still at index - 1 and index
  // + 1.
  keepNextSliceDepth(index);
  StackSlice* slice = slices[static_cast<std::size_t>(index)];
  slices.erase(slices.begin() + index);
  // Ownership passes to the caller, who must delete the slice or add it again.
  return slice;
}

int Stack::findModel(const std::string& name) const { return findByName(models, name); }

int Stack::findModel(const Model& model) const { return findByIdentity(models, model); }

void Stack::addModel(Model& model) {
  models.push_back(&model);
  // Each item of the model is attached to its slice once the model is listed; removeModel undoes
  // this.
  for (int i = 0; i < model.getNumItems(); ++i) model.getItem(i).attachToSlice();
}

void Stack::removeModel(Model& model) {
  // Items are detached even when the model is not listed, and the model is not deleted, so the
  // caller owns it again.
  for (int i = 0; i < model.getNumItems(); ++i) model.getItem(i).detachFromSlice();
  const int index = findModel(model);
  if (index >= 0) models.erase(models.begin() + index);
}

void Stack::deleteModel(int index) {
  Model* model = models[static_cast<std::size_t>(index)];
  models.erase(models.begin() + index);
  delete model;
}

void Stack::deleteAllModels() {
  // Deleting from the back means an erase never shifts the models still to be deleted.
  for (int i = getNumModels() - 1; i >= 0; --i) deleteModel(i);
}

bool Stack::hasGeometryModels(QPrimitive geometry) const {
  return std::any_of(models.begin(), models.end(),
                     [&](const Model* m) { return m->getProperties().getGeometry() == geometry; });
}

bool Stack::hasGeometryModelItems(QPrimitive geometry) const {
  return std::any_of(models.begin(), models.end(), [&](const Model* m) {
    return m->getProperties().getGeometry() == geometry && m->getNumItems() > 0;
  });
}

std::vector<Model*> Stack::listGeometryModels(QPrimitive geometry) const {
  std::vector<Model*> list;
  for (Model* model : models) {
    if (model->getProperties().getGeometry() == geometry) list.push_back(model);
  }
  return list;
}

void Stack::addStandardImage(StandardImage* image) { standardImages.push_back(image); }

CalibrationCurve* Stack::getCalibration(unsigned int index) {
  // index is not checked. The curve pointer that comes back may be null, as the const lookup below
  // allows.
  return standardImages[index]->getCalibrationCurve();
}

CalibrationCurve* Stack::getCalibration(const std::string& name) {
  // This lookup matches the standard image's name, while the const overload matches the curve's
  // name, so the two can find different curves for one name.
  const int index = findByName(standardImages, name);
  return index < 0 ? nullptr : standardImages[static_cast<std::size_t>(index)]->getCalibrationCurve();
}

const CalibrationCurve* Stack::getCalibration(const std::string& name) const {
  for (const StandardImage* image : standardImages) {
    const CalibrationCurve* curve = image->getCalibrationCurve();
    if (curve && curve->getName() == name) return curve;
  }
  return nullptr;
}

void Stack::print(const std::string& label) const {
  if (!label.empty()) std::cout << label << std::endl;
  std::cout << "Name = " << name << std::endl;
  std::cout << "Images path = " << imagesPath << std::endl;
  for (const StackSlice* slice : slices) slice->print(" ");
  for (const Model* model : models) model->print(" ");
}

int Stack::colorContent() const {
  if (slices.empty()) return 5;
  ImageReader reader;
  Image image;
  reader.read(image, slices.front()->getImageSource());
  const ImageColorContent first = image.colorContent();
  // Every slice's image is read in full. The first one whose content differs from slice 0 makes
  // the result ColorContent; otherwise all share the first slice's content.
  for (std::size_t i = 1; i < slices.size(); ++i) {
    reader.read(image, slices[i]->getImageSource());
    if (image.colorContent() != first) return ColorContent;
  }
  return first;
}

template <class T>
VoxelMatrix<T> Stack::toVoxelMatrix(ImageColorContent content) const {
  VoxelMatrix<T> volume;
  // The voxel size comes from the default pixel width and height and the default slice spacing,
  // not from any slice's own calibration.
  stackToVolume(*this, volume, content);
  VoxelCalibration calibration;
  calibration.setLengthUnit(defaultPixelCalibration.getLengthUnit());
  calibration.setVoxelWidth(defaultPixelCalibration.getPixelWidth());
  calibration.setVoxelHeight(defaultPixelCalibration.getPixelHeight());
  calibration.setVoxelDepth(defaultSliceSpacing);
  volume.setVoxelCalibration(calibration);
  return volume;
}

void Stack::writeModelMasks(VoxelMatrix<int>& mask) const {
  // An empty stack raises SizeError instead of producing an empty mask.
  if (slices.empty()) raise<SizeError>("void Stack::writeModelMasks(VoxelMatrix<int>&) const", "The stack has no slices");
  // The mask takes the first slice's width and height and has one plane per slice, all set to
  // zero.
  mask.setSize(static_cast<int>(getFirstSlice().width()), static_cast<int>(getFirstSlice().height()), getNumSlices());
  mask.setZeros();
  VoxelCalibration calibration;
  calibration.setVoxelHeight(defaultPixelCalibration.getPixelWidth());
  calibration.setVoxelWidth(defaultPixelCalibration.getPixelHeight());
  calibration.setVoxelDepth(defaultSliceSpacing);
  mask.setVoxelCalibration(calibration);
  // Model m is written with label m + 1, so 0 stays background. Where models share voxels, a later
  // model overwrites an earlier one.
  for (int m = 0; m < getNumModels(); ++m) writeModelMask(mask, getModel(m), m + 1);
}

void Stack::writeModelMask(VoxelMatrix<int>& mask, const Model& model, int value) const {
  for (int i = 0; i < model.getNumItems(); ++i) writeModelItemMask(mask, model.getItem(i), value);
}

void Stack::writeModelItemMask(VoxelMatrix<int>& mask, const ModelItem& item, int value) const {
  // Only what lies inside the mask is marked: an item of a slice outside the stack, or a vertex beyond the
  // first slice's size, is left out.
  const int plane = item.getSlice() ? findSlice(*item.getSlice()) : -1;
  if (plane < 0) return;
  const Vertices<int>& vertices = item.getVertices();
  for (int k = 0; k < vertices.getNumVertices(); ++k) {
    const int x = vertices[k][0];
    const int y = vertices[k][1];
    // Only the vertices themselves are marked, not the area or edges between them.
    if (mask.contains(x, y, plane)) mask(x, y, plane) = value;
  }
}

// Only these four element types are instantiated, so toVoxelMatrix can be used outside this file
// with no others.
template VoxelMatrix<int> Stack::toVoxelMatrix<int>(ImageColorContent) const;
template VoxelMatrix<float> Stack::toVoxelMatrix<float>(ImageColorContent) const;
template VoxelMatrix<double> Stack::toVoxelMatrix<double>(ImageColorContent) const;
template VoxelMatrix<long double> Stack::toVoxelMatrix<long double>(ImageColorContent) const;
