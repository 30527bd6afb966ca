/*
 * Keeps the table of keyword spellings shared by the description-file reader and writer, along
 * with the string escaping they use. A static map from every spelling to its keyword is built when
 * the first StackIO is constructed and cleared when the last one is destroyed, so getKeyword finds
 * keywords only while an instance lives. Each keyword has one row: getString returns its first
 * spelling for writing, and every spelling is recognised on reading. exportString and importString
 * swap semicolons, newlines and double quotes for placeholder tokens and back.
 */
#include "stack/stackio.h"

#include <array>

// This maps spelling to keyword; the instance count below fills and empties it.
std::unordered_map<std::string, StackIO::Keyword, StackIO::TextHash, std::equal_to<>> StackIO::__formMap;
// Counts live StackIO objects: the first one builds the map and the last one clears it.
int StackIO::__numInstances = 0;

namespace {

using enum StackIO::Keyword;

// The forms of one keyword: the first is the one written, the others are also read.
struct KeywordForms {
  StackIO::Keyword keyword;
  std::array<std::string_view, 3> forms;
};

// Rows with fewer spellings leave their trailing forms as empty views, which buildKeywordMap
// skips.
constexpr KeywordForms keywordForms[] = {
    {KW_ANNOTATION, {"Annotation"}},
    {KW_BEGINCAP, {"BeginCap"}},
    {KW_BRILLIANCY, {"BRILLIANCY"}},
    {KW_CALIBRATIONCURVE, {"CALIBRATIONCURVE"}},
    {KW_COLOR, {"COLOR", "Q4RCOLOR"}},
    {KW_ECORENDERING, {"ECORENDERING"}},
    {KW_ENDCAP, {"EndCap"}},
    {KW_FILEFORMATVERSION, {"FileFormatVersion"}},
    {KW_FILLEDIN, {"FILLEDIN", "Q4RFILLEDIN"}},
    {KW_FIT, {"FIT"}},
    {KW_HIDDEN3D, {"HIDDEN3D", "Q4RHIDDEN3D"}},
    {KW_IMAGE, {"IMAGE"}},
    {KW_IMAGESPATH, {"ImagesPath", "IMAGESPATH", "IMAGESDIR"}},
    {KW_INVERTZAXIS, {"InvertZAxis"}},
    {KW_ABSOLUTEIMAGESPATHPOLICY, {"AbsoluteImagesPathPolicy"}},
    {KW_LASTSEGMENTEDSLICE, {"LASTSEGMENTEDSLICE"}},
    {KW_LASTREGISTEREDSLICE, {"LASTREGISTEREDSLICE"}},
    {KW_LENGTHUNITSCALE, {"LengthUnitScale"}},
    {KW_MODEL, {"MODEL", "Q4RCLASS"}},
    {KW_MODELITEM, {"MODELITEM", "Q4RITEM"}},
    {KW_MODELITEMDATA, {"MODELITEMDATA", "Q4RDATA"}},
    {KW_PIXASPECT, {"PIXASPECT", "ASPRATIO", "ASPECT"}},
    {KW_PIXHEIGHT, {"PIXHEIGHT"}},
    {KW_PIXWIDTH, {"PIXWIDTH"}},
    {KW_POINTSIZE, {"POINTSIZE", "Q4RRADIUS"}},
    {KW_POSE, {"POSE"}},
    {KW_POSEROTATION, {"POSEROTATION"}},
    {KW_POSESHIFT, {"POSESHIFT"}},
    {KW_POSEZOOM, {"POSEZOOM"}},
    {KW_AMBIENTLIGHT, {"AMBIENTLIGHT"}},
    {KW_DIFFUSELIGHT, {"DIFFUSELIGHT"}},
    {KW_SPECULARLIGHT, {"SPECULARLIGHT"}},
    {KW_POSITION, {"POSITION", "DEPTH"}},
    {KW_PRIMITIVE, {"PRIMITIVE", "Q4RPRIMITIVE"}},
    {KW_RELPOSITION, {"RELPOSITION", "RELDEPTH"}},
    {KW_RENDERINGMODE, {"RENDERINGMODE"}},
    {KW_RESAMPLING, {"RESAMPLING"}},
    {KW_ROTATE, {"ROTATE"}},
    {KW_SAMPLE, {"SAMPLE"}},
    {KW_SAMPLECOORDS, {"SAMPLECOORDS"}},
    {KW_SAMPLEVALUE, {"SAMPLEVALUE"}},
    {KW_SHIFT, {"SHIFT"}},
    {KW_SLICE, {"SLICE"}},
    {KW_SLICESIZE1, {"SliceSize1"}},
    {KW_SLICESIZE2, {"SliceSize2"}},
    {KW_STACK, {"STACK"}},
    {KW_STACKSLICE, {"StackSlice"}},
    {KW_STANDARDIMAGE, {"STANDARDIMAGE"}},
    {KW_THICKNESS, {"THICKNESS", "Q4RTHICKNESS"}},
    {KW_TRANSPARENCY, {"TRANSPARENCY"}},
    {KW_TRIANGULATIONTAG, {"TriangulationTag"}},
    {KW_VERTEXSYMBOL, {"VERTEXSYMBOL"}},
};
// Row i must hold keyword i for every row and the row count must equal KW_NONE, so getString can
// index this table directly by keyword.
static_assert(StackIO::firstRowOutOfPlace(keywordForms) == KW_NONE,
              "keywordForms needs one row for every keyword, in the order of StackIO::Keyword");

}  // namespace

