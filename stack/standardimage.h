#pragma once
#include <memory>

#include "stack/calibrationcurve.h"
#include "stack/slice.h"

class Stack;

// A slice that shows a calibration standard, with its grey-level calibration curve.
class StandardImage : public Slice {
public:
  StandardImage();
  StandardImage(const StandardImage&) = delete;
  StandardImage& operator=(const StandardImage&) = delete;
  ~StandardImage() override;

  void setStack(Stack& stack) { this->stack = &stack; }
  Stack* getStack() { return stack; }
  const Stack* getStack() const { return stack; }

  // Takes ownership; a curve stored before is deleted.
  void setCalibrationCurve(CalibrationCurve* curve) { calibrationCurve.reset(curve); }
  CalibrationCurve* getCalibrationCurve() { return calibrationCurve.get(); }
  const CalibrationCurve* getCalibrationCurve() const { return calibrationCurve.get(); }
  void deleteCalibrationCurve() { calibrationCurve.reset(); }

private:
  std::unique_ptr<CalibrationCurve> calibrationCurve;
  Stack* stack = nullptr;
};
