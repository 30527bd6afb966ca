#pragma once
#include <deque>
#include <iosfwd>
#include <string>

#include "linalg/tovelvector.h"

// A reference-counted store of vertex coordinate vectors, shared by every shape that holds slot numbers into it.
// Slot vectors live in a deque and are only ever added or removed at its end, so growing the store never moves
// a vertex that an iterator or a caller's reference points at.
template <class T>
class VertexServer {
public:
  VertexServer(int space, int size, int capacity, int growth);
  VertexServer(const VertexServer<T>& other);
  VertexServer<T>& operator=(const VertexServer<T>& other);
  ~VertexServer();

  void clear();

  Vector<T>& operator[](int i) { return slots[i]; }
  const Vector<T>& operator[](int i) const { return slots[i]; }
  Vector<T>& vertex(int i) { return slots[i]; }
  const Vector<T>& vertex(int i) const { return slots[i]; }

  int getSpace() const { return space; }
  int getSize() const { return size; }
  int getCapacity() const { return static_cast<int>(slots.size()); }
  int getGrowth() const { return growth; }
  int getRefs() const { return refs; }

  void setGrowth(int g) { growth = g; }
  void setSize(int n);
  void setCapacity(int n);

  void ref() { ++refs; }
  void deref();

  void append(const VertexServer<T>& other);
  void print(const std::string& title, std::ostream& os) const;

private:
  int space;
  int size;
  int growth;
  int refs;
  std::deque<Vector<T>> slots;
};
