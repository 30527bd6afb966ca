#pragma once
#include <string>
#include "image/imageheader.h"
#include "image/imagesource.h"

// One image file (TIFF or IMG).
class ImageSourceFile : public ImageSource {
public:
  ImageSourceFile();
  ImageSourceFile(const ImageSourceFile& other);
  ImageSourceFile& operator=(const ImageSourceFile& other);
  ~ImageSourceFile() override;

  ImageSource* clone() const override { return new ImageSourceFile(*this); }
  ImageSourceType getType() const override { return FileSource; }
  bool isDefined() const override { return !filename.empty(); }
  int getSize1() const override { return header ? header->getHeight() : 0; }
  int getSize2() const override { return header ? header->getWidth() : 0; }
  int getDepth() const override { return header ? header->getDepth() : 0; }
  const Colormap* getColormap() const override { return header ? header->getColormap() : nullptr; }

  // Names the file and reads its header at once; on a read error the name stays set.
  void setFilename(const std::string& name);
  const std::string& getFilename() const { return filename; }
  // Meaningful once a file was set; a default calibration before.
  const PixelCalibration& getPixelCalibration() const;

private:
  std::string filename;
  ImageHeader* header;
};
