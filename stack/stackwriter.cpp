/*
 * Serialises a stack as a text description: a header of stack-wide settings, then a block per
 * slice, per model with its items, and per pose, each block opened by a blank line. Each record
 * goes through Record, which writes the keyword and its blank-separated arguments and appends EOL
 * when destroyed, so each temporary Record statement yields one complete record. write validates
 * names first, then writes into a WholeFile that is finished only when the stream is still good.
 * Slice blocks leave out values equal to the stack's defaults and write an images path only when
 * the folder changes.
 */
#include "stack/stackwriter.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <optional>

#include "foundation/fileinfo.h"
#include "foundation/filewriteerror.h"
#include "foundation/valueerror.h"
#include "foundation/wholefile.h"
#include "image/imagesourcefile.h"
#include "image/imagesourcefilemosaic.h"
#include "image/imagesourcetiffstackplane.h"
#include "image/imagesourcevoxelmatrixplane.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/pose.h"
#include "stack/stack.h"
#include "stack/stackslice.h"
#include "stack/stackvolume.h"

// Every record ends with a semicolon and a line end; writeVertices ends its data block the same
// way.
const std::string StackWriter::EOL = ";\n";

namespace {

// One record: the keyword's written form, then each argument after one blank, then the end of record.
class Record {
public:
  // The keyword is written at once, so arguments must be chained onto this object before it is
  // destroyed.
  Record(std::ostream& out, StackIO::Keyword keyword) : out(out) { out << StackIO::getString(keyword); }
  // Writing EOL in the destructor ends a temporary's record at the end of its statement; a named
  // Record, as in writeColor, ends at the close of its scope.
  ~Record() { out << StackWriter::EOL; }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  Record& integer(int value) {
    out << ' ' << value;
    return *this;
  }
  Record& real(float value) {
    // The float goes out as a double using the stream's current precision, which writeHeader
    // restores after the version line.
    out << ' ' << static_cast<double>(value);
    return *this;
  }
  Record& flag(bool value) {
    out << ' ' << (value ? "true" : "false");
    return *this;
  }
  Record& quoted(const std::string& text) {
    // Text is not escaped here; annotations are passed through exportString by their callers.
    out << " \"" << text << '"';
    return *this;
  }
  Record& word(const std::string& text) {
    out << ' ' << text;
    return *this;
  }

private:
  std::ostream& out;
};

void checkName(const std::string& text) {
  // An empty text has neither character and is accepted.
  if (text.find_first_of("#\n") != std::string::npos) {
    raise<ValueError>("bool StackWriter::write(const Stack&, const string&)",
                      "Cannot write a name or annotation that holds \"#\" or a line end: " + text);
  }
}

// Names and annotations only: the escapes take care of ";", line ends and quotes in annotations, but
// nothing can carry a "#".
void checkAnnotation(const std::string& text) { checkName(StackIO::exportString(text)); }

std::string fileOf(const ImageSource& source) {
  switch (source.getType()) {
    case FileSource: return static_cast<const ImageSourceFile&>(source).getFilename();
    case VoxelMatrixPlaneSource: return static_cast<const ImageSourceVoxelMatrixPlane&>(source).getVoxelMatrixFilename();
    case TiffStackPlaneSource: return static_cast<const ImageSourceTiffStackPlane&>(source).getTiffStackFilename();
    // Mosaics and any other source types have no single file and give an empty name.
    default: return std::string();
  }
}

// The folder of a slice's image files: that of its file, or of a mosaic's first tile; none for a mosaic
// without tiles.
std::optional<std::string> folderOf(const ImageSource& source) {
  if (source.getType() != FileMosaicSource) return FileInfo::dirName(fileOf(source));
  const auto& mosaic = static_cast<const ImageSourceFileMosaic&>(source);
  // Tiles are searched row by row; the first one with a non-empty file name decides the folder.
  for (int r = 0; r < mosaic.getRows(); ++r) {
    for (int c = 0; c < mosaic.getCols(); ++c) {
      const std::string tile = mosaic.getFilename(r, c);
      if (!FileInfo::fileName(tile).empty()) return FileInfo::dirName(tile);
    }
  }
  return std::nullopt;
}

// The path with every run of "/" made one, so that the "/" a reader puts behind an images path does not
// pile up from one write and read to the next.
std::string withSingleSlashes(std::string path) {
  const auto twice = [](char a, char b) { return a == '/' && b == '/'; };
  // std::unique keeps one of each run of adjacent equal pairs that the predicate accepts, so
  // "a//b///c" becomes "a/b/c".
  path.erase(std::unique(path.begin(), path.end(), twice), path.end());
  return path;
}

// The images path that leads a reader of the file in `directory` to `folder`, empty for the file's own
// folder. The reader puts a relative path behind the description file's folder, while a relative folder
// here is one of the working directory: such a folder is made absolute first. A folder that cannot be
// resolved is recorded absolute.
std::string imagesPathTo(const std::string& directory, const std::string& folder, bool absolutePolicy) {
  std::string located = folder;
  if (FileInfo::isRelativePath(folder)) {
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    // If the working directory cannot be read, the folder goes out unchanged, without slash
    // cleanup or conversion to a relative path.
    if (error) return folder;
    // Example: folder "img" with working directory "/w" becomes "/w/img" before the policy is
    // applied.
    located = working.string() + "/" + folder;
  }
  located = withSingleSlashes(located);
  // Under the relative policy the path is made relative to the description file's folder.
  return absolutePolicy ? located : FileInfo::relativePath(directory, located);
}

int planeOf(const ImageSource& source) {
  // Any source other than a voxel-matrix plane is treated as a TIFF-stack plane; it is only called
  // for sources that are neither a file nor a mosaic.
  if (source.getType() == VoxelMatrixPlaneSource) return static_cast<const ImageSourceVoxelMatrixPlane&>(source).getPlane();
  return static_cast<const ImageSourceTiffStackPlane&>(source).getPlane();
}

void writeTag(std::ostream& out, CurveStackTriangulationContourTag tag) {
  // Only Begin and End produce a record; any other tag writes nothing.
  if (tag == CurveStackTriangulationContourTag::Begin) Record(out, StackIO::KW_TRIANGULATIONTAG).word("Begin");
  if (tag == CurveStackTriangulationContourTag::End) Record(out, StackIO::KW_TRIANGULATIONTAG).word("End");
}

void writeVertices(std::ostream& out, const Vertices<int>& vertices) {
  // The keyword stands on its own line; the "x,y" pairs follow, seven to a line.
  out << StackIO::getString(StackIO::KW_MODELITEMDATA) << '\n';
  const int n = vertices.getNumVertices();
  for (int k = 0; k < n; ++k) {
    out << ' ' << vertices[k][0] << ',' << vertices[k][1];
    // A line break follows every seventh pair unless it is the last: 14 pairs break once after the
    // seventh, 15 pairs after the seventh and fourteenth.
    if ((k + 1) % 7 == 0 && k + 1 < n) out << '\n';
  }
  out << StackWriter::EOL;
}

void writeColor(std::ostream& out, const Vector<int>& colour) {
  Record record(out, StackIO::KW_COLOR);
  // A colour with fewer than three components is padded with 0; components past the third are not
  // written.
  for (int i = 0; i < 3; ++i) record.integer(i < colour.getSize() ? colour[i] : 0);
}

// The attributes an item defines for itself (all of them for a model's defaults), in the written order.
void writeItemProperties(std::ostream& out, const ModelItemProperties& properties) {
  if (properties.definesColor()) writeColor(out, properties.getColor());
  if (properties.definesVertexSymbolFilling()) Record(out, StackIO::KW_FILLEDIN).flag(properties.getVertexSymbolFilling());
  // The record holds hidden-ness, so visibility is written inverted.
  if (properties.definesRenderingVisibility()) Record(out, StackIO::KW_HIDDEN3D).flag(!properties.getRenderingVisibility());
  if (properties.definesPointSize()) Record(out, StackIO::KW_POINTSIZE).real(properties.getPointSize());
  if (properties.definesLineWidth()) Record(out, StackIO::KW_THICKNESS).real(properties.getLineWidth());
  if (properties.definesVertexSymbol()) {
    Record(out, StackIO::KW_VERTEXSYMBOL).word(ModelItemProperties::toString(properties.getVertexSymbol()));
  }
}

}  // namespace

