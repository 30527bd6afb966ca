#include "geometry/curvestack.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/edge.h"
#include "geometry/kdtree.h"
#include "geometry/quadmesh.h"

namespace {

const char* const noLevel = "This curve stack has no level";
const char* const optimalWhere = "T CurveStack<T>::optimalResampling(T,unsigned int&,unsigned int&) const";

// The search's doubling stops before its next trial would pass either reach, and returns the best trial
// met so far; any trial beyond the vertex bound is refused, since its mesh would hold most of the memory.
constexpr int maxDoublingWidth = 1 << 16;
constexpr long long maxDoublingVertices = 1LL << 20;
constexpr long long maxTrialVertices = 1LL << 24;

// A mesh's levels as vertex lists, so that the grid walks read vertices without a cast per access.
template <class T, class Stack>
auto levelsOf(Stack& s) {
  using Level = std::conditional_t<std::is_const_v<Stack>, const Vertices<T>, Vertices<T>>;
  std::vector<Level*> levels;
  levels.reserve(s.getHeight());
  for (int k = 0; k < s.getHeight(); ++k) levels.push_back(&static_cast<Stack&>(s).VertexStack<T>::operator[](k));
  return levels;
}

// A grid walk reads `width` vertices of every level.
template <class Level>
void checkWidths(const std::vector<Level*>& levels, int width, const char* where) {
  for (const Level* level : levels)
    if (level->getNumVertices() != width) raise<SizeError>(where, "Curve size is not constant along the mesh");
}

// New servers hold undefined coordinates; a slot that an integer resampling leaves unwritten reads as zero.
template <class T>
void zero(VertexServer<T>& server) {
  for (int s = 0; s < server.getSize(); ++s) server[s].fill(T(0));
}

// The depth of a level is coordinate 2 of its first vertex.
template <class T>
T depthOf(const Vertices<T>& level, const char* where) {
  if (level.getNumVertices() == 0 || level.vertex(0).getSize() < 3)
    raise<SizeError>(where, "A level of the curve stack has no depth");
  return level.vertex(0)[2];
}

// The plane crossing refuses integer coordinates, as every edge intersection does.
template <class T>
void refuseIntegers() {
  if constexpr (std::is_integral_v<T>) {
    Edge<T> edge(3);
    Vector<T> normal(3u), crossing;
    normal.fill(T(0));
    edge.intersects(normal, T(0), crossing);
  }
}

// out = the point of segment a-b at depth z, formed in place. Where the segment does not reach z (a depth
// outside the column's range, or levels out of depth order), out takes the end nearer to z in depth, so a
// slice beyond the mesh's first or last level lies on that level: every result vertex is written, and the
// error measure then counts how far the stack reaches past the mesh.
template <class T>
void crossingAt(const Vector<T>& a, const Vector<T>& b, T z, Vector<T>& out) {
  const T za = a[2], zb = b[2];
  if (za == zb) {
    out = a;
    return;
  }
  const T s = (z - za) / (zb - za);
  if (s > T(0) && s < T(1)) {
    out = b;
    out -= a;
    out *= s;
    out += a;
  } else if (s == T(0)) {
    out = a;
  } else if (s == T(1)) {
    out = b;
  } else {
    out = std::abs(z - zb) < std::abs(z - za) ? b : a;
  }
}

// Moves the bracket (j - 1, j) of mesh levels around depth z in one column, starting from the previous one.
template <class T, class Depth>
int moveBracket(int j, int last, T z, Depth depth) {
  if (j > 1 && depth(j - 1) > z) {
    for (int d = j - 1; d >= 1 && depth(d) > z; --d) j = d;
    return j;
  }
  while (j < last && z > depth(j)) ++j;
  return j;
}

// The level count whose spacing, H / count, matches the vertex spacing of level r resampled to w vertices,
// rounded half to even in the type's own precision (double for long double). A stack thinner than half that
// spacing still gets one level: a mesh of none holds no vertex to measure the stack against.
template <class T>
int levelCount(const CurveStack<T>& stack, int r, int w, T extent) {
  const Curve<T> reference = stack.level(r).resample(w);
  const T step = reference[0].distance(reference[1]);
  if (!(step > T(0))) raise<ValueError>(optimalWhere, "The reference level has no vertex spacing");
  const T quotient = extent / step;
  double count;
  if constexpr (std::is_same_v<T, float>)
    count = std::rint(quotient);
  else
    count = std::rint(static_cast<double>(quotient));
  if (!(count < 2147483648.0)) raise<ValueError>(optimalWhere, "The level count is out of range");
  return std::max(1, static_cast<int>(count));
}

// The extent of the stack along coordinate 2, as its bounding box gives it.
template <class T>
T depthExtent(const CurveStack<T>& stack) {
  bool any = false;
  T low = T(0), high = T(0);
  for (const Vertices<T>* level : levelsOf<T>(stack))
    for (int p = 0; p < level->getNumVertices(); ++p) {
      const Vector<T>& v = level->vertex(p);
      if (v.getSize() < 3) raise<SizeError>(optimalWhere, "The curve stack is not three-dimensional");
      if (!any) {
        low = high = v[2];
        any = true;
      }
      if (v[2] < low) low = v[2];
      if (v[2] > high) high = v[2];
    }
  return high - low;
}

// The largest per-level error of the stack against its resampling to height × width.
template <class T>
T trialError(const CurveStack<T>& stack, int height, int width) {
  if (static_cast<long long>(height) * width > maxTrialVertices)
    raise<SizeError>(optimalWhere, "The trial mesh would be too large");
  return stack.resamplingError(stack.resample(height, width)).max();
}

// trialError with the trials made so far remembered: the search's last step compares two widths whose
// trials the bisection has often made already, and each trial builds a mesh and a tree.
template <class T>
class Trials {
public:
  explicit Trials(const CurveStack<T>& stack) : stack(stack) {}
  T operator()(int height, int width) {
    for (const Trial& t : made)
      if (t.height == height && t.width == width) return t.error;
    const T error = trialError(stack, height, width);
    made.push_back({height, width, error});
    return error;
  }

private:
  struct Trial {
    int height, width;
    T error;
  };
  const CurveStack<T>& stack;
  std::vector<Trial> made;
};

}  // namespace

