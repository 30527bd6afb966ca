/*
 * Builds a Stack from a description file, one record at a time. read opens the file, and
 * readRecords pulls records through RecordReader and hands each record's tokens to parseRecord.
 * parseRecord uses dispatch to pick a handler from a table indexed by keyword and turns each
 * thrown error into a log line, so one bad record never stops the reading. Handlers share a
 * StackIOContext holding the current stack, slice, model, item, pose, standard image, curve and
 * sample, so the order of records decides where each value lands. Once all records are in,
 * completeCalibrations computes every pixel calibration.
 */
#include "stack/stackreader.h"

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <functional>
#include <iostream>
#include <limits>
#include <locale>
#include <memory>
#include <string_view>

#include "foundation/fileerror.h"
#include "foundation/fileinfo.h"
#include "foundation/valueerror.h"
#include "image/imagesourcefile.h"
#include "image/imagesourcefilemosaic.h"
#include "image/imagesourcetiffstackplane.h"
#include "image/imagesourcevoxelmatrixplane.h"
#include "image/inputfile.h"
#include "stack/calibrationcurve.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/pose.h"
#include "stack/recordnumbers.h"
#include "stack/recordreader.h"
#include "stack/stack.h"
#include "stack/stackiocontext.h"
#include "stack/stackslice.h"
#include "stack/standardimage.h"