void StackWriter::checkWritable(const Stack& stack) {
  // Everything is checked before any file is opened, so a refused name leaves an existing file
  // untouched.
  checkName(stack.getName());
  checkAnnotation(stack.getAnnotation());
  checkName(stack.getLastSegmentedSlice());
  checkName(stack.getLastRegisteredSlice());
  for (int i = 0; i < stack.getNumSlices(); ++i) {
    const StackSlice& slice = stack.getSlice(i);
    checkName(slice.getName());
    checkAnnotation(slice.getAnnotation());
    // Slices without an image source have no file names to check.
    if (!slice.hasImageSource()) continue;
    const ImageSource& source = slice.getImageSource();
    if (source.getType() != FileMosaicSource) {
      checkName(fileOf(source));
      continue;
    }
    const auto& mosaic = static_cast<const ImageSourceFileMosaic&>(source);
    for (int r = 0; r < mosaic.getRows(); ++r) {
      // Every tile name is checked, empty ones included, and checkName accepts those.
      for (int c = 0; c < mosaic.getCols(); ++c) checkName(mosaic.getFilename(r, c));
    }
  }
  for (int i = 0; i < stack.getNumModels(); ++i) checkName(stack.getModel(i).getName());
  for (int i = 0; i < stack.getNumPoses(); ++i) checkName(stack.getPose(i).getName());
}

