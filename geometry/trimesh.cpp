#include "geometry/trimesh.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>
#include <ostream>
#include <type_traits>

#include "foundation/fileformaterror.h"
#include "foundation/filewriteerror.h"
#include "foundation/parallelloop.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/boundingbox.h"
#include "geometry/edge.h"
#include "geometry/shapetext.h"
#include "geometry/triangle.h"

namespace {

const char* const notForInt = "Method not available for type 'int'";
const char* const indexBeyondVertices = "Triangle index out of range";

// One triangle object re-aimed at every face, so that a walk over the faces allocates nothing per face.
template <class T>
void aim(Triangle<T>& face, const Vertices<T>& mesh, const TriangleIndexes& corners) {
  for (int c = 0; c < 3; ++c) face.setIndex(c, mesh.getIndex(static_cast<int>(corners[c])));
}

template <class T>
[[noreturn]] void raiseBadFile(const char* what) {
  raise<FileFormatError>("int TriMesh<T>::read(istream&)", what);
}

}  // namespace

// ---- Construction ----

template <class T>
TriMesh<T>::TriMesh() : Vertices<T>() {}

template <class T>
TriMesh<T>::TriMesh(const Vertices<T>& v) : Vertices<T>(v) {}

template <class T>
TriMesh<T>::TriMesh(int space, int size, int capacity, int growth) : Vertices<T>(space, size, capacity, growth) {}

template <class T>
TriMesh<T>::TriMesh(const std::string& file) : Vertices<T>() {
  try {
    this->load(file);
  } catch (FileFormatError& error) {
    // The reader sees only a stream; the file it came from is named here.
    if (error.getFile().empty()) error.setFile(file);
    throw;
  }
}

template <class T>
TriMesh<T>::TriMesh(const TriMesh<T>& other)
    : Vertices<T>(other),
      triangles(other.triangles),
      vertexNormals(other.vertexNormals),
      starredTriangles(other.starredTriangles),
      starredVertices(other.starredVertices),
      vertexColors(other.vertexColors) {}

template <class T>
TriMesh<T>& TriMesh<T>::operator=(const TriMesh<T>& other) {
  if (this == &other) return *this;
  Vertices<T>::operator=(other);
  triangles = other.triangles;
  vertexNormals = other.vertexNormals;
  vertexColors = other.vertexColors;
  starTrianglesAndVertices(other.starredTriangles, other.starredVertices);
  return *this;
}

template <class T>
TriMesh<T>::~TriMesh() {}

// ---- Vertices ----

template <class T>
void TriMesh<T>::setSize(unsigned int n) {
  Vertices<T>::setSize(static_cast<int>(n), true);
  if (n < starredVertices) starTrianglesAndVertices(starredTriangles, n);
}

// ---- Triangles ----

template <class T>
void TriMesh<T>::checkIndexes(const char* where) const {
  const unsigned int n = static_cast<unsigned int>(this->getNumVertices());
  // The largest index alone tells, and finding it needs no branch per corner.
  unsigned int largest = 0;
  for (const TriangleIndexes& corners : triangles) largest = std::max({largest, corners[0], corners[1], corners[2]});
  if (!triangles.empty() && largest >= n) raise<ValueError>(where, indexBeyondVertices);
}

// Every change of the stars goes through here, so the flat arrays are never stale.
template <class T>
void TriMesh<T>::starTrianglesAndVertices(unsigned int t, unsigned int v) {
  starredTriangles = t;
  starredVertices = v;
  starsBuilt = false;
}

// A counting sort of the corners by vertex: counts, their running sums, then every triangle placed in order
// (twice in the star of a vertex it names twice).
template <class T>
void TriMesh<T>::buildStars() const {
  if (starsBuilt) return;
  starStarts.assign(starredVertices + 1, 0);
  for (unsigned int t = 0; t < starredTriangles; ++t)
    for (unsigned int index : triangles[t])
      if (index < starredVertices) ++starStarts[index + 1];
  for (unsigned int v = 0; v < starredVertices; ++v) starStarts[v + 1] += starStarts[v];
  starEntries.resize(starStarts[starredVertices]);
  // Placing advances each start to the next star's, so the starts are shifted back afterwards.
  for (unsigned int t = 0; t < starredTriangles; ++t)
    for (unsigned int index : triangles[t])
      if (index < starredVertices) starEntries[starStarts[index]++] = t;
  for (unsigned int v = starredVertices; v > 0; --v) starStarts[v] = starStarts[v - 1];
  starStarts[0] = 0;
  starsBuilt = true;
}

