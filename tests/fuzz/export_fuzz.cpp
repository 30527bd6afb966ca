// The whole export in one process, on an arbitrary description file: reading, reconstruction of every
// model, triangulation of the polygon models and saving of their files into a scratch folder. Beside the
// description lies one fixed small TIFF, "slice.tif", that the seed files name as their slices' image.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/exception.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/shape.h"
#include "geometry/trimesh.h"
#include "images.h"
#include "scratch.h"
#include "stack/model.h"
#include "stack/modelproperties.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackreconstruction.h"

namespace {

const std::string& outputFolder() {
  static const std::string folder = [] {
    fuzz::writeSliceImage(fuzz::scratchFolder() + "/slice.tif");
    return fuzz::scratchFolder() + "/out";
  }();
  return folder;
}

// What the export command does for one model, without its question before replacing a file.
void exportModel(const Model& model, const StackReconstruction<float>& reconstruction, const std::string& name) {
  const std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
  shape->save(name, true);
  const ModelProperties& properties = model.getProperties();
  if (properties.getGeometry() != Polygon) return;
  CurveStackTriangulation2<float> triangulation;
  triangulation.setContourTags(reconstruction.contourTags(model));
  if (properties.hasBeginCapFlag()) triangulation.setTriangulateFirstCaps(properties.getBeginCapFlag());
  if (properties.hasEndCapFlag()) triangulation.setTriangulateLastCaps(properties.getEndCapFlag());
  triangulation.setTriangulateCaps(true);
  triangulation.apply(dynamic_cast<const CurveStack<float>&>(*shape));
  triangulation.getTriMesh().save(name, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceStandardOutput();
  const std::string& out = outputFolder();
  std::filesystem::remove_all(out);
  std::filesystem::create_directory(out);
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  Stack stack;
  StackReader reader;
  reader.read(stack, input, fuzz::scratchFolder() + "/input.vyr");
  std::unique_ptr<const StackReconstruction<float>> reconstruction;
  try {
    reconstruction = std::make_unique<const StackReconstruction<float>>(stack);
  } catch (const Exception&) {
    return 0;
  }
  // The command stops at its first failing model; here each model is tried, for the sake of coverage.
  for (int i = 0; i < stack.getNumModels(); ++i) {
    try {
      exportModel(stack.getModel(i), *reconstruction, out + "/model" + std::to_string(i));
    } catch (const Exception&) {
    }
  }
  return 0;
}
