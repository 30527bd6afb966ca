/*
 * Builds a shape between a source and a target. apply copies the source, or at step 1 the target,
 * into out and detaches it. For a step strictly between 0 and 1 it then walks out, source and
 * target in step, moving each out vertex by (target − source) × step.
 */
#include "geometry/shapeinterpolation.h"

#include "foundation/programerror.h"
#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/constvertexiterator.h"
#include "geometry/vertexiterator.h"

namespace {

const char* const applyWhere = "void ShapeInterpolation<T>::apply(const T, Shape<T>&)";

// o + (t - s) * step, one subtraction, one multiplication and one addition per coordinate, in place.
template <class T>
void moveTowards(Vector<T>& o, const Vector<T>& s, const Vector<T>& t, T step) {
  // Mismatched lengths raise under the vector subtraction's label. Example: o = s = (0,0), t =
  // (4,2), step 0.25 gives o = (1,0.5).
  if (s.getSize() != t.getSize())
    raise<SizeError>("Vector<T> Vector<T>::operator-(const Vector&) const", "Incompatible vector dimensions");
  for (int k = 0; k < s.getSize(); ++k) {
    const T difference = (t[k] - s[k]) * step;
    o[k] = o[k] + difference;
  }
}

}  // namespace

template <class T>
void ShapeInterpolation<T>::apply(const T step, Shape<T>& out) {
  if (!sourceShape || !targetShape) raise<ProgramError>(applyWhere, "Missing source and/or target shape");
  if (step < T(0) || step > T(1)) raise<UsageError>(applyWhere, "Interpolation step out of [0-1] range");
  // At 0 or 1 the copy alone is the answer, so no size check or walk is needed.
  const bool between = step > T(0) && step < T(1);
  // A target walk shorter than the source's would leave vertices without a partner.
  if (between && targetShape->getSize() < sourceShape->getSize())
    raise<SizeError>(applyWhere, "The target shape has fewer vertices than the source shape");
  out = step == T(1) ? *targetShape : *sourceShape;
  // Without detaching, the move would change coordinates shared with the source.
  out.detach();
  if (!between) return;
  ConstVertexIterator<T> s(*sourceShape), t(*targetShape);
  // out's walk is as long as the one it was copied from; the check catches a target walk that ends
  // early.
  for (VertexIterator<T> o(out); o.current(); o++, s++, t++) {
    if (!s.current() || !t.current())
      raise<SizeError>(applyWhere, "The target shape has fewer vertices than the source shape");
    moveTowards(*o.current(), *s.current(), *t.current(), step);
  }
}

// Only floating coordinate types are instantiated.
template class ShapeInterpolation<float>;
template class ShapeInterpolation<double>;
template class ShapeInterpolation<long double>;
