// curvestacktriangulationcontourtag.h
#pragma once
#include <cstdint>

// The role of one contour in the triangulation of a contour stack: a surface part may begin or end at
// a contour instead of continuing through it. Kept in a header of its own so that the stack model can
// carry the tags without depending on the triangulator.
enum class CurveStackTriangulationContourTag : std::int32_t {
  None = 0,   // the surface continues from the layer below to the layer above
  Begin = 1,  // a surface part starts here: meshed only towards the layer above
  End = 2     // a surface part ends here: meshed only towards the layer below
};
