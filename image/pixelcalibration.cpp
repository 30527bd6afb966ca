/*
 * Holds width, height and aspect, each with an unknown flag; setters store a value and mark it
 * known, and clear resets all three to 1 and unknown.
 */
#include "image/pixelcalibration.h"
#include <cmath>

PixelCalibration::PixelCalibration() { clear(); }

void PixelCalibration::clear() {
  pixelWidth = 1.0f;
  pixelHeight = 1.0f;
  aspectRatio = 1.0f;
  widthUnknown = true;
  heightUnknown = true;
  aspectUnknown = true;
  lengthUnit.setScale(0);
}

void PixelCalibration::setPixelWidth(float width) {
  pixelWidth = width;
  widthUnknown = false;
}

void PixelCalibration::setPixelHeight(float height) {
  pixelHeight = height;
  heightUnknown = false;
}

void PixelCalibration::setAspectRatio(float aspect) {
  aspectRatio = aspect;
  aspectUnknown = false;
}

Vector<float> PixelCalibration::getPixelSize() const {
  Vector<float> size(2);
  size[0] = pixelHeight;
  size[1] = pixelWidth;
  return size;
}

float PixelCalibration::pixelDiagonal() const {
  return std::sqrt(pixelWidth * pixelWidth + pixelHeight * pixelHeight);
}

// Writes at most one value and never a flag, so a derived value is derived again by the next call.
bool PixelCalibration::compute() {
  if (!aspectUnknown) {
    // With the aspect known: if both sizes are known, nothing changes and false is returned; if
    // both are unknown, height is derived from the default width 1, so it equals the aspect.
    if (widthUnknown == heightUnknown) {
      if (!widthUnknown) return false;
      pixelHeight = aspectRatio * pixelWidth;
    } else if (widthUnknown) {
      // Example: height 2 with aspect 0.5 gives width 4.
      pixelWidth = pixelHeight / aspectRatio;
    } else {
      pixelHeight = aspectRatio * pixelWidth;
    }
    return true;
  }
  // Without an aspect, a single known size is copied to the other; with both known, the aspect
  // becomes height / width, so 3 / 2 gives 1.5.
  if (widthUnknown && heightUnknown) return false;
  if (widthUnknown)
    pixelWidth = pixelHeight;
  else if (heightUnknown)
    pixelHeight = pixelWidth;
  else
    aspectRatio = pixelHeight / pixelWidth;
  return true;
}

bool PixelCalibration::operator==(const PixelCalibration& other) const {
  // The unknown flags and the length unit take no part in equality.
  return pixelWidth == other.pixelWidth && pixelHeight == other.pixelHeight && aspectRatio == other.aspectRatio;
}
