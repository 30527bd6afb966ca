// Writes the example stack's slice images: small 8-bit grey TIFF files showing a body that splits in two
// towards the top of the stack, as a user would trace it in examples/cell.vyr.
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every slice is 128 by 96 pixels of one byte each.
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// An axis-aligned ellipse: centre (cx, cy) and half-axes rx, ry, in pixels.
struct Blob {
  double cx, cy, rx, ry;
};

// Pixels inside any blob are 200; the rest get a faint ramp from 30 to 45, e.g. (5, 20) gives 30 +
// 25 % 16 = 39.
unsigned char shade(const std::vector<Blob>& blobs, int x, int y) {
  for (const Blob& b : blobs) {
    const double dx = (x - b.cx) / b.rx, dy = (y - b.cy) / b.ry;
    if (dx * dx + dy * dy <= 1.0) return 200;
  }
  return static_cast<unsigned char>(30 + (x + y) % 16);
}

// Writes the whole image as one uncompressed strip, row by row, stopping at the first failing
// scanline; the file is closed either way, and false means the open or a write failed.
bool writeSlice(const std::string& name, const std::vector<Blob>& blobs) {
  TIFF* tif = TIFFOpen(name.c_str(), "w");
  if (!tif) return false;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kHeight);
  std::vector<unsigned char> row(kWidth);
  bool ok = true;
  for (int y = 0; y < kHeight && ok; ++y) {
    for (int x = 0; x < kWidth; ++x) row[x] = shade(blobs, x, y);
    ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
  }
  TIFFClose(tif);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // An optional first argument names the output directory; without it the files go to the current
  // directory.
  const std::string dir = argc > 1 ? std::string(argv[1]) + "/" : std::string();
  // One blob grows over three slices, then two smaller blobs sit left and right of centre in the
  // fourth.
  const std::vector<std::vector<Blob>> slices = {
      {{64, 48, 20, 14}},
      {{64, 48, 26, 18}},
      {{64, 48, 30, 20}},
      {{48, 48, 14, 12}, {82, 48, 14, 12}},
  };
  for (size_t i = 0; i < slices.size(); ++i) {
    const std::string name = dir + "slice" + std::to_string(i) + ".tif";
    // The first failure ends the run with status 1, leaving later slices unwritten.
    if (!writeSlice(name, slices[i])) {
      std::fprintf(stderr, "Cannot write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
