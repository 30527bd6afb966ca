// ShapeSet<T> as a population: pairwise measures with another set (entry i with the other's entry i), the
// joining of a set into one vertex stack, registrations of a whole set, centroids and the mean of several
// sets of quadrilateral meshes.
#include <typeinfo>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/quadmesh.h"
#include "geometry/shapeset.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"
#include "linalg/tovelsquarematrix.h"

namespace {

const char* const emptySlot = "This set holds an empty slot";
const char* const fewerPartners = "The other set holds fewer shapes than this set";

// Refuses an empty slot with UsageError; otherwise returns the shape by reference.
template <class T>
const Shape<T>& entry(const ShapeSet<T>& set, int i, const char* where) {
  if (!set[i]) raise<UsageError>(where, emptySlot);
  return *set[i];
}

template <class T>
void requirePartners(const ShapeSet<T>& set, const ShapeSet<T>& other, const char* where) {
  // A longer other set is allowed: its entries past this set's size are never read.
  if (other.getSize() < set.getSize()) raise<SizeError>(where, fewerPartners);
}

// Calls f(i, shape, partner) for every pair, both slots required to hold a shape.
template <class T, class F>
void eachFullPair(const ShapeSet<T>& set, const ShapeSet<T>& other, const char* where, F f) {
  requirePartners(set, other, where);
  // The first empty slot in either set stops the loop with UsageError, so results for earlier
  // pairs are lost with the caller's local result.
  for (int i = 0; i < set.getSize(); ++i) f(i, entry(set, i, where), entry(other, i, where));
}

// The shapes of the non-empty slots joined into one stack; each must be a vertex stack.
template <class T>
VertexStack<T> joinedStacks(const ShapeSet<T>& set) {
  VertexStack<T> joined;
  for (int i = 0; i < set.getSize(); ++i)
    if (set[i]) joined.append(dynamic_cast<const VertexStack<T>&>(*set[i]));
  return joined;
}

}  // namespace

template <class T>
Vector<T> ShapeSet<T>::rmsDistances(const ShapeSet<T>& other) const {
  // One entry per slot of this set, each filled with the RMS distance of pair i.
  Vector<T> result(static_cast<unsigned int>(getSize()));
  eachFullPair(*this, other, "Vector<T> ShapeSet<T>::rmsDistances(const ShapeSet<T>&) const",
               [&result](int i, const Shape<T>& a, const Shape<T>& b) { result[i] = a.rmsDistance(b); });
  return result;
}

template <class T>
std::vector<Vector<T>> ShapeSet<T>::squareDistances(const ShapeSet<T>& other) const {
  std::vector<Vector<T>> result(shapes.size());
  eachFullPair(*this, other, "std::vector<Vector<T> > ShapeSet<T>::squareDistances(const ShapeSet<T>&) const",
               [&result](int i, const Shape<T>& a, const Shape<T>& b) { result[i] = a.squareDistances(b); });
  return result;
}

template <class T>
std::vector<Matrix<T>> ShapeSet<T>::sdistance(const ShapeSet<T>& other) const {
  static const char* const where = "std::vector<Matrix<T> > ShapeSet<T>::sdistance(const ShapeSet<T>&) const";
  requirePartners(*this, other, where);
  std::vector<Matrix<T>> result(shapes.size());
  for (int i = 0; i < getSize(); ++i) {
    // A slot that is empty or not a QuadMesh yields null here and keeps the default-constructed
    // matrix in result.
    const QuadMesh<T>* a = dynamic_cast<const QuadMesh<T>*>(shapes[i]);
    const QuadMesh<T>* b = dynamic_cast<const QuadMesh<T>*>(other[i]);
    if (!a || !b) continue;
    // The matrix shape is taken from this set's mesh; the partner only has to be at least as
    // large.
    const int h = a->getHeight(), w = a->getWidth();
    // Every level of both meshes must reach the width: a ragged or smaller partner is refused, not read past.
    if (b->getHeight() < h) raise<SizeError>(where, "Incompatible mesh dimensions");
    for (int k = 0; k < h; ++k)
      if (a->level(k).getSize() < w || b->level(k).getSize() < w) raise<SizeError>(where, "Incompatible mesh dimensions");
    Matrix<T>& m = result[i];
    m.setSize(h, w);
    for (int k = 0; k < h; ++k)
      for (int j = 0; j < w; ++j) m(k, j) = a->level(k)[j].sdistance(b->level(k)[j]);
  }
  return result;
}

