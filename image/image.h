/*
 * Declares the raster image type, the colour-content classes its tests return, and the channel
 * numbers that channel and setChannel use as byte offsets within a pixel.
 */
#pragma once
#include <cstddef>
#include <string>
#include "geometry/boundingbox.h"
#include "image/imageheader.h"
#include "linalg/tovelvector.h"

template <class T>
class PixelMatrix;

enum ImageColorContent : int { GrayContent = 0, RedOnlyContent = 1, GreenOnlyContent = 2, BlueOnlyContent = 3, ColorContent = 4 };
// Values 0 to 3 are the byte positions of the channels inside a pixel.
enum ImageChannel : int { RedChannel = 0, GreenChannel = 1, BlueChannel = 2, FourthChannel = 3 };

// A raster image of 8, 16, 24 or 32 bits per pixel: a header and one unpadded pixel buffer, top row first,
// reached through a table of row pointers.
class Image {
public:
  Image();
  Image(int width, int height, int depth);
  Image(const Image& other);
  Image(const std::string& name, const std::string& dir);
  Image& operator=(const Image& other);
  virtual ~Image();

  void init(int width, int height, int depth);
  void clear();
  void swap(Image& other);

  const ImageHeader& getHeader() const { return header; }
  void setHeader(const ImageHeader& header);
  int getWidth() const { return header.getWidth(); }
  int getHeight() const { return header.getHeight(); }
  int getDepth() const { return header.getDepth(); }
  Vector<int> getSize() const;
  BoundingBox<int> boundingBox() const;

  int bytesPerPixel() const;
  // Width times bytes per pixel, with no row padding; init keeps the product within int.
  int bytesPerLine() const { return header.getWidth() * bytesPerPixel(); }
  // In size_t: a buffer's length must not wrap.
  std::size_t dataLength() const;
  unsigned char* getData() { return data; }
  const unsigned char* getData() const { return data; }
  // rows[i] points at the first byte of row i inside the single data buffer; both are null before
  // init.
  unsigned char** getPixels() { return rows; }
  const unsigned char* const* getPixels() const { return rows; }

  // A colormap counts only at depth 8.
  bool isIndexed() const { return header.getDepth() == 8 && header.hasColormap(); }
  void setColormap(const Colormap& colormap) { header.setColormap(colormap); }
  void deleteColormap() { header.deleteColormap(); }
  Colormap* getColormap() { return header.getColormap(); }
  const Colormap* getColormap() const { return header.getColormap(); }

  void paste(const Image& src, int x, int y);

  static ImageColorContent colorContent(unsigned char r, unsigned char g, unsigned char b);
  ImageColorContent colorContent() const;
  bool isGrayscale() const;
  bool isRedOnly() const;
  bool isGreenOnly() const;
  bool isBlueOnly() const;

  void setGrayscale(int n);
  void make8bitsGrayscale();
  void make24bits();
  void make32bits();

  Image channel(ImageChannel c) const;
  void setChannel(ImageChannel c, const PixelMatrix<unsigned char>& m);

  void writeFile(const std::string& name, const std::string& dir, bool overwrite) const;
  void readFile(const std::string& name, const std::string& dir);

  void print(const std::string& title, bool hideData) const;

protected:
  void allocatePixels();
  void destroy();
  void reset();

private:
  bool everyPixel(bool (*test)(const unsigned char*)) const;
  void printPixels() const;

  ImageHeader header;
  // Both are owned by the image and freed together in destroy; the row table always has at least
  // one entry.
  unsigned char* data;
  unsigned char** rows;
};
