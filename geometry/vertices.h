#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "geometry/concretevertexiterator.h"
#include "geometry/shape.h"

// An ordered list of slot numbers into one vertex server: the plain vertex set, base of curves and meshes and
// the type of every vertex-stack level. A new vertex always takes a new slot at the end of the server, so the
// other shapes on that server keep their vertices.
template <class T>
class Vertices : public Shape<T> {
public:
  // Walks a vertex list; it re-reads the list and the server at every step.
  class __ConcreteVertexIterator : public ConcreteVertexIterator<T> {
  public:
    explicit __ConcreteVertexIterator(Vertices<T>& v);
    __ConcreteVertexIterator(const __ConcreteVertexIterator& other) = default;
    ~__ConcreteVertexIterator() override;
    __ConcreteVertexIterator* clone() const override;
    const Vector<unsigned int>& locator() const override;
    int currentServerIndex() const override;
    void operator++(int) override;
    void operator++() override;
    void rewind() override;

  private:
    void standAt(int p);

    Vertices<T>* vertices;
    int position;
  };

  Vertices();
  Vertices(int space, int size, int capacity, int growth);
  Vertices(const Vertices<T>& other);
  explicit Vertices(const std::string& fileName);
  ~Vertices() override;

  Vertices<T>* clone() const override;
  void assign(const VertexClient<T>& other) override;
  using Shape<T>::operator=;
  Vertices<T>& operator=(const Vertices<T>& other);

  ShapeType getShapeType() const override { return VERTICES; }
  int getNumVertices() const override { return static_cast<int>(indices.size()); }
  bool isComposite() const override { return false; }

  int getIndex(int p) const { return indices[p]; }
  void setIndex(int p, int slot) { indices[p] = slot; }
  Vector<T>& operator[](int p) { return (*this->server)[indices[p]]; }
  const Vector<T>& operator[](int p) const { return (*this->server)[indices[p]]; }
  Vector<T>& vertex(int p) { return (*this->server)[indices[p]]; }
  const Vector<T>& vertex(int p) const { return (*this->server)[indices[p]]; }
  Vector<T>& operator[](const Vector<unsigned int>& locator) override;
  const Vector<T>& operator[](const Vector<unsigned int>& locator) const override;

  ConcreteVertexIterator<T>* vertexIterator() override;
  ConcreteVertexIterator<T>* vertexIterator() const override;

  // Changing the list only; the server is never touched.
  void setSize(int n, bool automatic);
  void remove(int p);
  void remove(int first, int last);
  void removeOutside(int first, int last);
  void reverse();
  void setOrigin(int k);
  void match(const Vertices<T>& other);

  // Adding vertices.
  void append(const Vector<T>& v);
  void prepend(const Vector<T>& v);
  void insert(int p, const Vector<T>& v);
  virtual void append(const Vertices<T>& other);

  // Queries.
  int findMax(int c) const;
  int findMin(int c) const;
  void closestPoints(const Vertices<T>& other, int& i, int& j) const;
  Vector<int> closestPointMap(const Vertices<T>& other) const;
  int findMatch(const Vertices<T>& other) const;
  Vector<T> meanDirection(const Vector<T>& centre, bool weighted) const;
  Vector<T> meanDirection(bool weighted) const;

  int read(std::istream& is) override;
  void write(std::ostream& os) const override;
  void print(const std::string& title, std::ostream& os) const override;

protected:
  // Takes a new slot at the end of the server for v and returns its number.
  int newSlot(const Vector<T>& v);

  std::vector<int> indices;

private:
  int findMatchSlowly(const Vertices<T>& other) const;
};
