#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "geometry/vertices.h"

// An ordered sequence of vertex lists (levels), normally on the stack's one server. A level inserted from
// elsewhere keeps its own server until detach packs every level into one new private server.
template <class T>
class VertexStack : public Shape<T> {
public:
  // Walks the levels in order, each in the order of its index list, passing over empty levels.
  class __ConcreteVertexIterator : public ConcreteVertexIterator<T> {
  public:
    explicit __ConcreteVertexIterator(VertexStack<T>& stack);
    __ConcreteVertexIterator(const __ConcreteVertexIterator& other);
    __ConcreteVertexIterator& operator=(const __ConcreteVertexIterator&) = delete;
    ~__ConcreteVertexIterator() override;
    __ConcreteVertexIterator* clone() const override;
    Vector<T>* current() override;
    const Vector<T>* current() const override;
    const Vector<unsigned int>& locator() const override;
    int currentServerIndex() const override;
    void operator++(int) override;
    void operator++() override;
    void rewind() override;

  private:
    // Stands on the first vertex of the first non-empty level from level `from` on, if any.
    void enterLevel(int from);

    VertexStack<T>* stack;
    int level;
    typename Vertices<T>::__ConcreteVertexIterator* levelIterator;
  };

  VertexStack();
  VertexStack(int space, int height, int levelSize, int capacity, int growth);
  explicit VertexStack(const std::string& fileName);
  VertexStack(const VertexStack<T>& other);
  ~VertexStack() override;

  using Shape<T>::operator=;
  VertexStack<T>& operator=(const VertexStack<T>& other);
  void assign(const VertexClient<T>& other) override;
  VertexStack<T>* clone() const override;
  void detach() override;

  int getSpace() const override;
  int getNumVertices() const override;
  ShapeType getShapeType() const override { return VERTEX_STACK; }
  bool isComposite() const override { return true; }
  int getHeight() const { return static_cast<int>(levels.size()); }

  Vertices<T>& operator[](int i) { return *levels[i]; }
  const Vertices<T>& operator[](int i) const { return *levels[i]; }
  Vector<T>& operator[](const Vector<unsigned int>& locator) override;
  const Vector<T>& operator[](const Vector<unsigned int>& locator) const override;

  virtual void append(const VertexStack<T>& s);
  virtual void prepend(const VertexStack<T>& s);
  virtual void append(const Vertices<T>& v);
  virtual void prepend(const Vertices<T>& v);
  virtual void insert(unsigned int pos, const Vertices<T>& v);
  virtual Vertices<T>* newLevel() const;

  void remove(unsigned int pos);
  void reverse();
  void sort(int c);

  Vertices<T> cat() const;
  VertexStack<int> closestPointMap(const VertexStack<T>& other) const;

  int read(std::istream& is) override;
  void write(std::ostream& os) const override;
  void print(const std::string& title, std::ostream& os) const override;
  ConcreteVertexIterator<T>* vertexIterator() override;
  ConcreteVertexIterator<T>* vertexIterator() const override;

protected:
  void deleteLevels();
  // Puts `level` on the stack's server with indexes first, first+1, ...
  void indexLevel(Vertices<T>& level, int first, int count);
  // Appends `height` new levels (newLevel) over consecutive runs of levelSize server slots.
  void stackLevels(int height, int levelSize);

  std::vector<Vertices<T>*> levels;
};