template <class T>
void TriMesh<T>::setTriangles(const std::vector<Vector<unsigned int>>& list) {
  static const char* where = "void TriMesh<T>::setTriangles(const std::vector<Vector<unsigned int>>&)";
  const unsigned int n = static_cast<unsigned int>(this->getNumVertices());
  std::vector<TriangleIndexes> fresh;
  fresh.reserve(list.size());
  for (const Vector<unsigned int>& corners : list) {
    if (corners.getSize() != 3) raise<ValueError>(where, "A triangle needs three vertex indexes");
    fresh.push_back({corners[0], corners[1], corners[2]});
    for (unsigned int index : fresh.back())
      if (index >= n) raise<ValueError>(where, indexBeyondVertices);
  }
  triangles.swap(fresh);
  starTrianglesAndVertices(static_cast<unsigned int>(triangles.size()), n);
}

template <class T>
void TriMesh<T>::removeTriangle(unsigned int t) {
  if (t >= triangles.size())
    raise<ValueError>("Vector< unsigned int > TriMesh<T>::removeTriangle(unsigned int i)",
                      "Wrong value for removing a Triangle");
  triangles.erase(triangles.begin() + t);
  // The stars lose t and renumber the later triangles, which is what they become over the shorter list.
  if (t < starredTriangles) starTrianglesAndVertices(starredTriangles - 1, starredVertices);
}

// Drops every triangle that uses v (found in the triangle list, so meshes without stars are handled too),
// then renumbers: the positions above v move down, and so do the triangle indexes that name them. The stars
// of the shorter lists are what the old ones become without v's star and v's triangles.
template <class T>
void TriMesh<T>::remove(unsigned int v) {
  if (v >= static_cast<unsigned int>(this->getNumVertices()))
    raise<ValueError>("void TriMesh<T>::remove(unsigned int)", "Wrong value for removing a vertex");
  unsigned int kept = 0, keptStarred = 0;
  for (unsigned int t = 0; t < triangles.size(); ++t) {
    const TriangleIndexes& corners = triangles[t];
    if (corners[0] == v || corners[1] == v || corners[2] == v) continue;
    if (t < starredTriangles) ++keptStarred;
    triangles[kept++] = corners;
  }
  triangles.resize(kept);
  for (TriangleIndexes& corners : triangles)
    for (unsigned int& index : corners)
      if (index > v) --index;
  starTrianglesAndVertices(keptStarred, v < starredVertices ? starredVertices - 1 : starredVertices);
  if (static_cast<int>(v) < vertexNormals.getNumVertices()) vertexNormals.remove(static_cast<int>(v));
  Vertices<T>::remove(static_cast<int>(v));
}

template <class T>
Triangle<T> TriMesh<T>::triangle(unsigned int t) const {
  static const char* where = "Vector< unsigned int > TriMesh<T>::triangle(const unsigned int i)";
  if (t >= triangles.size()) raise<ValueError>(where, "Wrong value for searching a Triangle");
  const TriangleIndexes& corners = triangles[t];
  for (unsigned int index : corners)
    if (index >= static_cast<unsigned int>(this->getNumVertices())) raise<ValueError>(where, indexBeyondVertices);
  return Triangle<T>(*this, static_cast<int>(corners[0]), static_cast<int>(corners[1]),
                     static_cast<int>(corners[2]));
}

template <class T>
std::vector<unsigned int> TriMesh<T>::star(unsigned int v) const {
  if (v >= starredVertices) return {};
  buildStars();
  return std::vector<unsigned int>(starEntries.begin() + starStarts[v], starEntries.begin() + starStarts[v + 1]);
}

template <class T>
std::vector<unsigned int> TriMesh<T>::neighbours(unsigned int v) const {
  std::vector<unsigned int> result;
  neighboursInto(v, result);
  return result;
}

