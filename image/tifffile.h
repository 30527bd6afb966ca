#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tiffio.h>

// Our one door to libtiff: opens and closes a file, reads tags only when they are present and of the
// expected type, and records libtiff's own error messages for this file instead of printing them.
class TiffFile {
public:
  // mode "r" or "w"; a file that libtiff cannot open leaves isOpen() false.
  TiffFile(const std::string& path, const char* mode);
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;
  ~TiffFile();

  bool isOpen() const { return tif != nullptr; }
  TIFF* handle() const { return tif; }
  std::string fileName() const;

  // True when libtiff reported an error on this file since it was opened.
  bool failed() const { return !errorText.empty(); }
  const std::string& lastError() const { return errorText; }

  std::optional<std::uint16_t> getUint16(ttag_t tag) const;
  std::uint16_t getUint16Defaulted(ttag_t tag) const;
  std::optional<std::uint32_t> getUint32(ttag_t tag) const;
  std::optional<float> getFloat(ttag_t tag) const;
  std::optional<std::string> getString(ttag_t tag) const;
  // The three ColorMap arrays, each 2^BitsPerSample entries, owned by libtiff.
  bool getColormap(const std::uint16_t*& red, const std::uint16_t*& green, const std::uint16_t*& blue) const;

  int numberOfDirectories() const;
  bool setDirectory(int index);
  std::int64_t scanlineSize() const;
  bool readScanline(void* buffer, std::uint32_t row);

  bool setField(ttag_t tag, std::uint16_t value);
  bool setField(ttag_t tag, std::uint32_t value);
  bool setColormap(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue);
  bool writeScanline(void* buffer, std::uint32_t row);

  // Closes now; false when libtiff reported an error at any time, the close included.
  bool close();

  // libtiff's warnings are of no use to our callers; switched off once for the process.
  static void silenceWarnings();

private:
  static int recordError(TIFF* tif, void* user, const char* module, const char* format, va_list args);

  TIFF* tif;
  std::string path;
  std::string errorText;
};
