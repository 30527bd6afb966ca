#pragma once
#include <memory>
#include <string>

#include "geometry/boundingbox.h"
#include "image/pixelcalibration.h"

class Image;
class ImageSource;

// An image slice by itself: a name, an annotation, a pixel calibration and the source of its pixels.
// The slice always owns a clone of its source, so that callers can hand it temporaries.
class Slice {
public:
  Slice();
  Slice(const Slice& other);
  Slice& operator=(const Slice& other);
  virtual ~Slice();

  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }
  void setAnnotation(const std::string& annotation) { this->annotation = annotation; }
  const std::string& getAnnotation() const { return annotation; }

  void setImageSource(const ImageSource& source);
  const ImageSource& getImageSource() const;
  bool hasImageSource() const { return imageSource != nullptr; }
  bool isEmpty() const;

  void setPixelCalibration(const PixelCalibration& calibration) { pixelCalibration = calibration; }
  const PixelCalibration& getPixelCalibration() const { return pixelCalibration; }

  // The image size with square pixels of the larger pixel side.
  unsigned int width() const;
  unsigned int height() const;
  BoundingBox<int> boundingBox() const;
  void sizeForSize(unsigned int& w, unsigned int& h) const;
  void load(Image& image) const;

private:
  float checkedAspectRatio(const char* where) const;

  std::string name;
  std::string annotation;
  PixelCalibration pixelCalibration;
  std::unique_ptr<ImageSource> imageSource;
};
