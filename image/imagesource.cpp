/*
 * Gathers a source's rows and columns into a two-element vector.
 */
#include "image/imagesource.h"

Vector<int> ImageSource::getSize() const {
  Vector<int> size(2);
  size[0] = getSize1();
  size[1] = getSize2();
  return size;
}
