/*
 * Exercises TriMesh<T>: the text file it writes and reads, ASCII STL export, area, volume and
 * containment, the per-vertex triangle lists ("stars") and how they follow each edit, per-vertex
 * normals, and the sharing of coordinates and colour meshes between copies. Meshes are built with
 * meshOf, which appends vertices and then adds triangles one by one. Such meshes have no stars
 * until setTriangles or read records them. Several tests check output text or normals bit for bit
 * against an independent plain computation, so summation order and stream formatting are part of
 * what is tested.
 */
#include "geometry/trimesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/fileformaterror.h"
#include "foundation/filewriteerror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "geometry/triangle.h"
#include "tests/foundation/filetesting.h"

namespace {

// Vertices go in through the base-class append and triangles through addTriangle, so the mesh
// comes back without stars.
template <class T>
TriMesh<T> meshOf(const std::vector<std::vector<T>>& points, const std::vector<TriangleIndexes>& faces) {
  TriMesh<T> mesh(3, 0, 0, 0);
  for (const std::vector<T>& p : points) mesh.Vertices<T>::append(Vector<T>(p));
  mesh.setSize(static_cast<unsigned int>(points.size()));
  // Faces are added in list order, so triangle t of the mesh is faces[t].
  for (const TriangleIndexes& f : faces) mesh.addTriangle(f[0], f[1], f[2]);
  return mesh;
}

// The unit cube [0,1]^3 as twelve outward-facing triangles.
TriMesh<double> unitCube() {
  return meshOf<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                        {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                         {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

// A single triangle in the plane z = 0, wound so that its normal is (0,0,1).
TriMesh<float> oneTriangle() { return meshOf<float>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); }

template <class T>
std::string written(const TriMesh<T>& mesh) {
  std::ostringstream os;
  mesh.write(os);
  return os.str();
}

// The directory from TempDir is joined directly to the name, so each test's file lands there.
std::string tempPath(const std::string& name) { return ::testing::TempDir() + name; }

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(TriMeshFile, WritesTheDocumentedText) {
  TriMesh<float> mesh = oneTriangle();
  mesh.computeNormals();
  // The expected text has a header, the dimension, the vertex count, one line per vertex with a
  // trailing space, the triangle count and indexes, then a normal flag of 1 followed by one normal
  // per vertex.
  EXPECT_EQ(written(mesh), "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 1\n0 1 2\n# 1\n0 0 1 \n0 0 1 \n0 0 1 \n");
}

TEST(TriMeshFile, NormalsThatDoNotFitTheVerticesAreNotWritten) {
  TriMesh<float> none = oneTriangle();
  // Without computed normals, the flag is written as 0 and no normals follow.
  EXPECT_EQ(written(none), "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 1\n0 1 2\n# 0\n");

  // An empty mesh with normals computed still writes a normal flag of 0, since there are no
  // vertices to pair them with.
  TriMesh<float> empty(3, 0, 0, 0);
  empty.computeNormals();
  EXPECT_EQ(written(empty), "# 8\n# 3\n# 0\n# 0\n# 0\n");

  // Normals computed, then a vertex appended: the stale list must not be read past.
  TriMesh<float> stale = oneTriangle();
  stale.computeNormals();
  // Four vertices but three normals: the writer must see the mismatch and write "# 0" rather than
  // read a fourth normal.
  stale.append(meshOf<float>({{5, 5, 5}}, {}));
  EXPECT_EQ(stale.getSize(), 4);
  EXPECT_NE(written(stale).find("# 0\n"), std::string::npos);
}

TEST(TriMeshFile, FormatsNumbersWithTheStreamDefaults) {
  TriMesh<double> mesh = meshOf<double>({{0.5, -2, 1e6}, {1.0 / 3, -0.0, 2.5e-6}, {0, 1, 0}}, {});
  // Numbers are written with default stream formatting: six significant digits (1/3 becomes
  // 0.333333), exponent form for 1e6 and 2.5e-6, and the sign of −0 kept.
  EXPECT_EQ(written(mesh), "# 8\n# 3\n# 3\n0.5 -2 1e+06 \n0.333333 -0 2.5e-06 \n0 1 0 \n# 0\n# 0\n");
  // A saved mesh is formatted in the file's own buffer, to the same text.
  mesh.addTriangle(2, 0, 1);
  mesh.addTriangle(1, 2, 0);
  const std::string file = tempPath("formats.tm");
  // A name already ending in ".tm" is written as given; fileContents reads the file back under
  // that same path.
  mesh.save(file, true);
  const std::string saved = fileContents(file);
  EXPECT_EQ(saved, written(mesh));
  // Triangles added after the first write appear in the saved text, in the order they were added.
  EXPECT_NE(saved.find("# 2\n2 0 1\n1 2 0\n"), std::string::npos);
  std::remove(file.c_str());
}

TEST(TriMeshFile, AFailedWriteSaysSoAndASavedOneNamesItsFile) {
  std::ofstream closed;  // never opened: every write fails
  try {
    // A stream that was never opened makes write throw FileWriteError, and the error names the
    // function as the exception's location.
    oneTriangle().write(closed);
    ADD_FAILURE();
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.getWhat(), "Cannot write file");
    EXPECT_EQ(error.getWhere(), "void TriMesh<T>::write(ostream&) const");
  }
  // A save that fails part way (at the file-size limit) names the mesh file and leaves none behind.
  const std::string file = tempPath("fullmesh.tm");
  std::remove(file.c_str());
  TriMesh<float> big = oneTriangle();
  // About three thousand extra triangle lines take the text well past the 4096-byte limit set
  // below.
  for (int i = 0; i < 3000; ++i) big.addTriangle(0, 1, 2);
  try {
    // The limit lasts only for the try block, so the files written later by other tests are not
    // capped.
    const FileSizeLimit limit(4096);
    big.save(file, false);
    ADD_FAILURE();
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.getWhat(), "Cannot write file");
    EXPECT_EQ(error.getFile(), file);
  }
  // A failed save must not leave a partial file behind.
  EXPECT_FALSE(std::ifstream(file).is_open());
}

TEST(TriMeshFile, ReadsBackWhatItWrote) {
  TriMesh<float> mesh = meshOf<float>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  mesh.computeNormals();
  std::istringstream is(written(mesh));
  TriMesh<float> back;
  // read returns the header's leading value and rebuilds the stars: vertex 0 is in triangles 0 and
  // 1, and vertex 1 only in triangle 0.
  EXPECT_EQ(back.read(is), 8);
  ASSERT_EQ(back.getSize(), 4);
  ASSERT_EQ(back.getNumTriangles(), 2u);
  EXPECT_EQ(back.getTriangleIndexes(1), (TriangleIndexes{0, 2, 3}));
  EXPECT_EQ(back.star(0), (std::vector<unsigned int>{0, 1}));
  EXPECT_EQ(back.star(1), (std::vector<unsigned int>{0}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[i], mesh[i]);
    // The normals read back are unit length; here they are the (0,0,1) that computeNormals wrote.
    EXPECT_FLOAT_EQ(back.getNormal(i).norm(), 1.0f);
  }
}

TEST(TriMeshFile, ReadingIgnoresLayoutAndNormalisesStoredNormals) {
  // Tokens are read whitespace-separated, so line breaks do not matter. The stored normals (0,0,2)
  // and (0,0,−2) are read as (0,0,1) and (0,0,−1).
  std::istringstream is("# 8 # 3 # 3 0 0 0\n1\n0\n0 0 1 0 # 1 0 1 2 # 1 0 0 2 0 0 -2 0 0 0");
  TriMesh<double> mesh;
  mesh.read(is);
  EXPECT_EQ(mesh.getNormal(0)[2], 1.0);
  EXPECT_EQ(mesh.getNormal(1)[2], -1.0);
  EXPECT_EQ(mesh.getNormal(2).norm(), 0.0);  // a zero normal stays zero

  // A normal flag of 0 still leaves the mesh with computed normals, one per vertex, after reading.
  std::istringstream computed("# 8\n# 3\n# 3\n0 0 0\n1 0 0\n0 1 0\n# 1\n0 1 2\n# 0\n");
  TriMesh<double> fresh;
  fresh.read(computed);
  ASSERT_EQ(fresh.getNumNormals(), 3);
  EXPECT_EQ(fresh.getNormal(2)[2], 1.0);
}

TEST(TriMeshFile, MalformedFilesAreRefusedWithTheirName) {
  const struct {
    const char* label;
    const char* text;
  } cases[] = {
      {"index beyond vertices", "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 1\n0 1 3\n# 0\n"},
      {"negative index", "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 1\n0 -1 2\n# 0\n"},
      {"lying triangle count", "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 400000000\n0 1 2\n"},
      {"missing normal flag", "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 1\n0 1 2\n"},
      {"short normals", "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# 0\n# 1\n0 0 1\n"},
      {"text for a count", "# 8\n# 3\n# 3\n0 0 0 \n1 0 0 \n0 1 0 \n# x\n"},
  };
  // Every case is written to the same path and loaded through the constructor that takes a file
  // name, so each error must carry that path.
  const std::string path = tempPath("malformed.tm");
  for (const auto& c : cases) {
    writeFile(path, c.text);
    try {
      // Cases include a triangle count far above the lines present and a file that ends before the
      // normal flag; both must fail as format errors, not reads past the end.
      TriMesh<float> mesh(path);
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const FileFormatError& error) {
      EXPECT_EQ(error.getFile(), path) << c.label;
    }
  }
  std::remove(path.c_str());
}

TEST(TriMeshFile, IntegerMeshRefusesStoredNormals) {
  std::istringstream is("# 8\n# 3\n# 3\n0 0 0\n1 0 0\n0 1 0\n# 1\n0 1 2\n# 1\n0 0 1\n0 0 1\n0 0 1\n");
  TriMesh<int> mesh;
  // Stored normals need real numbers, so an integer mesh throws TypeError when reading them.
  EXPECT_THROW(mesh.read(is), TypeError);
}

TEST(TriMeshStl, FacetsFollowTheGrammar) {
  // The normal is (V1 − V0) × (V2 − V1) as written: for (1,0,0) × (−1,1,0) its y is 0·(−1) − 1·0 = −0.
  TriMesh<float> mesh = oneTriangle();
  mesh.setName("m");
  std::ostringstream os;
  // The facet normal is printed with stream defaults, so the −0 that comes out of a product such
  // as (−1)·0 appears as "-0".
  mesh.export2AsciiSTL(os);
  EXPECT_EQ(os.str(),
            "solid m\n  facet normal 0 -0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n"
            "      vertex 0 1 0\n    endloop\n  endfacet\nendsolid m\n");

  // Face {1,3,2} runs (0,1,0) → (1,0,0) → (1,1,0): (1,−1,0) × (0,1,0) has x = (−1)·0 − 0·1 = −0,
  // hence "-0 0 1".
  TriMesh<float> cap = meshOf<float>({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{3, 1, 0}, {1, 3, 2}});
  cap.setName("cap");
  std::ostringstream capText;
  cap.export2AsciiSTL(capText);
  EXPECT_EQ(capText.str(),
            "solid cap\n  facet normal 0 0 1\n    outer loop\n      vertex 1 0 0\n      vertex 0 1 0\n"
            "      vertex 0 0 0\n    endloop\n  endfacet\n  facet normal -0 0 1\n    outer loop\n"
            "      vertex 0 1 0\n      vertex 1 0 0\n      vertex 1 1 0\n    endloop\n  endfacet\n"
            "endsolid cap\n");

  std::ostringstream bare;
  // An unnamed mesh writes "solid " and "endsolid " with a trailing space, and a mesh with no
  // triangles writes no facets.
  TriMesh<float>(3, 0, 0, 0).export2AsciiSTL(bare);
  EXPECT_EQ(bare.str(), "solid \nendsolid \n");
}

TEST(TriMeshStl, IntegerMeshWritesTheHeaderThenRefuses) {
  TriMesh<int> mesh = meshOf<int>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  std::ostringstream os;
  EXPECT_THROW(mesh.export2AsciiSTL(os), TypeError);
  // The header reaches the stream before the type check throws, so the caller is left with partial
  // output.
  EXPECT_EQ(os.str(), "solid \n");
}

// Reads ASCII STL by its grammar, as an independent tool would, and checks the closed cube survives it.
TEST(TriMeshStl, CubeParsesAsAsciiStl) {
  TriMesh<double> cube = unitCube();
  cube.setName("cube");
  std::ostringstream os;
  cube.export2AsciiSTL(os);
  std::istringstream is(os.str());
  std::string word, name;
  ASSERT_TRUE(is >> word >> name);
  EXPECT_EQ(word, "solid");
  EXPECT_EQ(name, "cube");
  unsigned int facets = 0;
  // Facets are read until a word other than "facet" appears, which must then be the closing
  // "endsolid".
  while (is >> word && word == "facet") {
    double n[3], v[3][3];
    ASSERT_TRUE(is >> word && word == "normal");
    ASSERT_TRUE(is >> n[0] >> n[1] >> n[2]);
    ASSERT_TRUE(is >> word && word == "outer" && is >> word && word == "loop");
    for (auto& vertex : v) {
      ASSERT_TRUE(is >> word && word == "vertex");
      ASSERT_TRUE(is >> vertex[0] >> vertex[1] >> vertex[2]);
    }
    ASSERT_TRUE(is >> word && word == "endloop" && is >> word && word == "endfacet");
    // STL facets are written in triangle order, so facet k is compared with triangle k's corners,
    // coordinate by coordinate.
    const TriangleIndexes& f = cube.getTriangleIndexes(facets);
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(v[c][k], cube[static_cast<int>(f[c])][k]);
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-12);
    // Outward normals: they point away from the cube's centre.
    const double out = (v[0][0] - 0.5) * n[0] + (v[0][1] - 0.5) * n[1] + (v[0][2] - 0.5) * n[2];
    // The first corner of each face lies on that face, so its offset from the centre has a
    // positive component along an outward normal.
    EXPECT_GT(out, 0.0);
    ++facets;
  }
  EXPECT_EQ(word, "endsolid");
  EXPECT_TRUE(is >> name && name == "cube");
  EXPECT_EQ(facets, 12u);
}

