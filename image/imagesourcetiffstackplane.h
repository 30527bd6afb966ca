#pragma once
#include <string>
#include "image/imageheader.h"
#include "image/imagesource.h"

// One page of a multi-page TIFF file, described by the file's first page.
class ImageSourceTiffStackPlane : public ImageSource {
public:
  ImageSourceTiffStackPlane();
  ImageSourceTiffStackPlane(const ImageSourceTiffStackPlane& other);
  ImageSourceTiffStackPlane& operator=(const ImageSourceTiffStackPlane& other);
  ~ImageSourceTiffStackPlane() override;

  ImageSource* clone() const override { return new ImageSourceTiffStackPlane(*this); }
  ImageSourceType getType() const override { return TiffStackPlaneSource; }
  bool isDefined() const override { return !filename.empty() && plane >= 0; }
  int getSize1() const override { return header ? header->getHeight() : 0; }
  int getSize2() const override { return header ? header->getWidth() : 0; }
  int getDepth() const override { return header ? header->getDepth() : 0; }
  const Colormap* getColormap() const override { return header ? header->getColormap() : nullptr; }

  // Names the file and reads its first page's header at once; on a read error the name stays set.
  void setTiffStackFilename(const std::string& name);
  const std::string& getTiffStackFilename() const { return filename; }
  int getNumImages() const { return header ? header->getPlanes() : 0; }
  void setPlane(int plane) { this->plane = plane; }
  int getPlane() const { return plane; }
  // Meaningful once a file was set; a default calibration before.
  const PixelCalibration& getPixelCalibration() const;

private:
  ImageHeader* header;
  std::string filename;
  int plane;
};
