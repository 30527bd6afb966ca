/*
 * Lazily fits a polynomial from sample grey levels to sample values, then evaluates it at a given
 * grey level. fitKind turns fit types 0 to 3 into degrees 1 to 4, each needing one more sample
 * than its degree. Any other type gives degree 0 with no sample minimum.
 */
#include "stack/calibrationcurve.h"

#include <iostream>

#include "foundation/valueerror.h"

namespace {

struct FitKind {
  int degree;
  int minSamples;
};

FitKind fitKind(int fitType) {
  switch (fitType) {
    case 0: return {1, 2};
    case 1: return {2, 3};
    case 2: return {3, 4};
    case 3: return {4, 5};
    default: return {0, 0};
  }
}

}  // namespace

CalibrationCurve::CalibrationCurve(const StandardImage& image) : standardImage(&image) {}

CalibrationCurve::~CalibrationCurve() = default;

// The curve takes ownership of the sample.
void CalibrationCurve::addSample(StandardSample* sample) { samples.emplace_back(sample); }

double CalibrationCurve::eval(double greyLevel) const {
  // Only the upper bound is checked: a negative grey level passes.
  if (greyLevel > 255.0) throw ValueError();
  if (needsFit) {
    const FitKind kind = fitKind(fitType);
    // Throwing here leaves needsFit set, so a later eval retries the fit once more samples exist.
    if (static_cast<int>(samples.size()) < kind.minSamples) throw ValueError();
    std::vector<Vector<double>> points;
    Vector<double> values(static_cast<unsigned int>(samples.size()));
    points.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      Vector<double> point(1);
      point[0] = samples[i]->greyLevel;
      points.push_back(point);
      values[static_cast<int>(i)] = samples[i]->value;
    }
    polynomial.reset(kind.degree, 1);
    try {
      polynomial.approximate(points, values, kind.degree);
    } catch (const Exception& error) {
      // Reported, and the curve stays unfitted (isFitted() tells callers that this 0 is no value).
      std::cout << error.getWhat() << error.getWhere();
      return 0.0;
    }
    polynomial.print("", std::cout);
  }
  // Reached only after approximate succeeded or no fit was needed, so a failed fit is retried on
  // the next call.
  needsFit = false;
  Vector<double> point(1);
  point[0] = greyLevel;
  return polynomial.eval(point);
}
