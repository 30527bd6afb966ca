#pragma once
#include <iosfwd>
#include <string>

#include "geometry/curve.h"
#include "geometry/vertexstack.h"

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

  int read(std::istream& is) override;

protected:
  bool open;
};