TEST(TriMeshMeasures, UnitCube) {
  TriMesh<double> cube = unitCube();
  EXPECT_DOUBLE_EQ(cube.area(), 6.0);
  EXPECT_DOUBLE_EQ(cube.volume(), 1.0);
  // The equivalent radius is that of a sphere of equal volume: (3V / 4π)^(1/3) with V = 1.
  const double radius = std::pow(3.0 / (4.0 * M_PI), 1.0 / 3.0);
  EXPECT_NEAR(cube.equivalentRadius(), radius, 1e-12);

  std::vector<Vector<unsigned int>> reversed;
  for (unsigned int t = 0; t < cube.getNumTriangles(); ++t) {
    const TriangleIndexes& f = cube.getTriangleIndexes(t);
    reversed.push_back(Vector<unsigned int>(std::vector<unsigned int>{f[2], f[1], f[0]}));
  }
  // Reversing each face flips the orientation, so the signed volume becomes −1.
  cube.setTriangles(reversed);
  EXPECT_DOUBLE_EQ(cube.volume(), -1.0);
  // The radius is unchanged at volume −1, so it is taken from the volume's magnitude.
  EXPECT_NEAR(cube.equivalentRadius(), radius, 1e-12);
}

TEST(TriMeshMeasures, MeshWithoutTriangles) {
  TriMesh<double> mesh = meshOf<double>({{0, 0, 0}, {1, 1, 1}}, {});
  EXPECT_EQ(mesh.area(), 0.0);
  // With no triangles, area is 0, but volume throws SizeError.
  try {
    mesh.volume();
    ADD_FAILURE();
  } catch (const SizeError& error) {
    EXPECT_EQ(error.getWhat(), "This vector is empty.");
  }
  Vector<double> out;
  // With no triangles, the nearest vertex stands in for the nearest surface point: (0,0,2) is
  // distance 2 from vertex 0 at the origin.
  EXPECT_DOUBLE_EQ(mesh.closestPoint(Vector<double>(std::vector<double>{0, 0, 2}), out), 2.0);
  EXPECT_EQ(out, mesh[0]);
  EXPECT_FALSE(mesh.contains(Vector<double>(std::vector<double>{0.5, 0.5, 0.5})));
  mesh.computeNormals();
  // A vertex in no triangle gets a zero normal, not a division by zero.
  EXPECT_EQ(mesh.getNormal(1).norm(), 0.0);
}

