/*
 * Keeps one static exponent-to-prefix table, filled by the first LengthUnit constructed, and
 * answers name and symbol queries by looking up the unit's scale in it; the static lists walk that
 * table in ascending exponent order.
 */
#include "foundation/lengthunit.h"

LengthUnit::PrefixMap LengthUnit::_prefixMap;
bool LengthUnit::_initializationNeeded = true;

// A new unit starts at scale 0, plain metres.
LengthUnit::LengthUnit() : scale(0) {
  if (_initializationNeeded) {
    fillPrefixMap();
    _initializationNeeded = false;
  }
}

void LengthUnit::fillPrefixMap() {
  static const struct {
    int exponent;
    const char* name;
    const char* symbol;
  } prefixes[] = {{-24, "yocto", "y"}, {-21, "zepto", "z"}, {-18, "atto", "a"}, {-15, "femto", "f"},
                  {-12, "pico", "p"},  {-9, "nano", "n"},   {-6, "micro", "\xC2\xB5"},
                  {-3, "milli", "m"},  {-2, "centi", "c"},  {0, "", ""},        {3, "kilo", "k"},
                  {6, "mega", "M"},    {9, "giga", "G"},    {12, "tera", "T"},  {15, "peta", "P"},
                  {18, "exa", "E"},    {21, "zetta", "Z"},  {24, "yotta", "Y"}};
  // Exponent 0 maps to an empty name and symbol, so scale 0 reads "meter" and "m".
  for (const auto& prefix : prefixes) _prefixMap[prefix.exponent] = {prefix.name, prefix.symbol};
}

const std::pair<std::string, std::string>* LengthUnit::prefix() const {
  const PrefixMap::const_iterator entry = _prefixMap.find(scale);
  return entry == _prefixMap.end() ? nullptr : &entry->second;
}

std::string LengthUnit::prefixName() const {
  const std::pair<std::string, std::string>* entry = prefix();
  return entry ? entry->first : "???";
}

std::string LengthUnit::prefixSymbol() const {
  const std::pair<std::string, std::string>* entry = prefix();
  return entry ? entry->second : "???";
}

std::vector<int> LengthUnit::availableScales() {
  std::vector<int> scales;
  for (const auto& entry : _prefixMap) scales.push_back(entry.first);
  return scales;
}

std::vector<std::string> LengthUnit::availableNames() {
  std::vector<std::string> names;
  for (const auto& entry : _prefixMap) names.push_back(entry.second.first + baseName());
  return names;
}

std::vector<std::string> LengthUnit::availableSymbols() {
  std::vector<std::string> symbols;
  for (const auto& entry : _prefixMap) symbols.push_back(entry.second.second + baseSymbol());
  return symbols;
}
