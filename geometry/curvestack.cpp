/*
 * Keeps a VertexStack whose levels are Curve<T> objects sharing one closure flag, open. The
 * constructors build the levels on a new VertexServer, or on the server of the stack they start
 * from, and level(i) casts a stored level back to a curve. insert copies the given curve and
 * refuses one of the other closure, while setOpen and read push the stack's closure down to every
 * level. isBranching compares the depths of neighbouring levels.
 */
#include "geometry/curvestack.h"

#include <istream>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"

template <class T>
CurveStack<T>::CurveStack() : open(false) {}

template <class T>
CurveStack<T>::CurveStack(int space, int height, int levelSize, int capacity, int growth, bool open) : open(open) {
  // A capacity or growth that is not positive falls back to the vertex count: height 4 and
  // levelSize 10 give a server of 40 with capacity 40 and growth 40.
  const int size = height * levelSize;
  this->setServer(*new VertexServer<T>(space, size, capacity > 0 ? capacity : size, growth > 0 ? growth : size));
  this->stackLevels(height, levelSize);
}

template <class T>
CurveStack<T>::CurveStack(const std::string& fileName) : open(false) {
  this->load(fileName);
}

template <class T>
CurveStack<T>::CurveStack(const VertexStack<T>& s, bool open) : open(open) {
  if (s.getServer()) this->setServer(const_cast<VertexServer<T>&>(*s.getServer()));
  for (int i = 0; i < s.getHeight(); ++i) {
    Curve<T>* level = new Curve<T>(s[i], open);
    this->levels.push_back(level);
  }
}

template <class T>
CurveStack<T>::CurveStack(const CurveStack<T>& other) : VertexStack<T>(), open(other.open) {
  if (other.server) this->setServer(*other.server);
  // Each level is a new Curve built from the matching level of other, so the two stacks hold
  // separate level objects.
  for (int i = 0; i < other.getHeight(); ++i) this->levels.push_back(new Curve<T>(other.level(i)));
}

template <class T>
CurveStack<T>::~CurveStack() {}

template <class T>
CurveStack<T>& CurveStack<T>::operator=(const CurveStack<T>& other) {
  this->assign(other);
  return *this;
}

template <class T>
void CurveStack<T>::assign(const VertexClient<T>& other) {
  // Self-assignment returns early, before the base assign runs on its own levels.
  if (&other == this) return;
  // The reference cast throws std::bad_cast when other is not a CurveStack.
  const CurveStack<T>& s = dynamic_cast<const CurveStack<T>&>(other);
  VertexStack<T>::assign(s);
  open = s.open;
  // Each level takes the closure of the matching level in s, which can differ from the stack-wide
  // flag copied just above.
  for (int i = 0; i < s.getHeight(); ++i) level(i).setOpen(s.level(i).isOpen());
}

template <class T>
CurveStack<T>* CurveStack<T>::clone() const {
  return new CurveStack<T>(*this);
}

template <class T>
void CurveStack<T>::setOpen(bool open) {
  this->open = open;
  for (int i = 0; i < this->getHeight(); ++i) level(i).setOpen(open);
}

template <class T>
Curve<T>& CurveStack<T>::level(int i) {
  // Throws std::bad_cast if a level stored through the base class is not a Curve.
  return dynamic_cast<Curve<T>&>(*this->levels[i]);
}

template <class T>
const Curve<T>& CurveStack<T>::level(int i) const {
  return dynamic_cast<const Curve<T>&>(*this->levels[i]);
}

namespace {
const char* const noLevel = "This curve stack has no level";
}

template <class T>
Curve<T>& CurveStack<T>::getFirstCurve() {
  // An empty stack raises SizeError here, before level(0) can index an empty list.
  if (this->getHeight() == 0) raise<SizeError>("Curve<T>& CurveStack<T>::getFirstCurve()", noLevel);
  return level(0);
}

template <class T>
const Curve<T>& CurveStack<T>::getFirstCurve() const {
  if (this->getHeight() == 0) raise<SizeError>("const Curve<T>& CurveStack<T>::getFirstCurve() const", noLevel);
  return level(0);
}

template <class T>
Curve<T>& CurveStack<T>::getLastCurve() {
  if (this->getHeight() == 0) raise<SizeError>("Curve<T>& CurveStack<T>::getLastCurve()", noLevel);
  return level(this->getHeight() - 1);
}

template <class T>
const Curve<T>& CurveStack<T>::getLastCurve() const {
  if (this->getHeight() == 0) raise<SizeError>("const Curve<T>& CurveStack<T>::getLastCurve() const", noLevel);
  return level(this->getHeight() - 1);
}

namespace {

// The depth of a level is coordinate 2 of its first vertex; a level without one has none.
template <class T>
bool depthOf(const Vertices<T>& level, T& z) {
  if (level.getNumVertices() == 0 || level.vertex(0).getSize() < 3) return false;
  z = level.vertex(0)[2];
  return true;
}

}  // namespace

// A level without a depth equals no neighbour.
template <class T>
bool CurveStack<T>::isBranching() const {
  // Two neighbouring levels at the same depth count as a branch. Depths 1, 2, 2 return true at i =
  // 2, while 1, none, 1 return false, because the level without a depth breaks the chain.
  T z = T(0), next = T(0);
  bool hasZ = this->getHeight() > 0 && depthOf(*this->levels[0], z);
  for (int i = 1; i < this->getHeight(); ++i) {
    const bool hasNext = depthOf(*this->levels[i], next);
    if (hasZ && hasNext && next == z) return true;
    z = next;
    hasZ = hasNext;
  }
  return false;
}

template <class T>
Vertices<T>* CurveStack<T>::newLevel() const {
  Curve<T>* c = new Curve<T>();
  // Levels the base stack creates take the stack's closure.
  c->setOpen(open);
  return c;
}

template <class T>
void CurveStack<T>::insert(unsigned int pos, const Vertices<T>& v) {
  const Curve<T>& c = dynamic_cast<const Curve<T>&>(v);
  if (c.isOpen() != open) raise<TypeError>("void CurveStack<T>::insert(...)", "Closure mismatch");
  Curve<T>* level = new Curve<T>(c);
  this->levels.insert(this->levels.begin() + pos, level);
  // A stack without a server adopts the server of the first inserted level that has one.
  if (!this->server && level->getServer()) this->setServer(*level->getServer());
}

template <class T>
void CurveStack<T>::append(const Vertices<T>& v) {
  insert(static_cast<unsigned int>(this->getHeight()), v);
}

template <class T>
void CurveStack<T>::prepend(const Vertices<T>& v) {
  insert(0u, v);
}

template <class T>
CurveStack<int> CurveStack<T>::closestPointMap(const CurveStack<T>& other) const {
  // The base map is wrapped as a closed stack, whatever this stack's closure is.
  return CurveStack<int>(VertexStack<T>::closestPointMap(other), false);
}

template <class T>
int CurveStack<T>::read(std::istream& is) {
  const int t = VertexStack<T>::read(is);
  // Any shape type other than OPEN_CURVE_STACK leaves the stack and all its levels closed.
  setOpen(t == OPEN_CURVE_STACK);
  return t;
}

template class CurveStack<int>;
template class CurveStack<float>;
template class CurveStack<double>;
template class CurveStack<long double>;
