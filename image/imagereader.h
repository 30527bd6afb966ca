#pragma once
#include <string>
#include "foundation/progresssubject.h"
#include "image/image.h"
#include "image/imageheader.h"

class ImageSource;
class ImageSourceFile;
class ImageSourceFileMosaic;
class ImageSourceVoxelMatrixPlane;
class ImageSourceTiffStackPlane;
class ImageMosaic;
class TiffFile;

// Reads TIFF and IMG files: a header alone, or a whole image, or the image a slice image source designates.
class ImageReader : public virtual ProgressSubject {
public:
  ImageReader() = default;
  virtual ~ImageReader() = default;

  void read(ImageHeader& header, const std::string& path);
  void read(Image& image, const std::string& path);
  void read(Image& image, const ImageSource& source);
  void read(Image& image, const ImageSourceFile& source);
  void read(Image& image, const ImageSourceFileMosaic& source);
  void read(Image& image, const ImageSourceVoxelMatrixPlane& source);
  void read(Image& image, const ImageSourceTiffStackPlane& source);
  void read(Image& image, const ImageMosaic& mosaic);

private:
  void readTiffHeader(ImageHeader& header, TiffFile& tif);
  void readTiffCalibration(ImageHeader& header, TiffFile& tif);
  void readTiffColormap(ImageHeader& header, TiffFile& tif);
  int readTiffNumPlanes(TiffFile& tif);
  void readTiffPixels(Image& image, TiffFile& tif);
  bool readImgPixels(Image& image, const std::string& path);
  void readImageFile(Image& image, const std::string& path);
  void openTiff(TiffFile& tif, const std::string& where) const;
  // Reads a grid of tile files into one cleared image; nameAt(row, col) is empty for an unset tile.
  template <class NameAt>
  void readTiles(Image& image, int width, int height, int depth, const Colormap* colormap, const Vector<int>& heights,
                 const Vector<int>& widths, NameAt nameAt);

public:
  // Replaces a source's header by a new one read from the file; on a read error the caller's signature is
  // added to the trace and the error goes on with its kind, the cleared header staying in place.
  static void readFreshHeader(ImageHeader*& header, const std::string& path, const char* caller);
};
