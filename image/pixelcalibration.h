#pragma once
#include "foundation/lengthunit.h"
#include "linalg/tovelvector.h"

// The physical size of one pixel. Each of width, height and aspect ratio (height / width) may still be
// unknown; compute() derives the one that was not given from the others.
class PixelCalibration {
public:
  PixelCalibration();

  void clear();

  void setPixelWidth(float width);
  void setPixelHeight(float height);
  void setAspectRatio(float aspect);
  float getPixelWidth() const { return pixelWidth; }
  float getPixelHeight() const { return pixelHeight; }
  float getAspectRatio() const { return aspectRatio; }

  void setLengthUnit(const LengthUnit& unit) { lengthUnit = unit; }
  const LengthUnit& getLengthUnit() const { return lengthUnit; }

  // {height, width}
  Vector<float> getPixelSize() const;
  float pixelDiagonal() const;

  bool compute();

  bool operator==(const PixelCalibration& other) const;
  bool operator!=(const PixelCalibration& other) const { return !(*this == other); }

private:
  float pixelWidth;
  float pixelHeight;
  float aspectRatio;
  bool widthUnknown;
  bool heightUnknown;
  bool aspectUnknown;
  LengthUnit lengthUnit;
};