namespace {

using Tokens = RecordReader::Tokens;

// The classic locale is global while a file is read (it governs the runtime's number conversions); the
// previous one comes back however the reading ends.
class ClassicLocale {
public:
  // std::locale::global returns the locale it replaces, which is kept here for the destructor to
  // restore.
  ClassicLocale() : previous(std::locale::global(std::locale::classic())) {}
  ~ClassicLocale() { std::locale::global(previous); }
  ClassicLocale(const ClassicLocale&) = delete;
  ClassicLocale& operator=(const ClassicLocale&) = delete;

private:
  std::locale previous;
};

int toInt(std::string_view token) { return RecordNumbers::toInt(token); }

double toDouble(std::string_view token) { return RecordNumbers::toDouble(token); }

// Beyond the float range a real becomes an infinity, as IEEE rounding would make it.
float toFloat(std::string_view token) {
  const double value = toDouble(token);
  // Converting a finite double beyond the float range to float is undefined behaviour, so these
  // values are mapped by hand: 1e39 gives +infinity and -1e39 gives -infinity, while NaN and
  // infinities pass through the cast.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

// Calibrations, angles and depths multiply into every coordinate: only a finite number is a value for them.
float toFiniteFloat(std::string_view token) {
  const float value = toFloat(token);
  // This rejects NaN and both infinities, including those that toFloat made from out-of-range
  // numbers such as 1e39.
  if (!std::isfinite(value)) throw StackReader::ArgValueError();
  return value;
}

// A one-character token is true only as "1" and a longer one only as "true", so "0", "t" and "yes"
// all give false.
bool toFlag(std::string_view token) { return token.size() < 2 ? token == "1" : token == "true"; }

// A tile position of the file (counted from 1) as a grid position, without overflowing at the int limits.
int fromOne(std::string_view token) {
  // The subtraction is done in long long so that INT_MIN minus one cannot overflow; only that case
  // falls below the int range and becomes -1. "1" gives 0 and "3" gives 2.
  const long long position = static_cast<long long>(toInt(token)) - 1;
  return position < std::numeric_limits<int>::min() ? -1 : static_cast<int>(position);
}

void requireTokens(const Tokens& tokens, std::size_t count) {
  // The count includes the keyword, so a record of the form KEY value has two tokens.
  if (tokens.size() != count) throw StackReader::NumArgsError();
}

template <class T>
T& require(T* current) {
  // A missing current object throws ContextError, which parseRecord logs as a keyword that is
  // invalid in this context.
  if (!current) throw StackReader::ContextError();
  return *current;
}

long long fileSize(const std::string& name) {
  struct stat status;
  // A failed stat or an empty file gives 1, so the progress division in readRecords never divides
  // by zero.
  if (::stat(name.c_str(), &status) != 0 || status.st_size <= 0) return 1;
  return static_cast<long long>(status.st_size);
}

}  // namespace

bool StackReader::read(Stack& stack, const std::string& fileName) {
  const ClassicLocale classic;
  std::string name = fileName;
  // "scan" becomes "scan.vyr", while a name whose suffix is already vyr is kept as it is.
  if (FileInfo::suffixName(name) != "vyr") name += ".vyr";
  // The log and the fatal count describe the last read only.
  log.clear();
  numFatalErrors = 0;
  std::ifstream input;
  // Returns false only when the file cannot be opened; errors inside records go to the log and the
  // call still returns true.
  if (!InputFile::open(input, name)) return false;
  readRecords(stack, input, name, fileSize(name));
  return true;
}

void StackReader::read(Stack& stack, std::istream& input, const std::string& fileName) {
  const ClassicLocale classic;
  log.clear();
  numFatalErrors = 0;
  // No suffix is added here; the name serves only for the progress size, the images path and
  // messages.
  readRecords(stack, input, fileName, fileSize(fileName));
}

void StackReader::readRecords(Stack& stack, std::istream& input, const std::string& fileName, long long size) {
  notifyStarted("Reading " + fileName + "...");
  notifyProgressed(0, 100);
  StackIOContext context;
  context.setStack(&stack);
  context.setStackFilename(fileName);
  // Images default to the file's directory, or to "." when the name holds no slash.
  stack.setImagesPath(fileName.find('/') == std::string::npos ? "." : FileInfo::dirName(fileName));
  context.setImagesPath(stack.getImagesPath());
  // Files without a FileFormatVersion record are read by the pre-1.01 path rules; the member's
  // initial 1.04 never applies to reading.
  fileFormatVersion = 1.0f;

  long long consumed = 0;
  RecordReader records(input, maxRecordLength);
  while (input.good()) {
    const RecordReader::Status status = records.next();
    // An overlong record stops the whole read; it is logged but not counted as fatal.
    if (status == RecordReader::Status::TooLong) {
      log.push_back("Error: record longer than " + std::to_string(maxRecordLength) + " characters (reading stopped).");
      break;
    }
    // A zero-length record ends the reading, just like the end of input.
    if (status == RecordReader::Status::End || records.getLength() == 0) break;
    parseRecord(records.getTokens(), context);
    // One character per record is added to its length; with a size of 2000 and 500 consumed,
    // progress shows 25.
    consumed += static_cast<long long>(records.getLength()) + 1;
    notifyProgressed(static_cast<unsigned int>(consumed * 100 / size), 100);
  }
  // This runs after all records, since calibration values may arrive before or after the slices
  // they concern.
  completeCalibrations(stack);
  notifyProgressed(100, 100);
  notifyFinished("");
}

std::string StackReader::readItemString(std::ifstream& input) const {
  RecordReader records(input, maxRecordLength);
  // An incomplete, overlong or missing record gives an empty string.
  if (records.next() != RecordReader::Status::Complete) return std::string();
  return records.normalised();
}

void StackReader::splitItemString(std::vector<std::string>& tokens, const std::string& record) const {
  Tokens views;
  std::deque<std::string> joined;
  RecordReader::split(record, views, joined);
  // The tokens are string views, possibly into joined, so they are copied into strings while
  // joined is still alive.
  tokens.assign(views.begin(), views.end());
}

void StackReader::parseTokens(const std::vector<std::string>& tokens, StackIOContext& context) {
  // Unlike parseRecord, this catches no errors: the caller sees every exception.
  dispatch(Tokens(tokens.begin(), tokens.end()), context);
}

void StackReader::dispatch(const Tokens& tokens, StackIOContext& context) {
  struct KeywordHandler {
    Keyword keyword;
    void (StackReader::*handler)(const Tokens&, StackIOContext&);
  };
  static constexpr KeywordHandler handlers[] = {
      {KW_ANNOTATION, &StackReader::inputAnnotation},
      {KW_BEGINCAP, &StackReader::inputBeginCapFlag},
      {KW_BRILLIANCY, &StackReader::inputBrilliancy},
      {KW_CALIBRATIONCURVE, &StackReader::inputCalibrationCurve},
      {KW_COLOR, &StackReader::inputColor},
      {KW_ECORENDERING, &StackReader::inputEcoRendering},
      {KW_ENDCAP, &StackReader::inputEndCapFlag},
      {KW_FILEFORMATVERSION, &StackReader::inputFileFormatVersion},
      {KW_FILLEDIN, &StackReader::inputFilledIn},
      {KW_FIT, &StackReader::inputFit},
      {KW_HIDDEN3D, &StackReader::inputHidden3D},
      {KW_IMAGE, &StackReader::inputImage},
      {KW_IMAGESPATH, &StackReader::inputImagesPath},
      {KW_INVERTZAXIS, &StackReader::inputInvertZAxis},
      {KW_ABSOLUTEIMAGESPATHPOLICY, &StackReader::inputAbsoluteImagesPathPolicy},
      {KW_LASTSEGMENTEDSLICE, &StackReader::inputLastSegmentedSlice},
      {KW_LASTREGISTEREDSLICE, &StackReader::inputLastRegisteredSlice},
      {KW_LENGTHUNITSCALE, &StackReader::inputLengthUnitScale},
      {KW_MODEL, &StackReader::inputModel},
      {KW_MODELITEM, &StackReader::inputModelItem},
      {KW_MODELITEMDATA, &StackReader::inputModelItemData},
      {KW_PIXASPECT, &StackReader::inputPixelAspect},
      {KW_PIXHEIGHT, &StackReader::inputPixelHeight},
      {KW_PIXWIDTH, &StackReader::inputPixelWidth},
      {KW_POINTSIZE, &StackReader::inputPointsize},
      {KW_POSE, &StackReader::inputPose},
      {KW_POSEROTATION, &StackReader::inputPoseRotation},
      {KW_POSESHIFT, &StackReader::inputPoseShift},
      {KW_POSEZOOM, &StackReader::inputPoseZoom},
      {KW_AMBIENTLIGHT, &StackReader::inputAmbientLight},
      {KW_DIFFUSELIGHT, &StackReader::inputDiffuseLight},
      {KW_SPECULARLIGHT, &StackReader::inputSpecularLight},
      {KW_POSITION, &StackReader::inputPosition},
      {KW_PRIMITIVE, &StackReader::inputPrimitive},
      {KW_RELPOSITION, &StackReader::inputRelPosition},
      {KW_RENDERINGMODE, &StackReader::inputRenderingMode},
      {KW_RESAMPLING, &StackReader::inputResampling},
      {KW_ROTATE, &StackReader::inputRotate},
      {KW_SAMPLE, &StackReader::inputSample},
      {KW_SAMPLECOORDS, &StackReader::inputSampleCoords},
      {KW_SAMPLEVALUE, &StackReader::inputSampleValue},
      {KW_SHIFT, &StackReader::inputShift},
      {KW_SLICE, &StackReader::inputSlice},
      {KW_SLICESIZE1, &StackReader::inputSliceWidth},
      {KW_SLICESIZE2, &StackReader::inputSliceHeight},
      {KW_STACK, &StackReader::inputStack},
      {KW_STACKSLICE, &StackReader::inputStackSlice},
      {KW_STANDARDIMAGE, &StackReader::inputStandardImage},
      {KW_THICKNESS, &StackReader::inputThickness},
      {KW_TRANSPARENCY, &StackReader::inputTransparency},
      {KW_TRIANGULATIONTAG, &StackReader::parseTriangulationTag},
      {KW_VERTEXSYMBOL, &StackReader::inputVertexSymbol},
  };
  static_assert(firstRowOutOfPlace(handlers) == KW_NONE,
                "handlers needs one row for every keyword, in the order of StackIO::Keyword");
  // An empty record counts as an unknown keyword.
  const Keyword keyword = tokens.empty() ? KW_NONE : getKeyword(tokens.front());
  // KW_NONE has no row in handlers, so it must be rejected before the table is indexed.
  if (keyword == KW_NONE) throw KeywordError();
  (this->*handlers[keyword].handler)(tokens, context);
}

void StackReader::parseRecord(const Tokens& tokens, StackIOContext& context) {
  // The keyword as written, only for a log line.
  const auto keyword = [&] { return tokens.empty() ? std::string() : std::string(tokens.front()); };
  // Each error kind gets its own log line, and only FileError counts as fatal; reading goes on
  // with the next record in every case.
  try {
    dispatch(tokens, context);
  } catch (const ArgValueError&) {
    log.push_back("Error on " + keyword() + ": invalid argument.");
  } catch (const ContextError&) {
    log.push_back("Error: " + keyword() + " is invalid in this context.");
  } catch (const FileError& error) {
    log.push_back("Error: " + error.getFile() + ": " + error.getWhat() + ".");
    ++numFatalErrors;
  } catch (const KeywordError&) {
    log.push_back("Error on " + keyword() + ": unknown keyword (ignored).");
  } catch (const NumArgsError&) {
    log.push_back("Error on " + keyword() + ": invalid number of arguments.");
  } catch (const Exception& error) {
    log.push_back("Error on " + keyword() + ": " + error.getWhat() + ".");
  }
}

void StackReader::completeCalibrations(Stack& stack) const {
  // The default is computed first, then each slice's own copy, which addSlice took from the
  // default as it stood when the slice was created.
  PixelCalibration calibration = stack.getDefaultPixelCalibration();
  calibration.compute();
  stack.setDefaultPixelCalibration(calibration);
  for (int i = 0; i < stack.getNumSlices(); ++i) {
    StackSlice& slice = stack.getSlice(i);
    PixelCalibration own = slice.getPixelCalibration();
    own.compute();
    slice.setPixelCalibration(own);
  }
}

bool StackReader::atLeast101() const { return ensureFileFormatVersion(1.01f); }

// ---- Slices and their image files

void StackReader::inputImagesPath(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  const std::string path(tokens[1]);
  const bool absolute = FileInfo::isAbsolutePath(path);
  // From format 1.01 the path is kept only in the context and resolved against the stack file's
  // directory, with dirName followed directly by the path; before 1.01 it changes the stack's own
  // path and its absolute-path policy.
  if (atLeast101()) {
    context.setImagesPath(absolute ? path : FileInfo::dirName(context.getStackFilename()) + path);
  } else {
    stack.setAbsoluteImagesPathPolicy(absolute);
    stack.setImagesPath(absolute ? path : stack.getImagesPath() + path);
  }
}

void StackReader::addSlice(StackIOContext& context, const std::string& name, const ImageSource* source) {
  Stack& stack = *context.getStack();
  auto slice = std::make_unique<StackSlice>();
  if (source) slice->setImageSource(*source);
  slice->setName(name);
  // Each new slice starts from the stack's defaults as they are at this record, so default records
  // must come before the SLICE records meant to use them.
  slice->setPixelCalibration(stack.getDefaultPixelCalibration());
  slice->setRelativePosition(stack.getDefaultRelativePosition());
  slice->setStack(stack);
  stack.addSlice(*slice);
  // The slice now sits in the stack; making it current clears any current model, item and sample.
  context.setSlice(slice.release());
}

namespace {

// Names a file of a new slice's source; a file that cannot be read still leaves the slice, without source.
template <class Source, class Name>
void buildSource(Source& source, Name name, const std::function<void(const ImageSource*)>& add) {
  // If naming the file throws FileError, the slice is still added without a source, and the error
  // is rethrown so that parseRecord logs it as fatal.
  try {
    name();
  } catch (const FileError&) {
    add(nullptr);
    throw;
  }
  add(&source);
}

}  // namespace

void StackReader::inputSlice(const Tokens& tokens, StackIOContext& context) {
  // Four tokens describe a mosaic given by two integers, whose tiles come later in IMAGE records;
  // three tokens name a single image file.
  if (tokens.size() != 3 && tokens.size() != 4) throw NumArgsError();
  Stack& stack = require(context.getStack());
  const std::string name(tokens[1]);
  if (tokens.size() == 4) {
    const ImageSourceFileMosaic mosaic(toInt(tokens[2]), toInt(tokens[3]));
    addSlice(context, name, &mosaic);
    return;
  }
  const std::string file(tokens[2]);
  std::string path;
  // From 1.01 the file is always joined to the context's images path with a slash, even when it is
  // absolute; before 1.01 an absolute file is used as it is.
  if (atLeast101()) {
    path = context.getImagesPath() + "/" + file;
  } else {
    path = FileInfo::isAbsolutePath(file) ? file : stack.getImagesPath() + "/" + file;
  }
  ImageSourceFile source;
  buildSource(source, [&] { source.setFilename(path); },
              [&](const ImageSource* built) { addSlice(context, name, built); });
}

void StackReader::inputStackSlice(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 4);
  require(context.getStack());
  const std::string name(tokens[1]);
  const std::string file(tokens[2]);
  // An absolute file is kept as it is; a relative one is appended to the context's images path
  // with no separator added.
  const std::string path = FileInfo::isAbsolutePath(file) ? file : context.getImagesPath() + file;
  const int plane = toInt(tokens[3]);
  const auto add = [&](const ImageSource* built) { addSlice(context, name, built); };
  // A file whose suffix is vm is read as a voxel-matrix plane, and any other file as a TIFF stack
  // plane.
  if (FileInfo::suffixName(file) == "vm") {
    ImageSourceVoxelMatrixPlane source;
    buildSource(source, [&] { source.setVoxelMatrixFilename(path); source.setPlane(plane); }, add);
  } else {
    ImageSourceTiffStackPlane source;
    buildSource(source, [&] { source.setTiffStackFilename(path); source.setPlane(plane); }, add);
  }
}