template <class T>
Vector<int> ShapeSet<T>::matchSurfaces(const ShapeSet<T>& other) {
  requirePartners(*this, other, "Vector<int> ShapeSet<T>::matchSurfaces(const ShapeSet<T>&)");
  Vector<int> result(static_cast<unsigned int>(getSize()));
  // Skipped slots keep 0, so a 0 may mean either a skipped slot or a match result of 0.
  result.fill(0);
  for (int i = 0; i < getSize(); ++i) {
    QuadMesh<T>* mesh = dynamic_cast<QuadMesh<T>*>(shapes[i]);
    // Open meshes and empty partners are skipped. A partner that is not a QuadMesh throws
    // std::bad_cast in the cast below.
    if (!mesh || mesh->isOpen() || !other[i]) continue;
    result[i] = static_cast<int>(mesh->match(dynamic_cast<const QuadMesh<T>&>(*other[i])));
  }
  return result;
}

template <class T>
std::vector<std::vector<Vector<unsigned int>>> ShapeSet<T>::nearestNeighbors(const ShapeSet<T>& other) const {
  requirePartners(*this, other,
                  "std::vector<std::vector<Vector<unsigned int> > > ShapeSet<T>::nearestNeighbors(const "
                  "ShapeSet<T>&) const");
  std::vector<std::vector<Vector<unsigned int>>> result(shapes.size());
  for (int i = 0; i < getSize(); ++i)
    if (shapes[i] && other[i]) result[i] = shapes[i]->nearestNeighbors(*other[i]);
  return result;
}

template <class T>
VertexStack<T> ShapeSet<T>::asVertexStack() const {
  VertexStack<T> joined;
  for (const Shape<T>* shape : shapes) {
    if (!shape) continue;
    // Composite shapes add all their levels. Any other shape is inserted at the current height,
    // which puts it after everything joined so far.
    if (shape->isComposite())
      joined.append(dynamic_cast<const VertexStack<T>&>(*shape));
    else
      joined.insert(static_cast<unsigned int>(joined.getHeight()), dynamic_cast<const Vertices<T>&>(*shape));
    // A shape's extensions follow it directly, so they come before the next slot's levels.
    if (shape->hasExtensions()) joined.append(shape->getExtensions().asVertexStack());
  }
  return joined;
}

template <class T>
void ShapeSet<T>::computePAT(Vector<T>& translation, SquareMatrix<T>& rotation) const {
  // Empty slots are skipped. Any non-empty slot that is not a vertex stack throws std::bad_cast.
  joinedStacks(*this).computePAT(translation, rotation);
}

template <class T>
void ShapeSet<T>::applyPAT() {
  Vector<T> translation;
  SquareMatrix<T> rotation;
  computePAT(translation, rotation);
  for (Shape<T>* shape : shapes)
    if (shape) {
      // Each shape is translated before it is rotated; swapping the two calls gives a different
      // result unless the translation is zero.
      shape->translate(translation);
      shape->multiply(rotation);
    }
}

template <class T>
void ShapeSet<T>::computeLSRegistration(const ShapeSet<T>& target, Vector<T>& translation,
                                        SquareMatrix<T>& rotation) const {
  const VertexStack<T> source = joinedStacks(*this);
  // Both sets are joined the same way, and no correspondence list is passed here.
  source.computeLSRegistration(translation, rotation, joinedStacks(target));
}

// One nearest-neighbour pairing and one least-squares fit. Every slot of both sets must hold a shape: an
// entry without a partner would add vertices without correspondences and shift every later pair.
template <class T>
void ShapeSet<T>::computeICPLSRegistration(const ShapeSet<T>& target, Vector<T>& translation,
                                           SquareMatrix<T>& rotation) const {
  static const char* const where =
      "void ShapeSet<T>::computeICPLSRegistration(const ShapeSet<T>&,Vector<T>&,SquareMatrix<T>&) const";
  requirePartners(*this, target, where);
  VertexStack<T> source;
  std::vector<Vector<unsigned int>> correspondences;
  // Only a capacity hint taken from this set's vertex count; the list still grows if more locators
  // arrive.
  correspondences.reserve(static_cast<std::size_t>(numVertices()));
  // Counts the target levels joined before slot i, i.e. the sum of partner heights so far.
  unsigned int levelsBefore = 0;
  for (int i = 0; i < getSize(); ++i) {
    const VertexStack<T>& stack = dynamic_cast<const VertexStack<T>&>(entry(*this, i, where));
    const VertexStack<T>& partner = dynamic_cast<const VertexStack<T>&>(entry(target, i, where));
    source.append(stack);
    for (Vector<unsigned int>& locator : stack.nearestNeighbors(partner)) {
      // If the target's slot 0 has 3 levels, a locator at level 1 from slot 1 becomes level 4.
      locator[0] += levelsBefore;  // the same vertex, counted in the joined target
      correspondences.push_back(std::move(locator));
    }
    // The offset advances by the partner's height, not this stack's, because locators point into
    // the target.
    levelsBefore += static_cast<unsigned int>(partner.getHeight());
  }
  VertexStack<T> joinedTarget;
  // The target is joined in the same slot order, so the offsets hold. Any extra target slots come
  // after the last offset and are never pointed at, but still must not be empty.
  for (int i = 0; i < target.getSize(); ++i)
    joinedTarget.append(dynamic_cast<const VertexStack<T>&>(entry(target, i, where)));
  source.computeLSRegistration(translation, rotation, joinedTarget, correspondences);
}

