#pragma once
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/exception.h"
#include "foundation/fileerror.h"
#include "foundation/progressmonitor.h"
#include "image/pixelmatrix.h"

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("vyr-image-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return (dir / name).string(); }

  void writeBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
  }

  std::filesystem::path dir;
};

// What a TIFF fixture holds; absent optionals are tags not written.
struct TiffSpec {
  int width = 4;
  int height = 3;
  int bits = 8;
  int samples = 1;
  int photometric = PHOTOMETRIC_MINISBLACK;
  int planar = PLANARCONFIG_CONTIG;
  std::optional<int> resolutionUnit;
  std::optional<float> xResolution;
  std::optional<float> yResolution;
  std::optional<std::string> description;
  std::vector<std::uint16_t> colormap;  // 3 x 2^bits entries, red then green then blue
  int pages = 1;
  // Byte value of pixel (row, byte offset in row, page).
  std::function<unsigned char(int, int, int)> value = [](int r, int b, int page) {
    return static_cast<unsigned char>(r * 16 + b + page * 64);
  };
};

// Writes a TIFF straight through libtiff, so that the reader is tested against files it did not write.
inline void writeTiff(const std::string& file, const TiffSpec& spec) {
  TIFF* tif = TIFFOpen(file.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (int page = 0; page < spec.pages; page++) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(spec.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(spec.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(spec.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(spec.samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, std::uint16_t(spec.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, std::uint16_t(spec.planar));
    if (spec.resolutionUnit) TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, std::uint16_t(*spec.resolutionUnit));
    if (spec.xResolution) TIFFSetField(tif, TIFFTAG_XRESOLUTION, double(*spec.xResolution));
    if (spec.yResolution) TIFFSetField(tif, TIFFTAG_YRESOLUTION, double(*spec.yResolution));
    if (spec.description) TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, spec.description->c_str());
    if (!spec.colormap.empty()) {
      const std::size_t n = spec.colormap.size() / 3;
      std::vector<std::uint16_t> map = spec.colormap;
      TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
    }
    if (spec.pages > 1) TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    const int planes = spec.planar == PLANARCONFIG_SEPARATE ? spec.samples : 1;
    const int rowBytes = spec.width * (spec.bits / 8) * (planes == 1 ? spec.samples : 1);
    std::vector<unsigned char> row(std::max(rowBytes, 1));
    for (int plane = 0; plane < planes; plane++)
      for (int r = 0; r < spec.height; r++) {
        for (int b = 0; b < rowBytes; b++) row[b] = spec.value(r, b, page);
        ASSERT_EQ(TIFFWriteScanline(tif, row.data(), r, plane), 1);
      }
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

// Runs f, which must throw E; checks the location and the message and returns the error for more checks.
template <class E, class F>
E expectError(F f, const std::string& where, const std::string& what) {
  try {
    f();
  } catch (Exception& thrown) {
    E* error = dynamic_cast<E*>(&thrown);
    if (!error) {
      ADD_FAILURE() << "wrong error kind: " << thrown.getWhere() << " / " << thrown.getWhat();
      return E();
    }
    EXPECT_EQ(error->getWhere(), where);
    EXPECT_EQ(error->getWhat(), what);
    return *error;
  }
  ADD_FAILURE() << "no error thrown, expected " << what;
  return E();
}

// Records the notifications of a long operation as short texts; a text other than empty is appended.
struct Recorder : ProgressMonitor {
  std::vector<std::string> events;
  void subjectStarted(const std::string& t) override { events.push_back("started" + t); }
  void subjectFinished(const std::string& t) override { events.push_back("finished" + t); }
  void subjectCanceled(const std::string& t) override { events.push_back("canceled" + t); }
  void subjectProgressed(unsigned int done, unsigned int total) override {
    events.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
};

// A one-row pixel matrix.
template <class T>
PixelMatrix<T> rowOf(std::initializer_list<T> values) {
  PixelMatrix<T> m(1, int(values.size()));
  int j = 0;
  for (T v : values) m(0, j++) = v;
  return m;
}