void StackReader::inputImage(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 4);
  StackSlice& slice = require(context.getSlice());
  const ImageSource& current = slice.getImageSource();
  // IMAGE only adds tiles to a mosaic slice; a slice with any other source makes this a context
  // error.
  if (current.getType() != FileMosaicSource) throw ContextError();
  ImageSourceFileMosaic mosaic(static_cast<const ImageSourceFileMosaic&>(current));
  const std::string& folder = atLeast101() ? context.getImagesPath() : context.getStack()->getImagesPath();
  try {
    // Tile positions count from 1 in the file: "1 2" names grid position (0, 1).
    mosaic.setFilename(fromOne(tokens[1]), fromOne(tokens[2]), folder + "/" + std::string(tokens[3]));
  } catch (const Exception& error) {
    // Counted once here, and logged by its message only (a plain error), whatever its kind.
    ++numFatalErrors;
    throw Exception(error);
  }
  // The slice's source is replaced only after the tile was set, so a failing tile leaves the slice
  // as it was.
  slice.setImageSource(mosaic);
}

// ---- Stack records

void StackReader::inputStack(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getStack()).setName(std::string(tokens[1]));
}

void StackReader::inputAnnotation(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  const std::string text = importString(std::string(tokens[1]));
  // The annotation goes to the current slice if there is one, else to the stack; escapes such as
  // __NL__ are undone first.
  if (context.getSlice()) {
    context.getSlice()->setAnnotation(text);
  } else {
    stack.setAnnotation(text);
  }
}