template <class T>
Vertices<T> ShapeSet<T>::centroids() const {
  static const char* const where = "Vertices<T> ShapeSet<T>::centroids() const";
  // An empty set gives empty vertices instead of reading slot 0.
  if (shapes.empty()) return Vertices<T>();
  // The space comes from the first shape, with one vertex per slot, so every slot must hold a
  // shape.
  Vertices<T> result(entry(*this, 0, where).getSpace(), getSize(), 0, 0);
  for (int i = 0; i < getSize(); ++i) result[i] = entry(*this, i, where).cog();
  return result;
}

template <class T>
ShapeSet<T> ShapeSet<T>::computeMean(const std::vector<ShapeSet<T>*>& sets) {
  static const char* const where = "ShapeSet<T> ShapeSet<T>::computeMean(const std::vector<ShapeSet<T>*>&)";
  ShapeSet<T> result;
  result.setName("mean");
  // An empty list returns an empty set that is still named "mean".
  if (sets.empty()) return result;
  for (const ShapeSet<T>* set : sets) {
    if (!set) raise<UsageError>(where, "The list holds a null set");
    // Sets longer than the first are allowed; their extra slots are never averaged.
    if (set->getSize() < sets[0]->getSize()) raise<SizeError>(where, "A set holds fewer shapes than the first");
  }
  std::vector<const QuadMesh<T>*> meshes;
  try {
    for (int c = 0; c < sets[0]->getSize(); ++c) {
      meshes.clear();
      // Remains sets.size() until some set holds a mesh at slot c; the reference flag is taken
      // from that set.
      std::size_t first = sets.size();
      for (std::size_t s = 0; s < sets.size(); ++s)
        if (const QuadMesh<T>* mesh = dynamic_cast<const QuadMesh<T>*>((*sets[s])[c])) {
          if (meshes.empty()) first = s;
          meshes.push_back(mesh);
        }
      if (meshes.empty()) {
        // An empty slot keeps the result's indices equal to the input sets' indices.
        result.addShape(nullptr, false);
        continue;
      }
      QuadMesh<T>* mean = new QuadMesh<T>(QuadMesh<T>::mean(meshes));
      // The mean takes the name of the first mesh found at this slot.
      mean->setName(meshes[0]->getName());
      result.addShape(mean, sets[first]->isReference(c));
    }
  } catch (...) {
    result.clear();  // the means made so far belong to no one else
    throw;
  }
  return result;
}

// The members above, for the fixed list of coordinate types (the rest of ShapeSet<T> is instantiated with it).
#define VYR_SHAPE_SET_REGISTRATION(T)                                                                       \
  template Vector<T> ShapeSet<T>::rmsDistances(const ShapeSet<T>&) const;                                   \
  template std::vector<Vector<T>> ShapeSet<T>::squareDistances(const ShapeSet<T>&) const;                   \
  template std::vector<Matrix<T>> ShapeSet<T>::sdistance(const ShapeSet<T>&) const;                         \
  template Vector<int> ShapeSet<T>::matchSurfaces(const ShapeSet<T>&);                                      \
  template std::vector<std::vector<Vector<unsigned int>>> ShapeSet<T>::nearestNeighbors(const ShapeSet<T>&) \
      const;                                                                                                \
  template VertexStack<T> ShapeSet<T>::asVertexStack() const;                                               \
  template void ShapeSet<T>::computePAT(Vector<T>&, SquareMatrix<T>&) const;                                \
  template void ShapeSet<T>::applyPAT();                                                                    \
  template void ShapeSet<T>::computeLSRegistration(const ShapeSet<T>&, Vector<T>&, SquareMatrix<T>&) const; \
  template void ShapeSet<T>::computeICPLSRegistration(const ShapeSet<T>&, Vector<T>&, SquareMatrix<T>&)     \
      const;                                                                                                \
  template Vertices<T> ShapeSet<T>::centroids() const;                                                      \
  template ShapeSet<T> ShapeSet<T>::computeMean(const std::vector<ShapeSet<T>*>&);

// Instantiated for the same four coordinate types as the rest of ShapeSet<T>.
VYR_SHAPE_SET_REGISTRATION(int)
VYR_SHAPE_SET_REGISTRATION(float)
VYR_SHAPE_SET_REGISTRATION(double)
VYR_SHAPE_SET_REGISTRATION(long double)
