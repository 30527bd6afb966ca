// vyrexport: exports the models of a stack description file as shape files and triangle meshes.
#include "foundation/exception.h"
#include "foundation/fileinfo.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/shape.h"
#include "geometry/trimesh.h"
#include "stack/model.h"
#include "stack/modelproperties.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackreconstruction.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUsageFailure = 1;
constexpr int kEscapedError = 2;

int usage(const char* program) {
  std::cerr << "usage: " << program << " <vyrfile> <modeltoexport>" << std::endl;
  std::cerr << "usage: " << program << " -all <vyrfile>" << std::endl;
  return kUsageFailure;
}

std::string inputName(const std::string& argument) {
  return FileInfo::suffixName(argument) == "vyr" ? argument : argument + ".vyr";
}

// A model name is one component of the output file name: it must not lead the files into other directories.
std::string fileComponent(const std::string& modelName) {
  std::string component = modelName;
  for (char& c : component)
    if (c == '/' || c == '\0') c = '_';
  return component;
}

void printLog(const std::vector<std::string>& log) {
  if (log.empty()) return;
  std::cerr << log.size() << " errors/warnings were encountered: " << std::endl;
  for (size_t i = 0; i < log.size(); ++i) std::cerr << "  " << i << ": " << log[i] << std::endl;
}

// Asks before a shape file is replaced; only an answer starting with y or Y overwrites.
bool mayWrite(const std::string& fileName) {
  if (!FileInfo::fileExists(fileName)) return true;
  std::cerr << "Overwrite existing file " << fileName << "? [y/n] " << std::flush;
  char answer = 0;
  if (!(std::cin >> answer)) return false;
  return answer == 'y' || answer == 'Y';
}

void saveMesh(const CurveStack<float>& contours, const Vector<CurveStackTriangulationContourTag>& tags,
              const ModelProperties& properties, const std::string& outputName) {
  CurveStackTriangulation2<float> triangulation;
  triangulation.setContourTags(tags);
  if (properties.hasBeginCapFlag()) triangulation.setTriangulateFirstCaps(properties.getBeginCapFlag());
  if (properties.hasEndCapFlag()) triangulation.setTriangulateLastCaps(properties.getEndCapFlag());
  triangulation.setTriangulateCaps(true);
  triangulation.apply(contours);
  const TriMesh<float> mesh = triangulation.getTriMesh();
  mesh.save(outputName, false);
}

void exportModel(const Model& model, const StackReconstruction<float>& reconstruction, const std::string& baseName) {
  const std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
  const std::string outputName = baseName + "-" + fileComponent(model.getName());
  if (!mayWrite(shape->fileName(outputName))) return;
  shape->save(outputName, true);
  const ModelProperties& properties = model.getProperties();
  if (properties.getGeometry() != Polygon) return;
  saveMesh(dynamic_cast<const CurveStack<float>&>(*shape), reconstruction.contourTags(model), properties,
           outputName);
}

int run(int argc, char** argv) {
  if (argc != 3) return usage(argv[0]);
  const bool all = std::string(argv[1]) == "-all";
  const std::string input = inputName(all ? argv[2] : argv[1]);
  const std::string modelName = all ? std::string() : std::string(argv[2]);
  if (!FileInfo::fileExists(input)) {
    std::cerr << "Cannot open file " << input << std::endl;
    return kUsageFailure;
  }

  Stack stack;
  StackReader reader;
  reader.read(stack, input);
  printLog(reader.getLog());

  std::vector<int> selected;
  if (all) {
    for (int i = 0; i < stack.getNumModels(); ++i) selected.push_back(i);
  } else {
    const int index = stack.findModel(modelName);
    if (index < 0) {
      std::cerr << modelName << ": model not found." << std::endl;
      return kUsageFailure;
    }
    selected.push_back(index);
  }

  const StackReconstruction<float> reconstruction(stack);
  const std::string baseName = FileInfo::baseName(input);
  for (int index : selected) exportModel(stack.getModel(index), reconstruction, baseName);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // An error that escapes the export ends the run here, in order: its text on standard error.
  try {
    return run(argc, argv);
  } catch (const Exception& error) {
    std::cerr << error;
  } catch (const std::exception& error) {
    std::cerr << "Exception raised:" << std::endl << "  What: " << error.what() << std::endl;
  }
  return kEscapedError;
}
