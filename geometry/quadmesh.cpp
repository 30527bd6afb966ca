/*
 * A stack of curves of equal vertex count (the grid width) forms a quad grid, with optional begin
 * and end caps and a matching int mesh of vertex colours. Caps are heap meshes owned by the mesh
 * and registered in its extensions; any level edit that changes the first or last level destroys
 * the cap built from it. Arithmetic works level by level and then on caps held on both sides.
 * match finds the cyclic vertex shift that best aligns two meshes and applies it to levels, caps
 * and colours alike. Conversions split each grid cell into two triangles, and the statistics work
 * per grid vertex.
 */
#include "geometry/quadmesh.h"

#include <cmath>
#include <type_traits>

#include "foundation/exception.h"
#include "foundation/typeerror.h"
#include "geometry/shapeinterpolation.h"
#include "geometry/shapeset.h"

namespace {

// This is the message raised by the int instantiations of toTriMesh and buildCap.
const char* const undefinedForInt = "Method undefined for type 'int'";

}  // namespace

// ---- Construction ----

template <class T>
QuadMesh<T>::QuadMesh() : CurveStack<T>(), vertexColors(nullptr), beginCap(nullptr), endCap(nullptr) {}

template <class T>
QuadMesh<T>::QuadMesh(int space, int height, int width, int capacity, int growth, bool open)
    : CurveStack<T>(space, height, width, capacity, growth, open),
      vertexColors(nullptr),
      beginCap(nullptr),
      endCap(nullptr) {}

// Each level is checked against level 0, so a stack with uneven levels never becomes a mesh.
template <class T>
QuadMesh<T>::QuadMesh(const CurveStack<T>& stack)
    : CurveStack<T>(stack), vertexColors(nullptr), beginCap(nullptr), endCap(nullptr) {
  for (int i = 1; i < this->getHeight(); ++i)
    if (this->level(i).getSize() != this->level(0).getSize())
      raise<SizeError>("QuadMesh<T>::QuadMesh(const Curvestack<T>&)",
                       "Curve size is not constant along the curve stack");
}

template <class T>
QuadMesh<T>::QuadMesh(const std::string& file)
    : CurveStack<T>(), vertexColors(nullptr), beginCap(nullptr), endCap(nullptr) {
  this->load(file);
}

template <class T>
QuadMesh<T>::QuadMesh(const QuadMesh<T>& other)
    : CurveStack<T>(other), vertexColors(nullptr), beginCap(nullptr), endCap(nullptr) {
  // The caps and the colour mesh are copied deeply; the copied colours are marked as held so that
  // setVertexColors will not take them over a second time.
  copyCapsOf(other);
  if (other.vertexColors) {
    vertexColors = new QuadMesh<int>(*other.vertexColors);
    vertexColors->heldAsColors = true;
  }
}

template <class T>
QuadMesh<T>& QuadMesh<T>::operator=(const QuadMesh<T>& other) {
  if (this == &other) return *this;  // destroying the caps first would lose the ones to copy
  this->assign(other);
  destroyCaps();
  copyCapsOf(other);
  return *this;
}

template <class T>
QuadMesh<T>::~QuadMesh() {
  destroyCaps();
  delete vertexColors;
  vertexColors = nullptr;
}

// It overwrites beginCap and endCap without deleting them, so callers must clear them first: the
// copy constructor starts from null and operator= calls destroyCaps.
template <class T>
void QuadMesh<T>::copyCapsOf(const QuadMesh<T>& other) {
  if (other.beginCap) {
    beginCap = new QuadMesh<T>(*other.beginCap);
    this->extensions->addShape(beginCap, false);
  }
  if (other.endCap) {
    endCap = new QuadMesh<T>(*other.endCap);
    this->extensions->addShape(endCap, false);
  }
}

template <class T>
QuadMesh<T>* QuadMesh<T>::clone() const {
  return new QuadMesh<T>(*this);
}

template <class T>
void QuadMesh<T>::detach() {
  // Caps and colours are detached along with the mesh's own vertices.
  VertexStack<T>::detach();
  if (beginCap) beginCap->detach();
  if (endCap) endCap->detach();
  if (vertexColors) vertexColors->detach();
}

