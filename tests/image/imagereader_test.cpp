/*
 * Tests ImageReader, which recognises a file's format by its first bytes and reads TIFF or IMG
 * files into an ImageHeader or an Image. It covers calibration, palettes, progress reporting and
 * the errors raised. headerOf writes a TIFF from a TiffSpec and reads back only its header. The
 * later tests check damaged and mixed-layout files against what libtiff itself says a page holds.
 * statedLayout reads a page's tags directly, expectAllowedBy compares an image with them, and
 * expectErrorOrAllowedImage runs one read that must end in an Exception or an allowed image.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdarg>
#include <exception>
#include <typeinfo>

#include "foundation/fileformaterror.h"
#include "foundation/filereaderror.h"
#include "foundation/progressmonitor.h"
#include "image/imagereader.h"
#include "image/imagesourcetiffstackplane.h"
#include "imagetesting.h"

namespace {
class ImageReaderTest : public TempDir {
protected:
  ImageHeader headerOf(const TiffSpec& spec) {
    writeTiff(path("a.tif"), spec);
    ImageHeader header;
    ImageReader().read(header, path("a.tif"));
    return header;
  }
};

}  // namespace

// Each prefix is followed by 16 zero bytes so only the prefix decides; the two-byte case is then
// rewritten as just those two bytes. IMG is recognised only with the extension .img or .IMG, not
// .Img and not another extension.
TEST_F(ImageReaderTest, RecognisesFormatsByTheirFirstBytes) {
  const struct { const char* name; std::string bytes; bool recognised; } cases[] = {
      {"a.x", std::string("II*\x07", 4), true},   {"b.x", std::string("MM\x09*", 4), true},
      {"c.x", std::string("IIx*", 4), false},     {"d.img", "0000", true},
      {"e.IMG", "0000", true},                    {"f.raw", "0000", false},
      {"g.Img", "0000", false},                   {"h.x", "II", false},
  };
  for (const auto& c : cases) {
    writeBytes(c.name, c.bytes + std::string(16, '\0'));
    if (std::string(c.bytes) == "II") writeBytes(c.name, "II");
    ImageHeader header;
    // A read that passes must be IMG. A FileFormatError comes either from a recognised TIFF
    // refused later, whose header already says TIFF, or from an unknown format, which leaves the
    // format unknown.
    try {
      ImageReader().read(header, path(c.name));
      EXPECT_TRUE(c.recognised) << c.name;
      EXPECT_EQ(header.getImageFormat(), ImgImageFormat) << c.name;
    } catch (FileFormatError& error) {
      if (c.recognised) {
        // A TIFF signature over garbage is recognised, then refused by the TIFF reader.
        EXPECT_EQ(header.getImageFormat(), TiffImageFormat) << c.name;
      } else {
        EXPECT_EQ(error.getWhat(), "Unrecognized image file format") << c.name;
        EXPECT_EQ(error.getWhere(), "void ImageReader::readHeader(ImageHeader&,const string&) const");
        EXPECT_EQ(error.getFile(), path(c.name));
        EXPECT_EQ(header.getImageFormat(), UnknownImageFormat);
      }
    }
  }
}

// After a 12-byte header the file holds 512 x 512 data bytes, and IMG headers report 0 planes.
// Pixel [1][3] is data byte 512 + 3, hence (512 + 3) % 251.
TEST_F(ImageReaderTest, ImgHeaderAndPixels) {
  std::string bytes = "0000" + std::string(8, 'x');
  for (int i = 0; i < 512 * 512; i++) bytes += char(i % 251);
  writeBytes("a.img", bytes);
  ImageHeader header;
  ImageReader().read(header, path("a.img"));
  EXPECT_EQ(header.getWidth(), 512);
  EXPECT_EQ(header.getHeight(), 512);
  EXPECT_EQ(header.getDepth(), 8);
  EXPECT_EQ(header.getPlanes(), 0);
  Image image;
  ImageReader().read(image, path("a.img"));
  EXPECT_EQ(image.getPixels()[1][3], (512 + 3) % 251);
}

// 100 bytes after the header are too few for the pixels. The error raised is a plain Exception,
// not a subclass of it.
TEST_F(ImageReaderTest, ShortImgFileIsAnError) {
  writeBytes("a.img", "0000" + std::string(100, 'x'));
  Image image;
  const Exception error = expectError<Exception>([&] { ImageReader().read(image, path("a.img")); },
                                                 "bool ImageReader::readImgPixels(Image&, const string&)",
                                                 "Unexpected end of file");
  EXPECT_EQ(typeid(error), typeid(Exception));
}

// A failed open leaves whatever the header already held, such as width 7.
TEST_F(ImageReaderTest, MissingFileLeavesHeaderUntouched) {
  ImageHeader header;
  header.setWidth(7);
  const FileReadError error = expectError<FileReadError>(
      [&] { ImageReader().read(header, path("none.tif")); }, "void ImageReader::readHeader(ImageHeader&,const string&)",
      "Cannot open file for reading");
  EXPECT_EQ(error.getFile(), path("none.tif"));
  EXPECT_EQ(header.getWidth(), 7);
}

// Both a FIFO and a directory are refused with the same open error instead of being read.
TEST_F(ImageReaderTest, DirectoriesAndFifosAreNotOpened) {
  ASSERT_EQ(::mkfifo(path("pipe.tif").c_str(), 0600), 0);
  for (const std::string& name : {path("pipe.tif"), dir.string()}) {
    ImageHeader header;
    expectError<FileReadError>([&] { ImageReader().read(header, name); },
                               "void ImageReader::readHeader(ImageHeader&,const string&)",
                               "Cannot open file for reading");
  }
}

// Depth is bits per sample times samples, so 16 x 3 = 48, and a one-page file reports one plane.
TEST_F(ImageReaderTest, TiffDepthIsBitsTimesSamples) {
  const struct { int bits, samples, photometric, depth; } cases[] = {
      {8, 1, PHOTOMETRIC_MINISBLACK, 8},  {16, 1, PHOTOMETRIC_MINISBLACK, 16}, {8, 3, PHOTOMETRIC_RGB, 24},
      {8, 4, PHOTOMETRIC_RGB, 32},        {16, 3, PHOTOMETRIC_RGB, 48},
  };
  for (const auto& c : cases) {
    TiffSpec spec;
    spec.bits = c.bits;
    spec.samples = c.samples;
    spec.photometric = c.photometric;
    const ImageHeader header = headerOf(spec);
    EXPECT_EQ(header.getDepth(), c.depth);
    EXPECT_EQ(header.getWidth(), 4);
    EXPECT_EQ(header.getHeight(), 3);
    EXPECT_EQ(header.getPlanes(), 1);
    EXPECT_EQ(header.getImageFormat(), TiffImageFormat);
  }
}

// Only 8 or 16 bits per sample and 1, 3 or 4 samples are read. On refusal the format is already
// TIFF, but the depth stays 0.
TEST_F(ImageReaderTest, UnsupportedTiffLayouts) {
  const struct { int bits, samples; const char* what; } cases[] = {
      {1, 1, "Cannot read TIFF with 1 bits per sample"},
      {32, 1, "Cannot read TIFF with 32 bits per sample"},
      {8, 2, "Cannot read TIFF with 2 samples per pixel"},
  };
  for (const auto& c : cases) {
    TiffSpec spec;
    spec.bits = c.bits;
    spec.samples = c.samples;
    spec.width = 8;
    writeTiff(path("a.tif"), spec);
    ImageHeader header;
    const FileFormatError error = expectError<FileFormatError>(
        [&] { ImageReader().read(header, path("a.tif")); }, "void ImageReader::readTiffHeader(ImageHeader&, TIFF*)",
        c.what);
    EXPECT_EQ(error.getFile(), path("a.tif"));
    EXPECT_EQ(header.getImageFormat(), TiffImageFormat);
    EXPECT_EQ(header.getDepth(), 0);
  }
}

// Resolution counts pixels per unit, so the width is its inverse. 254 per inch gives 1/254 in =
// 0.01 cm at scale -2, and 2 per mm gives 0.5 mm. Without a TIFF unit, the description's last
// unit= applies, so nm wins over cm. A TIFF unit wins over the description. No resolution, or a
// zero one, leaves 1 metre.
TEST_F(ImageReaderTest, CalibrationFromResolutionTagsAndDescription) {
  const struct {
    std::optional<int> unit;
    std::optional<float> x;
    const char* description;
    float width;
    int scale;
  } cases[] = {
      {RESUNIT_INCH, 254.0f, nullptr, 0.01f, -2},
      {RESUNIT_CENTIMETER, 100.0f, nullptr, 0.01f, -2},
      {RESUNIT_NONE, 2.0f, "unit=mm", 0.5f, -3},
      {{}, 4.0f, "unit=cm x unit=nm", 0.25f, -9},
      {{}, 4.0f, "unit=\xC2\xB5m", 0.25f, -6},
      {RESUNIT_INCH, 254.0f, "unit=mm", 0.01f, -2},
      {{}, {}, nullptr, 1.0f, 0},
      {{}, 0.0f, nullptr, 1.0f, 0},
  };
  for (const auto& c : cases) {
    TiffSpec spec;
    spec.resolutionUnit = c.unit;
    spec.xResolution = c.x;
    if (c.description) spec.description = c.description;
    const PixelCalibration calibration = headerOf(spec).getPixelCalibration();
    EXPECT_FLOAT_EQ(calibration.getPixelWidth(), c.width) << (c.description ? c.description : "");
    // Only a width is given: the height follows it.
    EXPECT_FLOAT_EQ(calibration.getPixelHeight(), c.width);
    EXPECT_EQ(calibration.getLengthUnit().getScale(), c.scale);
  }
}

// Each 16-bit palette entry keeps its high byte: 0xFFFF becomes 255 and 0x1234 becomes 0x12. The
// green table starts at index 256. A 16-bit palette image gets no colormap.
TEST_F(ImageReaderTest, PaletteOfEightBitsOnly) {
  TiffSpec spec;
  spec.photometric = PHOTOMETRIC_PALETTE;
  spec.colormap.assign(3 * 256, 0);
  spec.colormap[0] = 0xFFFF;
  spec.colormap[256 + 1] = 0x1234;
  const ImageHeader header = headerOf(spec);
  ASSERT_TRUE(header.hasColormap());
  EXPECT_EQ(header.getColormap()->getSize(), 256);
  EXPECT_EQ(header.getColormap()->getRed()[0], 255);
  EXPECT_EQ(header.getColormap()->getGreen()[1], 0x12);

  spec.bits = 16;
  spec.colormap.assign(3 * 65536, 0);
  EXPECT_FALSE(headerOf(spec).hasColormap());
}

// The plane count covers all 3 pages, while the pixels come from the first page.
TEST_F(ImageReaderTest, MultiPageFileReadsItsFirstPage) {
  TiffSpec spec;
  spec.pages = 3;
  writeTiff(path("a.tif"), spec);
  Image image;
  ImageReader().read(image, path("a.tif"));
  EXPECT_EQ(image.getHeader().getPlanes(), 3);
  EXPECT_EQ(image.getPixels()[2][1], 2 * 16 + 1);
}

// Every byte of every row must equal spec.value for that row and byte offset, at each depth.
TEST_F(ImageReaderTest, PixelsOfEveryDepth) {
  const struct { int bits, samples, photometric; } cases[] = {
      {8, 1, PHOTOMETRIC_MINISBLACK}, {16, 1, PHOTOMETRIC_MINISBLACK}, {8, 3, PHOTOMETRIC_RGB}, {8, 4, PHOTOMETRIC_RGB}};
  for (const auto& c : cases) {
    TiffSpec spec;
    spec.bits = c.bits;
    spec.samples = c.samples;
    spec.photometric = c.photometric;
    writeTiff(path("a.tif"), spec);
    Image image;
    ImageReader().read(image, path("a.tif"));
    ASSERT_EQ(image.getDepth(), c.bits * c.samples);
    for (int r = 0; r < 3; r++)
      for (int b = 0; b < image.bytesPerLine(); b++) ASSERT_EQ(image.getPixels()[r][b], spec.value(r, b, 0));
  }
}

// The error's call stack names ImageReader::read even though the error is raised while reading
// pixels.
TEST_F(ImageReaderTest, SeparatePlanesAreRefused) {
  TiffSpec spec;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.planar = PLANARCONFIG_SEPARATE;
  writeTiff(path("a.tif"), spec);
  Image image;
  const Exception error = expectError<Exception>([&] { ImageReader().read(image, path("a.tif")); },
                                                 "void Image::readTiffPixels(Image&, TIFF*)",
                                                 "Cannot read TIFF with separate planes");
  EXPECT_EQ(typeid(error), typeid(Exception));
  EXPECT_NE(error.callStack().find("void ImageReader::read(...)"), std::string::npos);
}

// Before cancel, each of the 3 rows is reported between started and finished. After cancel, the
// next read reports started, then canceled, with no row.
TEST_F(ImageReaderTest, CanceledReaderReadsNoRow) {
  writeTiff(path("a.tif"), TiffSpec());
  ImageReader reader;
  Recorder monitor;
  reader.addMonitor(monitor);
  Image image;
  reader.read(image, path("a.tif"));
  EXPECT_EQ(monitor.events, (std::vector<std::string>{"started", "1/3", "2/3", "3/3", "finished"}));
  monitor.events.clear();
  reader.cancel();
  reader.read(image, path("a.tif"));
  EXPECT_EQ(monitor.events, (std::vector<std::string>{"started", "canceled"}));
}

// Reading a grey file into an indexed image drops the image's colormap.
TEST_F(ImageReaderTest, GreyFileReplacesAnIndexedImage) {
  writeTiff(path("a.tif"), TiffSpec());
  Image image(4, 3, 8);
  Colormap map(256);
  map.makeGrayscale();
  image.setColormap(map);
  ASSERT_TRUE(image.isIndexed());
  ImageReader().read(image, path("a.tif"));
  EXPECT_FALSE(image.isIndexed());
}

// A 64 x 64 file cut to 2000 bytes holds fewer than its 4096 pixel bytes, so the read must throw
// instead of returning partly filled data.
TEST_F(ImageReaderTest, TruncatedTiffIsAnErrorNotGarbage) {
  TiffSpec spec;
  spec.width = 64;
  spec.height = 64;
  writeTiff(path("a.tif"), spec);
  std::filesystem::resize_file(path("a.tif"), 2000);
  Image image;
  EXPECT_THROW(ImageReader().read(image, path("a.tif")), Exception);
}

// Only one scanline is written, yet the header claims 60000 x 60000. The header reads fine, but
// reading the pixels is refused in init, before 3.6e9 bytes could be allocated.
TEST_F(ImageReaderTest, HugeClaimedSizeIsRefusedBeforeAllocating) {
  TIFF* tif = TIFFOpen(path("a.tif").c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 60000u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 60000u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  unsigned char row[60000] = {};
  TIFFWriteScanline(tif, row, 0, 0);
  TIFFClose(tif);
  ImageHeader header;
  ImageReader().read(header, path("a.tif"));
  EXPECT_EQ(header.getWidth(), 60000);
  Image image;
  expectError<Exception>([&] { ImageReader().read(image, path("a.tif")); }, "void Image::init(...)",
                         "Invalid image size");
}

namespace {

// Handler that keeps libtiff's error and warning messages quiet while damaged files are probed.
int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// What a page's header states, read straight through libtiff rather than through the reader under test.
struct StatedLayout {
  // Left empty when the page has no width or length tag.
  std::optional<std::uint32_t> width, height;
  int bits = 1;  // the reader's value for an absent tag
  int samples = 1;
};

// Nothing when libtiff cannot open the file or select the page.
std::optional<StatedLayout> statedLayout(const std::string& file, int page) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
  TIFF* tif = TIFFOpenExt(file.c_str(), "r", options);
  TIFFOpenOptionsFree(options);
  if (!tif) return std::nullopt;
  std::optional<StatedLayout> layout;
  // TIFFSetDirectory returns 1 once the page is selected; otherwise the result stays empty.
  if (TIFFSetDirectory(tif, static_cast<tdir_t>(page)) == 1) {
    layout.emplace();
    std::uint32_t value = 0;
    std::uint16_t bits = 0, samples = 0;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &value) == 1) layout->width = value;
    if (TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &value) == 1) layout->height = value;
    if (TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits) == 1) layout->bits = bits;
    // Samples use the defaulted getter, so libtiff's default applies when the tag is absent,
    // unlike bits.
    if (TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) == 1) layout->samples = samples;
  }
  TIFFClose(tif);
  return layout;
}

// An image read from a page must be one the page's header allows: its size, and samples of a size and
// number the reader can read, making up the image's depth.
void expectAllowedBy(const Image& image, const std::optional<StatedLayout>& layout) {
  // A read that succeeded on a page libtiff cannot open fails here.
  ASSERT_TRUE(layout) << "an image from a page libtiff cannot read";
  EXPECT_EQ(layout->width, std::uint32_t(image.getWidth()));
  EXPECT_EQ(layout->height, std::uint32_t(image.getHeight()));
  EXPECT_TRUE(layout->bits == 8 || layout->bits == 16) << layout->bits << " bits per sample";
  EXPECT_TRUE(layout->samples == 1 || layout->samples == 3 || layout->samples == 4)
      << layout->samples << " samples per pixel";
  // The depth must be exactly bits times samples, so a 24-bit image read from a page of 8-bit
  // single samples is caught.
  EXPECT_EQ(layout->bits * layout->samples, image.getDepth());
}

// Runs one read of a damaged file: it must end in one of our errors or in an image its header allows.
template <class Read>
void expectErrorOrAllowedImage(const std::string& file, int page, Read read) {
  // Any Exception of our hierarchy ends the check quietly. Any other std::exception is a failure,
  // and a normal return is checked against the page's own tags.
  Image image;
  try {
    read(image);
  } catch (Exception&) {
    return;
  } catch (std::exception& error) {
    ADD_FAILURE() << "not one of our errors: " << error.what();
    return;
  }
  expectAllowedBy(image, statedLayout(file, page));
}

struct SampleLayout {
  int bits, samples;
};

// A stack of 4 x 3 pages, one page per layout.
void writePages(const std::string& file, std::initializer_list<SampleLayout> layouts) {
  TIFF* tif = TIFFOpen(file.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (const SampleLayout& layout : layouts) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 3u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(layout.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(layout.samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // Row bytes are 4 pixels x bits / 8 x samples: 16-bit grey gives 4 x 2 x 1 = 8, and 24 bits
    // with 1 sample give 12.
    std::vector<unsigned char> row(4 * layout.bits / 8 * layout.samples, 7);
    for (std::uint32_t r = 0; r < 3; r++) ASSERT_EQ(TIFFWriteScanline(tif, row.data(), r, 0), 1);
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

}  // namespace

// Damaged files must end in one of our errors or in an image, never in a crash or an unset read. The image is
// small, so that most of the damage falls on the directories rather than on pixels.
TEST_F(ImageReaderTest, DamagedTiffFilesNeverCrash) {
  // Two RGB pages, so damage can hit the reading of page 0 as well as page 1.
  TiffSpec spec;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  spec.pages = 2;
  writeTiff(path("good.tif"), spec);
  std::ifstream in(path("good.tif"), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string bad = path("bad.tif");
  // The fixed seed makes every run damage the file the same way, so a failing round can be
  // replayed.
  std::uint32_t state = 12345;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string bytes = good;
    // 1 to 4 random bytes are overwritten, and every fifth round the file is also cut to a random
    // length.
    for (int flips = 1 + next() % 4; flips > 0; flips--) bytes[next() % bytes.size()] = char(next() >> 24);
    if (round % 5 == 0) bytes.resize(next() % bytes.size());
    writeBytes("bad.tif", bytes);
    expectErrorOrAllowedImage(bad, 0, [&](Image& image) { ImageReader().read(image, bad); });
    expectErrorOrAllowedImage(bad, 1, [&](Image& image) {
      ImageSourceTiffStackPlane page;
      page.setTiffStackFilename(bad);
      page.setPlane(1);
      ImageReader().read(image, page);
    });
  }
}

// A page of the first page's depth made of other samples would be read as if it had the first page's, though
// as a file of its own it is refused.
TEST_F(ImageReaderTest, StackPageOfOtherSamplesIsRefused) {
  // Each case gives the first page's layout, then page 1's. The refused pairs have equal depth but
  // different samples: 16 x 1 with 8 x 2, 8 x 4 with 16 x 2, and 8 x 3 with 24 x 1. A matching
  // layout must be read.
  const struct { SampleLayout first, page; bool refused; } cases[] = {
      {{16, 1}, {8, 2}, true}, {{8, 4}, {16, 2}, true}, {{8, 3}, {24, 1}, true}, {{8, 3}, {8, 3}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("page of " + std::to_string(c.page.samples) + " samples of " + std::to_string(c.page.bits) + " bits");
    writePages(path("s.tif"), {c.first, c.page});
    ImageSourceTiffStackPlane source;
    source.setTiffStackFilename(path("s.tif"));
    source.setPlane(1);
    Image image;
    if (c.refused) {
      expectError<FileFormatError>([&] { ImageReader().read(image, source); },
                                   "void Image::readTiffPixels(Image&, TIFF*)",
                                   "TIFF page does not match the image layout");
    } else {
      ImageReader().read(image, source);
      expectAllowedBy(image, statedLayout(path("s.tif"), 1));
    }
  }
}