void StackReader::inputFileFormatVersion(const Tokens& tokens, StackIOContext&) {
  requireTokens(tokens, 2);
  // This changes how later ImagesPath, SLICE and IMAGE records resolve their paths.
  setFileFormatVersion(toFloat(tokens[1]));
}

void StackReader::inputInvertZAxis(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getStack()).setInvertedZAxis(toFlag(tokens[1]));
}

void StackReader::inputAbsoluteImagesPathPolicy(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getStack()).setAbsoluteImagesPathPolicy(toFlag(tokens[1]));
}

void StackReader::inputLastSegmentedSlice(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getStack()).setLastSegmentedSlice(std::string(tokens[1]));
}

void StackReader::inputLastRegisteredSlice(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getStack()).setLastRegisteredSlice(std::string(tokens[1]));
}

void StackReader::inputLengthUnitScale(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  LengthUnit unit = stack.getLengthUnit();
  // The scale is read as an int and replaces only that part of the unit.
  unit.setScale(toInt(tokens[1]));
  stack.setLengthUnit(unit);
}

// ---- Pixel calibration, position and registration of the current slice

void StackReader::setPixelCalibrationValue(const Tokens& tokens, StackIOContext& context, int which) {
  // which selects the field: 0 for width, 1 for height, 2 for aspect ratio.
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  const float value = toFiniteFloat(tokens[1]);
  StackSlice* slice = context.getSlice();
  // After a SLICE record the value goes to that slice; before any slice it goes to the stack
  // default, which later slices copy.
  PixelCalibration calibration = slice ? slice->getPixelCalibration() : stack.getDefaultPixelCalibration();
  if (which == 0) calibration.setPixelWidth(value);
  if (which == 1) calibration.setPixelHeight(value);
  if (which == 2) calibration.setAspectRatio(value);
  if (slice) {
    slice->setPixelCalibration(calibration);
  } else {
    stack.setDefaultPixelCalibration(calibration);
  }
}