template <class T>
int QuadMesh<T>::read(std::istream& is) {
  const int type = CurveStack<T>::read(is);
  // Openness follows the type tag that was read.
  this->setOpen(type == OPEN_QUAD_MESH);
  return type;
}

template <class T>
int QuadMesh<T>::getWidth() const {
  // With no levels the width is 0; otherwise it is the size of level 0.
  return this->getHeight() == 0 ? 0 : this->level(0).getSize();
}

template <class T>
void QuadMesh<T>::checkGrid(const char* where) const {
  const int width = getWidth();
  for (int i = 1; i < this->getHeight(); ++i)
    if (this->level(i).getSize() != width) raise<SizeError>(where, "Curve size is not constant along the mesh");
}

// ---- Levels ----

template <class T>
void QuadMesh<T>::checkCurve(const Curve<T>& c, const char* where) const {
  // An empty mesh accepts a curve of any size, and that first curve sets the width.
  if (this->getHeight() > 0 && c.getSize() != getWidth()) raise<SizeError>(where, "Incompatible curve size");
}

template <class T>
void QuadMesh<T>::append(const Curve<T>& c) {
  checkCurve(c, "void QuadMesh<T>::append(const Curve<T>&)");
  destroyEndCap();
  // On an empty mesh the new curve becomes the first level as well as the last, so both caps go.
  if (this->getHeight() == 0) destroyBeginCap();
  CurveStack<T>::append(c);
}

template <class T>
void QuadMesh<T>::prepend(const Curve<T>& c) {
  checkCurve(c, "void QuadMesh<T>::prepend(const Curve<T>&)");
  destroyBeginCap();
  if (this->getHeight() == 0) destroyEndCap();
  CurveStack<T>::prepend(c);
}

template <class T>
void QuadMesh<T>::insert(int pos, const Curve<T>& c) {
  checkCurve(c, "void QuadMesh<T>::insert(const unsigned int,const Curve<T>&)");
  // Inserting at 0 changes the first level and inserting at the height changes the last; on an
  // empty mesh both hold.
  if (pos == 0) destroyBeginCap();
  if (pos == this->getHeight()) destroyEndCap();
  CurveStack<T>::insert(static_cast<unsigned int>(pos), c);
}

// ---- Arithmetic ----

template <class T>
void QuadMesh<T>::combineCap(QuadMesh<T>*& cap, const QuadMesh<T>* otherCap, bool add, bool begin) {
  // Only a cap held here is combined. If the other mesh has no matching cap, this one is
  // destroyed; a cap held only by the other is not copied.
  if (!cap) return;
  if (!otherCap) {
    begin ? destroyBeginCap() : destroyEndCap();
  } else if (add) {
    *cap += *otherCap;
  } else {
    *cap -= *otherCap;
  }
}

template <class T>
void QuadMesh<T>::combine(const Shape<T>& s, bool add) {
  const char* where =
      add ? "void QuadMesh<T>::operator+=(const QuadMesh&)" : "void QuadMesh<T>::operator-=(const QuadMesh&)";
  // A reference dynamic_cast throws std::bad_cast when s is not a QuadMesh.
  const QuadMesh<T>& other = dynamic_cast<const QuadMesh<T>&>(s);
  if (this->getHeight() != other.getHeight()) raise<SizeError>(where, "Incompatible mesh heights");
  try {
    for (int i = 0; i < this->getHeight(); ++i) {
      if (add)
        this->level(i) += other.level(i);
      else
        this->level(i) -= other.level(i);
    }
    combineCap(beginCap, other.beginCap, add, true);
    combineCap(endCap, other.endCap, add, false);
  } catch (Exception& error) {
    // The error gets this operation's name added and is thrown again as an Exception.
    error.addCall(where);
    throw Exception(error);
  }
}

template <class T>
void QuadMesh<T>::operator+=(const Shape<T>& s) {
  combine(s, true);
}

template <class T>
void QuadMesh<T>::operator-=(const Shape<T>& s) {
  combine(s, false);
}

// ---- Matching, statistics and conversion ----

