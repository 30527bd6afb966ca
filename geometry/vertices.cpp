#include "geometry/vertices.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <type_traits>

#include "foundation/filewriteerror.h"
#include "foundation/programerror.h"
#include "foundation/sizeerror.h"
#include "foundation/valueerror.h"
#include "geometry/shapetext.h"
#include "geometry/shiftscreen.h"
#include "linalg/tovelvectorarith.h"

// ---- Iterator ----

template <class T>
Vertices<T>::__ConcreteVertexIterator::__ConcreteVertexIterator(Vertices<T>& v) : vertices(&v), position(0) {
  this->currentLocator.setSize(1);
  standAt(0);
}

template <class T>
Vertices<T>::__ConcreteVertexIterator::~__ConcreteVertexIterator() {}

template <class T>
void Vertices<T>::__ConcreteVertexIterator::standAt(int p) {
  position = p;
  this->currentVertex = p < vertices->getNumVertices() ? &vertices->vertex(p) : nullptr;
}

template <class T>
typename Vertices<T>::__ConcreteVertexIterator* Vertices<T>::__ConcreteVertexIterator::clone() const {
  return new __ConcreteVertexIterator(*this);
}

template <class T>
const Vector<unsigned int>& Vertices<T>::__ConcreteVertexIterator::locator() const {
  this->currentLocator[0] = static_cast<unsigned int>(position);
  return this->currentLocator;
}

// Past the end there is no slot to report.
template <class T>
int Vertices<T>::__ConcreteVertexIterator::currentServerIndex() const {
  return position < vertices->getNumVertices() ? vertices->getIndex(position) : -1;
}

template <class T>
void Vertices<T>::__ConcreteVertexIterator::operator++(int) {
  standAt(position + 1);
}

template <class T>
void Vertices<T>::__ConcreteVertexIterator::operator++() {
  standAt(position + 1);
}

template <class T>
void Vertices<T>::__ConcreteVertexIterator::rewind() {
  standAt(0);
}

// ---- Construction and assignment ----

template <class T>
Vertices<T>::Vertices() {}

template <class T>
Vertices<T>::Vertices(int space, int size, int capacity, int growth) : Shape<T>(space, size, capacity, growth) {
  indices.resize(size);
  for (int i = 0; i < size; ++i) indices[i] = i;
}

template <class T>
Vertices<T>::Vertices(const Vertices<T>& other) : Shape<T>(other), indices(other.indices) {}

template <class T>
Vertices<T>::Vertices(const std::string& fileName) {
  this->load(fileName);
}

template <class T>
Vertices<T>::~Vertices() {}

template <class T>
Vertices<T>* Vertices<T>::clone() const {
  return new Vertices<T>(*this);
}

template <class T>
void Vertices<T>::assign(const VertexClient<T>& other) {
  if (&other == this) return;
  const Vertices<T>& v = dynamic_cast<const Vertices<T>&>(other);
  VertexClient<T>::assign(v);
  indices = v.indices;
}

template <class T>
Vertices<T>& Vertices<T>::operator=(const Vertices<T>& other) {
  this->assign(other);
  return *this;
}

template <class T>
Vector<T>& Vertices<T>::operator[](const Vector<unsigned int>& locator) {
  return vertex(static_cast<int>(locator[0]));
}

template <class T>
const Vector<T>& Vertices<T>::operator[](const Vector<unsigned int>& locator) const {
  return vertex(static_cast<int>(locator[0]));
}

template <class T>
ConcreteVertexIterator<T>* Vertices<T>::vertexIterator() {
  return new __ConcreteVertexIterator(*this);
}

template <class T>
ConcreteVertexIterator<T>* Vertices<T>::vertexIterator() const {
  return new __ConcreteVertexIterator(const_cast<Vertices<T>&>(*this));
}

// ---- The index list ----