// Fills a list the caller reuses, so that a walk over all vertices allocates nothing per vertex.
template <class T>
void TriMesh<T>::neighboursInto(unsigned int v, std::vector<unsigned int>& result) const {
  result.clear();
  if (v >= starredVertices) return;
  buildStars();
  for (unsigned int s = starStarts[v]; s < starStarts[v + 1]; ++s)
    for (unsigned int index : triangles[starEntries[s]])
      if (index != v) result.push_back(index);
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
}

// ---- Normals ----

template <class T>
void TriMesh<T>::computeNormals() {
  if constexpr (std::is_integral_v<T>) {
    return;  // integer coordinates have no unit normals
  } else {
    checkIndexes("void TriMesh<T>::computeNormals()");
    const int n = this->getNumVertices();
    Vertices<T> fresh(this->getSpace(), n, 0, 0);
    for (int i = 0; i < n; ++i) fresh[i].setZeros();
    addFaceNormals(fresh);
    const int run = 1 << 14;
    ParallelLoop::run(static_cast<std::size_t>((n + run - 1) / run), [&](std::size_t r) {
      const int first = static_cast<int>(r) * run;
      for (int i = first; i < std::min(n, first + run); ++i) fresh[i].normalize();
    });
    vertexNormals = fresh;
  }
}

namespace {

template <class T>
bool threeLong(const Vector<T>& a, const Vector<T>& b, const Vector<T>& c) {
  return a.getSize() == 3 && b.getSize() == 3 && c.getSize() == 3;
}

// Refuses, through the vector form, the first of the triangles first .. last - 1 that names a slot given a vector
// of another length than three.
template <class T>
void refuseCornerOfAnotherLength(const TriMesh<T>& mesh, std::size_t first, std::size_t last) {
  T u[3];
  for (std::size_t t = first; t < last; ++t) {
    const TriangleIndexes& f = mesh.getTriangleIndexes(static_cast<unsigned int>(t));
    const Vector<T>& a = mesh[static_cast<int>(f[0])];
    const Vector<T>& b = mesh[static_cast<int>(f[1])];
    const Vector<T>& c = mesh[static_cast<int>(f[2])];
    if (!threeLong(a, b, c)) Triangle<T>::crossNormal(a, b, c, true, u);
  }
}

}  // namespace

// Adds the unit normal of every triangle, in order, to the sums of its corners, on bare coordinates: each
// point and each sum is looked up once per corner, and nothing is allocated per triangle. The sums are kept
// in the normals' own store, since a separate array of them would raise the peak memory of a large mesh.
template <class T>
void TriMesh<T>::addFaceNormals(Vertices<T>& sums) const {
  if (this->getSpace() != 3) {
    // Only the vector operations know the texts of their refusal of points that are not three-dimensional.
    T u[3];
    if (!triangles.empty()) Triangle<T>::crossNormal(corner(0, 0), corner(0, 1), corner(0, 2), true, u);
    return;
  }
  // The triangles' normals are found side by side a slice at a time; the sums then take them in order. The
  // triangles of a slice mostly share a narrow window of vertices, which is split among the threads.
  const std::size_t count = triangles.size();
  const std::size_t slice = std::min<std::size_t>(count, std::size_t(1) << 16);
  const std::size_t run = 1 << 12;
  std::vector<T> normals(3 * slice);
  std::vector<unsigned int> lows((slice + run - 1) / run), highs(lows.size());
  // A corner of another length than three is not read: its run is marked, and the slice refused after the runs.
  std::vector<unsigned char> wrongLengths(lows.size());
  for (std::size_t first = 0; first < count; first += slice) {
    const std::size_t n = std::min(slice, count - first);
    const std::size_t runs = (n + run - 1) / run;
    ParallelLoop::run(runs, [&](std::size_t r) {
      unsigned int low = UINT_MAX, high = 0;
      bool wrongLength = false;
      for (std::size_t t = r * run; t < std::min(n, (r + 1) * run); ++t) {
        const unsigned int at = static_cast<unsigned int>(first + t);
        const Vector<T>& a = corner(at, 0);
        const Vector<T>& b = corner(at, 1);
        const Vector<T>& c = corner(at, 2);
        if (!threeLong(a, b, c)) {
          wrongLength = true;
          continue;
        }
        Triangle<T>::crossNormal(a.data(), b.data(), c.data(), true, &normals[3 * t]);
        for (unsigned int index : triangles[at]) {
          low = std::min(low, index);
          high = std::max(high, index);
        }
      }
      lows[r] = low;
      highs[r] = high;
      wrongLengths[r] = wrongLength;
    });
    const auto used = static_cast<std::ptrdiff_t>(runs);
    if (std::find(wrongLengths.begin(), wrongLengths.begin() + used, 1) != wrongLengths.begin() + used)
      refuseCornerOfAnotherLength(*this, first, first + n);
    const std::size_t low = *std::min_element(lows.begin(), lows.begin() + used);
    const std::size_t width = *std::max_element(highs.begin(), highs.begin() + used) + 1 - low;
    const std::size_t parts = std::min<std::size_t>(ParallelLoop::threads(), std::max<std::size_t>(1, width / run));
    // Each thread keeps the sums of its own run of vertices, still in triangle order.
    ParallelLoop::run(parts, [&](std::size_t p) {
      const std::size_t from = low + p * width / parts, to = low + (p + 1) * width / parts;
      for (std::size_t t = 0; t < n; ++t) {
        const T* u = &normals[3 * t];
        for (unsigned int index : triangles[first + t]) {
          if (index < from || index >= to) continue;
          T* sum = sums[static_cast<int>(index)].data();
          for (int c = 0; c < 3; ++c) sum[c] += u[c];
        }
      }
    });
  }
}

