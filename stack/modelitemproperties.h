/*
 * Declares the per-item display record, whose six attributes are held as std::optional so that a
 * record can define any subset of them. Getters return a fallback for an undefined attribute, and
 * definesX tells whether the attribute was set. The set operations in the source combine two
 * records attribute by attribute.
 */
#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "linalg/tovelvector.h"

// The symbol drawn at each vertex of an item. Unknown is what a text that names no symbol converts to.
enum class VertexSymbol { Cube = 0, Dot, Diamond, Sphere, Tetrahedron, Unknown };

// The optional display settings of a model item (or the defaults a model gives its items).
class ModelItemProperties {
public:
  ModelItemProperties() = default;
  ModelItemProperties(const ModelItemProperties& other);
  ModelItemProperties& operator=(const ModelItemProperties& other);

  static std::string toString(VertexSymbol symbol);
  static VertexSymbol toVertexSymbol(const std::string& text);

  void clear();
  void setDefaults();
  void update(const ModelItemProperties& other);
  ModelItemProperties intersection(const ModelItemProperties& other) const;
  bool operator==(const ModelItemProperties& other) const;
  bool operator!=(const ModelItemProperties& other) const { return !(*this == other); }
  ModelItemProperties operator-(const ModelItemProperties& other) const;
  ModelItemProperties operator+(const ModelItemProperties& other) const;
  bool definesAny() const;

  void setColor(const Vector<int>& value) { color = value; }
  // Returns an empty vector when no colour is defined.
  const Vector<int>& getColor() const;
  bool definesColor() const { return color.has_value(); }
  void setLineWidth(float value) { lineWidth = value; }
  float getLineWidth() const { return lineWidth.value_or(0.0f); }
  bool definesLineWidth() const { return lineWidth.has_value(); }
  void setPointSize(float value) { pointSize = value; }
  float getPointSize() const { return pointSize.value_or(0.0f); }
  bool definesPointSize() const { return pointSize.has_value(); }
  void setVertexSymbol(VertexSymbol value) { vertexSymbol = value; }
  // An undefined symbol reads as Sphere, the value setDefaults also sets; an undefined filling or
  // visibility reads as false, although setDefaults sets both to true.
  VertexSymbol getVertexSymbol() const { return vertexSymbol.value_or(VertexSymbol::Sphere); }
  bool definesVertexSymbol() const { return vertexSymbol.has_value(); }
  void setVertexSymbolFilling(bool value) { vertexSymbolFilling = value; }
  bool getVertexSymbolFilling() const { return vertexSymbolFilling.value_or(false); }
  bool definesVertexSymbolFilling() const { return vertexSymbolFilling.has_value(); }
  void setRenderingVisibility(bool value) { renderingVisibility = value; }
  bool getRenderingVisibility() const { return renderingVisibility.value_or(false); }
  bool definesRenderingVisibility() const { return renderingVisibility.has_value(); }

private:
  friend std::ostream& operator<<(std::ostream& stream, const ModelItemProperties& properties);

  // Calls f with the same attribute of every record given, attribute by attribute in table order.
  template <class F, class... Records>
  static void forEach(F f, Records&... records);

  // One int per colour component; setDefaults stores three.
  std::optional<Vector<int>> color;
  std::optional<float> lineWidth;
  std::optional<float> pointSize;
  std::optional<VertexSymbol> vertexSymbol;
  std::optional<bool> vertexSymbolFilling;
  std::optional<bool> renderingVisibility;
};

std::ostream& operator<<(std::ostream& stream, const ModelItemProperties& properties);
