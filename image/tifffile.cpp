/*
 * Wraps one libtiff handle. The constructor opens the file with recordError registered for it, so
 * libtiff's messages about this file land in errorText. The getters return a value only when
 * libtiff reports that the field was read, and scanline reads and writes add a generic message
 * when none was recorded. close flushes a writable file and closes the handle once; its result,
 * like failed(), reflects every error recorded.
 */
#include "image/tifffile.h"
#include "image/inputfile.h"
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>

TiffFile::TiffFile(const std::string& path, const char* mode) : tif(nullptr), path(path) {
  // Only regular files are read: a FIFO or a device must not hang or feed the reader.
  if (mode[0] == 'r' && !InputFile::isRegular(path)) {
    errorText = "Not a regular file";
    return;
  }
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  // this is the user pointer recordError receives, so each file keeps its own messages.
  TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffFile::recordError, this);
  tif = TIFFOpenExt(path.c_str(), mode, options);
  TIFFOpenOptionsFree(options);
  // The generic text is used only when the handler recorded nothing more specific.
  if (!tif && errorText.empty()) errorText = "Cannot open file";
}

TiffFile::~TiffFile() { close(); }

int TiffFile::recordError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* self = static_cast<TiffFile*>(user);
  char text[512];
  // Messages longer than the buffer are cut, and a later error replaces an earlier one.
  std::vsnprintf(text, sizeof text, format, args);
  self->errorText = module ? std::string(module) + ": " + text : std::string(text);
  return 1;  // handled: nothing is printed
}

// This is a process-wide setting: the warnings of every TIFF file are dropped, not only this
// one's.
void TiffFile::silenceWarnings() { TIFFSetWarningHandler(nullptr); }

std::string TiffFile::fileName() const { return tif ? std::string(TIFFFileName(tif)) : path; }

std::optional<std::uint16_t> TiffFile::getUint16(ttag_t tag) const {
  std::uint16_t value = 0;
  if (tif && TIFFGetField(tif, tag, &value) == 1) return value;
  return std::nullopt;
}

// A failed read and a stored value of 0 both give 0.
std::uint16_t TiffFile::getUint16Defaulted(ttag_t tag) const {
  std::uint16_t value = 0;
  if (tif && TIFFGetFieldDefaulted(tif, tag, &value) == 1) return value;
  return 0;
}

std::optional<std::uint32_t> TiffFile::getUint32(ttag_t tag) const {
  std::uint32_t value = 0;
  if (tif && TIFFGetField(tif, tag, &value) == 1) return value;
  return std::nullopt;
}

std::optional<float> TiffFile::getFloat(ttag_t tag) const {
  float value = 0.0f;
  if (tif && TIFFGetField(tif, tag, &value) == 1) return value;
  return std::nullopt;
}

std::optional<std::string> TiffFile::getString(ttag_t tag) const {
  const char* value = nullptr;
  // The string is copied out of libtiff's storage.
  if (tif && TIFFGetField(tif, tag, &value) == 1 && value) return std::string(value);
  return std::nullopt;
}

bool TiffFile::getColormap(const std::uint16_t*& red, const std::uint16_t*& green, const std::uint16_t*& blue) const {
  std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
  // All three arrays must be present; otherwise the out parameters are left unchanged.
  if (!tif || TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) != 1 || !r || !g || !b) return false;
  red = r;
  green = g;
  blue = b;
  return true;
}

int TiffFile::numberOfDirectories() const { return tif ? TIFFNumberOfDirectories(tif) : 0; }

bool TiffFile::setDirectory(int index) {
  // Out-of-range indexes return false without calling libtiff.
  if (!tif || index < 0 || index > 65535) return false;
  return TIFFSetDirectory(tif, static_cast<tdir_t>(index)) == 1;
}

std::int64_t TiffFile::scanlineSize() const { return tif ? TIFFScanlineSize64(tif) : 0; }

bool TiffFile::readScanline(void* buffer, std::uint32_t row) {
  if (tif && TIFFReadScanline(tif, buffer, row, 0) == 1) return true;
  if (errorText.empty()) errorText = "Cannot read scanline";
  return false;
}

bool TiffFile::setField(ttag_t tag, std::uint16_t value) { return tif && TIFFSetField(tif, tag, value) == 1; }

bool TiffFile::setField(ttag_t tag, std::uint32_t value) { return tif && TIFFSetField(tif, tag, value) == 1; }

bool TiffFile::setColormap(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue) {
  return tif && TIFFSetField(tif, TIFFTAG_COLORMAP, red, green, blue) == 1;
}

bool TiffFile::writeScanline(void* buffer, std::uint32_t row) {
  if (tif && TIFFWriteScanline(tif, buffer, row, 0) == 1) return true;
  if (errorText.empty()) errorText = "Cannot write scanline";
  return false;
}

bool TiffFile::close() {
  if (tif) {
    TIFF* closing = tif;
    // The member is cleared first, so a second close, or the destructor after close, only returns
    // the recorded state.
    tif = nullptr;
    // TIFFClose writes a pending directory; its failures reach our handler through the still open handle.
    if (TIFFGetMode(closing) != O_RDONLY && TIFFFlush(closing) != 1 && errorText.empty())
      errorText = "Cannot write file";
    TIFFClose(closing);
  }
  return errorText.empty();
}