TEST(TriMeshMeasures, EquivalentRadiusOfAFlatMeshThrowsOne) {
  TriMesh<double> flat(2, 3, 0, 0);
  // A flat, two-dimensional mesh has no volume, and equivalentRadius throws a plain int.
  EXPECT_THROW(flat.equivalentRadius(), int);
}

TEST(TriMeshMeasures, ContainsInsideOnAndOutside) {
  const TriMesh<double> cube = unitCube();
  const struct {
    std::vector<double> p;
    bool inside;
  } cases[] = {{{0.5, 0.5, 0.5}, true},  {{0.2, 0.7, 0.9}, true}, {{2, 0.5, 0.5}, false},
               {{0.5, 0.5, 0}, true},    {{1, 0.3, 0.6}, true},   {{1, 1, 1}, true},
               {{0.5, 0.5, -1e-3}, false}};
  // Points on a face, an edge or the corner (1,1,1) count as inside; 1e-3 below the bottom face
  // counts as outside.
  for (const auto& c : cases) EXPECT_EQ(cube.contains(Vector<double>(c.p)), c.inside) << c.p[0] << c.p[1] << c.p[2];
}

TEST(TriMeshMeasures, ClosestPointOnTheSurface) {
  const TriMesh<double> cube = unitCube();
  Vector<double> out;
  // The nearest point to (0.5,0.5,3) lies on the top face at z = 1, so the distance is 2.
  EXPECT_DOUBLE_EQ(cube.closestPoint(Vector<double>(std::vector<double>{0.5, 0.5, 3}), out), 2.0);
  EXPECT_EQ(out, Vector<double>(std::vector<double>{0.5, 0.5, 1}));
}

