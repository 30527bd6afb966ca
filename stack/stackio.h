#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/progresssubject.h"

// Common base of the description-file reader and writer: the keyword table they share, the log of the
// last read, its count of fatal errors and the file format version.
class StackIO : public ProgressSubject {
public:
  // The keywords of a description file; KW_NONE stands for a token that is no keyword.
  enum Keyword {
    KW_ANNOTATION = 0, KW_BEGINCAP, KW_BRILLIANCY, KW_CALIBRATIONCURVE, KW_COLOR, KW_ECORENDERING,
    KW_ENDCAP, KW_FILEFORMATVERSION, KW_FILLEDIN, KW_FIT, KW_HIDDEN3D, KW_IMAGE, KW_IMAGESPATH,
    KW_INVERTZAXIS, KW_ABSOLUTEIMAGESPATHPOLICY, KW_LASTSEGMENTEDSLICE, KW_LASTREGISTEREDSLICE,
    KW_LENGTHUNITSCALE, KW_MODEL, KW_MODELITEM, KW_MODELITEMDATA, KW_PIXASPECT, KW_PIXHEIGHT, KW_PIXWIDTH,
    KW_POINTSIZE, KW_POSE, KW_POSEROTATION, KW_POSESHIFT, KW_POSEZOOM, KW_AMBIENTLIGHT, KW_DIFFUSELIGHT,
    KW_SPECULARLIGHT, KW_POSITION, KW_PRIMITIVE, KW_RELPOSITION, KW_RENDERINGMODE, KW_RESAMPLING, KW_ROTATE,
    KW_SAMPLE, KW_SAMPLECOORDS, KW_SAMPLEVALUE, KW_SHIFT, KW_SLICE, KW_SLICESIZE1, KW_SLICESIZE2, KW_STACK,
    KW_STACKSLICE, KW_STANDARDIMAGE, KW_THICKNESS, KW_TRANSPARENCY, KW_TRIANGULATIONTAG, KW_VERTEXSYMBOL,
    KW_NONE
  };

  // Hashes std::string and std::string_view alike, so that a token is looked up without a copy.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  StackIO();
  StackIO(const StackIO&) = delete;
  StackIO& operator=(const StackIO&) = delete;
  ~StackIO() override;

  void setFileFormatVersion(float version) { fileFormatVersion = version; }
  float getFileFormatVersion() const { return fileFormatVersion; }
  bool ensureFileFormatVersion(float version) const;
  const std::vector<std::string>& getLog() const { return log; }
  int getNumFatalErrors() const { return numFatalErrors; }

  static Keyword getKeyword(std::string_view token);
  static std::string getString(const Keyword& keyword);
  static void replace(std::string& text, const std::string& search, const std::string& replacement);
  static std::string exportString(const std::string& text);
  static std::string importString(const std::string& text);
  static void buildKeywordMap();
  static void eraseKeywordMap();

  // The first row of a table indexed by keyword that is not its keyword's row, or the row count when
  // every row is in place: a table misses no keyword and answers for none wrongly when this is KW_NONE.
  template <class Row, std::size_t numRows>
  static constexpr std::size_t firstRowOutOfPlace(const Row (&rows)[numRows]) {
    std::size_t row = 0;
    while (row < numRows && static_cast<std::size_t>(rows[row].keyword) == row) ++row;
    return row;
  }

protected:
  std::vector<std::string> log;
  int numFatalErrors = 0;
  float fileFormatVersion = 1.04f;

private:
  // Every form to its keyword, so that a lookup costs one hash instead of a walk through all forms.
  static std::unordered_map<std::string, Keyword, TextHash, std::equal_to<>> __formMap;
  static int __numInstances;
};
