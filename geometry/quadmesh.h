#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "foundation/sizeerror.h"
#include "geometry/curvestack.h"
#include "geometry/trimesh.h"
#include "linalg/tovelmatrix.h"

// A surface held as a grid: a curve stack whose levels all have the same number of vertices (the width),
// wrapping around in the width direction when closed. It may carry a begin cap and an end cap (closed meshes
// of ten levels narrowing each end to almost a point, listed in its extensions set) and a colour mesh.
template <class T>
class QuadMesh : public CurveStack<T> {
public:
  QuadMesh();
  QuadMesh(int space, int height, int width, int capacity, int growth, bool open);
  explicit QuadMesh(const CurveStack<T>& stack);
  explicit QuadMesh(const std::string& file);
  // Copies share the vertex server and own copies of the caps and of the colour mesh.
  QuadMesh(const QuadMesh<T>& other);
  // Shares the other's levels and copies its caps; the colour mesh stays.
  QuadMesh<T>& operator=(const QuadMesh<T>& other);
  using CurveStack<T>::operator=;
  ~QuadMesh() override;

  QuadMesh<T>* clone() const override;
  void detach() override;
  ShapeType getShapeType() const override { return this->open ? OPEN_QUAD_MESH : CLOSED_QUAD_MESH; }
  int read(std::istream& is) override;
  int getWidth() const;

  // Level insertion with a size test; the cap at the side where the level lands is dropped.
  using CurveStack<T>::append;
  using CurveStack<T>::prepend;
  using CurveStack<T>::insert;
  void append(const Curve<T>& c);
  void prepend(const Curve<T>& c);
  void insert(int pos, const Curve<T>& c);

  // Vertex-wise arithmetic with another mesh, level by level and cap by cap.
  void operator+=(const Shape<T>& s) override;
  void operator-=(const Shape<T>& s) override;

  unsigned int findMatch(const QuadMesh<T>& other) const;
  unsigned int match(const QuadMesh<T>& other);
  static QuadMesh<T> mean(std::vector<const QuadMesh<T>*>& meshes);
  static Matrix<T> varianceMap(const QuadMesh<T>& meanMesh, const std::vector<const QuadMesh<T>*>& meshes);
  using CurveStack<T>::closestPointMap;
  QuadMesh<int> closestPointMap(const QuadMesh<T>& other) const;
  TriMesh<T> toTriMesh(bool unused) const;

  // Colours: the mesh owns the colour mesh it is handed; one that another mesh holds is copied instead.
  void setVertexColors(QuadMesh<int>* colors);
  QuadMesh<int>* getVertexColors() { return vertexColors; }
  const QuadMesh<int>* getVertexColors() const { return vertexColors; }
  bool hasVertexColors() const { return vertexColors != nullptr; }
  // One colour vertex (red, green, blue) per matrix element, the values spread linearly over the 256 entries
  // of the colormap (any type with getSize, getRed, getGreen and getBlue; the image library's Colormap).
  template <class Colormap>
  static QuadMesh<int> buildVertexColors(const Matrix<T>& values, const Colormap& colormap);

  // Caps.
  void buildCap(const Curve<T>& contour, QuadMesh<T>& cap);
  void buildBeginCap();
  void buildEndCap();
  void buildCaps();
  void extendToCaps();
  void destroyBeginCap();
  void destroyEndCap();
  void destroyCaps();
  bool hasBeginCap() const { return beginCap != nullptr; }
  bool hasEndCap() const { return endCap != nullptr; }
  bool hasAnyCap() const { return hasBeginCap() || hasEndCap(); }
  bool hasAllCaps() const { return hasBeginCap() && hasEndCap(); }
  QuadMesh<T>* getBeginCap() { return beginCap; }
  const QuadMesh<T>* getBeginCap() const { return beginCap; }
  QuadMesh<T>* getEndCap() { return endCap; }
  const QuadMesh<T>* getEndCap() const { return endCap; }

private:
  template <class U> friend class QuadMesh;

  // The colormap entry of every value: 0 at the minimum, 255 at the maximum; a flat or non-finite range, or
  // a value that is not a number, gives entry 0.
  static Matrix<int> colorIndexes(const Matrix<T>& values, int colormapSize);
  void combine(const Shape<T>& s, bool add);
  void combineCap(QuadMesh<T>*& cap, const QuadMesh<T>* otherCap, bool add, bool begin);
  void copyCapsOf(const QuadMesh<T>& other);
  void destroyCap(QuadMesh<T>*& cap);
  QuadMesh<T>* newCap(QuadMesh<T>*& cap);
  void rotateLevels(int shift);
  void checkCurve(const Curve<T>& c, const char* where) const;
  // Refuses a mesh whose levels differ in size before a grid operation walks width vertices on each.
  void checkGrid(const char* where) const;

  QuadMesh<int>* vertexColors;
  QuadMesh<T>* beginCap;
  QuadMesh<T>* endCap;
  // Set while a mesh holds this one as its colour mesh: no other mesh may then take it as its own.
  bool heldAsColors = false;
};

template <class T>
template <class Colormap>
QuadMesh<int> QuadMesh<T>::buildVertexColors(const Matrix<T>& values, const Colormap& colormap) {
  const Matrix<int> indexes = colorIndexes(values, colormap.getSize());
  const int n = values.getSize1(), p = values.getSize2();
  QuadMesh<int> colors(3, n, p, 0, 0, false);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < p; ++j) {
      const int k = indexes(i, j);
      Vector<int>& rgb = colors.level(i)[j];
      rgb[0] = colormap.getRed()[k];
      rgb[1] = colormap.getGreen()[k];
      rgb[2] = colormap.getBlue()[k];
    }
  return colors;
}