TEST(TriMeshMeasures, IntegerMeshRefusesRealGeometry) {
  TriMesh<int> mesh = meshOf<int>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  Vector<int> p(std::vector<int>{0, 0, 0}), out;
  EXPECT_THROW(mesh.contains(p), TypeError);
  EXPECT_THROW(mesh.closestPoint(p, out), TypeError);
  EXPECT_THROW(mesh.area(), TypeError);
  EXPECT_THROW(mesh.smoothNormals(1), TypeError);
  // computeNormals on an integer mesh does not throw; it simply leaves no normals.
  mesh.computeNormals();
  EXPECT_EQ(mesh.getNumNormals(), 0);
  // A mesh with no triangles returns area 0 even for integers, so that case is answered before the
  // type is checked.
  EXPECT_EQ(TriMesh<int>(3, 2, 0, 0).area(), 0);
}

TEST(TriMeshTopology, StarsNeighboursAndRemovals) {
  TriMesh<double> mesh = meshOf<double>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {});
  const std::vector<Vector<unsigned int>> first = {Vector<unsigned int>(std::vector<unsigned int>{4, 1, 2})};
  // Only the last setTriangles counts: vertex 4 is used by this first list alone and ends with an
  // empty star.
  mesh.setTriangles(first);
  const std::vector<Vector<unsigned int>> faces = {
      Vector<unsigned int>(std::vector<unsigned int>{0, 1, 2}), Vector<unsigned int>(std::vector<unsigned int>{0, 2, 3}),
      Vector<unsigned int>(std::vector<unsigned int>{0, 3, 1})};
  mesh.setTriangles(faces);  // the stars describe only this list
  EXPECT_TRUE(mesh.star(4).empty());
  EXPECT_EQ(mesh.star(0), (std::vector<unsigned int>{0, 1, 2}));
  // Neighbours are the other vertices of the triangles in a star, sorted and without repeats.
  EXPECT_EQ(mesh.neighbours(0), (std::vector<unsigned int>{1, 2, 3}));
  EXPECT_EQ(mesh.neighbours(2), (std::vector<unsigned int>{0, 1, 3}));

  mesh.removeTriangle(0);
  // After triangle 0 is removed, the old triangles 1 and 2 are renumbered 0 and 1 in every star.
  EXPECT_EQ(mesh.star(0), (std::vector<unsigned int>{0, 1}));
  EXPECT_EQ(mesh.star(3), (std::vector<unsigned int>{0, 1}));
  // Only two triangles remain, so index 2 is out of range and is refused with ValueError.
  try {
    mesh.removeTriangle(2);
    ADD_FAILURE();
  } catch (const ValueError& error) {
    EXPECT_EQ(error.getWhat(), "Wrong value for removing a Triangle");
    EXPECT_EQ(error.getWhere(), "Vector< unsigned int > TriMesh<T>::removeTriangle(unsigned int i)");
  }

  mesh.remove(4);  // empty star: no triangle goes
  EXPECT_EQ(mesh.getNumTriangles(), 2u);
  mesh.remove(2);  // its triangle goes and vertex 3 becomes vertex 2
  ASSERT_EQ(mesh.getNumTriangles(), 1u);
  // The surviving face {0,3,1} is renumbered to {0,2,1}, because vertex 3 moved down to 2.
  EXPECT_EQ(mesh.getTriangleIndexes(0), (TriangleIndexes{0, 2, 1}));
  EXPECT_EQ(mesh[2], Vector<double>(std::vector<double>{0, 1, 0}));
  EXPECT_EQ(mesh.star(2), (std::vector<unsigned int>{0}));
}