bool StackWriter::write(const Stack& stack, const std::string& fileName) {
  // The error count is reset so each write starts from zero.
  numFatalErrors = 0;
  checkWritable(stack);
  // Written whole or not at all. Only the file raises FileWriteError here (a file that cannot be created,
  // written or put in place, or a non-file at the name), and that is a false result; the writing's own
  // errors pass, and no file is left for them either.
  try {
    WholeFile file(fileName, true, {"bool StackWriter::write(const Stack&, const string&)"});
    std::ostream& out = file.stream();
    writeHeader(stack, out);
    // The description file's folder is what images paths are made relative to.
    writeSlices(stack, FileInfo::dirName(fileName), out);
    writeModels(stack, out);
    writePoses(stack, out);
    // A stream that failed in any section gives false without finish() being called.
    if (!out) return false;
    file.finish();
  } catch (const FileWriteError&) {
    return false;
  }
  return true;
}

void StackWriter::writeHeader(const Stack& stack, std::ostream& out) const {
  const std::ios::fmtflags flags = out.flags();
  const std::streamsize precision = out.precision();
  // The version is always written fixed with two decimals, e.g. 1.5 as "1.50"; flags and precision
  // are then restored so the later real values keep the stream's own format.
  out << getString(KW_FILEFORMATVERSION) << ' ' << std::fixed << std::setprecision(2)
      << static_cast<double>(fileFormatVersion) << EOL;
  out.flags(flags);
  out.precision(precision);
  Record(out, KW_STACK).quoted(stack.getName());
  Record(out, KW_LENGTHUNITSCALE).integer(stack.getLengthUnit().getScale());
  Record(out, KW_PIXASPECT).real(stack.getDefaultPixelCalibration().getAspectRatio());
  Record(out, KW_PIXWIDTH).real(stack.getDefaultPixelCalibration().getPixelWidth());
  // These header values are the defaults each slice block is compared against.
  Record(out, KW_RELPOSITION).real(stack.getDefaultRelativePosition());
  Record(out, KW_LASTSEGMENTEDSLICE).quoted(stack.getLastSegmentedSlice());
  Record(out, KW_LASTREGISTEREDSLICE).quoted(stack.getLastRegisteredSlice());
  Record(out, KW_ANNOTATION).quoted(exportString(stack.getAnnotation()));
  Record(out, KW_ABSOLUTEIMAGESPATHPOLICY).flag(stack.getAbsoluteImagesPathPolicy());
  Record(out, KW_INVERTZAXIS).flag(stack.hasInvertedZAxis());
}

