/*
 * Times image reading, summing filters and resizing. The TIFF cases write a file once before
 * timing, and their loops then read it back: either the header alone or all the pixels. The filter
 * and resize cases refill or copy their input on every pass, so each pass starts from the same
 * data. Every input comes from pattern, and every scratch file name carries the process id. Each
 * file case removes its own file once its loop ends.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "image/imagereader.h"
#include "image/imagewriter.h"
#include "image/matrixresize.h"
#include "image/resizexform.h"
#include "image/sumfilter.h"
#include "image/voxelmatrix.h"

namespace {
// Each byte is the low eight bits of its index times 31: byte 9 gets 279 mod 256 = 23. The data
// varies without needing a random source.
Image pattern(int side, int depth) {
  Image image(side, side, depth);
  for (std::size_t i = 0; i < image.dataLength(); i++) image.getData()[i] = static_cast<unsigned char>(i * 31);
  return image;
}

// The process id keeps two runs at the same time from writing over each other's file in the shared
// temporary folder.
std::string scratch(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}
}  // namespace

// The export road reads one header per slice: its cost must not grow with the image.
static void BM_TiffHeaderRead(benchmark::State& state) {
  const std::string file = scratch("header.tif");
  // The whole image is written before the loop, so only the header read is timed, at widths 64 and
  // 1024.
  ImageWriter().write(pattern(int(state.range(0)), 8), file, true);
  for (auto _ : state) {
    ImageHeader header;
    ImageReader().read(header, file);
    benchmark::DoNotOptimize(header.getWidth());
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_TiffHeaderRead)->Arg(64)->Arg(1024);

static void BM_TiffPixelRead(benchmark::State& state) {
  const std::string file = scratch("pixels.tif");
  ImageWriter().write(pattern(int(state.range(0)), 24), file, true);
  // The image is kept outside the loop so that, after the loop, dataLength gives the size of the
  // last read for the byte count.
  Image image;
  for (auto _ : state) ImageReader().read(image, file);
  state.SetBytesProcessed(state.iterations() * image.dataLength());
  std::filesystem::remove(file);
}
BENCHMARK(BM_TiffPixelRead)->Arg(128)->Arg(1024);

// Running sums: the cost per element must not grow with the half size.
static void BM_SumFilterSquare(benchmark::State& state) {
  PixelMatrix<float> m(512, 512);
  SumFilter<float> filter;
  filter.setHalfSize(int(state.range(0)));
  for (auto _ : state) {
    // The refill gives every apply the same all-ones input, not the sums from the pass before.
    m.fill(1.0f);
    filter.apply(m);
  }
}
BENCHMARK(BM_SumFilterSquare)->Arg(1)->Arg(8)->Arg(64);

static void BM_SumFilterCubic(benchmark::State& state) {
  const int side = int(state.range(0));
  VoxelMatrix<float> v(side, side, side);
  SumFilter<float> filter;
  filter.setHalfSize(2);
  for (auto _ : state) {
    v.fill(1.0f);
    filter.apply(v);
  }
  // One item per voxel per pass: side 16 gives 4096 items.
  state.SetItemsProcessed(state.iterations() * side * side * side);
}
BENCHMARK(BM_SumFilterCubic)->Arg(16)->Arg(64);

static void BM_MatrixResizeBilinear(benchmark::State& state) {
  const int side = int(state.range(0));
  Vector<int> target(2);
  target[0] = target[1] = 2 * side;
  MatrixResize<float> resize;
  resize.setSize(target);
  resize.setInterpolationMode(BilinearInterpolation);
  for (auto _ : state) {
    // The matrix is built anew each pass, so every apply starts from side × side.
    PixelMatrix<float> m(side, side);
    m.fill(2.0f);
    resize.apply(m);
    benchmark::DoNotOptimize(m(0, 0));
  }
  // The target is 2·side square, so 4·side² output pixels: side 64 gives 16384.
  state.SetItemsProcessed(state.iterations() * 4 * side * side);
}
BENCHMARK(BM_MatrixResizeBilinear)->Arg(64)->Arg(512);

// The slice loader brings every image to the slice's size.
static void BM_ResizeXFormNearest(benchmark::State& state) {
  const int side = int(state.range(0));
  const Image source = pattern(side, 24);
  ResizeXForm xform(NearestInterpolation);
  // Integer arithmetic gives 1.5 times the side: 128 becomes 192 and 1024 becomes 1536.
  xform.setSize(side * 3 / 2, side * 3 / 2);
  for (auto _ : state) {
    // A fresh copy of the source each pass, so no apply starts from an already resized image.
    Image image(source);
    xform.apply(image);
    benchmark::DoNotOptimize(image.getData());
  }
}
BENCHMARK(BM_ResizeXFormNearest)->Arg(128)->Arg(1024);
