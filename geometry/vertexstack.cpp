/*
 * Holds a stack of vertex lists, the levels, each a Vertices whose indexes point into a server;
 * the stack holds its own reference on a server too, normally the one its levels use. The sizing
 * constructor and read lay the levels out as consecutive slot runs of one server. The iterator
 * walks levels in order, skipping empty ones, and names each vertex by (level, position), the pair
 * that operator[] takes and closestPointMap stores. reverse and sort reorder level pointers, while
 * detach and cat copy coordinates into one store in level order.
 */
#include "geometry/vertexstack.h"

#include <algorithm>
#include <ostream>

#include "foundation/filewriteerror.h"
#include "foundation/sizeerror.h"
#include "geometry/shapetext.h"

// ---- Iterator ----

template <class T>
VertexStack<T>::__ConcreteVertexIterator::__ConcreteVertexIterator(VertexStack<T>& stack)
    : stack(&stack), level(0), levelIterator(nullptr) {
  // The locator holds two entries: the level and the position within it.
  this->currentLocator.setSize(2);
  enterLevel(0);
}

// The level iterator is cloned so that the copy advances on its own; a finished iterator copies as
// finished.
template <class T>
VertexStack<T>::__ConcreteVertexIterator::__ConcreteVertexIterator(const __ConcreteVertexIterator& other)
    : ConcreteVertexIterator<T>(other),
      stack(other.stack),
      level(other.level),
      levelIterator(other.levelIterator ? other.levelIterator->clone() : nullptr) {}

template <class T>
VertexStack<T>::__ConcreteVertexIterator::~__ConcreteVertexIterator() {
  delete levelIterator;
}

// Starting at level from, it skips levels without vertices. If none is left, level equals the
// height and levelIterator stays null, which current, locator and currentServerIndex treat as the
// end. Example: with sizes 0,2,0, from 0 gives level 1 and from 2 gives level 3, the end.
template <class T>
void VertexStack<T>::__ConcreteVertexIterator::enterLevel(int from) {
  delete levelIterator;
  levelIterator = nullptr;
  const int h = stack->getHeight();
  level = from;
  while (level < h && (*stack)[level].getNumVertices() == 0) ++level;
  if (level < h) levelIterator = new typename Vertices<T>::__ConcreteVertexIterator((*stack)[level]);
}

template <class T>
typename VertexStack<T>::__ConcreteVertexIterator* VertexStack<T>::__ConcreteVertexIterator::clone() const {
  return new __ConcreteVertexIterator(*this);
}

template <class T>
Vector<T>* VertexStack<T>::__ConcreteVertexIterator::current() {
  return levelIterator ? levelIterator->current() : nullptr;
}

template <class T>
const Vector<T>* VertexStack<T>::__ConcreteVertexIterator::current() const {
  return levelIterator ? static_cast<const ConcreteVertexIterator<T>*>(levelIterator)->current() : nullptr;
}

template <class T>
const Vector<unsigned int>& VertexStack<T>::__ConcreteVertexIterator::locator() const {
  // The pair lives in the iterator and each call rewrites it; at the end it reads (height, 0).
  this->currentLocator[0] = static_cast<unsigned int>(level);
  this->currentLocator[1] = levelIterator ? levelIterator->locator()[0] : 0u;
  return this->currentLocator;
}

template <class T>
int VertexStack<T>::__ConcreteVertexIterator::currentServerIndex() const {
  // Returns -1 once the walk has passed the last vertex.
  return levelIterator ? levelIterator->currentServerIndex() : -1;
}

template <class T>
void VertexStack<T>::__ConcreteVertexIterator::operator++(int) {
  ++(*this);
}

template <class T>
void VertexStack<T>::__ConcreteVertexIterator::operator++() {
  if (!levelIterator) return;
  ++(*levelIterator);
  // Once the level's iterator has no current vertex, the walk moves on to the next level that has
  // vertices.
  if (!levelIterator->current()) enterLevel(level + 1);
}

