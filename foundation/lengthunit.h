#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

// A length unit: 10 to the power `scale` metres. Prefix names and symbols come from a table shared by all
// units and filled by the first constructor; the static queries see an empty table until then.
class LengthUnit {
public:
  LengthUnit();
  ~LengthUnit() {}

  void setScale(int scale) { this->scale = scale; }
  int getScale() const { return scale; }

  std::string prefixName() const;
  std::string prefixSymbol() const;
  std::string name() const { return prefixName() + baseName(); }
  std::string symbol() const { return prefixSymbol() + baseSymbol(); }

  static std::string baseName() { return "meter"; }
  static std::string baseSymbol() { return "m"; }
  static std::vector<int> availableScales();
  static std::vector<std::string> availableNames();
  static std::vector<std::string> availableSymbols();

  bool operator==(const LengthUnit& other) const { return scale == other.scale; }
  bool operator!=(const LengthUnit& other) const { return !(*this == other); }

private:
  // Exponent -> (prefix name, prefix symbol).
  using PrefixMap = std::map<int, std::pair<std::string, std::string>>;
  static PrefixMap _prefixMap;
  static bool _initializationNeeded;
  static void fillPrefixMap();
  const std::pair<std::string, std::string>* prefix() const;

  int scale;
};
