#pragma once
#include "image/imagesource.h"

// An image source of a fixed size that reads no file, for tests of what slices compute from sizes.
class FakeImageSource : public ImageSource {
public:
  FakeImageSource(int rows, int columns) : rows(rows), columns(columns) {}
  ImageSource* clone() const override { return new FakeImageSource(*this); }
  ImageSourceType getType() const override { return FileSource; }
  bool isDefined() const override { return true; }
  int getSize1() const override { return rows; }
  int getSize2() const override { return columns; }
  int getDepth() const override { return 8; }
  const Colormap* getColormap() const override { return nullptr; }

private:
  int rows;
  int columns;
};