void StackReader::inputPixelWidth(const Tokens& tokens, StackIOContext& context) {
  setPixelCalibrationValue(tokens, context, 0);
}

void StackReader::inputPixelHeight(const Tokens& tokens, StackIOContext& context) {
  setPixelCalibrationValue(tokens, context, 1);
}

void StackReader::inputPixelAspect(const Tokens& tokens, StackIOContext& context) {
  setPixelCalibrationValue(tokens, context, 2);
}

void StackReader::inputPosition(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  // An absolute depth needs a current slice, while RELPOSITION below also works stack-wide.
  require(context.getSlice()).setAbsolutePosition(toFiniteFloat(tokens[1]));
}

void StackReader::inputRelPosition(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  const float offset = toFiniteFloat(tokens[1]);
  if (context.getSlice()) {
    context.getSlice()->setRelativePosition(offset);
  } else {
    stack.setDefaultRelativePosition(offset);
  }
}

void StackReader::inputRotate(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  StackSlice& slice = require(context.getSlice());
  // The registration is changed on a local copy and set back, which keeps its other fields.
  Registration registration = slice.getRegistration();
  registration.setRotationAngle(toFiniteFloat(tokens[1]));
  slice.setRegistration(registration);
}

void StackReader::inputShift(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 3);
  StackSlice& slice = require(context.getSlice());
  Registration registration = slice.getRegistration();
  // Shifts are read as integers, unlike the finite float angle above.
  registration.setHorShift(toInt(tokens[1]));
  registration.setVerShift(toInt(tokens[2]));
  slice.setRegistration(registration);
}

