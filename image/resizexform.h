#pragma once
#include "foundation/progressproxy.h"
#include "image/imageprocessing.h"
#include "image/matrixresize.h"

// Resizes an image to a target width and height by nearest neighbour, optionally fitting it into the target
// with its aspect ratio kept; also halves images by 2 x 2 averaging.
class ResizeXForm : public ImageProcessing, public ProgressProxy {
public:
  explicit ResizeXForm(InterpolationMode mode);

  void setAspectFriendly(bool on) { aspectFriendly = on; }
  bool isAspectFriendly() const { return aspectFriendly; }
  void setSize(int width, int height);
  void convertSize(int& width, int& height) const;

  void apply(Image& image) const override;
  void apply(Image& out, const Image& in) const override;
  void nearestResize(Image& out, const Image& in) const;
  void halve(Image& out, const Image& in);
  void halveGrayscaleImage(Image& out, const Image& in) const;
  void halveTrueColorImage(Image& out, const Image& in);

private:
  InterpolationMode interpolationMode;
  bool aspectFriendly;
  int targetWidth;
  int targetHeight;
};