TEST(TriMeshTopology, AddedVerticesHaveEmptyStarsAndDroppedOnesLoseTheirs) {
  TriMesh<double> mesh = meshOf<double>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
  mesh.setTriangles({Vector<unsigned int>(std::vector<unsigned int>{0, 1, 2})});
  // A vertex appended after setTriangles starts with an empty star.
  mesh.append(meshOf<double>({{5, 5, 5}}, {}));
  EXPECT_TRUE(mesh.star(3).empty());
  EXPECT_EQ(mesh.star(2), (std::vector<unsigned int>{0}));
  mesh.setSize(2);
  mesh.setSize(3);
  // Shrinking drops the stars of the cut vertices, and growing again does not bring them back.
  EXPECT_TRUE(mesh.star(2).empty());
}

namespace {

// The stars as plain lists, kept by the rules the mesh documents, to follow the mesh through a run of edits.
class StarModel {
public:
  // A face that names a vertex twice, such as {1,1,7}, lists its triangle twice in that star; the
  // mesh is expected to do the same.
  void set(const std::vector<TriangleIndexes>& faces, unsigned int vertices) {
    stars.assign(vertices, {});
    for (unsigned int t = 0; t < faces.size(); ++t)
      for (unsigned int index : faces[t]) stars[index].push_back(t);
  }
  void shrink(unsigned int n) {
    if (n < stars.size()) stars.resize(n);
  }
  // Removing a triangle drops its entries and moves every higher triangle number down by one, as
  // the mesh renumbers its triangles.
  void removeTriangle(unsigned int t) {
    for (std::vector<unsigned int>& list : stars) {
      std::vector<unsigned int> kept;
      for (unsigned int entry : list)
        if (entry != t) kept.push_back(entry > t ? entry - 1 : entry);
      list.swap(kept);
    }
  }
  // Drops v's star and the triangles of v, which the caller lists in descending order.
  void remove(unsigned int v, const std::vector<unsigned int>& dropped) {
    // Descending order lets each removal leave the numbers of the triangles still to be removed
    // unchanged.
    for (unsigned int t : dropped) removeTriangle(t);
    // Erasing the star shifts the stars of all higher vertices down one place, which matches the
    // vertex renumbering of remove.
    if (v < stars.size()) stars.erase(stars.begin() + v);
  }
  // A vertex beyond the model's list has an empty star, which is the answer expected of the mesh
  // too.
  std::vector<unsigned int> star(unsigned int v) const { return v < stars.size() ? stars[v] : std::vector<unsigned int>(); }

private:
  std::vector<std::vector<unsigned int>> stars;
};

std::vector<unsigned int> trianglesOf(const TriMesh<float>& mesh, unsigned int v) {
  std::vector<unsigned int> found;
  // Counting down yields the triangle numbers in descending order, as StarModel::remove requires.
  for (unsigned int t = mesh.getNumTriangles(); t-- > 0;) {
    const TriangleIndexes& f = mesh.getTriangleIndexes(t);
    if (f[0] == v || f[1] == v || f[2] == v) found.push_back(t);
  }
  return found;
}

void expectStars(const TriMesh<float>& mesh, const StarModel& model, const char* step) {
  // The loop runs one past the last vertex, so star and neighbours are also checked to be empty
  // there.
  for (unsigned int v = 0; v <= static_cast<unsigned int>(mesh.getNumVertices()); ++v) {
    EXPECT_EQ(mesh.star(v), model.star(v)) << step << ", vertex " << v;
    std::vector<unsigned int> around;
    // Expected neighbours come from the model's stars and the mesh's current triangles, so both
    // must agree for the check to pass.
    for (unsigned int t : model.star(v))
      for (unsigned int index : mesh.getTriangleIndexes(t))
        if (index != v) around.push_back(index);
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    EXPECT_EQ(mesh.neighbours(v), around) << step << ", vertex " << v;
  }
}

}  // namespace