void StackReader::inputSliceWidth(const Tokens& tokens, StackIOContext& context) {
  require(context.getSlice());
  requireTokens(tokens, 2);
}

void StackReader::inputSliceHeight(const Tokens& tokens, StackIOContext& context) {
  require(context.getSlice());
  requireTokens(tokens, 2);
}

// ---- Models and their properties

void StackReader::inputModel(const Tokens& tokens, StackIOContext& context) {
  // Making the model current clears the slice and the item, so the property records that follow
  // set this model's properties and its item defaults.
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  auto model = std::make_unique<Model>();
  model->setName(std::string(tokens[1]));
  stack.addModel(*model);
  context.setModel(model.release());
}

void StackReader::inputBeginCapFlag(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelProperties()).setBeginCapFlag(toFlag(tokens[1]));
}

void StackReader::inputEndCapFlag(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelProperties()).setEndCapFlag(toFlag(tokens[1]));
}

void StackReader::inputEcoRendering(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelProperties()).setEconomicRendering(toFlag(tokens[1]));
}

void StackReader::inputBrilliancy(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  // Brilliancy and transparency are written as integers and stored as floats.
  require(context.getModelProperties()).setSurfaceShininess(static_cast<float>(toInt(tokens[1])));
}

void StackReader::inputTransparency(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelProperties()).setSurfaceOpacity(static_cast<float>(toInt(tokens[1])));
}

void StackReader::inputResampling(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 3);
  ModelProperties& properties = require(context.getModelProperties());
  properties.setQuadMeshWidth(toInt(tokens[1]));
  properties.setQuadMeshHeight(toInt(tokens[2]));
}

void StackReader::inputPrimitive(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  ModelProperties& properties = require(context.getModelProperties());
  // An unknown name throws before the properties change, which leaves the geometry as it was.
  const QPrimitive primitive = ModelProperties::toPrimitive(std::string(tokens[1]));
  if (primitive == UnknownPrimitive) throw ArgValueError();
  properties.setGeometry(primitive);
}

void StackReader::inputRenderingMode(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  ModelProperties& properties = require(context.getModelProperties());
  const RenderingMode mode = ModelProperties::toRenderingMode(std::string(tokens[1]));
  if (mode == RenderingMode::Unknown) throw ArgValueError();
  properties.setRenderingMode(mode);
}

// ---- Item properties: the model's defaults after MODEL, the item's own after MODELITEM

void StackReader::inputColor(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 4);
  ModelItemProperties& properties = require(context.getModelItemProperties());
  Vector<int> color(3);
  // Each component keeps only its low byte: 300 gives 44 and -1 gives 255.
  for (int i = 0; i < 3; ++i) color[i] = toInt(tokens[static_cast<std::size_t>(i) + 1]) & 0xFF;
  properties.setColor(color);
}

void StackReader::inputFilledIn(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelItemProperties()).setVertexSymbolFilling(toFlag(tokens[1]));
}

