#pragma once
#include <iosfwd>
#include <string>

#include "geometry/curve.h"
#include "geometry/vertexstack.h"

template <class T> class QuadMesh;

// An ordered stack of curves that share one closure (all closed or all open); the depth of a level is
// coordinate 2 of its first vertex.
template <class T>
class CurveStack : public VertexStack<T> {
public:
  CurveStack();
  CurveStack(int space, int height, int levelSize, int capacity, int growth, bool open);
  explicit CurveStack(const std::string& fileName);
  CurveStack(const VertexStack<T>& s, bool open);
  CurveStack(const CurveStack<T>& other);
  ~CurveStack() override;

  using VertexStack<T>::operator=;
  CurveStack<T>& operator=(const CurveStack<T>& other);
  void assign(const VertexClient<T>& other) override;
  CurveStack<T>* clone() const override;

  bool isOpen() const { return open; }
  void setOpen(bool open);
  ShapeType getShapeType() const override { return open ? OPEN_CURVE_STACK : CLOSED_CURVE_STACK; }

  Curve<T>& level(int i);
  const Curve<T>& level(int i) const;
  using VertexStack<T>::operator[];
  Curve<T>& operator[](int i) { return level(i); }
  const Curve<T>& operator[](int i) const { return level(i); }
  Curve<T>& getFirstCurve();
  const Curve<T>& getFirstCurve() const;
  Curve<T>& getLastCurve();
  const Curve<T>& getLastCurve() const;
  bool isBranching() const;

  Vertices<T>* newLevel() const override;
  using VertexStack<T>::append;
  using VertexStack<T>::prepend;
  void append(const Vertices<T>& v) override;
  void prepend(const Vertices<T>& v) override;
  void insert(unsigned int pos, const Vertices<T>& v) override;

  CurveStack<int> closestPointMap(const CurveStack<T>& other) const;

  // Quadrilateral meshes from the stack and back (curvestackresampling.cpp): levels resampled to the mesh's
  // width and aligned, then columns resampled to its height; a mesh sliced at the depths of the levels; the
  // per-level distance of the stack's vertices from such a slice.
  void resample(QuadMesh<T>& mesh) const;
  QuadMesh<T> resample(int height, int width) const;
  QuadMesh<T> interpolate(const QuadMesh<T>& mesh) const;
  Vector<T> resamplingError(const QuadMesh<T>& mesh) const;
  // The search for a width, with the height whose level spacing matches its vertex spacing (at least one
  // level, however thin the stack), whose resampling stays within maxError: the width doubles from the widest
  // level's until a trial meets the bound, then is bisected. Returns the largest level error of the height and
  // width it writes; its last step takes the smaller error of two widths, which may lie above the bound. Caps:
  // the doubling stops before its next trial would be wider than 2^16 vertices or hold more than 2^20, and then
  // writes and returns the best trial met, whose error lies above the bound; a trial of more than 2^24 vertices
  // is refused (SizeError), and so is a level count beyond int (ValueError).
  T optimalResampling(T maxError, unsigned int& height, unsigned int& width) const;

  int read(std::istream& is) override;

protected:
  bool open;
};
