#pragma once
#include <cstddef>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "linalg/tovelvector.h"

// A reference-counted store of vertex coordinate vectors, shared by every shape that holds slot numbers into it.
// Slot vectors live in a deque and are only ever added or removed at its end, so growing the store never moves
// a vertex that an iterator or a caller's reference points at. The slots' coordinates are lent to them out of
// a few large blocks rather than allocated one vertex at a time; a slot given another length takes an array of
// its own, as any vector does.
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

  // Runs of `space` coordinates, lent in slot order: slot firstSlot + k uses run k.
  struct Block {
    std::unique_ptr<T[]> coordinates;
    int firstSlot;
    int runs;
  };
  std::vector<Block> blocks;

  static constexpr size_t maxBlockBytes = 1 << 10;
  void reserveRuns(int last);
  void releaseRuns(int first);
};
