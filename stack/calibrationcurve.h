#pragma once
#include <memory>
#include <string>
#include <vector>

#include "linalg/polynomial.h"
#include "stack/standardsample.h"

class StandardImage;
class StackReader;

// The grey-level calibration curve of a standard image: samples with known values and the polynomial
// fitted through them. The fit is made on the first evaluation and reused until the kind changes.
class CalibrationCurve {
public:
  explicit CalibrationCurve(const StandardImage& image);
  CalibrationCurve(const CalibrationCurve&) = delete;
  CalibrationCurve& operator=(const CalibrationCurve&) = delete;
  ~CalibrationCurve();

  const std::string& getName() const { return name; }
  int getFitType() const { return fitType; }
  const StandardImage& getStandardImage() const { return *standardImage; }
  int getNumSamples() const { return static_cast<int>(samples.size()); }
  const StandardSample& getSample(int i) const { return *samples[static_cast<std::size_t>(i)]; }

  void addSample(StandardSample* sample);
  void computeSampleGrayLevels() {}
  double eval(double greyLevel) const;
  // False until a fit has succeeded, and again after a fit failed: eval then returned 0, not a value.
  bool isFitted() const { return !needsFit; }

private:
  friend class StackReader;

  std::string name;
  int fitType = 0;
  mutable Polynomial<double> polynomial;
  const StandardImage* standardImage;
  std::vector<std::unique_ptr<StandardSample>> samples;
  mutable bool needsFit = true;
};