// Stars are recorded by setTriangles and read and then only edited: triangles added later stay out of them,
// removals renumber them, a smaller size drops them, and copies carry them, whenever they are first asked for.
TEST(TriMeshTopology, StarsFollowEveryEdit) {
  std::vector<std::vector<float>> points;
  for (int i = 0; i < 8; ++i) points.push_back({float(i), float(i * i % 5), float(i % 3)});
  // Face {1,1,7} names a vertex twice, which tests how duplicates enter a star.
  const std::vector<TriangleIndexes> faces = {{0, 1, 2}, {2, 1, 3}, {3, 4, 2}, {4, 5, 6}, {6, 5, 7}, {1, 1, 7}, {7, 0, 2}};
  TriMesh<float> mesh = meshOf<float>(points, {});
  std::vector<Vector<unsigned int>> list;
  for (const TriangleIndexes& f : faces) list.push_back(Vector<unsigned int>(std::vector<unsigned int>(f.begin(), f.end())));
  StarModel model;

  mesh.setTriangles(list);
  model.set(faces, 8);
  mesh.addTriangle(0, 3, 5);  // not in any star
  mesh.removeTriangle(1);     // before the stars were ever built
  // With triangle 1 gone, the triangle added above becomes triangle 6; it was never in a star, so
  // no star entry changes.
  model.removeTriangle(1);
  expectStars(mesh, model, "removeTriangle");

  // This copy is taken before the later edits, and is checked at the end against stars that saw
  // only the removal of triangle 1.
  const TriMesh<float> copy(mesh);
  mesh.removeTriangle(6);  // the added one
  model.removeTriangle(6);
  expectStars(mesh, model, "an added triangle removed");

  // The triangles of vertex 2 are collected before mesh.remove changes them.
  model.remove(2, trianglesOf(mesh, 2));
  mesh.remove(2);
  expectStars(mesh, model, "remove");
  // After the removal there are seven vertices; shrinking to five drops two stars, and growing
  // back to seven adds empty ones.
  mesh.setSize(5);
  model.shrink(5);
  mesh.setSize(7);
  expectStars(mesh, model, "setSize");

  TriMesh<float> assigned;
  assigned = copy;
  StarModel copied;
  // The copy's expected stars are rebuilt from the original faces with only triangle 1 removed.
  copied.set(faces, 8);
  copied.removeTriangle(1);
  expectStars(copy, copied, "copy");
  expectStars(assigned, copied, "assignment");
}

TEST(TriMeshTopology, RemoveFindsTrianglesWithoutStars) {
  TriMesh<double> mesh = meshOf<double>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
  // With no stars, remove still finds the triangles of vertex 0 by scanning the triangles, and the
  // survivor {1,3,2} is renumbered to {0,2,1}.
  mesh.remove(0);
  ASSERT_EQ(mesh.getNumTriangles(), 1u);
  EXPECT_EQ(mesh.getTriangleIndexes(0), (TriangleIndexes{0, 2, 1}));
}

TEST(TriMeshTopology, TriangleAccessChecksItsNumber) {
  const TriMesh<float> mesh = oneTriangle();
  // triangle(i) builds a Triangle whose corners are the mesh's vertices, so corner 1 equals vertex
  // 1.
  const Triangle<float> t = mesh.triangle(0);
  EXPECT_EQ(t[1], mesh[1]);
  try {
    mesh.triangle(1);
    ADD_FAILURE();
  } catch (const ValueError& error) {
    EXPECT_EQ(error.getWhat(), "Wrong value for searching a Triangle");
  }
  TriMesh<float> bad = oneTriangle();
  // Index 7 is past the three vertices. addTriangle accepts it, but computeNormals and
  // setTriangles refuse such indexes with ValueError.
  bad.addTriangle(0, 1, 7);
  EXPECT_THROW(bad.computeNormals(), ValueError);
  EXPECT_THROW(bad.setTriangles({Vector<unsigned int>(std::vector<unsigned int>{0, 1, 9})}), ValueError);
}

TEST(TriMeshNormals, SmoothingAveragesNeighbours) {
  TriMesh<double> cube = unitCube();
  // smoothNormals leaves the freshly computed normals when the mesh has no stars, whatever the
  // number of passes.
  cube.smoothNormals(0);
  TriMesh<double> reference = unitCube();
  reference.computeNormals();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cube.getNormal(i), reference.getNormal(i));  // no stars: no smoothing
  cube.smoothNormals(3);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cube.getNormal(i), reference.getNormal(i));

  std::vector<Vector<unsigned int>> faces;
  for (unsigned int t = 0; t < cube.getNumTriangles(); ++t) {
    const TriangleIndexes& f = cube.getTriangleIndexes(t);
    faces.push_back(Vector<unsigned int>(std::vector<unsigned int>{f[0], f[1], f[2]}));
  }
  cube.setTriangles(faces);
  // Once stars exist, one pass blends each corner's normal with its neighbours'. The result stays
  // unit length and still points outward.
  cube.smoothNormals(1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(cube.getNormal(i).norm(), 1.0, 1e-12);
    // Each corner's normal still points away from the centre.
    EXPECT_GT((cube[i] - Vector<double>(std::vector<double>{0.5, 0.5, 0.5})).scalarProduct(cube.getNormal(i)), 0.0);
  }
}