void StackReader::inputHidden3D(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  // The file stores whether the item is hidden and the properties store whether it is visible,
  // hence the negation.
  require(context.getModelItemProperties()).setRenderingVisibility(!toFlag(tokens[1]));
}

void StackReader::inputPointsize(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelItemProperties()).setPointSize(static_cast<float>(toInt(tokens[1])));
}

void StackReader::inputThickness(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  require(context.getModelItemProperties()).setLineWidth(static_cast<float>(toInt(tokens[1])));
}

void StackReader::inputVertexSymbol(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  ModelItemProperties& properties = require(context.getModelItemProperties());
  const VertexSymbol symbol = ModelItemProperties::toVertexSymbol(std::string(tokens[1]));
  if (symbol == VertexSymbol::Unknown) throw ArgValueError();
  properties.setVertexSymbol(symbol);
}

// ---- Items

void StackReader::inputModelItem(const Tokens& tokens, StackIOContext& context) {
  // The item is cleared first, so a failing record leaves no current item, and a following
  // MODELITEMDATA then raises a context error instead of changing the previous item.
  context.setItem(nullptr);
  requireTokens(tokens, 3);
  Stack& stack = require(context.getStack());
  const int modelIndex = context.findModel(tokens[1]);
  const int sliceIndex = context.findSlice(tokens[2]);
  // Both are found by name through the context's index; a missing model or slice makes the record
  // an invalid argument.
  if (modelIndex < 0 || sliceIndex < 0) throw ArgValueError();
  Model& model = stack.getModel(modelIndex);
  StackSlice& slice = stack.getSlice(sliceIndex);
  auto item = std::make_unique<ModelItem>();
  // The link goes both ways: the model and the slice each list the item, and the item knows both.
  model.addItem(*item);
  slice.addItem(*item);
  item->setModel(model);
  item->setSlice(slice);
  context.setItem(item.release());
}

void StackReader::inputModelItemData(const Tokens& tokens, StackIOContext& context) {
  // The record takes any number of vertices, but at least one.
  if (tokens.size() < 2) throw NumArgsError();
  ModelItem& item = require(context.getItem());
  const int count = static_cast<int>(tokens.size() - 1);
  Vertices<int> vertices(2, count, 0, 0);
  for (int k = 0; k < count; ++k) {
    const std::string_view argument = tokens[static_cast<std::size_t>(k) + 1];
    Vector<int>& vertex = vertices[k];
    const char* end = nullptr;
    vertex[0] = RecordNumbers::toInt(argument, &end);
    // The first comma of the argument, most often right behind x, which holds none.
    const std::size_t comma = end != argument.data() + argument.size() && *end == ','
                                  ? static_cast<std::size_t>(end - argument.data())
                                  : argument.find(',');
    // "12,7" gives (12, 7), and an argument without a comma, such as "5", gives (5, 5).
    vertex[1] = comma == std::string_view::npos ? vertex[0] : toInt(argument.substr(comma + 1));
  }
  item.setVertices(vertices);
  // Outlines are kept counter-clockwise, by the geometry the model has now.
  item.setClockwise(false);
}

void StackReader::parseTriangulationTag(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  ModelItem& item = require(context.getItem());
  const std::string_view word = tokens[1];
  // Any other word leaves the tag unchanged, without an error.
  if (word == "None") item.setTriangulationTag(CurveStackTriangulationContourTag::None);
  if (word == "Begin") item.setTriangulationTag(CurveStackTriangulationContourTag::Begin);
  if (word == "End") item.setTriangulationTag(CurveStackTriangulationContourTag::End);
}

// ---- Poses

void StackReader::inputPose(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  Stack& stack = require(context.getStack());
  auto pose = std::make_unique<Pose>();
  pose->setName(std::string(tokens[1]));
  pose->setStack(stack);
  // Only the pose becomes current; the slice, the model and the other current objects stay as they
  // are.
  pose->attach();
  context.setPose(pose.release());
}

void StackReader::inputPoseRotation(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 4);
  Pose& pose = require(context.getPose());
  pose.setXRotation(toInt(tokens[1]));
  pose.setYRotation(toInt(tokens[2]));
  pose.setZRotation(toInt(tokens[3]));
}

void StackReader::inputPoseShift(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 3);
  Pose& pose = require(context.getPose());
  pose.setXTranslation(toInt(tokens[1]));
  pose.setYTranslation(toInt(tokens[2]));
}