template <class T>
void Vertices<T>::setSize(int n, bool automatic) {
  if (n < 0) raise<ValueError>("void Vertices<T>::setSize(int, bool)", "Negative vertex count");
  const int d = getNumVertices();
  const int e = automatic && d >= 1 ? indices[d - 1] + 1 : 0;
  indices.resize(n, 0);
  if (automatic)
    for (int p = d; p < n; ++p) indices[p] = e + (p - d);
}

template <class T>
void Vertices<T>::remove(int p) {
  indices.erase(indices.begin() + p);
}

template <class T>
void Vertices<T>::remove(int first, int last) {
  indices.erase(indices.begin() + first, indices.begin() + last + 1);
}

template <class T>
void Vertices<T>::removeOutside(int first, int last) {
  if (last < first) return;
  if (last < getNumVertices() - 1) indices.erase(indices.begin() + last + 1, indices.end());
  if (first > 0) indices.erase(indices.begin(), indices.begin() + first);
}

template <class T>
void Vertices<T>::reverse() {
  std::reverse(indices.begin(), indices.end());
}

template <class T>
void Vertices<T>::setOrigin(int k) {
  if (k <= 0 || k >= getNumVertices()) return;
  std::rotate(indices.begin(), indices.begin() + k, indices.end());
}

template <class T>
void Vertices<T>::match(const Vertices<T>& other) {
  setOrigin(findMatch(other));
}

// ---- Adding vertices ----

template <class T>
int Vertices<T>::newSlot(const Vector<T>& v) {
  // A list without a server gets one of its own, shaped after its first vertex.
  if (!this->server) this->setServer(*new VertexServer<T>(v.getSize(), 0, 0, 0));
  VertexServer<T>& s = *this->server;
  const int k = s.getSize();
  s.setSize(k + 1);
  s[k] = v;  // v may be a slot of this very server: slots never move when the server grows
  return k;
}

template <class T>
void Vertices<T>::append(const Vector<T>& v) {
  indices.push_back(newSlot(v));
}

template <class T>
void Vertices<T>::prepend(const Vector<T>& v) {
  indices.insert(indices.begin(), newSlot(v));
}

template <class T>
void Vertices<T>::insert(int p, const Vector<T>& v) {
  const int k = newSlot(v);
  indices.insert(indices.begin() + p, k);
}

template <class T>
void Vertices<T>::append(const Vertices<T>& other) {
  const int m = other.getNumVertices();
  // Grown geometrically, never to the exact size: a list built by many appends is copied only a few times.
  const std::size_t needed = indices.size() + static_cast<std::size_t>(m);
  if (needed > indices.capacity()) indices.reserve(std::max(needed, 2 * indices.capacity()));
  if (this->server == other.server) {
    for (int i = 0; i < m; ++i) indices.push_back(other.indices[i]);  // other may be this list
    return;
  }
  if (m == 0) return;
  if (!this->server) this->setServer(*new VertexServer<T>(other.getSpace(), 0, 0, 0));
  VertexServer<T>& s = *this->server;
  const int b = s.getSize();
  s.setSize(b + m);
  for (int i = 0; i < m; ++i) {
    s[b + i] = other.vertex(i);
    indices.push_back(b + i);
  }
}

// ---- Queries ----

template <class T>
int Vertices<T>::findMax(int c) const {
  int best = 0;
  for (int p = 1; p < getNumVertices(); ++p)
    if (vertex(p)[c] > vertex(best)[c]) best = p;
  return best;
}

template <class T>
int Vertices<T>::findMin(int c) const {
  int best = 0;
  for (int p = 1; p < getNumVertices(); ++p)
    if (vertex(p)[c] < vertex(best)[c]) best = p;
  return best;
}