template <class T>
void TriMesh<T>::smoothNormals(int passes) {
  if constexpr (std::is_integral_v<T>) {
    if (passes > 0) raise<TypeError>("void Vector<int>::normalize()", notForInt);
  } else {
    computeNormals();
    const int n = this->getNumVertices();
    std::vector<unsigned int> around;
    for (int pass = 0; pass < passes; ++pass) {
      Vertices<T> smoothed(vertexNormals);
      smoothed.detach();
      for (int i = 0; i < n; ++i) {
        neighboursInto(static_cast<unsigned int>(i), around);
        if (around.empty()) continue;
        Vector<T>& sum = smoothed[i];
        for (unsigned int j : around) sum += vertexNormals[static_cast<int>(j)];
        sum.normalize();
      }
      vertexNormals = smoothed;
    }
  }
}

template <class T>
void TriMesh<T>::setNormal(int v, const Vector<T>& normal) {
  Vector<T>& stored = vertexNormals[v];
  if (&stored != &normal) stored = normal;
}

template <class T>
bool TriMesh<T>::hasOneNormalPerVertex() const {
  const int count = vertexNormals.getNumVertices();
  return count > 0 && count == this->getNumVertices();
}

// ---- Measures ----

template <class T>
T TriMesh<T>::area() const {
  checkIndexes("T TriMesh<T>::area() const");
  T sum = T(0);
  for (unsigned int t = 0; t < triangles.size(); ++t) {
    Vector<T> u(corner(t, 1));
    u -= corner(t, 0);
    Vector<T> w(corner(t, 2));
    w -= corner(t, 0);
    sum = sum + u.vectorProduct(w).norm();
  }
  return sum * static_cast<T>(0.5);
}

template <class T>
T TriMesh<T>::volume() const {
  const Vector<T> g = this->cog();
  checkIndexes("T TriMesh<T>::volume() const");
  Vector<T> determinants(static_cast<unsigned int>(triangles.size()));
  for (unsigned int t = 0; t < triangles.size(); ++t) {
    const Vector<T> a = corner(t, 0) - g;
    determinants[static_cast<int>(t)] = a.scalarProduct((corner(t, 1) - g).vectorProduct(corner(t, 2) - g));
  }
  return determinants.sum() / T(6);
}

template <class T>
T TriMesh<T>::equivalentRadius() const {
  if (this->getSpace() != 3) throw 1;
  const T v = volume();
  if constexpr (std::is_same_v<T, long double>) {
    return std::pow(3.0L * std::fabs(v) / static_cast<long double>(12.566370614359172),
                    static_cast<long double>(0.3333333333333333));
  } else {
    const double magnitude = std::fabs(static_cast<double>(v));
    return static_cast<T>(std::pow(3.0 * magnitude / 12.566370614359172, 0.3333333333333333));
  }
}

