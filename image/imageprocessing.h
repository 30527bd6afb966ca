#pragma once
#include "image/image.h"

// A transform of images; applying one never changes its settings.
class ImageProcessing {
public:
  virtual ~ImageProcessing() = default;
  virtual void apply(Image& image) const = 0;
  virtual void apply(Image& result, const Image& source) const = 0;
};