template <class T>
unsigned int QuadMesh<T>::findMatch(const QuadMesh<T>& other) const {
  const int height = this->getHeight(), width = getWidth();
  if (height != other.getHeight() || width != other.getWidth())
    raise<SizeError>("unsigned int QuadMesh::findMatch(const QuadMesh&) const", "Incompatible mesh dimensions");
  if (this->isOpen() || other.isOpen())
    raise<TypeError>("unsigned int QuadMesh<T>::findMatch(const QuadMesh&) const", "Cannot match open meshes");
  checkGrid("unsigned int QuadMesh<T>::findMatch(const QuadMesh&) const");
  other.checkGrid("unsigned int QuadMesh<T>::findMatch(const QuadMesh&) const");
  // A width of 0 or 1 has only the shift 0.
  if (width < 2) return 0;
  unsigned int result = 0;
  T best = T(0);
  for (int s = 0; s < width; ++s) {
    T score = T(0);
    for (int i = 0; i < height; ++i) {
      const Curve<T>& mine = this->level(i);
      const Curve<T>& theirs = other.level(i);
      // Shift s pairs mine[(j + s) % width] with theirs[j]. With width 3 and s = 1, that pairs
      // mine 1, 2, 0 with theirs 0, 1, 2.
      for (int j = 0; j < width; ++j) score = score + mine[(j + s) % width].scalarProduct(theirs[j]);
    }
    // Seeding with s = 0 and replacing only on a strictly larger score keeps the lowest shift
    // among equal scores.
    if (s == 0 || score > best) {
      best = score;
      result = static_cast<unsigned int>(s);
    }
  }
  return result;
}

template <class T>
void QuadMesh<T>::rotateLevels(int shift) {
  for (int i = 0; i < this->getHeight(); ++i) this->level(i).setOrigin(shift);
}

template <class T>
unsigned int QuadMesh<T>::match(const QuadMesh<T>& other) {
  const unsigned int shift = findMatch(other);
  const int s = static_cast<int>(shift);
  // The same shift goes to caps and colour levels so that they stay aligned vertex for vertex with
  // the mesh.
  rotateLevels(s);
  if (beginCap) beginCap->rotateLevels(s);
  if (endCap) endCap->rotateLevels(s);
  if (vertexColors) {
    vertexColors->rotateLevels(s);
    if (vertexColors->beginCap) vertexColors->beginCap->rotateLevels(s);
    if (vertexColors->endCap) vertexColors->endCap->rotateLevels(s);
  }
  return shift;
}

template <class T>
QuadMesh<T> QuadMesh<T>::mean(std::vector<const QuadMesh<T>*>& meshes) {
  QuadMesh<T> result;
  // An empty list gives an empty mesh; a mismatch in height raises from operator+= and names this
  // method.
  if (meshes.empty()) return result;
  result = *meshes[0];
  result.detach();
  try {
    for (std::size_t k = 1; k < meshes.size(); ++k) result += *meshes[k];
  } catch (Exception& error) {
    error.addWhere("QuadMesh<T> QuadMesh<T>::mean(...)");
    throw Exception(error);
  }
  // The sum of all meshes is divided by their count.
  result /= static_cast<T>(meshes.size());
  return result;
}

template <class T>
Matrix<T> QuadMesh<T>::varianceMap(const QuadMesh<T>& meanMesh, const std::vector<const QuadMesh<T>*>& meshes) {
  static const char* where =
      "Matrix<T> QuadMesh<T>::varianceMap(const QuadMesh<T>&,const std::vector<const QuadMesh<T>*>&)";
  const int height = meanMesh.getHeight(), width = meanMesh.getWidth();
  // An empty mean mesh returns an empty matrix before the list is checked.
  if (height == 0) return Matrix<T>();
  if (meshes.empty()) raise<SizeError>(where, "The list of meshes is empty");
  meanMesh.checkGrid(where);
  for (const QuadMesh<T>* mesh : meshes) {
    // Meshes may be larger than the mean mesh; only the first height levels and the first width
    // vertices of each count.
    if (mesh->getHeight() < height) raise<SizeError>(where, "A mesh is smaller than the mean mesh");
    for (int i = 0; i < height; ++i)
      if (mesh->level(i).getSize() < width) raise<SizeError>(where, "A mesh is smaller than the mean mesh");
  }
  Matrix<T> variance(static_cast<unsigned int>(height), static_cast<unsigned int>(width));
  variance.setZeros();
  for (const QuadMesh<T>* mesh : meshes)
    for (int i = 0; i < height; ++i)
      for (int j = 0; j < width; ++j)
        variance(i, j) = variance(i, j) + mesh->level(i)[j].sdistance(meanMesh.level(i)[j]);
  const T n = static_cast<T>(meshes.size());
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) variance(i, j) = variance(i, j) / n;
  return variance;
}

