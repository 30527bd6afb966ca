/*
 * Describes an image file's contents without its pixels: format, size, page count, depth, an
 * optional colormap held by pointer, and a pixel calibration. ImageReader fills one after clear(),
 * setting only the fields its format provides.
 */
#pragma once
#include "image/colormap.h"
#include "image/pixelcalibration.h"

// ImageReader sets UnknownImageFormat when the first bytes match no format, then raises a
// FileFormatError.
enum ImageFormat : int { NoImageFormat = 0, UnknownImageFormat = 1, ImgImageFormat = 2, TiffImageFormat = 3 };

// What an image file says about its image without its pixels.
class ImageHeader {
public:
  ImageHeader();
  ImageHeader(const ImageHeader& other);
  ImageHeader& operator=(const ImageHeader& other);
  ~ImageHeader();

  void clear();
  void swap(ImageHeader& other);

  ImageFormat getImageFormat() const { return format; }
  void setImageFormat(ImageFormat format) { this->format = format; }
  int getHeight() const { return height; }
  void setHeight(int height) { this->height = height; }
  int getWidth() const { return width; }
  void setWidth(int width) { this->width = width; }
  int getPlanes() const { return planes; }
  void setPlanes(int planes) { this->planes = planes; }
  int getDepth() const { return depth; }
  void setDepth(int depth) { this->depth = depth; }

  // A colormap is kept only while the depth is 8 at the time it is set.
  Colormap* getColormap() { return colormap; }
  const Colormap* getColormap() const { return colormap; }
  bool hasColormap() const { return colormap != nullptr; }
  void setColormap(const Colormap& colormap);
  void deleteColormap();

  const PixelCalibration& getPixelCalibration() const { return calibration; }
  void setPixelCalibration(const PixelCalibration& calibration) { this->calibration = calibration; }

  // Colormaps are not compared.
  bool operator==(const ImageHeader& other) const;
  bool operator!=(const ImageHeader& other) const { return !(*this == other); }

private:
  ImageFormat format;
  int height;
  int width;
  // For a TIFF header, this is the file's page count.
  int planes;
  // Bits per pixel, as ImageReader sets it: bits per sample times samples, so 8-bit RGB gives 24.
  int depth;
  Colormap* colormap;
  PixelCalibration calibration;
};