template <class T>
void VertexStack<T>::__ConcreteVertexIterator::rewind() {
  enterLevel(0);
}

// ---- Construction and assignment ----

template <class T>
VertexStack<T>::VertexStack() {}

template <class T>
VertexStack<T>::VertexStack(int space, int height, int levelSize, int capacity, int growth)
    : Shape<T>(space, height * levelSize, capacity, growth) {
  // The base builds a server of height * levelSize slots, and level k indexes slots k*levelSize
  // onward. Example: with height 3 and levelSize 4, level 2 uses slots 8 to 11.
  stackLevels(height, levelSize);
}

template <class T>
VertexStack<T>::VertexStack(const std::string& fileName) {
  this->load(fileName);
}

template <class T>
VertexStack<T>::VertexStack(const VertexStack<T>& other) : Shape<T>(other) {
  *this = other;
}

template <class T>
VertexStack<T>::~VertexStack() {
  // The stack owns its levels and deletes each one.
  deleteLevels();
}

// Called from constructors too, where newLevel is that of the class being built.
template <class T>
void VertexStack<T>::stackLevels(int height, int levelSize) {
  for (int k = 0; k < height; ++k) {
    Vertices<T>* level = newLevel();
    levels.push_back(level);
    indexLevel(*level, k * levelSize, levelSize);
  }
}

template <class T>
void VertexStack<T>::deleteLevels() {
  for (Vertices<T>* level : levels) delete level;
  levels.clear();
}

template <class T>
void VertexStack<T>::indexLevel(Vertices<T>& level, int first, int count) {
  // The stack must have a server here, since its slots are what the level indexes.
  level.setServer(*this->server);
  level.setSize(count, false);
  for (int i = 0; i < count; ++i) level.setIndex(i, first + i);
}

template <class T>
VertexStack<T>& VertexStack<T>::operator=(const VertexStack<T>& other) {
  this->assign(other);
  return *this;
}

template <class T>
void VertexStack<T>::assign(const VertexClient<T>& other) {
  if (&other == this) return;
  // A reference dynamic_cast throws std::bad_cast when other is not a VertexStack.
  const VertexStack<T>& s = dynamic_cast<const VertexStack<T>&>(other);
  VertexClient<T>::assign(s);
  deleteLevels();
  // Levels are rebuilt through newLevel, so a derived stack keeps its own level type, and each new
  // level then takes its source level's contents by assignment.
  for (const Vertices<T>* source : s.levels) {
    Vertices<T>* level = newLevel();
    levels.push_back(level);
    *level = *source;
  }
}

template <class T>
VertexStack<T>* VertexStack<T>::clone() const {
  return new VertexStack<T>(*this);
}

template <class T>
void VertexStack<T>::detach() {
  if (!this->server) return;
  // Counts this stack plus every level on the same server. When those are all of its references
  // and every level uses it, the server is already private and nothing is copied.
  int users = 1;
  for (const Vertices<T>* level : levels)
    if (level->getServer() == this->server) ++users;
  if (users == this->server->getRefs() && users == getHeight() + 1) return;
  // The packed server has exactly getNumVertices slots, filled level by level. Example: with sizes
  // 3 and 2, level 0 takes slots 0 to 2 and level 1 takes slots 3 and 4.
  VertexServer<T>* packed = new VertexServer<T>(getSpace(), getNumVertices(), 0, 0);
  int slot = 0;
  for (Vertices<T>* level : levels) {
    for (int i = 0; i < level->getNumVertices(); ++i, ++slot) {
      (*packed)[slot] = level->vertex(i);
      level->setIndex(i, slot);
    }
    level->setServer(*packed);
  }
  // The stack's own reference moves last, so the packed server already has a reference from each
  // level.
  this->setServer(*packed);
}

// ---- Queries ----

template <class T>
int VertexStack<T>::getSpace() const {
  if (this->server) return this->server->getSpace();
  // A stack without a server takes its space from the first level, and an empty stack reports 0.
  return levels.empty() ? 0 : levels[0]->getSpace();
}

