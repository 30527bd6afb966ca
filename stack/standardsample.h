#pragma once
#include <string>

#include "geometry/boundingbox.h"

// One calibration sample: a rectangle of a standard image with its grey level and known value.
struct StandardSample {
  std::string name = "<?>";
  BoundingBox<int> box;
  double greyLevel = 0.0;
  double value = 0.0;
};