StackIO::StackIO() {
  // A lookup made while no StackIO is alive finds an empty map and gets KW_NONE.
  if (__numInstances == 0) buildKeywordMap();
  ++__numInstances;
}

StackIO::~StackIO() {
  if (--__numInstances == 0) eraseKeywordMap();
}

bool StackIO::ensureFileFormatVersion(float version) const {
  // Compared in double with a tolerance of 0.00001 to absorb float rounding: a version of 1.01f
  // passes a check for 1.01f, while 1.0 fails it.
  return static_cast<double>(fileFormatVersion) + 0.00001 >= static_cast<double>(version);
}

StackIO::Keyword StackIO::getKeyword(std::string_view token) {
  const auto found = __formMap.find(token);
  // Lookup is case-sensitive: any token without an entry, including "image" where only "IMAGE" is
  // listed, gives KW_NONE.
  return found == __formMap.end() ? KW_NONE : found->second;
}

// The first form is the written one; keyword must not be KW_NONE, which has no row.
std::string StackIO::getString(const Keyword& keyword) { return std::string(keywordForms[keyword].forms.front()); }

void StackIO::replace(std::string& text, const std::string& search, const std::string& replacement) {
  // An empty search would match at every position and the loop would never end.
  if (search.empty()) return;
  std::size_t position = 0;
  while ((position = text.find(search, position)) != std::string::npos) {
    text.replace(position, search.size(), replacement);
    // Scanning resumes after the inserted text, so a replacement that contains search is not
    // replaced again; "a;;b" becomes "a__SC____SC__b".
    position += replacement.size();
  }
}

std::string StackIO::exportString(const std::string& text) {
  std::string result(text);
  // "a;b" becomes "a__SC__b", so no semicolon, newline or double quote reaches the written token.
  replace(result, ";", "__SC__");
  replace(result, "\n", "__NL__");
  replace(result, "\"", "__DQ__");
  return result;
}

std::string StackIO::importString(const std::string& text) {
  std::string result(text);
  // This undoes exportString: "a__NL__b" comes back as a and b on two lines.
  replace(result, "__SC__", ";");
  replace(result, "__NL__", "\n");
  replace(result, "__DQ__", "\"");
  return result;
}

void StackIO::buildKeywordMap() {
  for (const KeywordForms& row : keywordForms) {
    for (const std::string_view form : row.forms) {
      // emplace leaves an existing entry, so if a spelling appeared twice the first row to list it
      // would keep it.
      if (!form.empty()) __formMap.emplace(form, row.keyword);
    }
  }
}

void StackIO::eraseKeywordMap() { __formMap.clear(); }
