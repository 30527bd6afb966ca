// vyrexport: exports the models of a stack description file as shape files and triangle meshes.
#include "foundation/exception.h"
#include "foundation/fileinfo.h"
#include "foundation/temporaryfiles.h"
#include "foundation/valueerror.h"
#include "geometry/curvestack.h"
#include "geometry/curvestacktriangulation2.h"
#include "geometry/shape.h"
#include "geometry/trimesh.h"
#include "stack/model.h"
#include "stack/modelproperties.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackreconstruction.h"
#include "stack/stackslice.h"

#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cmath>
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

// Something stands at the name, whatever it is and whether or not it can be read; a name that cannot be
// looked at counts as taken.
bool somethingAt(const std::string& name) {
  struct stat status;
  return ::lstat(name.c_str(), &status) == 0 || errno != ENOENT;
}

// Asks before a shape file is replaced; only an answer starting with y or Y overwrites.
bool mayWrite(const std::string& fileName) {
  if (!somethingAt(fileName)) return true;
  std::cerr << "Overwrite existing file " << fileName << "? [y/n] " << std::flush;
  char answer = 0;
  if (!(std::cin >> answer)) return false;
  return answer == 'y' || answer == 'Y';
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

bool allFinite(const VertexStack<float>& shape) {
  for (int level = 0; level < shape.getHeight(); ++level) {
    const Vertices<float>& vertices = shape[level];
    for (int p = 0; p < vertices.getNumVertices(); ++p) {
      const Vector<float>& vertex = vertices[p];
      for (int c = 0; c < vertex.getSize(); ++c)
        if (!std::isfinite(vertex[c])) return false;
    }
  }
  return true;
}

// The slice of the first contour too short for a cap that may be put on it (a tagged contour, or one at the
// first or last depth); empty when there is none.
std::string shortCapSlice(const CurveStack<float>& contours, const Vector<CurveStackTriangulationContourTag>& tags,
                          const Stack& stack, const std::vector<int>& slices, const Vector<float>& depths) {
  const int n = std::min(contours.getHeight(), static_cast<int>(slices.size()));
  if (n == 0) return std::string();
  const float first = depths[slices.front()];
  const float last = depths[slices[static_cast<std::size_t>(n - 1)]];
  for (int i = 0; i < n; ++i) {
    const int slice = slices[static_cast<std::size_t>(i)];
    const bool mayBeCapped = (i < tags.getSize() && tags[i] != CurveStackTriangulationContourTag::None) ||
                             depths[slice] == first || depths[slice] == last;
    if (contours[i].getNumVertices() < 3 && mayBeCapped) return stack.getSlice(slice).getName();
  }
  return std::string();
}

// An error of the triangulation says which model (and, for a contour too short to cap, which slice) it met.
[[noreturn]] void rethrowWithContext(Exception& error, const Model& model, const std::string& slice) {
  std::string context = " (model " + quoted(model.getName());
  if (!slice.empty()) context += ", slice " + quoted(slice);
  error.setWhat(error.getWhat() + context + ")");
  throw;
}

void saveMesh(const CurveStack<float>& contours, const Model& model, const StackReconstruction<float>& reconstruction,
              const Stack& stack, const std::string& outputName) {
  const Vector<CurveStackTriangulationContourTag> tags = reconstruction.contourTags(model);
  const ModelProperties& properties = model.getProperties();
  CurveStackTriangulation2<float> triangulation;
  triangulation.setContourTags(tags);
  if (properties.hasBeginCapFlag()) triangulation.setTriangulateFirstCaps(properties.getBeginCapFlag());
  if (properties.hasEndCapFlag()) triangulation.setTriangulateLastCaps(properties.getEndCapFlag());
  triangulation.setTriangulateCaps(true);
  try {
    triangulation.apply(contours);
  } catch (Exception& error) {
    rethrowWithContext(error, model,
                       shortCapSlice(contours, tags, stack, reconstruction.levelSlices(model), reconstruction.getZMap()));
  }
  const unsigned int incomplete = triangulation.getNumIncompleteCaps();
  if (incomplete > 0)
    std::cerr << "Warning: " << incomplete << (incomplete == 1 ? " cap" : " caps") << " of model "
              << quoted(model.getName()) << " could not be completed." << std::endl;
  triangulation.releaseTriMesh()->save(outputName, false);
}

void exportModel(const Model& model, const StackReconstruction<float>& reconstruction, const Stack& stack,
                 const std::string& baseName) {
  const std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
  // Coordinates beyond the float range (huge calibrations) would make files of numbers no reader takes.
  if (!allFinite(dynamic_cast<const VertexStack<float>&>(*shape)))
    raise<ValueError>("void exportModel(const Model&, ...)",
                      "Model " + quoted(model.getName()) + " has coordinates that are not finite numbers");
  const std::string outputName = baseName + "-" + fileComponent(model.getName());
  if (!mayWrite(shape->fileName(outputName))) return;
  shape->save(outputName, true);
  if (model.getProperties().getGeometry() != Polygon) return;
  saveMesh(dynamic_cast<const CurveStack<float>&>(*shape), model, reconstruction, stack, outputName);
}

int run(int argc, char** argv) {
  if (argc != 3) return usage(argv[0]);
  const bool all = std::string(argv[1]) == "-all";
  const std::string input = inputName(all ? argv[2] : argv[1]);
  const std::string modelName = all ? std::string() : std::string(argv[2]);
  // The reader opens regular files only: a folder, FIFO or device is refused here, never read or waited on.
  Stack stack;
  StackReader reader;
  if (!reader.read(stack, input)) {
    std::cerr << "Cannot open file " << input << std::endl;
    return kUsageFailure;
  }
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
  for (int index : selected) exportModel(stack.getModel(index), reconstruction, stack, baseName);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A stopped run leaves no temporary file behind, and a file-size limit fails the save like a full disk
  // (the error is reported) instead of killing the run without a word.
  TemporaryFiles::removeOnSignals();
  std::signal(SIGXFSZ, SIG_IGN);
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
