#include "geometry/vertexserver.h"

#include <algorithm>
#include <climits>
#include <new>
#include <ostream>

#include "foundation/valueerror.h"

// Every slot is a vector: beyond its coordinates, a vertex costs what one vector takes.
static_assert(sizeof(Vector<double>) <= 2 * sizeof(void*), "a slot should take two words");

template <class T>
VertexServer<T>::VertexServer(int space, int size, int capacity, int growth)
    : space(space), size(0), growth(growth > 0 ? growth : size), refs(0) {
  if (size < 0) raise<ValueError>("VertexServer<T>::VertexServer(int,int,int,int)", "Negative server size");
  // A capacity below the size would leave slots in use without a vector: it is raised to the size.
  setCapacity(capacity > size ? capacity : size);
  this->size = size;
}

template <class T>
VertexServer<T>::VertexServer(const VertexServer<T>& other) : space(0), size(0), growth(0), refs(0) {
  *this = other;
}

template <class T>
VertexServer<T>& VertexServer<T>::operator=(const VertexServer<T>& other) {
  if (this == &other) return *this;
  clear();
  refs = 0;
  space = other.space;
  growth = other.growth;
  setCapacity(other.getCapacity());
  for (int i = 0; i < getCapacity(); ++i) slots[i] = other.slots[i];
  size = other.size;
  return *this;
}

template <class T>
VertexServer<T>::~VertexServer() {
  clear();
}

template <class T>
void VertexServer<T>::clear() {
  slots.clear();
  blocks.clear();
  size = 0;
}

template <class T>
void VertexServer<T>::setSize(int n) {
  if (n < 0) raise<ValueError>("void VertexServer<T>::setSize(int)", "Negative server size");
  const int c = getCapacity();
  if (n > c) {
    // The capacity grows by whole steps until it holds n slots.
    const long long step = growth > 0 ? growth : 1;
    const long long grown = c + (n - c + step - 1) / step * step;
    if (grown > INT_MAX) throw std::bad_alloc();
    setCapacity(static_cast<int>(grown));
  }
  size = n;
}

template <class T>
void VertexServer<T>::setCapacity(int n) {
  const int c = getCapacity();
  if (n == c) return;
  if (n < 0) throw std::bad_alloc();
  if (n < c) {
    slots.resize(n);
    releaseRuns(n);
    if (size > n) size = n;
    return;
  }
  reserveRuns(n);
  size_t k = blocks.size();
  while (k > 0 && blocks[k - 1].firstSlot > c) --k;
  for (int i = c; i < n; ++i) {
    slots.emplace_back();
    if (space <= 0) continue;
    if (blocks[k - 1].firstSlot + blocks[k - 1].runs <= i) ++k;
    const Block& block = blocks[k - 1];
    slots.back().borrow(block.coordinates.get() + static_cast<size_t>(i - block.firstSlot) * space, space);
  }
}

// Adds blocks until every slot below last has a run. The blocks cover the slots from 0 without a gap.
template <class T>
void VertexServer<T>::reserveRuns(int last) {
  if (space <= 0) return;
  // A block holds at least as many runs as there are slots before it, so a store that grows a few slots
  // at a time allocates few blocks; but it stays small, since large arrays that come and go make the
  // allocator hand memory back to the system and fault it in again, which costs more than the allocations.
  const size_t runBytes = static_cast<size_t>(space) * sizeof(T);
  const int largest = static_cast<int>(std::max<size_t>(1, std::min<size_t>(maxBlockBytes / runBytes, INT_MAX)));
  int covered = blocks.empty() ? 0 : blocks.back().firstSlot + blocks.back().runs;
  std::vector<Block> added;
  while (covered < last) {
    const int runs = std::min({std::max(last - covered, covered), largest, INT_MAX - covered});
    added.push_back(Block{std::unique_ptr<T[]>(new T[static_cast<size_t>(runs) * space]), covered, runs});
    covered += runs;
  }
  for (Block& block : added) blocks.push_back(std::move(block));
}

// Frees the blocks that lent runs only to slots first and above, which no longer exist.
template <class T>
void VertexServer<T>::releaseRuns(int first) {
  while (!blocks.empty() && blocks.back().firstSlot >= first) blocks.pop_back();
}

template <class T>
void VertexServer<T>::deref() {
  if (refs <= 0) return;
  if (--refs == 0) delete this;
}

template <class T>
void VertexServer<T>::append(const VertexServer<T>& other) {
  const char* where = "void VertexServer<T>::append(const VertexServer&)";
  if (&other == this) raise<ValueError>(where, "Cannot append server to itself");
  if (other.space != space) raise<ValueError>(where, "Incompatible server space dimension");
  const int c = size;
  setSize(c + other.size);
  for (int i = 0; i < other.size; ++i) slots[c + i] = other.slots[i];
}

template <class T>
void VertexServer<T>::print(const std::string& title, std::ostream& os) const {
  if (!title.empty()) os << title << std::endl;
  os << "  address  = " << static_cast<const void*>(this) << std::endl;
  os << "  refs     = " << refs << std::endl;
  os << "  space    = " << space << std::endl;
  os << "  capacity = " << getCapacity() << std::endl;
  os << "  size     = " << size << std::endl;
  os << "  growth   = " << growth << std::endl;
  for (int i = 0; i < size; ++i) {
    os << "    " << i << ": ";
    slots[i].print("", os);
  }
}

template class VertexServer<int>;
template class VertexServer<float>;
template class VertexServer<double>;
template class VertexServer<long double>;