void StackWriter::writeSlices(const Stack& stack, const std::string& directory, std::ostream& out) {
  // Since imagesPath starts empty, slices in the description file's own folder need no images path
  // record until another folder has been written.
  std::string imagesPath;
  // The folder imagesPath was had from: slices mostly share a folder, whose path is then not resolved again.
  std::optional<std::string> imagesFolder;
  const PixelCalibration& defaults = stack.getDefaultPixelCalibration();
  for (int i = 0; i < stack.getNumSlices(); ++i) {
    const StackSlice& slice = stack.getSlice(i);
    out << '\n';
    const ImageSource& source = slice.getImageSource();
    const std::optional<std::string> folder = folderOf(source);
    // A mosaic without tiles has no folder and keeps the images path of the slice before it.
    if (folder && folder != imagesFolder) {
      imagesFolder = folder;
      const std::string path = imagesPathTo(directory, *folder, stack.getAbsoluteImagesPathPolicy());
      if (path != imagesPath) {
        imagesPath = path;
        // An empty path behind a description file without folder would lead to the file-system root.
        Record(out, KW_IMAGESPATH).quoted(path.empty() && directory.empty() ? "./" : path);
        out << '\n';
      }
    }
    if (source.getType() == FileMosaicSource) {
      const auto& mosaic = static_cast<const ImageSourceFileMosaic&>(source);
      Record(out, KW_SLICE).quoted(slice.getName()).integer(mosaic.getRows()).integer(mosaic.getCols());
      for (int r = 0; r < mosaic.getRows(); ++r) {
        for (int c = 0; c < mosaic.getCols(); ++c) {
          const std::string tile = FileInfo::fileName(mosaic.getFilename(r, c));
          // Row and column are written counting from 1, with the tile's file name alone; empty
          // tiles are skipped.
          if (!tile.empty()) Record(out, KW_IMAGE).integer(r + 1).integer(c + 1).word(tile);
        }
      }
    } else {
      const std::string file = fileOf(source);
      if (source.getType() == FileSource) {
        Record(out, KW_SLICE).quoted(slice.getName()).quoted(FileInfo::fileName(file));
      } else {
        // Plane sources name their container file and add the plane number.
        Record(out, KW_STACKSLICE).quoted(slice.getName()).quoted(FileInfo::fileName(file)).integer(planeOf(source));
      }
    }
    Record(out, KW_SLICESIZE1).integer(source.getSize1());
    Record(out, KW_SLICESIZE2).integer(source.getSize2());
    // Absolute slices always record their position; relative ones record an offset only when it
    // differs from the stack default, e.g. 2.5 against a default of 1.0.
    if (!slice.useRelativePosition()) {
      Record(out, KW_POSITION).real(slice.getAbsolutePosition());
    } else if (!(slice.getRelativePosition() == stack.getDefaultRelativePosition())) {
      Record(out, KW_RELPOSITION).real(slice.getRelativePosition());
    }
    const PixelCalibration& calibration = slice.getPixelCalibration();
    // Calibration values are compared exactly, and only differing ones are written.
    if (calibration.getAspectRatio() != defaults.getAspectRatio()) Record(out, KW_PIXASPECT).real(calibration.getAspectRatio());
    if (calibration.getPixelWidth() != defaults.getPixelWidth()) Record(out, KW_PIXWIDTH).real(calibration.getPixelWidth());
    const Registration& registration = slice.getRegistration();
    // Rotation and shift are written only when they are not zero.
    if (registration.getRotationAngle() != 0.0f) Record(out, KW_ROTATE).real(registration.getRotationAngle());
    if (registration.getHorShift() != 0 || registration.getVerShift() != 0) {
      Record(out, KW_SHIFT).integer(registration.getHorShift()).integer(registration.getVerShift());
    }
    // An annotation is written only when non-empty, escaped like the stack's.
    if (!slice.getAnnotation().empty()) Record(out, KW_ANNOTATION).quoted(exportString(slice.getAnnotation()));
  }
}

void StackWriter::writeModels(const Stack& stack, std::ostream& out) {
  for (int i = 0; i < stack.getNumModels(); ++i) writeModel(stack.getModel(i), out);
}