template <class T>
bool TriMesh<T>::contains(const Vector<T>& p) const {
  if constexpr (std::is_integral_v<T>) {
    (void)p;
    raise<TypeError>("bool TriMesh<int>::contains(const Vector<int>&) const", notForInt);
  } else {
    static const char* where = "bool TriMesh<T>::contains(const Vector<T>&) const";
    if (this->getSpace() != 3 || p.getSize() != 3)
      raise<SizeError>(where, "The point and the mesh must be three-dimensional");
    checkIndexes(where);
    const BoundingBox<T> box = this->boundingBox();
    if (!box.contains(p)) return false;

    // Per face, once: its non-unit normal and its extent on the three axes (first extreme vertex wins).
    const unsigned int faces = getNumTriangles();
    std::vector<Vector<T>> normals(faces);
    std::vector<std::array<T, 6>> extents(faces);
    for (unsigned int t = 0; t < faces; ++t) {
      normals[t].setSize(3);
      Triangle<T>::crossNormal(corner(t, 0), corner(t, 1), corner(t, 2), false, normals[t].data());
      for (int k = 0; k < 3; ++k) {
        T low = corner(t, 0)[k], high = low;
        for (int c = 1; c < 3; ++c) {
          if (corner(t, c)[k] < low) low = corner(t, c)[k];
          if (corner(t, c)[k] > high) high = corner(t, c)[k];
        }
        extents[t][2 * k] = low;
        extents[t][2 * k + 1] = high;
      }
    }

    Triangle<T> face(*this, 0, 0, 0);
    Edge<T> ray(3);
    ray[0] = p;
    Vector<T> crossing;
    int count = 0;
    for (int k = 1; k <= 10000; ++k) {
      Vector<T>& far = ray[1];
      far = box.getVertex1();
      far[0] -= T(k);
      far[1] -= T(2 * k - 1);
      far[2] -= T(3 * k - 2);
      count = 0;
      bool abandoned = false;
      for (unsigned int t = 0; t < faces && !abandoned; ++t) {
        bool overlaps = true;
        for (int axis = 0; axis < 3 && overlaps; ++axis) {
          const T rayLow = std::min(p[axis], far[axis]), rayHigh = std::max(p[axis], far[axis]);
          overlaps = extents[t][2 * axis] <= rayHigh && rayLow <= extents[t][2 * axis + 1];
        }
        if (!overlaps) continue;
        aim(face, *this, triangles[t]);
        if (face.contains(p, normals[t])) return true;
        const int met = face.intersects(ray, crossing, normals[t]);
        if (met == 1) ++count;
        abandoned = met == 2;
      }
      if (!abandoned) break;
    }
    return count % 2 == 1;
  }
}

template <class T>
T TriMesh<T>::closestPoint(const Vector<T>& p, Vector<T>& out) const {
  if constexpr (std::is_integral_v<T>) {
    (void)p;
    (void)out;
    raise<TypeError>("closestPoint(const Vectori&,Vectori&) const", notForInt);
  } else {
    static const char* where = "T TriMesh<T>::closestPoint(const Vector<T>&,Vector<T>&) const";
    if (this->getNumVertices() == 0) raise<SizeError>(where, "This mesh contains no vertex");
    checkIndexes(where);
    T best = p.distance((*this)[0]);
    out = (*this)[0];
    Triangle<T> face(*this, 0, 0, 0);
    Vector<T> nearest;
    for (const TriangleIndexes& corners : triangles) {
      aim(face, *this, corners);
      const T d = face.closestPoint(p, nearest);
      if (d < best) {
        best = d;
        out = nearest;
      }
    }
    return best;
  }
}

// ---- Colours ----

template <class T>
void TriMesh<T>::setVertexColors(TriMesh<int>* colors) {
  if (colors != nullptr && colors == vertexColors.get()) return;  // already held: dropping it would free it
  vertexColors.reset();
  if (colors == nullptr) return;
  if (colors->getNumVertices() != this->getNumVertices())
    raise<SizeError>("void TriMesh<T>::setVertexColors(TriMesh<int>*)",
                     "The number of colors differs from the number of vertices");
  // Two unrelated owners would delete it twice.
  vertexColors.reset(colors->heldAsColors ? new TriMesh<int>(*colors) : colors);
  vertexColors->heldAsColors = true;
}

// ---- Mesh file and ASCII STL ----

