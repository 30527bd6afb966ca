/*
 * Implements the reader's cursor. Each setter makes one object current and nulls the pointers that
 * cannot go with it, so a MODEL record, for instance, ends any current slice or item. Model and
 * slice names are found through a cached map per stack that records each name's first index. The
 * map grows only by the entries appended since the last lookup, and when the cache turns out stale
 * the search falls back to the stack's own.
 */
#include "stack/stackiocontext.h"

#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/stack.h"
#include "stack/stackslice.h"

// A new stack invalidates both name indexes, since they held positions in the previous stack.
void StackIOContext::setStack(Stack* stack) {
  this->stack = stack;
  modelIndex = NameIndex();
  sliceIndex = NameIndex();
}

// The sample is cleared, but the standard image and calibration curve stay current.
void StackIOContext::setSlice(StackSlice* slice) {
  this->slice = slice;
  model = nullptr;
  item = nullptr;
  sample = nullptr;
}

void StackIOContext::setModel(Model* model) {
  this->model = model;
  slice = nullptr;
  item = nullptr;
}

void StackIOContext::setItem(ModelItem* item) {
  this->item = item;
  model = nullptr;
  slice = nullptr;
}

void StackIOContext::setStandardImage(StandardImage* image) {
  standardImage = image;
  item = nullptr;
  slice = nullptr;
  model = nullptr;
  calibrationCurve = nullptr;
}

void StackIOContext::setCalibrationCurve(CalibrationCurve* curve) {
  calibrationCurve = curve;
  standardImage = nullptr;
  slice = nullptr;
}

void StackIOContext::setSample(StandardSample* sample) {
  this->sample = sample;
  model = nullptr;
  item = nullptr;
  standardImage = nullptr;
  slice = nullptr;
}

ModelProperties* StackIOContext::getModelProperties() const { return model ? &model->getProperties() : nullptr; }

// setModel and setItem clear each other, so at most one of these branches can apply: the model's
// item defaults after MODEL, the item's own after MODELITEM.
ModelItemProperties* StackIOContext::getModelItemProperties() const {
  if (model) return &model->getItemProperties();
  if (item) return &item->getProperties();
  return nullptr;
}

template <class Get>
int StackIOContext::lookUp(NameIndex& index, int count, std::string_view name, Get nameAt) {
  // The reader only appends, so the names past the indexed ones are the new ones; anything else means the
  // list changed under the index, which is then rebuilt.
  if (count < index.indexed) index = NameIndex();
  // emplace keeps an existing key, so for duplicate names the map holds the earliest index; with 3
  // names indexed and a count of 5, only positions 3 and 4 are added.
  for (; index.indexed < count; ++index.indexed) index.first.emplace(nameAt(index.indexed), index.indexed);
  const auto found = index.first.find(name);
  if (found == index.first.end()) return -1;
  // A renamed entry would make the index lie: trust it only when the name still matches.
  if (nameAt(found->second) == name) return found->second;
  // -2 tells the caller to fall back to a full search; -1 above means the name is not there at
  // all.
  return -2;
}

int StackIOContext::findModel(std::string_view name) {
  if (!stack) return -1;
  const int index = lookUp(modelIndex, stack->getNumModels(), name, [&](int i) -> const std::string& { return stack->getModel(i).getName(); });
  // -1 and real indices are final; only -2 falls back to the stack's linear findModel.
  return index >= -1 ? index : stack->findModel(std::string(name));
}

int StackIOContext::findSlice(std::string_view name) {
  if (!stack) return -1;
  const int index = lookUp(sliceIndex, stack->getNumSlices(), name, [&](int i) -> const std::string& { return stack->getSlice(i).getName(); });
  return index >= -1 ? index : stack->findSlice(std::string(name));
}
