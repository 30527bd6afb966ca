/*
 * Works out where a stack slice sits among its neighbours and at what depth, asking the owning
 * stack for the slice's index each time instead of storing it. Copies take the slice's own data
 * (thickness, position mode, registration) but neither the stack link nor the owned items, so a
 * copy starts detached. Depth queries walk back through the stack to the nearest absolute slice
 * and then apply depthIn forward. Without a stack, prevSlice and nextSlice return the slice
 * itself. print writes these derived values to standard output.
 */
#include "stack/stackslice.h"

#include <iostream>

#include "stack/stack.h"

StackSlice::StackSlice() = default;

// ModelItemOwner is default-constructed, so the copy owns no items, and stack keeps its nullptr
// initializer, so the copy belongs to no stack.
StackSlice::StackSlice(const StackSlice& other)
    : ModelItemOwner(),
      Slice(other),
      thickness(other.thickness),
      position(other.position),
      positionIsRelative(other.positionIsRelative),
      defaultPosition(other.defaultPosition),
      registration(other.registration) {}

StackSlice& StackSlice::operator=(const StackSlice& other) {
  // Without this guard, removeAllItems would also clear the items of the very object being copied
  // from.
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

// A slice without a stack is neither first nor last.
bool StackSlice::isFirstSlice() const { return stack && stack->findSlice(*this) == 0; }

bool StackSlice::isLastSlice() const {
  return stack && stack->findSlice(*this) + 1 == stack->getNumSlices();
}

StackSlice& StackSlice::prevSlice() { return stack ? stack->getPreviousSlice(*this) : *this; }
const StackSlice& StackSlice::prevSlice() const { return stack ? stack->getPreviousSlice(*this) : *this; }
StackSlice& StackSlice::nextSlice() { return stack ? stack->getNextSlice(*this) : *this; }
const StackSlice& StackSlice::nextSlice() const { return stack ? stack->getNextSlice(*this) : *this; }

// Leaving the default state here means offsetIn returns the stored value from now on instead of
// the stack's default.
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

// Without a stack, the stored position is the only offset there is.
float StackSlice::ownOffset() const { return stack ? offsetIn(*stack) : position; }

float StackSlice::offsetIn(const Stack& stack) const {
  // In the default state the stored position is ignored, so changing the stack's default moves
  // every such slice.
  return defaultPosition ? stack.getDefaultRelativePosition() : position;
}

// Example: a relative slice with offset 2 after a slice at depth 5 lies at 7, while an absolute
// slice ignores previousDepth.
float StackSlice::depthIn(const Stack& stack, bool first, float previousDepth) const {
  if (!positionIsRelative) return position;
  return first ? 0.0f : offsetIn(stack) + previousDepth;
}

float StackSlice::getAbsolutePosition() const {
  if (!positionIsRelative) return position;
  // A relative slice with no stack has no slice before it, so it lies at 0.
  if (!stack) return 0.0f;
  // A slice outside the stack follows its last slice; one outside an empty stack is a first slice.
  const int index = stack->findSlice(*this);
  // An index below zero means the stack does not list this slice; it is then placed after the
  // stack's last slice.
  const int before = index < 0 ? stack->getNumSlices() : index;
  if (before == 0) return depthIn(*stack, true, 0.0f);
  // Only the slices back to the nearest absolute one, or to the first one, take part.
  int base = before - 1;
  while (base > 0 && stack->getSlice(base).useRelativePosition()) --base;
  // Example: slice 0 absolute at 10, slices 1 and 2 relative with offsets 2 and 3; for slice 2 the
  // base is 0, depth starts at 10, slice 1 makes it 12, and the result is 15.
  float depth = stack->getSlice(base).depthIn(*stack, base == 0, 0.0f);
  for (int i = base + 1; i < before; ++i) depth = stack->getSlice(i).depthIn(*stack, false, depth);
  return depthIn(*stack, false, depth);
}

float StackSlice::getRelativePosition() const {
  if (positionIsRelative) return ownOffset();
  // An absolute slice's relative position is its gap to the slice before it, e.g. 15 after a slice
  // at 12 gives 3; with no stack, an empty stack or as the first slice the gap is 0.
  if (!stack || stack->getNumSlices() == 0 || stack->findSlice(*this) == 0) return 0.0f;
  return getAbsolutePosition() - prevSlice().getAbsolutePosition();
}

void StackSlice::print(const std::string& label) const {
  // The label line is printed only for a non-empty label.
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
