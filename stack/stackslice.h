#pragma once
#include <string>

#include "stack/modelitemowner.h"
#include "stack/registration.h"
#include "stack/slice.h"

class CalibrationCurve;
class Stack;

// A slice placed in a stack: its items, its depth (absolute, or an offset from the slice before it) and
// its registration to the slice before it. Depths are worked out on demand, never cached, so that a
// change of one slice moves every later relative slice at once.
class StackSlice : public ModelItemOwner, public Slice {
public:
  StackSlice();
  StackSlice(const StackSlice& other);
  StackSlice& operator=(const StackSlice& other);
  ~StackSlice() override;

  void setStack(Stack& stack) { this->stack = &stack; }
  Stack* getStack() { return stack; }
  const Stack* getStack() const { return stack; }

  bool isFirstSlice() const;
  bool isLastSlice() const;
  StackSlice& prevSlice();
  const StackSlice& prevSlice() const;
  StackSlice& nextSlice();
  const StackSlice& nextSlice() const;

  void setRegistration(const Registration& registration) { this->registration = registration; }
  const Registration& getRegistration() const { return registration; }
  void setThickness(float thickness) { this->thickness = thickness; }
  float getThickness() const { return thickness; }

  void setAbsolutePosition(float position);
  void setRelativePosition(float position);
  bool useRelativePosition() const { return positionIsRelative; }
  bool usesDefaultPosition() const { return defaultPosition; }
  float getAbsolutePosition() const;
  float getRelativePosition() const;
  // The stored offset of a relative slice (the stack's default for one in the default state).
  float ownOffset() const;
  float offsetIn(const Stack& stack) const;
  // The depth rule, kept here alone: an absolute slice lies at its position, a relative first slice at 0,
  // any other relative slice at its offset past the depth of the slice before it.
  float depthIn(const Stack& stack, bool first, float previousDepth) const;
  float storedPosition() const { return position; }

  const CalibrationCurve* getCalibrationCurve() const { return nullptr; }
  void setCalibrationCurve(const CalibrationCurve*) {}
  void removeCalibrationCurve() {}

  void print(const std::string& label) const;

private:
  Stack* stack = nullptr;
  float thickness = 0.0f;
  float position = 0.0f;
  bool positionIsRelative = true;
  bool defaultPosition = true;
  Registration registration;
};
