/*
 * Resizes images by nearest neighbour and halves them through MatrixResize. convertSize turns a
 * source size into the output size, using the target set by setSize and the aspect flag, and each
 * apply path calls it. apply(Image&) builds a new image through apply(out, in) and swaps it in.
 * apply(out, in) either copies the source or calls nearestResize, which works out each output
 * column's source byte offset once and hands the table to copyRows.
 */
#include "image/resizexform.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "image/pixelmatrix.h"

namespace {
// Output pixel j of row i is source pixel (floor(i * h / H'), column[j]); the pixel size is a constant so
// that each copy is a few moves rather than a library call.
template <std::size_t step>
void copyRows(Image& out, const Image& in, const std::vector<std::size_t>& column) {
  const int W = out.getWidth(), H = out.getHeight();
  unsigned char* target = out.getData();
  for (int i = 0; i < H; i++) {
    // Source row of output row i: a source height of 10 into H = 4 gives rows 0, 2, 5, 7; the
    // product is taken in 64 bits.
    const int y = static_cast<int>(std::floor(double(std::int64_t(i) * in.getHeight()) / double(H)));
    const unsigned char* source = in.getPixels()[y];
    // target is never reset per row, so out's rows are written back to back from getData() as W *
    // H * step bytes.
    for (int j = 0; j < W; j++, target += step) std::memcpy(target, source + column[j], step);
  }
}
}  // namespace

ResizeXForm::ResizeXForm(InterpolationMode mode)
    : interpolationMode(mode), aspectFriendly(false), targetWidth(0), targetHeight(0) {}

void ResizeXForm::setSize(int width, int height) {
  targetWidth = width;
  targetHeight = height;
}

// With the aspect flag, the side where the source is relatively longer fills the target: 400 x 200
// into 100 x 100 gives 100 x 50, and 200 x 400 gives 50 x 100.
void ResizeXForm::convertSize(int& width, int& height) const {
  if (!aspectFriendly) {
    width = targetWidth;
    height = targetHeight;
    return;
  }
  // A source without pixels has no aspect ratio to keep.
  if (width <= 0 || height <= 0)
    raise<SizeError>("void ResizeXForm::convertSize(int&, int&) const", "Cannot keep the aspect of an empty image");
  const std::int64_t w = width, h = height, W = targetWidth, H = targetHeight;
  if (H * w > W * h) {
    width = targetWidth;
    height = static_cast<int>(std::rint(float(W * h) / float(w)));
  } else {
    width = static_cast<int>(std::rint(float(H * w) / float(h)));
    height = targetHeight;
  }
}

void ResizeXForm::apply(Image& image) const {
  int width = image.getWidth(), height = image.getHeight();
  convertSize(width, height);
  // The separate image is needed because nearestResize initialises out before it reads the pixels
  // of in, so the two must be different objects.
  if (width == image.getWidth() && height == image.getHeight()) return;
  Image resized;
  apply(resized, image);
  image.swap(resized);
}

void ResizeXForm::apply(Image& out, const Image& in) const {
  // Checked before anything is touched: an unknown mode would otherwise leave the caller an empty image.
  if (interpolationMode != NearestInterpolation)
    raise<ValueError>("void ResizeXForm::apply(Image&, const Image&) const", "Unsupported interpolation mode");
  int width = in.getWidth(), height = in.getHeight();
  convertSize(width, height);
  if (width == in.getWidth() && height == in.getHeight())
    out = in;
  else
    nearestResize(out, in);
}

void ResizeXForm::nearestResize(Image& out, const Image& in) const {
  int W = in.getWidth(), H = in.getHeight();
  convertSize(W, H);
  if ((in.getWidth() <= 0 || in.getHeight() <= 0) && W > 0 && H > 0)
    raise<SizeError>("void ResizeXForm::nearestResize(Image&, const Image&) const", "Cannot resize an empty image");
  out.init(W, H, in.getDepth());
  if (in.isIndexed()) out.setColormap(*in.getColormap());
  const std::size_t step = in.bytesPerPixel();
  std::vector<std::size_t> column(static_cast<std::size_t>(std::max(W, 0)));
  for (int j = 0; j < W; j++)
    column[j] = std::size_t(std::floor(float(std::int64_t(j) * in.getWidth()) / float(W))) * step;
  switch (step) {
    case 1: copyRows<1>(out, in, column); break;
    case 2: copyRows<2>(out, in, column); break;
    case 3: copyRows<3>(out, in, column); break;
    default: copyRows<4>(out, in, column); break;
  }
}

void ResizeXForm::halve(Image& out, const Image& in) {
  // Depths other than 8, 24 and 32 leave out untouched.
  const int depth = in.getDepth();
  if (depth == 8) {
    // A non-identity colormap is expanded on a copy, so that halving works on colours rather than
    // on indices.
    if (in.isIndexed() && !in.getColormap()->isIdentity()) {
      Image colour(in);
      colour.make24bits();
      halveTrueColorImage(out, colour);
    } else {
      halveGrayscaleImage(out, in);
    }
  } else if (depth == 24 || depth == 32) {
    halveTrueColorImage(out, in);
  }
}

void ResizeXForm::halveGrayscaleImage(Image& out, const Image& in) const {
  // Sides are halved by integer division, so 5 x 3 becomes 2 x 1.
  out.init(in.getWidth() / 2, in.getHeight() / 2, in.getDepth());
  PixelMatrix<unsigned char> grey;
  grey.convertFromImage(in, RedChannel);
  MatrixResize<float> resize;
  resize.halve(grey);
  out.setChannel(RedChannel, grey);
}

void ResizeXForm::halveTrueColorImage(Image& out, const Image& in) {
  out.init(in.getWidth() / 2, in.getHeight() / 2, in.getDepth());
  MatrixResize<float> resize;
  // This object monitors the resize and relays its progress; the grey path adds no monitor.
  resize.addMonitor(*this);
  const int channels = in.getDepth() == 32 ? 4 : 3;
  PixelMatrix<unsigned char> plane;
  for (int c = 0; c < channels; c++) {
    const ImageChannel channel = static_cast<ImageChannel>(c);
    plane.convertFromImage(in, channel);
    resize.halve(plane);
    out.setChannel(channel, plane);
  }
}