void StackWriter::writeModel(const Model& model, std::ostream& out) const {
  out << '\n';
  Record(out, KW_MODEL).quoted(model.getName());
  const ModelProperties& properties = model.getProperties();
  const ModelItemProperties& defaults = model.getItemProperties();
  Record(out, KW_BRILLIANCY).real(properties.getSurfaceShininess());
  // A model's defaults are written in full, while each item below gets only the attributes it
  // defines itself.
  writeColor(out, defaults.getColor());
  Record(out, KW_ECORENDERING).flag(properties.getEconomicRendering());
  Record(out, KW_FILLEDIN).flag(defaults.getVertexSymbolFilling());
  Record(out, KW_HIDDEN3D).flag(!defaults.getRenderingVisibility());
  Record(out, KW_POINTSIZE).real(defaults.getPointSize());
  Record(out, KW_PRIMITIVE).word(ModelProperties::toString(properties.getGeometry()));
  Record(out, KW_RENDERINGMODE).word(ModelProperties::toString(properties.getRenderingMode()));
  Record(out, KW_RESAMPLING).integer(properties.getQuadMeshWidth()).integer(properties.getQuadMeshHeight());
  Record(out, KW_THICKNESS).real(defaults.getLineWidth());
  Record(out, KW_TRANSPARENCY).real(properties.getSurfaceOpacity());
  Record(out, KW_VERTEXSYMBOL).word(ModelItemProperties::toString(defaults.getVertexSymbol()));
  // Cap flags are written only when the model has them.
  if (properties.hasBeginCapFlag()) Record(out, KW_BEGINCAP).flag(properties.getBeginCapFlag());
  if (properties.hasEndCapFlag()) Record(out, KW_ENDCAP).flag(properties.getEndCapFlag());
  for (int i = 0; i < model.getNumItems(); ++i) {
    const ModelItem& item = model.getItem(i);
    out << '\n';
    // An item that belongs to no slice gets an empty quoted slice name.
    Record(out, KW_MODELITEM).quoted(model.getName()).quoted(item.getSlice() ? item.getSlice()->getName() : "");
    writeItemProperties(out, item.getProperties());
    writeTag(out, item.getTriangulationTag());
    writeVertices(out, item.getVertices());
  }
}

void StackWriter::writePoses(const Stack& stack, std::ostream& out) {
  for (int i = 0; i < stack.getNumPoses(); ++i) {
    const Pose& pose = stack.getPose(i);
    out << '\n';
    Record(out, KW_POSE).quoted(pose.getName());
    // Pose values are written as integers.
    Record(out, KW_POSEROTATION).integer(pose.getXRotation()).integer(pose.getYRotation()).integer(pose.getZRotation());
    Record(out, KW_POSESHIFT).integer(pose.getXTranslation()).integer(pose.getYTranslation());
    Record(out, KW_POSEZOOM).integer(pose.getZoom());
    Record(out, KW_AMBIENTLIGHT).integer(pose.getAmbientLight());
    Record(out, KW_DIFFUSELIGHT).integer(pose.getDiffuseLight());
    Record(out, KW_SPECULARLIGHT).integer(pose.getSpecularLight());
  }
}

template <class T>
void StackWriter::saveAsStack(const VoxelMatrix<T>& volume, const std::string& baseName, const std::string& imagesPath,
                              const std::string& descriptionPath, const PixelCalibration& calibration, float spacing) {
  // The writer's own state is not used; the call only forwards to saveVolumeAsStack.
  saveVolumeAsStack(volume, baseName, imagesPath, descriptionPath, calibration, spacing);
}

template void StackWriter::saveAsStack<int>(const VoxelMatrix<int>&, const std::string&, const std::string&,
                                            const std::string&, const PixelCalibration&, float);
template void StackWriter::saveAsStack<float>(const VoxelMatrix<float>&, const std::string&, const std::string&,
                                              const std::string&, const PixelCalibration&, float);
template void StackWriter::saveAsStack<double>(const VoxelMatrix<double>&, const std::string&, const std::string&,
                                               const std::string&, const PixelCalibration&, float);
template void StackWriter::saveAsStack<long double>(const VoxelMatrix<long double>&, const std::string&,
                                                    const std::string&, const std::string&, const PixelCalibration&,
                                                    float);