template <class T>
QuadMesh<int> QuadMesh<T>::closestPointMap(const QuadMesh<T>& other) const {
  // The QuadMesh<int> stack constructor raises if the resulting levels differ in size.
  return QuadMesh<int>(CurveStack<T>::closestPointMap(other));
}

template <class T>
TriMesh<T> QuadMesh<T>::toTriMesh(bool) const {
  if constexpr (std::is_integral_v<T>) {
    raise<TypeError>("TriMesh<int> QuadMesh<int>::toTriMesh(const bool) const", undefinedForInt);
  } else {
    checkGrid("TriMesh<T> QuadMesh<T>::toTriMesh(const bool) const");
    const int height = this->getHeight(), width = getWidth();
    TriMesh<T> mesh(3, height * width, 0, 0);
    for (int i = 0; i < height; ++i)
      for (int j = 0; j < width; ++j) mesh[i * width + j] = this->level(i)[j];
    for (int i = 1; i < height; ++i) {
      const unsigned int a = (i - 1) * width, b = i * width;
      for (int j = 0; j + 1 < width; ++j) {
        mesh.addTriangle(a + j, a + j + 1, b + j);
        // Each cell between levels i - 1 and i and columns j and j + 1 yields two triangles. With
        // width 4 and i = 1, j = 0 gives (0, 1, 4) and (4, 1, 5).
        mesh.addTriangle(b + j, a + j + 1, b + j + 1);
      }
      if (!this->isOpen() && width > 0) {
        // A closed mesh also joins the last column to the first, here (3, 0, 7) and (7, 0, 4),
        // giving 2 (height - 1) width triangles instead of 2 (height - 1)(width - 1).
        mesh.addTriangle(a + width - 1, a, b + width - 1);
        mesh.addTriangle(b + width - 1, a, b);
      }
    }
    return mesh;
  }
}

// ---- Colours ----

template <class T>
void QuadMesh<T>::setVertexColors(QuadMesh<int>* colors) {
  if (colors != nullptr && colors == vertexColors) return;  // already held: deleting it would lose it
  delete vertexColors;
  vertexColors = nullptr;
  if (colors == nullptr) return;
  // The dimensions are checked after the old colours are deleted, so a raise here leaves the mesh
  // with no colours.
  if (colors->getHeight() != this->getHeight() || colors->getWidth() != getWidth())
    raise<SizeError>("void QuadMesh<T>::setVertexColors(...)", "Incompatible color array dimensions");
  // Two owners would delete it twice.
  vertexColors = colors->heldAsColors ? new QuadMesh<int>(*colors) : colors;
  vertexColors->heldAsColors = true;
}

template <class T>
Matrix<int> QuadMesh<T>::colorIndexes(const Matrix<T>& values, int colormapSize) {
  if (colormapSize < 256)
    raise<SizeError>("QuadMesh<int> QuadMesh<T>::buildVertexColors(const Matrix<T>&,const Colormap&)",
                     "The colormap holds fewer than 256 colors");
  const T max = values.max().max();
  const T min = values.min().min();
  const T range = max - min;
  const int n = values.getSize1(), p = values.getSize2();
  Matrix<int> indexes(static_cast<unsigned int>(n), static_cast<unsigned int>(p));
  typedef std::conditional_t<std::is_same_v<T, long double>, long double, double> Wide;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < p; ++j) {
      const T v = values(i, j);
      int index = 0;
      if (v > max) {
        index = 255;
      } else if (v >= min && range > T(0)) {
        // Values map linearly from min to max onto 0 to 255 through floor, so with min 0 and max
        // 10, v = 5 gives floor(127.5) = 127 and v = max gives 255. Values below min or NaN, and
        // every value when range is 0, stay at 0.
        const Wide position = std::floor(static_cast<Wide>((v - min) / range) * Wide(255));
        if (position >= Wide(0) && position <= Wide(255)) index = static_cast<int>(position);
      }
      indexes(i, j) = index;
    }
  return indexes;
}