// Captureless lambdas convert to this function pointer, so each zoom and light record needs only
// one line.
void StackReader::setPoseValue(const Tokens& tokens, StackIOContext& context, void (*set)(Pose&, int)) {
  requireTokens(tokens, 2);
  set(require(context.getPose()), toInt(tokens[1]));
}

void StackReader::inputPoseZoom(const Tokens& tokens, StackIOContext& context) {
  setPoseValue(tokens, context, [](Pose& pose, int value) { pose.setZoom(value); });
}

void StackReader::inputAmbientLight(const Tokens& tokens, StackIOContext& context) {
  setPoseValue(tokens, context, [](Pose& pose, int value) { pose.setAmbientLight(value); });
}

void StackReader::inputDiffuseLight(const Tokens& tokens, StackIOContext& context) {
  setPoseValue(tokens, context, [](Pose& pose, int value) { pose.setDiffuseLight(value); });
}

void StackReader::inputSpecularLight(const Tokens& tokens, StackIOContext& context) {
  setPoseValue(tokens, context, [](Pose& pose, int value) { pose.setSpecularLight(value); });
}

// ---- Standard images, calibration curves and samples

void StackReader::inputStandardImage(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 3);
  Stack& stack = require(context.getStack());
  auto image = std::make_unique<StandardImage>();
  image->setName(std::string(tokens[1]));
  image->setStack(stack);
  std::cout << "Pile associé à la courbe de calibration : " << stack.getName() << std::endl;
  // Becoming current clears the item, slice, model and calibration curve, so a CALIBRATIONCURVE
  // record that follows attaches to this image.
  stack.addStandardImage(image.get());
  context.setStandardImage(image.release());
}

void StackReader::inputCalibrationCurve(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  StandardImage* image = context.getStandardImage();
  StackSlice* slice = context.getSlice();
  // A curve is created only when a standard image is current and no slice is; having both or
  // neither is a context error.
  if (image && !slice) {
    auto curve = std::make_unique<CalibrationCurve>(*image);
    curve->name = tokens[1];
    CalibrationCurve* created = curve.release();
    image->setCalibrationCurve(created);
    // Making the curve current clears the standard image, so a second CALIBRATIONCURVE right after
    // it is a context error.
    context.setCalibrationCurve(created);
  } else if (slice && !image) {
    const Stack& stack = require(context.getStack());
    const CalibrationCurve* curve = stack.getCalibration(std::string(tokens[1]));
    std::cout << "Adresse de la gamme étalon : " << (curve ? "\"" + curve->getName() + "\"" : "(none)") << std::endl;
  } else {
    throw ContextError();
  }
}

void StackReader::inputFit(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  CalibrationCurve& curve = require(context.getCalibrationCurve());
  const std::string_view word = tokens[1];
  // Linear is 0, Polynomial2 is 1 and Polynomial3 is 2; any other word throws ValueError and
  // leaves the curve unchanged.
  int kind = 0;
  if (word == "Linear") {
    kind = 0;
  } else if (word == "Polynomial2") {
    kind = 1;
  } else if (word == "Polynomial3") {
    kind = 2;
  } else {
    throw ValueError();
  }
  curve.fitType = kind;
  // The fit itself is not computed here; needsFit marks the curve as due for it.
  curve.needsFit = true;
}

void StackReader::inputSample(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  CalibrationCurve& curve = require(context.getCalibrationCurve());
  auto sample = std::make_unique<StandardSample>();
  sample->name = tokens[1];
  StandardSample* created = sample.release();
  curve.addSample(created);
  // The curve stays current, so further SAMPLE records add to the same curve.
  context.setSample(created);
}

void StackReader::inputSampleCoords(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 5);
  StandardSample& sample = require(context.getSample());
  Vector<int> first(2);
  Vector<int> second(2);
  first[0] = toInt(tokens[1]);
  first[1] = toInt(tokens[2]);
  second[0] = toInt(tokens[3]);
  second[1] = toInt(tokens[4]);
  // The record gives two corners as x, y pairs: SAMPLECOORDS x1 y1 x2 y2.
  sample.box = BoundingBox<int>(first, second);
}

void StackReader::inputSampleValue(const Tokens& tokens, StackIOContext& context) {
  requireTokens(tokens, 2);
  // The value is kept as a double, unlike the float values read above.
  require(context.getSample()).value = toDouble(tokens[1]);
}
