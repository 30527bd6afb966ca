/*
 * Implements the model settings the same way as the item properties: forEach walks nine optional
 * attributes in a fixed order, and PropertyRecord functors do the clearing, merging, intersecting
 * and comparing. Primitive and rendering-mode names convert through tables indexed by enum value.
 * Unlike the other getters, the two cap-flag getters raise a ProgramError when their flag is
 * undefined.
 */
#include "stack/modelproperties.h"

#include <functional>

#include "foundation/programerror.h"
#include "stack/propertyrecord.h"

namespace {

// Index i names enum value i, so the order of these tables must follow QPrimitive and
// RenderingMode.
const char* const primitiveNames[] = {"Polygon", "Polyline", "Polypoint"};
const char* const renderingModeNames[] = {"Dot", "Curve", "Wireframe", "Surface", "TriangularMesh",
                                          "TriangularSurface"};

}  // namespace

template <class F, class... Records>
void ModelProperties::forEach(F f, Records&... records) {
  f(records.geometry...);
  f(records.renderingMode...);
  f(records.surfaceOpacity...);
  f(records.surfaceShininess...);
  f(records.quadMeshWidth...);
  f(records.quadMeshHeight...);
  f(records.economicRendering...);
  f(records.beginCapFlag...);
  f(records.endCapFlag...);
}

ModelProperties::ModelProperties(const ModelProperties& other) { update(other); }

ModelProperties& ModelProperties::operator=(const ModelProperties& other) {
  if (this == &other) return *this;
  clear();
  update(other);
  return *this;
}

std::string ModelProperties::toString(QPrimitive primitive) {
  return PropertyRecord::nameOf(primitiveNames, static_cast<int>(primitive));
}

std::string ModelProperties::toString(RenderingMode mode) {
  return PropertyRecord::nameOf(renderingModeNames, static_cast<int>(mode));
}

QPrimitive ModelProperties::toPrimitive(const std::string& text) {
  return static_cast<QPrimitive>(PropertyRecord::valueOf(primitiveNames, text));
}

RenderingMode ModelProperties::toRenderingMode(const std::string& text) {
  return static_cast<RenderingMode>(PropertyRecord::valueOf(renderingModeNames, text));
}

void ModelProperties::clear() { forEach(PropertyRecord::Clear{}, *this); }

// Defines all nine attributes, including both cap flags, so the cap getters do not raise on a
// record set to its defaults.
void ModelProperties::setDefaults() {
  setGeometry(Polygon);
  setRenderingMode(RenderingMode::Surface);
  setSurfaceOpacity(255.0f);
  setSurfaceShininess(32.0f);
  setQuadMeshWidth(100);
  setQuadMeshHeight(100);
  setEconomicRendering(false);
  setBeginCapFlag(false);
  setEndCapFlag(false);
}

void ModelProperties::update(const ModelProperties& other) { forEach(PropertyRecord::Update{}, *this, other); }

ModelProperties ModelProperties::intersection(const ModelProperties& other) const {
  ModelProperties result;
  forEach(PropertyRecord::Intersect{}, result, *this, other);
  return result;
}

bool ModelProperties::operator==(const ModelProperties& other) const {
  PropertyRecord::Equal equal;
  // Passed by reference so that the result gathered over the nine calls is the one returned.
  forEach(std::ref(equal), *this, other);
  return equal.result;
}

bool ModelProperties::getBeginCapFlag() const {
  // There is no fallback here: callers must check hasBeginCapFlag first.
  if (!beginCapFlag) raise<ProgramError>("bool ModelProperties::getBeginCapFlag() const", "Begin cap flag: undefined attribute");
  return *beginCapFlag;
}

bool ModelProperties::getEndCapFlag() const {
  if (!endCapFlag) raise<ProgramError>("bool ModelProperties::getEndCapFlag() const", "End cap flag: undefined attribute");
  return *endCapFlag;
}
