#pragma once
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "stack/stackio.h"

class ImageSource;
class Pose;
class Stack;
class StackIOContext;
class StackSlice;

// Reads a stack description file into a stack. A record that is wrong in any way is skipped with one
// line in the log, and the reading goes on.
class StackReader : public StackIO {
public:
  // The record errors, thrown by the handlers and caught (and logged) by read.
  class NumArgsError {};
  class ContextError {};
  class ArgValueError {};
  class KeywordError {};

  // A record longer than this is taken for a file that is no description file: reading stops there.
  static constexpr std::size_t defaultMaxRecordLength = 64u << 20;

  StackReader() = default;
  ~StackReader() override = default;

  void setMaxRecordLength(std::size_t length) { maxRecordLength = length; }
  std::size_t getMaxRecordLength() const { return maxRecordLength; }

  bool read(Stack& stack, const std::string& fileName);
  // Reads a description from a stream as if it were the named file (paths resolve against its folder).
  void read(Stack& stack, std::istream& input, const std::string& fileName);

  std::string readItemString(std::ifstream& input) const;
  void splitItemString(std::vector<std::string>& tokens, const std::string& record) const;
  void parseTokens(const std::vector<std::string>& tokens, StackIOContext& context);

private:
  // Tokens are views into the record being read, or into the strings of parseTokens.
  using Tokens = std::vector<std::string_view>;
  void readRecords(Stack& stack, std::istream& input, const std::string& fileName, long long size);
  void dispatch(const Tokens& tokens, StackIOContext& context);
  void parseRecord(const Tokens& tokens, StackIOContext& context);
  void completeCalibrations(Stack& stack) const;
  bool atLeast101() const;

  // One handler per keyword, paired with its keyword in dispatch's table.
  void inputAnnotation(const Tokens&, StackIOContext&);
  void inputBeginCapFlag(const Tokens&, StackIOContext&);
  void inputBrilliancy(const Tokens&, StackIOContext&);
  void inputCalibrationCurve(const Tokens&, StackIOContext&);
  void inputColor(const Tokens&, StackIOContext&);
  void inputEcoRendering(const Tokens&, StackIOContext&);
  void inputEndCapFlag(const Tokens&, StackIOContext&);
  void inputFileFormatVersion(const Tokens&, StackIOContext&);
  void inputFilledIn(const Tokens&, StackIOContext&);
  void inputFit(const Tokens&, StackIOContext&);
  void inputHidden3D(const Tokens&, StackIOContext&);
  void inputImage(const Tokens&, StackIOContext&);
  void inputImagesPath(const Tokens&, StackIOContext&);
  void inputInvertZAxis(const Tokens&, StackIOContext&);
  void inputAbsoluteImagesPathPolicy(const Tokens&, StackIOContext&);
  void inputLastSegmentedSlice(const Tokens&, StackIOContext&);
  void inputLastRegisteredSlice(const Tokens&, StackIOContext&);
  void inputLengthUnitScale(const Tokens&, StackIOContext&);
  void inputModel(const Tokens&, StackIOContext&);
  void inputModelItem(const Tokens&, StackIOContext&);
  void inputModelItemData(const Tokens&, StackIOContext&);
  void inputPixelAspect(const Tokens&, StackIOContext&);
  void inputPixelHeight(const Tokens&, StackIOContext&);
  void inputPixelWidth(const Tokens&, StackIOContext&);
  void inputPointsize(const Tokens&, StackIOContext&);
  void inputPose(const Tokens&, StackIOContext&);
  void inputPoseRotation(const Tokens&, StackIOContext&);
  void inputPoseShift(const Tokens&, StackIOContext&);
  void inputPoseZoom(const Tokens&, StackIOContext&);
  void inputAmbientLight(const Tokens&, StackIOContext&);
  void inputDiffuseLight(const Tokens&, StackIOContext&);
  void inputSpecularLight(const Tokens&, StackIOContext&);
  void inputPosition(const Tokens&, StackIOContext&);
  void inputPrimitive(const Tokens&, StackIOContext&);
  void inputRelPosition(const Tokens&, StackIOContext&);
  void inputRenderingMode(const Tokens&, StackIOContext&);
  void inputResampling(const Tokens&, StackIOContext&);
  void inputRotate(const Tokens&, StackIOContext&);
  void inputSample(const Tokens&, StackIOContext&);
  void inputSampleCoords(const Tokens&, StackIOContext&);
  void inputSampleValue(const Tokens&, StackIOContext&);
  void inputShift(const Tokens&, StackIOContext&);
  void inputSlice(const Tokens&, StackIOContext&);
  void inputSliceWidth(const Tokens&, StackIOContext&);
  void inputSliceHeight(const Tokens&, StackIOContext&);
  void inputStack(const Tokens&, StackIOContext&);
  void inputStackSlice(const Tokens&, StackIOContext&);
  void inputStandardImage(const Tokens&, StackIOContext&);
  void inputThickness(const Tokens&, StackIOContext&);
  void inputTransparency(const Tokens&, StackIOContext&);
  void parseTriangulationTag(const Tokens&, StackIOContext&);
  void inputVertexSymbol(const Tokens&, StackIOContext&);

  void addSlice(StackIOContext& context, const std::string& name, const ImageSource* source);
  void setPixelCalibrationValue(const Tokens& tokens, StackIOContext& context, int which);
  void setPoseValue(const Tokens& tokens, StackIOContext& context, void (*set)(Pose&, int));

  std::size_t maxRecordLength = defaultMaxRecordLength;
};
