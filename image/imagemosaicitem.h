#pragma once
#include <string>
#include "image/image.h"
#include "image/imageheader.h"

// One tile of an image mosaic: a file, its directory and the header read from it.
class ImageMosaicItem {
public:
  ImageMosaicItem();
  ImageMosaicItem(const ImageMosaicItem& other);
  ImageMosaicItem& operator=(const ImageMosaicItem& other);
  ~ImageMosaicItem();

  void setFilename(const std::string& filename, const std::string& pathname);
  const std::string& getFilename() const { return filename; }
  const std::string& getPathname() const { return pathname; }
  // The path name followed directly by the file name.
  std::string completeFileName() const { return pathname + filename; }

  int getWidth() const { return header ? header->getWidth() : 0; }
  int getHeight() const { return header ? header->getHeight() : 0; }
  int getDepth() const { return header ? header->getDepth() : 0; }
  const Colormap* getColormap() const { return header ? header->getColormap() : nullptr; }

  void load(Image& image) const;

private:
  std::string filename;
  std::string pathname;
  ImageHeader* header;
};