// The normals are the unit face normals summed per corner in triangle order, then normalised: bit for bit.
TEST(TriMeshNormals, SumOfUnitFaceNormalsInTriangleOrder) {
  std::vector<std::vector<float>> points;
  for (int i = 0; i < 40; ++i)
    points.push_back({std::sin(0.37f * i) * 3.1f, std::cos(1.3f * i) * 0.7f + i * 0.01f, std::sin(2.9f * i) / (i + 1.5f)});
  std::vector<TriangleIndexes> faces;
  // The indexes come from multiples taken modulo 40 and 39, which scatters the triangles over the
  // vertices with some repeats.
  for (unsigned int t = 0; t < 120; ++t) faces.push_back({t * 7 % 40, (t * 13 + 5) % 40, (t * 29 + 11) % 39});
  faces.push_back({3, 3, 9});   // names a vertex twice
  faces.push_back({4, 4, 4});   // no area
  TriMesh<float> mesh = meshOf<float>(points, faces);
  mesh.computeNormals();
  // The expected normals are computed in a plain loop that adds each triangle's unit normal to its
  // corners in triangle order. A repeated corner is added once per mention.
  std::vector<Vector<float>> sums(40, Vector<float>(std::vector<float>{0, 0, 0}));
  for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t) {
    const Vector<float> u = mesh.triangle(t).normal(true);
    for (unsigned int index : mesh.getTriangleIndexes(t)) sums[index] += u;
  }
  for (unsigned int v = 0; v < 40; ++v) {
    sums[v].normalize();
    // Exact equality holds only if computeNormals adds in the same order, since float addition is
    // not associative.
    EXPECT_EQ(mesh.getNormal(v), sums[v]) << v;
  }
}

TEST(TriMeshNormals, ACornerOfAnotherLengthIsRefusedAsTheVectorsRefuseIt) {
  // Vertex 2 of the second triangle is given another length; vertex 4 too, but no triangle names it.
  for (const std::vector<double>& wrong : {std::vector<double>{1, 1}, std::vector<double>{1, 1, 0, 0}}) {
    SCOPED_TRACE(wrong.size());
    TriMesh<double> mesh =
        meshOf<double>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}}, {{0, 1, 3}, {3, 2, 0}});
    // Vertex 4 is named by no triangle, so its wrong length goes unnoticed by computeNormals.
    mesh[4] = Vector<double>(wrong);
    mesh.computeNormals();
    mesh[2] = Vector<double>(wrong);
    try {
      // Vertex 2 is a corner of the second triangle, so the subtraction of vectors of unequal
      // length throws the Vector error unchanged.
      mesh.computeNormals();
      ADD_FAILURE() << "no error thrown";
    } catch (const SizeError& e) {
      EXPECT_EQ(e.getWhere(), "Vector<T> Vector<T>::operator-(const Vector&) const");
      EXPECT_EQ(e.getWhat(), "Incompatible vector dimensions");
    }
  }
}