namespace {

// A mesh file ends each coordinate with a blank.
template <class T>
void writeMeshVertex(TextOut& out, const Vector<T>& v) {
  out.row(v.data(), v.getSize(), v.getSize() > 0 ? " \n" : "\n");
}

template <class T>
void writeMeshVertices(TextOut& out, const Vertices<T>& vertices) {
  out.inParallel(static_cast<std::size_t>(vertices.getNumVertices()),
                 TextOut::itemsPerRun(static_cast<std::size_t>(vertices.getSpace())),
                 [&](TextOut& part, std::size_t first, std::size_t last) {
                   for (std::size_t i = first; i < last; ++i) writeMeshVertex(part, vertices[static_cast<int>(i)]);
                 });
}

}  // namespace

// The check of the stream's state at the end turns any failure (a file that could not be created, a full
// disk) into an error instead of a silently short file.
template <class T>
void TriMesh<T>::write(std::ostream& os) const {
  const int n = this->getNumVertices();
  TextOut out(os);
  out.header(static_cast<int>(getShapeType()));
  out.header(static_cast<unsigned int>(this->getSpace()));
  out.header(static_cast<unsigned int>(n));
  writeMeshVertices(out, *this);
  out.header(getNumTriangles());
  out.inParallel(triangles.size(), TextOut::itemsPerRun(3), [&](TextOut& part, std::size_t first, std::size_t last) {
    for (std::size_t t = first; t < last; ++t) part.row(triangles[t].data(), 3, "\n");
  });
  if (hasOneNormalPerVertex()) {
    out.text("# 1\n");
    writeMeshVertices(out, vertexNormals);
  } else {
    out.text("# 0\n");
  }
  os.flush();
  if (!os) raise<FileWriteError>("void TriMesh<T>::write(ostream&) const", "Cannot write file");
}

// Counts and indexes come from outside: every extraction is checked and every index must name a vertex
// before it reaches a star, so a short or lying file is refused instead of read past.
template <class T>
int TriMesh<T>::read(std::istream& is) {
  const int type = Vertices<T>::read(is);
  if (!is) raiseBadFile<T>("Invalid triangle mesh description");
  const int n = this->getNumVertices();
  const int d = this->getSpace();
  char mark;
  unsigned int count;
  if (!(is >> mark >> count)) raiseBadFile<T>("Invalid triangle mesh description");
  for (unsigned int t = 0; t < count; ++t) {
    TriangleIndexes corners;
    if (!(is >> corners[0] >> corners[1] >> corners[2])) raiseBadFile<T>("Invalid triangle mesh description");
    for (unsigned int index : corners)
      if (index >= static_cast<unsigned int>(n)) raiseBadFile<T>(indexBeyondVertices);
    triangles.push_back(corners);
  }
  checkIndexes("int TriMesh<T>::read(istream&)");
  unsigned int flag;
  if (!(is >> mark >> flag)) raiseBadFile<T>("Invalid triangle mesh description");
  if (flag != 0) {
    Vertices<T> stored(d, n, 0, 0);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < d; ++c)
        if (!ShapeText::readNumber(is, stored[i][c])) raiseBadFile<T>("Invalid triangle mesh description");
    for (int i = 0; i < n; ++i) stored[i].normalize();
    vertexNormals = stored;
  } else {
    computeNormals();
  }
  starTrianglesAndVertices(static_cast<unsigned int>(triangles.size()), static_cast<unsigned int>(n));
  return type;
}

template <class T>
void TriMesh<T>::export2AsciiSTL(std::ostream& os) const {
  TextOut out(os);
  out.text("solid ");
  out.text(this->getName());
  out.text("\n");
  checkIndexes("void TriMesh<T>::export2AsciiSTL(ostream&) const");
  for (unsigned int t = 0; t < triangles.size(); ++t) {
    T u[3];
    Triangle<T>::crossNormal(corner(t, 0), corner(t, 1), corner(t, 2), true, u);
    out.text("  facet normal ");
    out.row(u, 3, "\n    outer loop\n");
    for (int c = 0; c < 3; ++c) {
      out.text("      vertex ");
      out.row(corner(t, c).data(), 3, "\n");
    }
    out.text("    endloop\n  endfacet\n");
  }
  out.text("endsolid ");
  out.text(this->getName());
  out.text("\n");
  os.flush();
}

template class TriMesh<int>;
template class TriMesh<float>;
template class TriMesh<double>;
template class TriMesh<long double>;
