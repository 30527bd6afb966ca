#include "stack/stackslice.h"

#include <iostream>

#include "stack/stack.h"

StackSlice::StackSlice() = default;

StackSlice::StackSlice(const StackSlice& other)
    : ModelItemOwner(),
      Slice(other),
      thickness(other.thickness),
      position(other.position),
      positionIsRelative(other.positionIsRelative),
      defaultPosition(other.defaultPosition),
      registration(other.registration) {}

StackSlice& StackSlice::operator=(const StackSlice& other) {
  if (this == &other) return *this;
  // The copy leaves its stack and its items; the items stay alive and listed by their models.
  stack = nullptr;
  removeAllItems();
  Slice::operator=(other);
  thickness = other.thickness;
  position = other.position;
  positionIsRelative = other.positionIsRelative;
  defaultPosition = other.defaultPosition;
  registration = other.registration;
  return *this;
}

StackSlice::~StackSlice() = default;

bool StackSlice::isFirstSlice() const { return stack && stack->findSlice(*this) == 0; }

bool StackSlice::isLastSlice() const {
  return stack && stack->findSlice(*this) + 1 == stack->getNumSlices();
}

StackSlice& StackSlice::prevSlice() { return stack ? stack->getPreviousSlice(*this) : *this; }
const StackSlice& StackSlice::prevSlice() const { return stack ? stack->getPreviousSlice(*this) : *this; }
StackSlice& StackSlice::nextSlice() { return stack ? stack->getNextSlice(*this) : *this; }
const StackSlice& StackSlice::nextSlice() const { return stack ? stack->getNextSlice(*this) : *this; }

void StackSlice::setAbsolutePosition(float position) {
  this->position = position;
  positionIsRelative = false;
  defaultPosition = false;
}

void StackSlice::setRelativePosition(float position) {
  this->position = position;
  positionIsRelative = true;
  defaultPosition = false;
}

float StackSlice::ownOffset() const { return stack ? offsetIn(*stack) : position; }

float StackSlice::offsetIn(const Stack& stack) const {
  return defaultPosition ? stack.getDefaultRelativePosition() : position;
}

float StackSlice::getAbsolutePosition() const {
  if (!positionIsRelative) return position;
  if (!stack) return 0.0f;
  const int n = stack->getNumSlices();
  const int index = stack->findSlice(*this);
  // The first slice, and a slice whose previous slice would be itself (not listed in an empty stack).
  if (index == 0 || n == 0) return 0.0f;
  // Walk back by index to the nearest absolute slice or to the first one, then add the offsets up forward
  // from there, in the order the recursive definition adds them.
  int base = (index < 0 ? n : index) - 1;
  while (base > 0 && stack->getSlice(base).useRelativePosition()) --base;
  const StackSlice& baseSlice = stack->getSlice(base);
  float depth = baseSlice.useRelativePosition() ? 0.0f : baseSlice.position;
  for (int i = base + 1; i < (index < 0 ? n : index); ++i) depth = stack->getSlice(i).offsetIn(*stack) + depth;
  return offsetIn(*stack) + depth;
}

float StackSlice::getRelativePosition() const {
  if (positionIsRelative) return ownOffset();
  if (!stack || stack->getNumSlices() == 0 || stack->findSlice(*this) == 0) return 0.0f;
  return getAbsolutePosition() - prevSlice().getAbsolutePosition();
}

void StackSlice::print(const std::string& label) const {
  if (!label.empty()) std::cout << label << std::endl;
  std::cout << "Name = " << getName() << std::endl;
  std::cout << "  Prev = " << prevSlice().getName() << std::endl;
  std::cout << "  Succ = " << nextSlice().getName() << std::endl;
  std::cout << "  Rel/Abs position = " << getRelativePosition() << " / " << getAbsolutePosition() << " "
            << (useRelativePosition() ? "[Relative]" : "[Absolute]") << std::endl;
  const PixelCalibration& calibration = getPixelCalibration();
  std::cout << "  Aspect ratio = " << calibration.getAspectRatio() << std::endl;
  std::cout << "  Pixel width  = " << calibration.getPixelWidth() << std::endl;
  std::cout << "  Pixel height = " << calibration.getPixelHeight() << std::endl;
  std::cout << "  Corrected width = " << width() << std::endl;
  std::cout << "  Corrected height = " << height() << std::endl;
  std::cout << "  Number of items = " << getNumItems() << std::endl;
}