template <class T>
void CurveStack<T>::resample(QuadMesh<T>& mesh) const {
  static const char* where = "void CurveStack<T>::resample(QuadMesh<T>&) const";
  mesh.setOpen(open);
  const int height = this->getHeight(), width = mesh.getWidth(), space = this->getSpace();
  if (width == 0) return;  // no target vertex
  if (height == 0) raise<SizeError>(where, noLevel);
  std::vector<Vertices<T>*> target = levelsOf<T>(mesh);
  checkWidths(target, width, where);
  if (mesh.getSpace() != space) raise<SizeError>(where, "The mesh and the curve stack differ in dimension");
  for (int i = 0; i < height; ++i)
    if (level(i).getSpace() != space) raise<SizeError>(where, "The levels differ in dimension");

  QuadMesh<T> aligned(space, height, width, 0, 0, open);
  zero(*aligned.getServer());
  for (int i = 0; i < height; ++i) {
    level(i).resample(aligned.level(i));
    if (i > 0) aligned.level(i).match(aligned.level(i - 1));
  }
  const std::vector<const Vertices<T>*> rows = levelsOf<T>(static_cast<const QuadMesh<T>&>(aligned));

  // Each column is gathered as an open curve on the aligned mesh's server, resampled into a column of the
  // mesh's height and copied into the mesh level by level, whatever servers its levels use.
  Curve<T> column;
  column.setOpen(true);
  column.setServer(*aligned.getServer());
  column.setSize(height, false);
  Curve<T> resampled(space, static_cast<int>(target.size()), 0, 0, true);
  zero(*resampled.getServer());
  for (int j = 0; j < width; ++j) {
    for (int k = 0; k < height; ++k) column.setIndex(k, rows[k]->getIndex(j));
    column.resample(resampled);
    for (size_t k = 0; k < target.size(); ++k) target[k]->vertex(j) = resampled[static_cast<int>(k)];
  }
}

template <class T>
QuadMesh<T> CurveStack<T>::resample(int height, int width) const {
  static const char* where = "QuadMesh<T> CurveStack<T>::resample(int,int) const";
  if (height < 0 || width < 0) raise<ValueError>(where, "Negative mesh dimensions");
  if (static_cast<long long>(height) * width > 2147483647LL) raise<SizeError>(where, "The mesh would be too large");
  QuadMesh<T> mesh(this->getSpace(), height, width, 0, 0, open);
  resample(mesh);
  return mesh;
}

