#include "stack/stackio.h"

std::map<StackIO::Keyword, std::vector<std::string>> StackIO::__keywordMap;
std::unordered_map<std::string, StackIO::Keyword, StackIO::TextHash, std::equal_to<>> StackIO::__formMap;
int StackIO::__numInstances = 0;

namespace {

// The forms of every keyword, in keyword order; the first form is the one written.
const std::vector<std::vector<std::string>>& keywordForms() {
  static const std::vector<std::vector<std::string>> forms = {
      {"Annotation"},
      {"BeginCap"},
      {"BRILLIANCY"},
      {"CALIBRATIONCURVE"},
      {"COLOR", "Q4RCOLOR"},
      {"ECORENDERING"},
      {"EndCap"},
      {"FileFormatVersion"},
      {"FILLEDIN", "Q4RFILLEDIN"},
      {"FIT"},
      {"HIDDEN3D", "Q4RHIDDEN3D"},
      {"IMAGE"},
      {"ImagesPath", "IMAGESPATH", "IMAGESDIR"},
      {"InvertZAxis"},
      {"AbsoluteImagesPathPolicy"},
      {"LASTSEGMENTEDSLICE"},
      {"LASTREGISTEREDSLICE"},
      {"LengthUnitScale"},
      {"MODEL", "Q4RCLASS"},
      {"MODELITEM", "Q4RITEM"},
      {"MODELITEMDATA", "Q4RDATA"},
      {"PIXASPECT", "ASPRATIO", "ASPECT"},
      {"PIXHEIGHT"},
      {"PIXWIDTH"},
      {"POINTSIZE", "Q4RRADIUS"},
      {"POSE"},
      {"POSEROTATION"},
      {"POSESHIFT"},
      {"POSEZOOM"},
      {"AMBIENTLIGHT"},
      {"DIFFUSELIGHT"},
      {"SPECULARLIGHT"},
      {"POSITION", "DEPTH"},
      {"PRIMITIVE", "Q4RPRIMITIVE"},
      {"RELPOSITION", "RELDEPTH"},
      {"RENDERINGMODE"},
      {"RESAMPLING"},
      {"ROTATE"},
      {"SAMPLE"},
      {"SAMPLECOORDS"},
      {"SAMPLEVALUE"},
      {"SHIFT"},
      {"SLICE"},
      {"SliceSize1"},
      {"SliceSize2"},
      {"STACK"},
      {"StackSlice"},
      {"STANDARDIMAGE"},
      {"THICKNESS", "Q4RTHICKNESS"},
      {"TRANSPARENCY"},
      {"TriangulationTag"},
      {"VERTEXSYMBOL"},
  };
  return forms;
}

}  // namespace

StackIO::StackIO() {
  if (__numInstances == 0) buildKeywordMap();
  ++__numInstances;
}

StackIO::~StackIO() {
  if (--__numInstances == 0) eraseKeywordMap();
}

bool StackIO::ensureFileFormatVersion(float version) const {
  return static_cast<double>(fileFormatVersion) + 0.00001 >= static_cast<double>(version);
}

StackIO::Keyword StackIO::getKeyword(std::string_view token) {
  const auto found = __formMap.find(token);
  return found == __formMap.end() ? KW_NONE : found->second;
}

std::string StackIO::getString(const Keyword& keyword) {
  const auto found = __keywordMap.find(keyword);
  if (found != __keywordMap.end()) return found->second.front();
  // Also answers while no reader or writer is alive.
  return keywordForms()[static_cast<std::size_t>(keyword)].front();
}

void StackIO::replace(std::string& text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return;
  std::size_t position = 0;
  while ((position = text.find(search, position)) != std::string::npos) {
    text.replace(position, search.size(), replacement);
    position += replacement.size();
  }
}

std::string StackIO::exportString(const std::string& text) {
  std::string result(text);
  replace(result, ";", "__SC__");
  replace(result, "\n", "__NL__");
  replace(result, "\"", "__DQ__");
  return result;
}

std::string StackIO::importString(const std::string& text) {
  std::string result(text);
  replace(result, "__SC__", ";");
  replace(result, "__NL__", "\n");
  replace(result, "__DQ__", "\"");
  return result;
}

void StackIO::buildKeywordMap() {
  const auto& forms = keywordForms();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const Keyword keyword = static_cast<Keyword>(i);
    __keywordMap[keyword] = forms[i];
    for (const std::string& form : forms[i]) __formMap.emplace(form, keyword);
  }
}

void StackIO::eraseKeywordMap() {
  __keywordMap.clear();
  __formMap.clear();
}
