#pragma once
#include "geometry/shape.h"

// A shape between a source and a target of the same structure: each vertex moves from its source position
// towards the target vertex of the same walk position, by a step from 0 (the source) to 1 (the target).
// The two shapes are not owned; they must outlive every apply.
template <class T>
class ShapeInterpolation {
public:
  ShapeInterpolation() : sourceShape(nullptr), targetShape(nullptr) {}
  ~ShapeInterpolation() = default;

  void setSourceShape(const Shape<T>& shape) { sourceShape = &shape; }
  void setTargetShape(const Shape<T>& shape) { targetShape = &shape; }
  // out becomes a copy of the source (or, at step 1, of the target) with its own coordinates, then
  // moved by step towards the target.
  void apply(const T step, Shape<T>& out);

private:
  const Shape<T>* sourceShape;
  const Shape<T>* targetShape;
};