template <class T>
QuadMesh<T> CurveStack<T>::interpolate(const QuadMesh<T>& mesh) const {
  static const char* where = "QuadMesh<T> CurveStack<T>::interpolate(const QuadMesh<T>&) const";
  const int height = this->getHeight(), width = mesh.getWidth();
  QuadMesh<T> result(3, height, width, 0, 0, mesh.isOpen());
  if (height == 0 || width == 0) return result;
  const std::vector<const Vertices<T>*> grid = levelsOf<T>(mesh);
  checkWidths(grid, width, where);
  for (const Vertices<T>* level : grid)
    for (int k = 0; k < width; ++k)
      if (level->vertex(k).getSize() != 3)
        raise<SizeError>("T Vector<T>::scalarProduct(const Vector&) const", "The two vectors have different sizes");
  std::vector<T> depths(height);
  for (int i = 0; i < height; ++i) depths[i] = depthOf(*this->levels[i], where);
  refuseIntegers<T>();

  const std::vector<Vertices<T>*> slices = levelsOf<T>(result);
  const int last = mesh.getHeight() - 1;
  int j = 1;  // carried over between columns and levels: each search starts where the previous one ended
  for (int i = 0; i < height; ++i)
    for (int k = 0; k < width; ++k) {
      if (last == 0) {
        slices[i]->vertex(k) = grid[0]->vertex(k);  // a single level is the nearest end for every depth
        continue;
      }
      j = moveBracket(j, last, depths[i], [&](int d) { return grid[d]->vertex(k)[2]; });
      crossingAt(grid[j - 1]->vertex(k), grid[j]->vertex(k), depths[i], slices[i]->vertex(k));
    }
  return result;
}

template <class T>
Vector<T> CurveStack<T>::resamplingError(const QuadMesh<T>& mesh) const {
  if constexpr (std::is_integral_v<T>) {
    (void)mesh;
    throw TypeError();
  } else {
    QuadMesh<T> slices = interpolate(mesh);
    KDTree<T> tree;
    tree.setShape(slices);
    tree.build();
    const int height = this->getHeight();
    Vector<T> errors(static_cast<unsigned int>(height));
    for (int i = 0; i < height; ++i) {
      const Vertices<T>& level = *this->levels[i];
      T worst = T(0);
      for (int p = 0; p < level.getNumVertices(); ++p) {
        const Vector<T>& v = level.vertex(p);
        const T d = tree.nearestVertex(v).sdistance(v);
        if (p == 0 || d > worst) worst = d;
      }
      errors[i] = std::sqrt(worst);
    }
    return errors;
  }
}

template <class T>
T CurveStack<T>::optimalResampling(T maxError, unsigned int& height, unsigned int& width) const {
  if (this->getHeight() == 0) raise<SizeError>(optimalWhere, noLevel);
  int r = 0, w0 = 3;
  for (int i = 0; i < this->getHeight(); ++i)
    if (this->levels[i]->getNumVertices() > w0) {
      r = i;
      w0 = this->levels[i]->getNumVertices();
    }
  const T extent = depthExtent(*this);
  int h = levelCount(*this, r, w0, extent);
  height = h;
  Trials<T> trial(*this);

  int lo = 3, hi = w0;
  T e = trial(h, hi);
  T best = e;
  unsigned int bestHeight = h, bestWidth = hi;
  while (e > maxError) {
    if (2 * static_cast<long long>(hi) > maxDoublingWidth || 4 * static_cast<long long>(h) * hi > maxDoublingVertices) {
      height = bestHeight;  // the bound is out of reach
      width = bestWidth;
      return best;
    }
    lo = hi;
    hi *= 2;
    h *= 2;
    height = h;
    e = trial(h, hi);
    if (e < best) {
      best = e;
      bestHeight = h;
      bestWidth = hi;
    }
  }
  if (lo >= hi) {
    width = hi;  // met at once at the smallest width
    return e;
  }

  while (hi - 1 > lo) {
    const int w = (lo + hi) / 2;
    width = w;
    h = levelCount(*this, 0, w, extent);
    height = h;
    e = trial(h, w);
    if (e < maxError)
      hi = w;
    else if (e > maxError)
      lo = w;
    else
      return e;
  }

  width = lo;
  h = levelCount(*this, 0, lo, extent);
  height = h;
  const T e1 = trial(h, lo);
  const int h2 = levelCount(*this, 0, hi, extent);
  const T e2 = trial(h2, hi);
  if (e1 > e2) {
    height = h2;
    width = hi;
    return e2;
  }
  return e1;
}

#define VYR_CURVE_STACK_RESAMPLING(T)                                                      \
  template void CurveStack<T>::resample(QuadMesh<T>&) const;                               \
  template QuadMesh<T> CurveStack<T>::resample(int, int) const;                            \
  template QuadMesh<T> CurveStack<T>::interpolate(const QuadMesh<T>&) const;               \
  template Vector<T> CurveStack<T>::resamplingError(const QuadMesh<T>&) const;             \
  template T CurveStack<T>::optimalResampling(T, unsigned int&, unsigned int&) const;

VYR_CURVE_STACK_RESAMPLING(int)
VYR_CURVE_STACK_RESAMPLING(float)
VYR_CURVE_STACK_RESAMPLING(double)
VYR_CURVE_STACK_RESAMPLING(long double)
