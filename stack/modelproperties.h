/*
 * Declares the model-level settings: geometry, rendering mode, surface opacity and shininess,
 * quad-mesh size, economic rendering and two cap flags, each held as std::optional. The getters
 * for the first seven fall back to a default when the value is undefined (Polygon, Surface, zero
 * or false), and definesX tells whether a value was set. The cap flags are tested with hasX
 * instead, and their getters raise on an undefined flag.
 */
#pragma once
#include <optional>
#include <string>

// The geometry of a model. UnknownPrimitive is what a text that names no geometry converts to.
enum QPrimitive : int { Polygon = 0, Polyline = 1, Polypoint = 2, UnknownPrimitive = 3 };

// How a model is rendered. Scoped: its words ("Dot", "Curve") are also names of other things.
enum class RenderingMode { Dot = 0, Curve, Wireframe, Surface, TriangularMesh, TriangularSurface, Unknown };

// The optional display and meshing settings of one model; every attribute may be left undefined.
class ModelProperties {
public:
  ModelProperties() = default;
  ModelProperties(const ModelProperties& other);
  ModelProperties& operator=(const ModelProperties& other);

  static std::string toString(QPrimitive primitive);
  static std::string toString(RenderingMode mode);
  static QPrimitive toPrimitive(const std::string& text);
  static RenderingMode toRenderingMode(const std::string& text);

  void clear();
  void setDefaults();
  void update(const ModelProperties& other);
  ModelProperties intersection(const ModelProperties& other) const;
  bool operator==(const ModelProperties& other) const;
  bool operator!=(const ModelProperties& other) const { return !(*this == other); }

  void setGeometry(QPrimitive value) { geometry = value; }
  // An undefined geometry reads as Polygon, the same value setDefaults sets.
  QPrimitive getGeometry() const { return geometry.value_or(Polygon); }
  bool definesGeometry() const { return geometry.has_value(); }
  void setRenderingMode(RenderingMode value) { renderingMode = value; }
  RenderingMode getRenderingMode() const { return renderingMode.value_or(RenderingMode::Surface); }
  bool definesRenderingMode() const { return renderingMode.has_value(); }
  void setSurfaceOpacity(float value) { surfaceOpacity = value; }
  float getSurfaceOpacity() const { return surfaceOpacity.value_or(0.0f); }
  bool definesSurfaceOpacity() const { return surfaceOpacity.has_value(); }
  void setSurfaceShininess(float value) { surfaceShininess = value; }
  float getSurfaceShininess() const { return surfaceShininess.value_or(0.0f); }
  bool definesSurfaceShininess() const { return surfaceShininess.has_value(); }
  void setQuadMeshWidth(int value) { quadMeshWidth = value; }
  int getQuadMeshWidth() const { return quadMeshWidth.value_or(0); }
  bool definesQuadMeshWidth() const { return quadMeshWidth.has_value(); }
  void setQuadMeshHeight(int value) { quadMeshHeight = value; }
  int getQuadMeshHeight() const { return quadMeshHeight.value_or(0); }
  bool definesQuadMeshHeight() const { return quadMeshHeight.has_value(); }
  void setEconomicRendering(bool value) { economicRendering = value; }
  bool getEconomicRendering() const { return economicRendering.value_or(false); }
  bool definesEconomicRendering() const { return economicRendering.has_value(); }
  void setBeginCapFlag(bool value) { beginCapFlag = value; }
  // Raises when the flag is undefined, so check hasBeginCapFlag first.
  bool getBeginCapFlag() const;
  bool hasBeginCapFlag() const { return beginCapFlag.has_value(); }
  void setEndCapFlag(bool value) { endCapFlag = value; }
  bool getEndCapFlag() const;
  bool hasEndCapFlag() const { return endCapFlag.has_value(); }

private:
  // Calls f with the same attribute of every record given, attribute by attribute in table order.
  template <class F, class... Records>
  static void forEach(F f, Records&... records);

  std::optional<QPrimitive> geometry;
  std::optional<RenderingMode> renderingMode;
  std::optional<float> surfaceOpacity;
  std::optional<float> surfaceShininess;
  std::optional<int> quadMeshWidth;
  std::optional<int> quadMeshHeight;
  std::optional<bool> economicRendering;
  // Kept apart from the getter defaults above: reading either cap flag while it is undefined is an
  // error.
  std::optional<bool> beginCapFlag;
  std::optional<bool> endCapFlag;
};
