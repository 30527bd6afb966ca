#include "geometry/vertexserver.h"

#include <new>
#include <ostream>

#include "foundation/valueerror.h"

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
  size = other.size;
  growth = other.growth;
  for (const Vector<T>& slot : other.slots) slots.emplace_back(slot);
  return *this;
}

template <class T>
VertexServer<T>::~VertexServer() {
  clear();
}

template <class T>
void VertexServer<T>::clear() {
  slots.clear();
  size = 0;
}

template <class T>
void VertexServer<T>::setSize(int n) {
  if (n < 0) raise<ValueError>("void VertexServer<T>::setSize(int)", "Negative server size");
  int c = getCapacity();
  if (n > c) {
    const int step = growth > 0 ? growth : 1;
    while (c < n) c += step;
    setCapacity(c);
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
    if (size > n) size = n;
    return;
  }
  for (int i = c; i < n; ++i) slots.emplace_back(static_cast<unsigned int>(space > 0 ? space : 0));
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
