// Feeds arbitrary bytes to the image reader as a file: its header alone, the whole image, and the last page
// of a multi-page TIFF as a stack slice reads it. The file is named ".img" so that both formats are tried:
// a TIFF is told by its first bytes, whatever its name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "image/image.h"
#include "image/imageheader.h"
#include "image/imagereader.h"
#include "image/imagesourcetiffstackplane.h"
#include "images.h"
#include "scratch.h"

namespace {

void readLastPage(const std::string& path) {
  ImageSourceTiffStackPlane source;
  source.setTiffStackFilename(path);
  source.setPlane(source.getNumImages() - 1);
  fuzz::readSource(source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceStandardOutput();
  const std::string path = fuzz::scratchFile("input.img", data, size);
  ImageReader reader;
  try {
    ImageHeader header;
    reader.read(header, path);
  } catch (const Exception&) {
  }
  try {
    Image image;
    reader.read(image, path);
  } catch (const Exception&) {
  }
  try {
    readLastPage(path);
  } catch (const Exception&) {
  }
  return 0;
}