template <class T>
int VertexStack<T>::getNumVertices() const {
  int n = 0;
  for (const Vertices<T>* level : levels) n += level->getNumVertices();
  return n;
}

template <class T>
Vector<T>& VertexStack<T>::operator[](const Vector<unsigned int>& locator) {
  // locator[0] must name an existing level and locator[1] a position within it.
  return levels[locator[0]]->vertex(static_cast<int>(locator[1]));
}

template <class T>
const Vector<T>& VertexStack<T>::operator[](const Vector<unsigned int>& locator) const {
  return levels[locator[0]]->vertex(static_cast<int>(locator[1]));
}

// ---- Levels ----

template <class T>
Vertices<T>* VertexStack<T>::newLevel() const {
  return new Vertices<T>();
}

template <class T>
void VertexStack<T>::insert(unsigned int pos, const Vertices<T>& v) {
  Vertices<T>* level = new Vertices<T>(v);
  levels.insert(levels.begin() + pos, level);
  // A stack without a server adopts the server of the level it was given.
  if (!this->server && level->getServer()) this->setServer(*level->getServer());
}

template <class T>
void VertexStack<T>::append(const Vertices<T>& v) {
  insert(static_cast<unsigned int>(getHeight()), v);
}

template <class T>
void VertexStack<T>::prepend(const Vertices<T>& v) {
  insert(0u, v);
}

template <class T>
void VertexStack<T>::append(const VertexStack<T>& s) {
  const int h = s.getHeight();  // taken once, so a stack appended to itself is doubled
  for (int i = 0; i < h; ++i) append(*s.levels[i]);
}

template <class T>
void VertexStack<T>::prepend(const VertexStack<T>& s) {
  const int h = s.getHeight();
  // The index is offset by the levels already prepended, so a stack prepended to itself is doubled
  // in order. Example: with height 2, the first step prepends level 1, then level 0 sits at index
  // 1.
  for (int i = h - 1; i >= 0; --i) prepend(*s.levels[s.getHeight() - h + i]);
}

template <class T>
void VertexStack<T>::remove(unsigned int pos) {
  // pos must be below the height; the level is deleted along with its slot in the list.
  delete levels[pos];
  levels.erase(levels.begin() + pos);
}

template <class T>
void VertexStack<T>::reverse() {
  std::reverse(levels.begin(), levels.end());
}

template <class T>
void VertexStack<T>::sort(int c) {
  const int h = getHeight();
  // A stack of fewer than two levels is left as it is, even when a level is empty.
  if (h < 2) return;
  for (const Vertices<T>* level : levels)
    if (level->getNumVertices() == 0) raise<SizeError>("void VertexStack<T>::sort(int)", "A level has no vertex");
  // A selection sort on coordinate c of each level's first vertex, in ascending order. Example:
  // first values 3,1,2 become 1,3,2 after i=0 and 1,2,3 after i=1.
  for (int i = 0; i < h - 1; ++i) {
    int m = i;
    for (int j = i + 1; j < h; ++j)
      if (levels[m]->vertex(0)[c] > levels[j]->vertex(0)[c]) m = j;
    if (m != i) std::swap(levels[i], levels[m]);
  }
}

template <class T>
Vertices<T> VertexStack<T>::cat() const {
  // Builds a fresh store of getNumVertices vertices, copied level by level in order.
  Vertices<T> result(getSpace(), getNumVertices(), 0, 0);
  int k = 0;
  for (const Vertices<T>* level : levels)
    for (int i = 0; i < level->getNumVertices(); ++i) result[k++] = level->vertex(i);
  return result;
}

