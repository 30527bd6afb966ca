#pragma once
#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "geometry/vertices.h"

template <class T> class Triangle;

// The three vertex positions of one triangle, in the order that fixes its orientation.
typedef std::array<unsigned int, 3> TriangleIndexes;

// A triangle mesh: a vertex list with triangles (triples of vertex positions), one normal per vertex, the
// star of every vertex (the triangles that use it) and an optional colour mesh. The contour triangulation
// builds one with the sizing constructor (3, 0, 0, 0), append and addTriangle, then computeNormals.
template <class T>
class TriMesh : public Vertices<T> {
public:
  TriMesh();
  explicit TriMesh(const Vertices<T>& v);
  TriMesh(int space, int size, int capacity, int growth);
  explicit TriMesh(const std::string& file);
  // Copies share the vertex and normal servers and the colour mesh; triangles and stars are copied.
  TriMesh(const TriMesh<T>& other);
  TriMesh<T>& operator=(const TriMesh<T>& other);
  using Vertices<T>::operator=;
  ~TriMesh() override;

  ShapeType getShapeType() const override { return TRIANGLE_MESH; }
  int read(std::istream& is) override;
  void write(std::ostream& os) const override;
  void export2AsciiSTL(std::ostream& os) const;

  // Vertices. Added vertices have empty stars; triangles and normals are left alone.
  void setSize(unsigned int n);
  using Vertices<T>::append;

  // Triangles.
  unsigned int getNumTriangles() const { return static_cast<unsigned int>(triangles.size()); }
  const TriangleIndexes& getTriangleIndexes(unsigned int t) const { return triangles[t]; }
  void addTriangle(unsigned int i, unsigned int j, unsigned int k) { triangles.push_back({i, j, k}); }
  void reserveTriangles(unsigned int n) { triangles.reserve(n); }
  void setTriangles(const std::vector<Vector<unsigned int>>& list);
  void removeTriangle(unsigned int t);
  void remove(unsigned int v);
  Triangle<T> triangle(unsigned int t) const;
  // The first of these after an edit indexes every star at once, so one mesh must not take them from several
  // threads at the same time.
  std::vector<unsigned int> star(unsigned int v) const;
  std::vector<unsigned int> neighbours(unsigned int v) const;

  // Normals.
  void computeNormals();
  void smoothNormals(int passes);
  Vector<T>& getNormal(unsigned int v) { return vertexNormals[static_cast<int>(v)]; }
  const Vector<T>& getNormal(unsigned int v) const { return vertexNormals[static_cast<int>(v)]; }
  void setNormal(int v, const Vector<T>& normal);
  int getNumNormals() const { return vertexNormals.getNumVertices(); }

  // Measures.
  T area() const;
  T volume() const;
  T equivalentRadius() const;
  bool contains(const Vector<T>& p) const;
  T closestPoint(const Vector<T>& p, Vector<T>& out) const;

  // Colours: the mesh takes ownership of colors (shared with its copies); null drops the colours. A colour
  // mesh that an unrelated mesh holds is copied instead.
  void setVertexColors(TriMesh<int>* colors);
  TriMesh<int>* getVertexColors() { return vertexColors.get(); }
  const TriMesh<int>* getVertexColors() const { return vertexColors.get(); }
  bool hasVertexColors() const { return vertexColors != nullptr; }

private:
  template <class U> friend class TriMesh;

  // Refuses a triangle naming a position beyond the vertex list before an operation reads through it.
  void checkIndexes(const char* where) const;
  const Vector<T>& corner(unsigned int t, int c) const { return (*this)[static_cast<int>(triangles[t][c])]; }
  bool hasOneNormalPerVertex() const;
  void addFaceNormals(Vertices<T>& sums) const;
  void starTrianglesAndVertices(unsigned int t, unsigned int v);
  void buildStars() const;
  void neighboursInto(unsigned int v, std::vector<unsigned int>& result) const;

  std::vector<TriangleIndexes> triangles;
  Vertices<T> vertexNormals;
  // The stars are those of the first starredTriangles triangles for the first starredVertices vertices (a
  // later vertex's star is empty): setTriangles and read set both counts, addTriangle leaves them, removals
  // and setSize lower them. The flat arrays are built from them in one pass when a star is first asked for:
  // star v is starEntries[starStarts[v]] up to starEntries[starStarts[v + 1]].
  unsigned int starredTriangles = 0;
  unsigned int starredVertices = 0;
  mutable bool starsBuilt = false;
  mutable std::vector<unsigned int> starStarts;
  mutable std::vector<unsigned int> starEntries;
  std::shared_ptr<TriMesh<int>> vertexColors;
  // Set while meshes hold this one as their colour mesh: only that mesh and its copies may hold it.
  bool heldAsColors = false;
};
