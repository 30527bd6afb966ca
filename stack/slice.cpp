/*
 * Implements a slice that deep-copies its image source through clone and derives its shown size
 * from the source's pixel counts and the calibration's aspect ratio. width and height cut one side
 * so that pixels become squares of the larger pixel side. Above an aspect of 1 the columns are
 * divided by it; otherwise the rows are multiplied by it. sizeForSize fits a requested size to
 * that shape, and load resamples the image it reads to that size.
 */
#include "stack/slice.h"

#include <cmath>

#include "foundation/programerror.h"
#include "foundation/valueerror.h"
#include "image/image.h"
#include "image/imagereader.h"
#include "image/imagesource.h"
#include "image/resizexform.h"
#include "linalg/maths.h"

Slice::Slice() : name("<slice>") {}

Slice::Slice(const Slice& other)
    : name(other.name),
      annotation(other.annotation),
      pixelCalibration(other.pixelCalibration),
      imageSource(other.imageSource ? other.imageSource->clone() : nullptr) {}

Slice& Slice::operator=(const Slice& other) {
  if (this == &other) return *this;
  imageSource.reset(other.imageSource ? other.imageSource->clone() : nullptr);
  name = other.name;
  annotation = other.annotation;
  pixelCalibration = other.pixelCalibration;
  return *this;
}

Slice::~Slice() = default;

void Slice::setImageSource(const ImageSource& source) {
  // The clone is made before the old source goes, so that the slice's own source may be passed.
  imageSource.reset(source.clone());
}

const ImageSource& Slice::getImageSource() const {
  // width, height and load all reach the source through here, so each of them raises ProgramError
  // when the slice has none.
  if (!imageSource) raise<ProgramError>("const ImageSource& Slice::getImageSource() const", "This slice has no image source");
  return *imageSource;
}

bool Slice::isEmpty() const { return !imageSource || !imageSource->isDefined(); }

float Slice::checkedAspectRatio(const char* where) const {
  // An aspect ratio from a description file may be anything; a size is only defined for a finite,
  // non-negative one.
  const float aspect = pixelCalibration.getAspectRatio();
  if (!std::isfinite(aspect) || aspect < 0.0f) {
    raise<ValueError>(where, "Invalid pixel aspect ratio");
  }
  return aspect;
}

unsigned int Slice::width() const {
  const int columns = getImageSource().getSize2();
  const float aspect = checkedAspectRatio("unsigned int Slice::width() const");
  // Example: 100 columns at aspect 2.0 give a width of 50 and keep the rows. At aspect 0.5 the
  // columns stay and the height is halved.
  if (aspect > 1.0f) return static_cast<unsigned int>(Maths::fround<float>(static_cast<float>(columns) / aspect));
  return static_cast<unsigned int>(columns);
}

unsigned int Slice::height() const {
  const int rows = getImageSource().getSize1();
  const float aspect = checkedAspectRatio("unsigned int Slice::height() const");
  if (aspect > 1.0f) return static_cast<unsigned int>(rows);
  return static_cast<unsigned int>(Maths::fround<float>(static_cast<float>(rows) * aspect));
}

BoundingBox<int> Slice::boundingBox() const {
  Vector<int> first(2);
  Vector<int> second(2);
  first[0] = 0;
  first[1] = 0;
  second[0] = static_cast<int>(width()) - 1;
  second[1] = static_cast<int>(height()) - 1;
  return BoundingBox<int>(first, second);
}

void Slice::sizeForSize(unsigned int& w, unsigned int& h) const {
  const unsigned int sliceWidth = width();
  const unsigned int sliceHeight = height();
  // The cross products compare the two aspect ratios without division, and the request's side that
  // is too long is cut to match the slice. For a 200x100 slice asked for 100x100, 20000 > 10000,
  // so h becomes 10000 / 200 = 50.
  const unsigned int widthTimesH = sliceWidth * h;
  const unsigned int heightTimesW = sliceHeight * w;
  if (widthTimesH > heightTimesW) {
    h = static_cast<unsigned int>(Maths::fround<float>(static_cast<float>(heightTimesW) / static_cast<float>(sliceWidth)));
  } else if (widthTimesH < heightTimesW) {
    w = static_cast<unsigned int>(Maths::fround<float>(static_cast<float>(widthTimesH) / static_cast<float>(sliceHeight)));
  }
}

void Slice::load(Image& image) const {
  ImageReader reader;
  reader.read(image, getImageSource());
  // Nearest interpolation resizes the image as read to the square-pixel size that width() and
  // height() give.
  ResizeXForm resize(NearestInterpolation);
  resize.setSize(static_cast<int>(width()), static_cast<int>(height()));
  resize.apply(image);
}