namespace {

const char* const noVertex = "This shape contains no vertex";

// The coordinates of every vertex in one array, or false when some vertex has not d of them. Coordinate-major
// and laid out twice over (shifted), so that every cyclic shift reads one contiguous run; vertex-major otherwise.
template <class T>
bool flatCoordinates(const Vertices<T>& v, int d, bool shifted, std::vector<T>& out) {
  const int n = v.getNumVertices();
  out.resize(static_cast<size_t>(n) * d * (shifted ? 2 : 1));
  for (int p = 0; p < n; ++p) {
    const Vector<T>& x = v.vertex(p);
    if (x.getSize() != d) return false;
    for (int c = 0; c < d; ++c) {
      if (!shifted) {
        out[static_cast<size_t>(p) * d + c] = x[c];
        continue;
      }
      T* coordinates = out.data() + static_cast<size_t>(c) * 2 * n;
      coordinates[p] = coordinates[p + n] = x[c];
    }
  }
  return true;
}

// The closest pair of two vertex lists, both flat and vertex-major with d finite coordinates each, as the
// exhaustive search finds it: the least squared distance summed as Vector::sdistance sums it, ties to the
// first pair in (i, j) order. The other list is swept in order along its widest axis; a computed squared
// distance is never below the square of any of its computed coordinate differences (the terms are not
// negative and rounding keeps order), so the sweep stops where that square alone passes the best.
template <class T>
void closestPairBySweep(const std::vector<T>& a, const std::vector<T>& b, int d, int& i, int& j) {
  const int n = static_cast<int>(a.size()) / d, m = static_cast<int>(b.size()) / d;
  int axis = 0;
  T widest = T(-1);
  for (int c = 0; c < d; ++c) {
    T low = b[c], high = b[c];
    for (int q = 1; q < m; ++q) {
      low = std::min(low, b[static_cast<size_t>(q) * d + c]);
      high = std::max(high, b[static_cast<size_t>(q) * d + c]);
    }
    if (high - low > widest) {
      widest = high - low;
      axis = c;
    }
  }
  std::vector<std::pair<T, int>> order(static_cast<size_t>(m));
  for (int q = 0; q < m; ++q) order[q] = {b[static_cast<size_t>(q) * d + axis], q};
  std::sort(order.begin(), order.end());
  const auto squared = [&](int p, int q) {
    T s = T(0);
    for (int c = 0; c < d; ++c) {
      const T e = b[static_cast<size_t>(q) * d + c] - a[static_cast<size_t>(p) * d + c];
      s = s + e * e;
    }
    return s;
  };
  i = j = 0;
  T best = squared(0, 0);
  const auto consider = [&](int p, int q) {
    const T e = order[q].first - a[static_cast<size_t>(p) * d + axis];
    if (e * e > best) return false;
    const int other = order[q].second;
    const T s = squared(p, other);
    if (s < best || (s == best && (p < i || (p == i && other < j)))) {
      best = s;
      i = p;
      j = other;
    }
    return true;
  };
  for (int p = 0; p < n; ++p) {
    const T x = a[static_cast<size_t>(p) * d + axis];
    const int start = static_cast<int>(
        std::lower_bound(order.begin(), order.end(), x, [](const std::pair<T, int>& e, T v) { return e.first < v; }) -
        order.begin());
    for (int q = start; q < m && consider(p, q); ++q) {
    }
    for (int q = start - 1; q >= 0 && consider(p, q); --q) {
    }
  }
}

template <class T>
bool allFinite(const std::vector<T>& values) {
  for (const T v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

template <class T>
void Vertices<T>::closestPoints(const Vertices<T>& other, int& i, int& j) const {
  const int n = getNumVertices();
  const int m = other.getNumVertices();
  if (n == 0 || m == 0)
    raise<SizeError>("void Vertices<T>::closestPoints(const Vertices&, int&, int&) const", noVertex);
  if constexpr (std::is_floating_point_v<T>) {
    // Beyond a few pairs, lists of finite vertices of one length are swept rather than tried pair by pair.
    const int d = vertex(0).getSize();
    std::vector<T> a, b;
    if (static_cast<long>(n) * m > 256 && d > 0 && flatCoordinates(*this, d, false, a) &&
        flatCoordinates(other, d, false, b) && allFinite(a) && allFinite(b))
      return closestPairBySweep(a, b, d, i, j);
  }
  i = j = 0;
  T best = vertex(0).sdistance(other.vertex(0));
  for (int p = 0; p < n; ++p) {
    const Vector<T>& v = vertex(p);
    for (int q = 0; q < m; ++q) {
      const T d = v.sdistance(other.vertex(q));
      if (d < best) {
        best = d;
        i = p;
        j = q;
      }
    }
  }
}

template <class T>
Vector<int> Vertices<T>::closestPointMap(const Vertices<T>& other) const {
  const int n = getNumVertices();
  const int m = other.getNumVertices();
  Vector<int> map(static_cast<unsigned int>(n));
  if (n > 0 && m == 0) raise<SizeError>("Vector<int> Vertices<T>::closestPointMap(const Vertices&) const", noVertex);
  for (int p = 0; p < n; ++p) {
    const Vector<T>& v = vertex(p);
    int bestQ = 0;
    T best = v.sdistance(other.vertex(0));
    for (int q = 1; q < m; ++q) {
      const T d = v.sdistance(other.vertex(q));
      if (d < best) {
        best = d;
        bestQ = q;
      }
    }
    map[p] = bestQ;
  }
  return map;
}

template <class T>
int Vertices<T>::findMatch(const Vertices<T>& other) const {
  using namespace VectorArith;
  const int n = getNumVertices();
  if (other.getNumVertices() != n) raise<SizeError>("int Vertices<T>::findMatch(const Vertices&) const", "Size mismatch");
  if (n == 0) return 0;
  // sums[k] gathers, for j in order, the scalar product of vertex j+k with the other's vertex j, each product
  // summed over the coordinates in order from zero: the very additions of Vector::scalarProduct, so the sums are
  // exact to the bit, but all shifts advance together over flat arrays (the last coordinate straight into sums).
  const int d = vertex(0).getSize();
  std::vector<T> a, b;
  if (!flatCoordinates(*this, d, true, a) || !flatCoordinates(other, d, false, b)) return findMatchSlowly(other);
  // Where the screen leaves only some shifts, only those are summed, run by run of consecutive shifts; the
  // largest is then found among them in ascending order, as among all, so ties go the same way.
  std::vector<int> shifts;
  bool screened = false;
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) screened = screenShifts(a, b, n, d, shifts);
  if (!screened) {
    shifts.resize(n);
    for (int k = 0; k < n; ++k) shifts[k] = k;
  }
  const std::vector<T> zeros(n, T(0));
  std::vector<T> sums(n, T(0)), products(n);
  for (std::size_t first = 0; first < shifts.size();) {
    std::size_t last = first + 1;
    while (last < shifts.size() && shifts[last] == shifts[last - 1] + 1) ++last;
    const int lo = shifts[first], hi = shifts[last - 1] + 1;
    for (int j = 0; j < n; ++j)
      for (int c = 0; c < d; ++c) {
        const T* x = a.data() + static_cast<size_t>(c) * 2 * n + j;
        const T y = b[static_cast<size_t>(j) * d + c];
        const T* partial = c == 0 ? zeros.data() : products.data();
        if (c < d - 1)
          for (int k = lo; k < hi; ++k) products[k] = add(partial[k], mul(x[k], y));
        else
          for (int k = lo; k < hi; ++k) sums[k] += add(partial[k], mul(x[k], y));
      }
    first = last;
  }
  int result = shifts[0];
  for (int k : shifts)
    if (sums[k] > sums[result]) result = k;
  return result;
}

// Vertices of unequal lengths: the vector products raise their own size error.
template <class T>
int Vertices<T>::findMatchSlowly(const Vertices<T>& other) const {
  const int n = getNumVertices();
  int result = 0;
  T best = T(0);
  for (int k = 0; k < n; ++k) {
    T sum = T(0);
    for (int j = 0; j < n; ++j) sum += vertex((j + k) % n).scalarProduct(other.vertex(j));
    if (k == 0 || sum > best) {
      best = sum;
      result = k;
    }
  }
  return result;
}

namespace {

template <class T>
Vector<T> axialMean(const Vertices<T>& vertices, const Vector<T>& centre, bool weighted) {
  if (vertices.getSpace() != 2)
    raise<ProgramError>("Vector<T> Vertices<T>::meanDirectionVector(...) const", "Space dimension is not 2");
  T X = 0, Y = 0, W = 0;
  for (int p = 0; p < vertices.getNumVertices(); ++p) {
    const Vector<T> d = vertices.vertex(p) - centre;
    const T r = d.norm();
    // A vertex on the centre has no direction: it is left out rather than spoiling the mean.
    if (r == T(0)) continue;
    const T a = T(2) * std::atan2(d[1] / r, d[0] / r);
    const T w = weighted ? r : T(1);
    X += w * std::cos(a);
    Y += w * std::sin(a);
    W += w;
  }
  const T x = X / W, y = Y / W;
  const T L = std::sqrt(x * x + y * y);
  const T h = std::atan2(y, x) * T(0.5);
  Vector<T> result(2u);
  result[0] = L * std::cos(h);
  result[1] = L * std::sin(h);
  return result;
}

template <>
Vector<int> axialMean<int>(const Vertices<int>&, const Vector<int>&, bool) {
  return Vector<int>();
}

}  // namespace

template <class T>
Vector<T> Vertices<T>::meanDirection(const Vector<T>& centre, bool weighted) const {
  return axialMean(*this, centre, weighted);
}

template <class T>
Vector<T> Vertices<T>::meanDirection(bool weighted) const {
  return meanDirection(this->cog(), weighted);
}

// ---- Files and dump ----

template <class T>
int Vertices<T>::read(std::istream& is) {
  const char* where = "int Vertices<T>::read(istream&)";
  const int t = ShapeText::readHeader(is, where);
  const int d = ShapeText::readHeader(is, where);
  const int n = ShapeText::readHeader(is, where);
  ShapeText::checkCount(is, n, d, where);
  std::vector<T> coordinates;
  ShapeText::readCoordinates(is, n, d, coordinates, where);
  // Nothing of this shape changes until the whole file has been read.
  VertexServer<T>* s = new VertexServer<T>(d, n, n, n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < d; ++k) (*s)[i][k] = coordinates[static_cast<size_t>(i) * d + k];
  this->setServer(*s);
  indices.resize(n);
  for (int i = 0; i < n; ++i) indices[i] = i;
  return t;
}

template <class T>
void Vertices<T>::write(std::ostream& os) const {
  const std::ios_base::iostate mask = os.exceptions();
  os.exceptions(std::ios_base::badbit | std::ios_base::failbit | std::ios_base::eofbit);
  try {
    TextOut out(os);
    ShapeText::writeHeader(out, this->getShapeType());
    ShapeText::writeHeader(out, this->getSpace());
    ShapeText::writeHeader(out, getNumVertices());
    for (int p = 0; p < getNumVertices(); ++p) ShapeText::writeVertex(out, vertex(p), vertex(p).getSize());
    os.flush();
  } catch (const std::ios_base::failure&) {
    FileWriteError error;
    error.setWhere("void Vertices<T>::write(ostream&) const");
    throw error;
  }
  os.exceptions(mask);
}

template <class T>
void Vertices<T>::print(const std::string& title, std::ostream& os) const {
  Shape<T>::print(title, os);
  os << " Size = " << getNumVertices() << std::endl;
  os << " Indexes = " << std::endl;
  for (int index : indices) os << "   " << index << std::endl;
}

template class Vertices<int>;
template class Vertices<float>;
template class Vertices<double>;
template class Vertices<long double>;