TEST(TriMeshNormals, EqualWeightsPerIncidentTriangle) {
  // Vertex 0 is used by a triangle in the plane z = 0 and by one in x = 0: its normal is their bisector.
  TriMesh<double> mesh = meshOf<double>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}}, {{0, 1, 2}, {0, 2, 3}});
  // The second face has five times the area of the first, yet both count equally: (0,0,1) +
  // (1,0,0) normalised gives √0.5 in x and in z.
  mesh.computeNormals();
  EXPECT_NEAR(mesh.getNormal(0)[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(mesh.getNormal(0)[2], std::sqrt(0.5), 1e-12);
  // Vertex 1 is used only by the face in z = 0, so it keeps that face's normal exactly.
  EXPECT_EQ(mesh.getNormal(1), Vector<double>(std::vector<double>{0, 0, 1}));
}

TEST(TriMeshSharing, CopiesShareCoordinatesAndColours) {
  TriMesh<float> mesh = oneTriangle();
  TriMesh<float> copy(mesh);
  // The copy shares the vertex server, so writing through it changes the original.
  copy[1][0] = 7;
  EXPECT_EQ(mesh[1][0], 7);

  // The mesh takes the new colour mesh as its own.
  mesh.setVertexColors(new TriMesh<int>(3, 3, 0, 0));
  TriMesh<int>* colors = mesh.getVertexColors();
  mesh.setVertexColors(colors);  // holding it already: no release
  EXPECT_EQ(mesh.getVertexColors(), colors);
  TriMesh<float> second(mesh);
  // Releasing the colours from mesh leaves them alive for the copy that still shares them.
  mesh.setVertexColors(nullptr);
  EXPECT_FALSE(mesh.hasVertexColors());
  EXPECT_EQ(second.getVertexColors()->getSize(), 3);  // still alive for the copy

  TriMesh<int> wrong(3, 2, 0, 0);
  try {
    // A colour mesh with two vertices against three is refused, and second is left with no colours
    // rather than its previous ones.
    second.setVertexColors(&wrong);
    ADD_FAILURE();
  } catch (const SizeError& error) {
    EXPECT_EQ(error.getWhat(), "The number of colors differs from the number of vertices");
  }
  EXPECT_FALSE(second.hasVertexColors());
}

// A colour mesh has one owner: a mesh handed another mesh's colour mesh takes a copy of it.
TEST(TriMeshSharing, AnotherMeshsColoursAreCopied) {
  TriMesh<float> mesh = oneTriangle();
  mesh.setVertexColors(new TriMesh<int>(3, 3, 0, 0));
  (*mesh.getVertexColors())[2][0] = 9;
  {
    TriMesh<float> other = oneTriangle();
    // Handing over another mesh's colour pointer gives other a copy of that colour mesh, not the
    // same pointer.
    other.setVertexColors(mesh.getVertexColors());
    ASSERT_NE(other.getVertexColors(), mesh.getVertexColors());
    EXPECT_EQ((*other.getVertexColors())[2][0], 9);
  }
  // Destroying other at the end of the block leaves mesh's own colour mesh intact.
  EXPECT_EQ((*mesh.getVertexColors())[2][0], 9);
}

TEST(TriMeshFile, SaveRefusesToOverwriteAndLoadFileNamesTheMesh) {
  const std::string base = tempPath("savedmesh");
  const std::string file = base + ".tm";
  std::remove(file.c_str());
  TriMesh<float> mesh = oneTriangle();
  mesh.computeNormals();
  // A name without ".tm" gets that suffix added.
  mesh.save(base, false);
  try {
    // Saving again with false is refused because the file exists; the error names the file with
    // its suffix.
    mesh.save(base, false);
    ADD_FAILURE();
  } catch (const FileWriteError& error) {
    EXPECT_EQ(error.getWhat(), "File already exists");
    EXPECT_EQ(error.getFile(), file);
  }
  // loadFile returns a Shape that the caller owns and must delete.
  Shape<float>* loaded = Shape<float>::loadFile(file);
  ASSERT_NE(dynamic_cast<TriMesh<float>*>(loaded), nullptr);
  // The loaded mesh is named after the file name without its directory and suffix, and STL export
  // uses that name.
  EXPECT_EQ(loaded->getName(), "savedmesh");
  std::ostringstream stl;
  dynamic_cast<TriMesh<float>*>(loaded)->export2AsciiSTL(stl);
  EXPECT_EQ(stl.str().substr(0, 16), "solid savedmesh\n");
  // Text, normals included, round-trips unchanged through save and load.
  EXPECT_EQ(written(*dynamic_cast<TriMesh<float>*>(loaded)), written(mesh));
  delete loaded;
  std::remove(file.c_str());
}

// Normals of a large mesh are summed on several threads, in slices of triangles; each vertex must still take
// its triangles' normals in triangle order, to the bit. Bands of a stack touch a narrow window of vertices per
// slice, scattered triangles touch all of them: both are compared with one plain loop.
TEST(TriMeshNormals, LargeMeshesSumInTriangleOrder) {
  const int n = 30000;
  for (bool scattered : {false, true}) {
    TriMesh<float> mesh(3, n, 0, 0);
    for (int i = 0; i < n; ++i) {
      mesh[i][0] = std::cos(0.01f * static_cast<float>(i)) * (1 + 0.001f * static_cast<float>(i % 97));
      mesh[i][1] = std::sin(0.013f * static_cast<float>(i));
      mesh[i][2] = 0.0007f * static_cast<float>(i);
    }
    for (unsigned int t = 0; t < 150000; ++t) {
      // In bands, five consecutive triangles share a base vertex, so each slice of triangles
      // touches a narrow window of vertices. Multiplying by 7919 modulo n spreads the scattered
      // ones over the whole mesh.
      const unsigned int a = scattered ? (t * 7919u) % n : (t / 5) % n;
      mesh.addTriangle(a, (a + 1 + t % 3) % n, (a + 5 + (scattered ? t % 1000 : 0)) % n);
    }
    mesh.computeNormals();
    std::vector<float> sums(3 * n, 0.f);
    for (unsigned int t = 0; t < mesh.getNumTriangles(); ++t) {
      const TriangleIndexes& v = mesh.getTriangleIndexes(t);
      float u[3];
      // crossNormal works on the raw coordinates and, with true, writes the unit normal into u; it
      // is the same face normal computeNormals is expected to add.
      Triangle<float>::crossNormal(mesh[v[0]].data(), mesh[v[1]].data(), mesh[v[2]].data(), true, u);
      for (unsigned int index : v)
        for (int c = 0; c < 3; ++c) sums[3 * index + c] += u[c];
    }
    int differing = 0;
    for (int i = 0; i < n; ++i) {
      Vector<float> expected(3);
      for (int c = 0; c < 3; ++c) expected[c] = sums[3 * i + c];
      expected.normalize();
      // Each coordinate is compared exactly, so any change in summation order across threads shows
      // up as a count above zero.
      for (int c = 0; c < 3; ++c) differing += mesh.getNormal(static_cast<unsigned int>(i))[c] != expected[c];
    }
    EXPECT_EQ(differing, 0) << (scattered ? "scattered" : "bands");
  }
}
