// Feeds arbitrary bytes to the voxel matrix reader as a file: its header alone (loadHeader), the whole
// matrix (load), a whole load over a header-only matrix, and a plane read as a stack slice reads one.
// Both file formats are reached: the untyped one, and the typed one for each element type tried here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/exception.h"
#include "image/imagesourcevoxelmatrixplane.h"
#include "image/voxelmatrix.h"
#include "images.h"
#include "scratch.h"

namespace {

template <class T>
void loadAllWays(const std::string& path) {
  try {
    VoxelMatrix<T> matrix;
    matrix.loadHeader(path);
    matrix.load(path);
  } catch (const Exception&) {
  }
  try {
    VoxelMatrix<T> matrix;
    matrix.load(path);
  } catch (const Exception&) {
  }
}

void readFirstPlane(const std::string& path) {
  ImageSourceVoxelMatrixPlane source;
  source.setVoxelMatrixFilename(path);
  source.setPlane(0);
  fuzz::readSource(source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceStandardOutput();
  const std::string path = fuzz::scratchFile("input.vm", data, size);
  loadAllWays<unsigned char>(path);
  loadAllWays<int>(path);
  loadAllWays<float>(path);
  loadAllWays<double>(path);
  try {
    readFirstPlane(path);
  } catch (const Exception&) {
  }
  return 0;
}