namespace {

// The squared distance of two vertices, refused like their vector difference when their lengths differ.
template <class T>
T squaredGap(const Vector<T>& v, const Vector<T>& w) {
  if (v.getSize() != w.getSize())
    raise<SizeError>("Vector<T> Vector<T>::operator-(const Vector&) const", "Incompatible vector dimensions");
  return v.sdistance(w);
}

// (level, position) of the first vertex of `other` nearest to v, scanning levels and positions in order.
template <class T>
Vector<int> nearestLocator(const Vector<T>& v, const VertexStack<T>& other) {
  Vector<int> best(2u);
  best[0] = best[1] = 0;
  // Starts from (0,0), so the other stack's first level must have a vertex; the strict comparison
  // below keeps the earliest of equal distances.
  T bestGap = squaredGap(v, other[0].vertex(0));
  for (int m = 0; m < other.getHeight(); ++m)
    for (int i = 0; i < other[m].getNumVertices(); ++i) {
      const T d = squaredGap(v, other[m].vertex(i));
      if (d < bestGap) {
        bestGap = d;
        best[0] = m;
        best[1] = i;
      }
    }
  return best;
}

}  // namespace

template <class T>
VertexStack<int> VertexStack<T>::closestPointMap(const VertexStack<T>& other) const {
  const int n = getNumVertices();
  // An empty stack needs nothing from other, so the check applies only when there is a vertex to
  // map.
  if (n > 0 && (other.getHeight() == 0 || other[0].getNumVertices() == 0))
    raise<SizeError>("VertexStack<int> VertexStack<T>::closestPointMap(const VertexStack&) const",
                     "The first level of the other stack has no vertex");
  VertexStack<int> result;
  VertexServer<int>* server = new VertexServer<int>(2, n, 0, 0);
  // The result takes the first reference on the server, which keeps it alive after each local
  // mapped level is destroyed.
  result.setServer(*server);
  int slot = 0;
  for (const Vertices<T>* level : levels) {
    Vertices<int> mapped;
    mapped.setServer(*server);
    mapped.setSize(level->getNumVertices(), false);
    for (int j = 0; j < level->getNumVertices(); ++j, ++slot) {
      const Vector<int> best = nearestLocator(level->vertex(j), other);
      (*server)[slot] = best;
      mapped.setIndex(j, slot);
    }
    // append copies mapped into a new level of the result, which already has its server.
    result.append(mapped);
  }
  return result;
}

// ---- Files and dump ----

template <class T>
int VertexStack<T>::read(std::istream& is) {
  const char* where = "int VertexStack<T>::read(istream&)";
  // Three headers are read in turn: the type, the coordinate dimension and the height.
  const int t = ShapeText::readHeader(is, where);
  const int d = ShapeText::readHeader(is, where);
  const int h = ShapeText::readHeader(is, where);
  ShapeText::checkCount(is, h, 0, where);
  ShapeText::checkCount(is, 0, d, where);
  // The whole file is read before anything of this stack changes.
  std::vector<int> sizes;
  std::vector<T> coordinates;
  for (int k = 0; k < h; ++k) {
    const int n = ShapeText::readHeader(is, where);
    ShapeText::checkCount(is, n, d, where);
    sizes.push_back(n);
    ShapeText::readCoordinates(is, n, d, coordinates, where);
  }
  const int n0 = h > 0 ? sizes[0] : 0;
  // The server starts with the first level's slots. Each later level extends it with setSize
  // before indexLevel points the level at those new slots, so level k follows levels 0 to k-1.
  VertexServer<T>* s = new VertexServer<T>(d, n0, n0, n0);
  this->setServer(*s);
  deleteLevels();
  int b = 0;
  for (int k = 0; k < h; ++k) {
    if (k > 0) s->setSize(s->getSize() + sizes[k]);
    Vertices<T>* level = newLevel();
    levels.push_back(level);
    indexLevel(*level, b, sizes[k]);
    for (int i = 0; i < sizes[k]; ++i)
      for (int c = 0; c < d; ++c) (*s)[b + i][c] = coordinates[static_cast<size_t>(b + i) * d + c];
    b += sizes[k];
  }
  // Returns the type read from the first header.
  return t;
}

