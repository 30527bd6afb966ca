#pragma once
#include "image/colormap.h"
#include "linalg/tovelvector.h"

// The codes are written to description files; they are fixed.
enum ImageSourceType : int {
  FileSource = 0,
  FileMosaicSource = 1,
  VoxelMatrixPlaneSource = 2,
  TiffStackPlaneSource = 3
};

// Where a slice image comes from. A source knows its image's size, depth and colormap from the file's
// header alone; the pixels are read only when the image reader is asked for them.
class ImageSource {
public:
  virtual ~ImageSource() = default;
  // A deep copy that belongs to the caller.
  virtual ImageSource* clone() const = 0;
  virtual ImageSourceType getType() const = 0;
  virtual bool isDefined() const = 0;
  // Rows.
  virtual int getSize1() const = 0;
  // Columns.
  virtual int getSize2() const = 0;
  virtual int getDepth() const = 0;
  // Owned by the source; null when there is none.
  virtual const Colormap* getColormap() const = 0;

  // {rows, columns}
  Vector<int> getSize() const;
};