// ---- Caps ----

template <class T>
void QuadMesh<T>::buildCap(const Curve<T>& contour, QuadMesh<T>& cap) {
  if constexpr (std::is_integral_v<T>) {
    (void)contour;
    (void)cap;
    raise<TypeError>("void QuadMesh<int>::buildCap(const Curve<int>&, QuadMesh&)", undefinedForInt);
  } else {
    const Vector<T> centre = contour.cog();
    Curve<T> shrunk(contour);
    shrunk.detach();
    shrunk.center();
    // The shrunk copy is the contour scaled to 1% about its centre of gravity; it forms the cap's
    // last level.
    shrunk *= static_cast<T>(0.01);
    shrunk.translate(centre);
    const int L = cap.getHeight();
    if (L < 1) raise<SizeError>("void QuadMesh<T>::buildCap(const Curve<T>&, QuadMesh&)", "The cap has no level");
    ShapeInterpolation<T> interpolation;
    interpolation.setSourceShape(contour);
    interpolation.setTargetShape(shrunk);
    cap.level(0) = contour;
    cap.level(L - 1) = shrunk;
    for (int k = 1; k <= L - 2; ++k) {
      // Level k sits at parameter 1 - sqrt((L - 1 - k) / (L - 1)). For L = 10, k = 1 gives 0.057
      // and k = 8 gives 0.667, so levels are close together near the contour and spread out
      // towards the tip.
      const T q = static_cast<T>(L - 1 - k) / static_cast<T>(L - 1);
      interpolation.apply(T(1) - std::sqrt(q), cap.level(k));
    }
    cap.detach();
    this->extensions->addShape(&cap, false);
  }
}

template <class T>
QuadMesh<T>* QuadMesh<T>::newCap(QuadMesh<T>*& cap) {
  destroyCap(cap);
  // A new cap has 10 closed levels of the mesh's width; any earlier cap is destroyed first.
  cap = new QuadMesh<T>(this->getSpace(), 10, getWidth(), 0, 0, false);
  return cap;
}

template <class T>
void QuadMesh<T>::buildBeginCap() {
  if (this->getHeight() == 0) raise<SizeError>("void QuadMesh<T>::buildBeginCap()", "This mesh contains no contour");
  // An open mesh gets no cap, and any cap it already holds stays.
  if (this->isOpen()) return;
  buildCap(this->level(0), *newCap(beginCap));
}

template <class T>
void QuadMesh<T>::buildEndCap() {
  if (this->getHeight() == 0) raise<SizeError>("void QuadMesh<T>::buildEndCap()", "This mesh contains no contour");
  if (this->isOpen()) return;
  buildCap(this->level(this->getHeight() - 1), *newCap(endCap));
}

template <class T>
void QuadMesh<T>::buildCaps() {
  buildBeginCap();
  buildEndCap();
}

template <class T>
void QuadMesh<T>::extendToCaps() {
  if (beginCap) {
    beginCap->remove(0);  // it repeats the mesh's first level
    // Reversing puts the cap's tip first, so the prepended levels run from the tip towards the
    // mesh.
    beginCap->reverse();
    VertexStack<T>::prepend(static_cast<const VertexStack<T>&>(*beginCap));
  }
  if (endCap) {
    endCap->remove(0);
    VertexStack<T>::append(static_cast<const VertexStack<T>&>(*endCap));
  }
  // The cap levels now belong to the mesh itself, so the caps are dropped. With 10-level caps a
  // mesh of H levels grows to H + 18.
  destroyCaps();
}

template <class T>
void QuadMesh<T>::destroyCap(QuadMesh<T>*& cap) {
  this->extensions->removeShape(cap);
  delete cap;
  cap = nullptr;
}

template <class T>
void QuadMesh<T>::destroyBeginCap() {
  destroyCap(beginCap);
}

template <class T>
void QuadMesh<T>::destroyEndCap() {
  destroyCap(endCap);
}

template <class T>
void QuadMesh<T>::destroyCaps() {
  destroyBeginCap();
  destroyEndCap();
}

template class QuadMesh<int>;
template class QuadMesh<float>;
template class QuadMesh<double>;
template class QuadMesh<long double>;
