/*
 * Implements the item display record by walking its six optional attributes in one fixed order
 * through forEach, so that clearing, merging, intersecting, comparing and subtracting each apply
 * one PropertyRecord functor per attribute. Copying goes through clear and then update, so only
 * the attributes the source defines are carried over. Vertex symbols convert to and from text
 * through a name table in enum order, and the stream operator prints one labelled line per
 * attribute.
 */
#include "stack/modelitemproperties.h"

#include <functional>
#include <ostream>

#include "stack/propertyrecord.h"

namespace {

// Index i names the symbol whose value is i; Unknown has no entry.
const char* const vertexSymbolNames[] = {"Cube", "Dot", "Diamond", "Sphere", "Tetrahedron"};

// Writes "<label>" then the value (through write) or "(none)", ending the line with a flush.
template <class T, class Write>
void printLine(std::ostream& stream, const char* label, const std::optional<T>& value, Write write) {
  stream << label;
  if (value) {
    write(*value);
  } else {
    stream << "(none)";
  }
  stream << std::endl;
}

}  // namespace

template <class F, class... Records>
void ModelItemProperties::forEach(F f, Records&... records) {
  // Each line expands to f(a.color, b.color, ...), so the functor sees the same attribute of every
  // record in one call.
  f(records.color...);
  f(records.lineWidth...);
  f(records.pointSize...);
  f(records.vertexSymbol...);
  f(records.vertexSymbolFilling...);
  f(records.renderingVisibility...);
}

// The members start undefined, so update copies only what other defines.
ModelItemProperties::ModelItemProperties(const ModelItemProperties& other) { update(other); }

ModelItemProperties& ModelItemProperties::operator=(const ModelItemProperties& other) {
  // Without this guard, clear would wipe the source before update read it.
  if (this == &other) return *this;
  clear();
  update(other);
  return *this;
}

std::string ModelItemProperties::toString(VertexSymbol symbol) {
  return PropertyRecord::nameOf(vertexSymbolNames, static_cast<int>(symbol));
}

VertexSymbol ModelItemProperties::toVertexSymbol(const std::string& text) {
  return static_cast<VertexSymbol>(PropertyRecord::valueOf(vertexSymbolNames, text));
}

void ModelItemProperties::clear() { forEach(PropertyRecord::Clear{}, *this); }

// Defines all six attributes; the colour is red, with components 255, 0, 0.
void ModelItemProperties::setDefaults() {
  Vector<int> red(3);
  red[0] = 255;
  red[1] = 0;
  red[2] = 0;
  setColor(red);
  setLineWidth(1.0f);
  setPointSize(1.0f);
  setVertexSymbol(VertexSymbol::Sphere);
  setVertexSymbolFilling(true);
  setRenderingVisibility(true);
}

void ModelItemProperties::update(const ModelItemProperties& other) {
  forEach(PropertyRecord::Update{}, *this, other);
}

ModelItemProperties ModelItemProperties::intersection(const ModelItemProperties& other) const {
  ModelItemProperties result;
  forEach(PropertyRecord::Intersect{}, result, *this, other);
  return result;
}

bool ModelItemProperties::operator==(const ModelItemProperties& other) const {
  PropertyRecord::Equal equal;
  // std::ref passes the functor by reference, so the result it builds over the six calls is the
  // one read here; passed by value, forEach would work on a copy.
  forEach(std::ref(equal), *this, other);
  return equal.result;
}

ModelItemProperties ModelItemProperties::operator-(const ModelItemProperties& other) const {
  ModelItemProperties result;
  forEach(PropertyRecord::Subtract{}, result, *this, other);
  return result;
}

ModelItemProperties ModelItemProperties::operator+(const ModelItemProperties& other) const {
  // This record's values win: start from other's and let ours overwrite.
  ModelItemProperties result(other);
  result.update(*this);
  return result;
}

bool ModelItemProperties::definesAny() const {
  return color || lineWidth || pointSize || vertexSymbol || vertexSymbolFilling || renderingVisibility;
}

const Vector<int>& ModelItemProperties::getColor() const {
  // A static empty vector lets a reference be returned when no colour is defined.
  static const Vector<int> none;
  return color ? *color : none;
}

std::ostream& operator<<(std::ostream& stream, const ModelItemProperties& properties) {
  // The caller's width and precision apply to every colour component, not only to the first output.
  const std::streamsize width = stream.width(0);
  const std::streamsize precision = stream.precision();
  const auto writeColor = [&](const Vector<int>& color) {
    for (int i = 0; i < color.getSize(); ++i) {
      if (i > 0) stream << ' ';
      stream.width(width);
      stream.precision(precision);
      stream << color[i];
    }
  };
  const auto writeNumber = [&](auto value) { stream << value; };
  // Enum and bool values print as integers, for example Sphere as 3 and true as 1.
  const auto writeInt = [&](auto value) { stream << static_cast<int>(value); };
  printLine(stream, "Color: ", properties.color, writeColor);
  printLine(stream, "LineWidth: ", properties.lineWidth, writeNumber);
  printLine(stream, "PointSize: ", properties.pointSize, writeNumber);
  printLine(stream, "VertexSymbol: ", properties.vertexSymbol, writeInt);
  printLine(stream, "VertexSymbolFilling: ", properties.vertexSymbolFilling, writeInt);
  printLine(stream, "RenderingVisibility: ", properties.renderingVisibility, writeInt);
  return stream;
}