template <class T>
void VertexStack<T>::write(std::ostream& os) const {
  const int space = getSpace();
  // A level vertex shorter than the stack's space cannot be written whole: refuse before writing anything.
  for (const Vertices<T>* level : levels)
    for (int i = 0; i < level->getNumVertices(); ++i)
      if (level->vertex(i).getSize() < space)
        raise<FileWriteError>("void VertexStack<T>::write(ostream&) const",
                              "A vertex has fewer coordinates than the stack's space");
  const std::ios_base::iostate mask = os.exceptions();
  // With these bits set, any stream failure while writing throws std::ios_base::failure, which is
  // turned into a FileWriteError below.
  os.exceptions(std::ios_base::badbit | std::ios_base::failbit | std::ios_base::eofbit);
  try {
    TextOut out(os);
    ShapeText::writeHeader(out, this->getShapeType());
    ShapeText::writeHeader(out, space);
    ShapeText::writeHeader(out, getHeight());
    // The vertices of all levels are formatted side by side in runs, which may start and end inside a level;
    // a level's header goes before its first vertex, and the headers of levels without vertices go with the
    // next vertex or at the end.
    std::vector<std::size_t> starts(levels.size() + 1, 0);
    // starts[k] is the overall number of level k's first vertex, and starts.back() is the total.
    // Example: sizes 2,0,3 give 0,2,2,5.
    for (std::size_t k = 0; k < levels.size(); ++k)
      starts[k + 1] = starts[k] + static_cast<std::size_t>(levels[k]->getNumVertices());
    // The first level starting at or after vertex i, whose header is still to come.
    const auto firstLevelFrom = [&](std::size_t i) {
      // lower_bound runs over starts without its last entry, so it gives levels.size() when no
      // level starts at or after i. Example: with starts 0,2,2,5, i=3 gives 3 and i=2 gives 1.
      return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end() - 1, i) - starts.begin());
    };
    const auto headersAt = [&](TextOut& part, std::size_t i, std::size_t& k) {
      // Writes the header of every level that starts at vertex i, which is several when empty
      // levels come first, and leaves k at the first level starting beyond i.
      for (; k < levels.size() && starts[k] == i; ++k) {
        part.text("\n\n");
        ShapeText::writeHeader(part, levels[k]->getNumVertices());
      }
    };
    out.inParallel(starts.back(), TextOut::itemsPerRun(static_cast<std::size_t>(space)),
                   [&](TextOut& part, std::size_t first, std::size_t last) {
                     std::size_t k = firstLevelFrom(first);
                     for (std::size_t i = first; i < last; ++i) {
                       headersAt(part, i, k);
                       // Level k is now the first to start beyond i, so vertex i is in the level before it.
                       const Vertices<T>& level = *levels[k - 1];
                       ShapeText::writeVertex(part, level.vertex(static_cast<int>(i - starts[k - 1])), space);
                     }
                   });
    // Headers of empty levels at the end of the stack are written here. Example: sizes 2,0 give
    // starts 0,2,2; firstLevelFrom(2) is 1, so level 1's header comes last.
    std::size_t k = firstLevelFrom(starts.back());
    headersAt(out, starts.back(), k);
    os.flush();
  } catch (const std::ios_base::failure&) {
    throw FileWriteError();
  }
  os.exceptions(mask);
}

template <class T>
void VertexStack<T>::print(const std::string& title, std::ostream& os) const {
  Shape<T>::print(title, os);
  os << " Height: " << getHeight() << std::endl;
  for (const Vertices<T>* level : levels) level->print("", os);
}

template <class T>
ConcreteVertexIterator<T>* VertexStack<T>::vertexIterator() {
  return new __ConcreteVertexIterator(*this);
}

template <class T>
ConcreteVertexIterator<T>* VertexStack<T>::vertexIterator() const {
  // The const overload builds the same iterator over the same levels.
  return new __ConcreteVertexIterator(const_cast<VertexStack<T>&>(*this));
}

template class VertexStack<int>;
template class VertexStack<float>;
template class VertexStack<double>;
template class VertexStack<long double>;
