/*
 * Exercises QuadMesh<double>, a stack of levels that all have the same number of columns. The
 * tests cover the width rule on construction and insertion, and the caps built at each end
 * together with what insertion, arithmetic, copying, extending and saving do to them. They also
 * cover the column shift found by match and findMatch, the mean and variance over several meshes,
 * vertex colours drawn from a colormap, and conversion to triangles. The helpers below build
 * fixtures: tube gives rings on circles, ring gives a curve of chosen width, Ramp a 256-entry
 * colormap and row a one-row matrix.
 */
#include "geometry/quadmesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/exception.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "geometry/shapeset.h"
#include "shapetesting.h"

using shapetesting::vec;

namespace {

// A grid of `height` rings of `width` vertices on circles of radius `radius` about (1, 2, level).
QuadMesh<double> tube(int height, int width, bool open, double radius = 2.0) {
  QuadMesh<double> mesh(3, height, width, 0, 0, open);
  for (int i = 0; i < height; ++i)
    for (int j = 0; j < width; ++j) {
      // Column j sits at angle 2πj/width on every level, and level i sits at z = i; for example,
      // width 4 and j = 1 give (1, 2 + radius, i). Each ring's centroid is therefore (1, 2, i),
      // which the cap test measures against.
      const double a = 2 * M_PI * j / width;
      mesh.level(i)[j] = vec<double>({1 + radius * std::cos(a), 2 + radius * std::sin(a), double(i)});
    }
  return mesh;
}

Curve<double> ring(int width, double z) {
  Curve<double> c(3, width, 0, 0, false);
  // Vertex j is (j, j², z), a curve rather than a circle; the tests that use it look only at its
  // width.
  for (int j = 0; j < width; ++j) c[j] = vec<double>({double(j), double(j * j), z});
  return c;
}

// Stands in for the image library's colormap: entry k is (k, 255 − k, 7).
struct Ramp {
  Ramp() {
    for (int k = 0; k < 256; ++k) {
      red[k] = static_cast<unsigned char>(k);
      green[k] = static_cast<unsigned char>(255 - k);
      blue[k] = 7;
    }
  }
  int getSize() const { return size; }
  const unsigned char* getRed() const { return red; }
  const unsigned char* getGreen() const { return green; }
  const unsigned char* getBlue() const { return blue; }
  // The reported size is a public field separate from the fixed arrays, so a test can claim a
  // 16-entry map and expect buildVertexColors to refuse it.
  int size = 256;
  unsigned char red[256], green[256], blue[256];
};

template <class T>
Matrix<T> row(std::vector<T> values) {
  Matrix<T> m(1, static_cast<unsigned int>(values.size()));
  for (std::size_t j = 0; j < values.size(); ++j) m(0, static_cast<int>(j)) = values[j];
  return m;
}

}  // namespace

TEST(QuadMesh, GridInvariantOnConstructionAndInsertion) {
  // A stack with no levels yields width 0; the first ring then fixes the width at 4, and a 5-wide
  // second ring makes construction from the stack throw.
  CurveStack<double> stack(3, 0, 0, 0, 0, false);
  EXPECT_EQ(QuadMesh<double>(stack).getWidth(), 0);
  stack.append(ring(4, 0));
  EXPECT_EQ(QuadMesh<double>(stack).getWidth(), 4);
  stack.append(ring(5, 1));
  shapetesting::expectError<SizeError>([&] { QuadMesh<double> m(stack); },
                                       "QuadMesh<T>::QuadMesh(const Curvestack<T>&)",
                                       "Curve size is not constant along the curve stack");

  QuadMesh<double> mesh;
  // A default mesh takes its width from the first curve added (6 here); after that, a 5-wide
  // prepend is refused and the height stays 1.
  mesh.append(ring(6, 0));
  EXPECT_EQ(mesh.getWidth(), 6);
  shapetesting::expectError<SizeError>([&] { mesh.prepend(ring(5, 0)); }, "void QuadMesh<T>::prepend(const Curve<T>&)",
                                       "Incompatible curve size");
  EXPECT_EQ(mesh.getHeight(), 1);
  EXPECT_EQ(mesh.getShapeType(), CLOSED_QUAD_MESH);
  EXPECT_EQ(tube(2, 3, true).getShapeType(), OPEN_QUAD_MESH);
}

TEST(QuadMesh, InsertionDropsTheCapAtItsSide) {
  const struct {
    int pos;
    bool begin, end;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, true}, {3, true, false}};
  for (const auto& c : cases) {
    QuadMesh<double> mesh = tube(3, 5, false);
    mesh.buildCaps();
    mesh.insert(c.pos, ring(5, 9));
    EXPECT_EQ(mesh.hasBeginCap(), c.begin) << c.pos;
    EXPECT_EQ(mesh.hasEndCap(), c.end) << c.pos;
    EXPECT_EQ(mesh.getExtensions().getSize(), int(c.begin) + int(c.end));
  }
}

TEST(QuadMesh, MatchFindsTheColumnShift) {
  QuadMesh<double> mesh = tube(3, 7, false);
  QuadMesh<double> rotated = tube(3, 7, false);
  rotated.detach();
  // Each ring of rotated now starts three columns on, so rotated's column k holds mesh's column (k
  // + 3) mod 7, and 4 + 3 wraps to 0.
  for (int i = 0; i < 3; ++i) rotated.level(i).setOrigin(3);
  EXPECT_EQ(mesh.findMatch(tube(3, 7, false)), 0u);
  mesh.buildCaps();
  mesh.setVertexColors(new QuadMesh<int>(3, 3, 7, 0, 0, false));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 7; ++j) mesh.getVertexColors()->level(i)[j] = vec<int>({j, 0, 0});
  EXPECT_EQ(rotated.match(mesh), 4u);  // rotated's column 4 is mesh's column 0
  // match rearranges the mesh it is called on: rotated was realigned to mesh by the previous call,
  // so no shift is left.
  EXPECT_EQ(mesh.match(rotated), 0u);
  QuadMesh<double> fresh = tube(3, 7, false);
  fresh.buildCaps();
  fresh.setVertexColors(new QuadMesh<int>(*mesh.getVertexColors()));
  EXPECT_EQ(fresh.match(rotated), 0u);
  EXPECT_EQ(mesh.findMatch(rotated), 0u);

  QuadMesh<double> shifted = tube(3, 7, false);
  shifted.buildCaps();
  shifted.setVertexColors(new QuadMesh<int>(*mesh.getVertexColors()));
  QuadMesh<double> target = tube(3, 7, false);
  target.detach();
  for (int i = 0; i < 3; ++i) target.level(i).setOrigin(2);
  // After matching, shifted's rings coincide with target's, and the colours and the begin cap turn
  // with them: column j now carries colour (j + 2) % 7, so j = 6 carries 1.
  EXPECT_EQ(shifted.match(target), 2u);
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(shifted.level(1)[j], target.level(1)[j]);
    EXPECT_EQ(shifted.getVertexColors()->level(0)[j][0], (j + 2) % 7);
  }
  EXPECT_NEAR(shifted.getBeginCap()->level(0)[0][0], target.level(0)[0][0], 1e-12);

  // An open and a closed mesh cannot be matched (TypeError), widths 7 and 6 give SizeError, and
  // width 1 admits only shift 0.
  EXPECT_THROW(mesh.findMatch(tube(3, 7, true)), TypeError);
  shapetesting::expectError<SizeError>([&] { mesh.findMatch(tube(3, 6, false)); },
                                       "unsigned int QuadMesh::findMatch(const QuadMesh&) const",
                                       "Incompatible mesh dimensions");
  EXPECT_EQ(tube(2, 1, false).findMatch(tube(2, 1, false)), 0u);
}

TEST(QuadMesh, ArithmeticAndMean) {
  QuadMesh<double> a = tube(2, 4, false, 1.0), b = tube(2, 4, false, 3.0), c = tube(2, 4, false, 5.0);
  a.detach();
  b.detach();
  c.detach();
  a.buildCaps();
  b.buildCaps();
  c.buildEndCap();
  std::vector<const QuadMesh<double>*> list = {&a, &b, &c};
  const QuadMesh<double> average = QuadMesh<double>::mean(list);
  // Column 0 lies at x = 1 + r for radii 1, 3 and 5, that is 2, 4 and 6, whose mean is 4.
  EXPECT_NEAR(average.level(0)[0][0], 1 + 3.0, 1e-12);
  // A cap survives averaging only when every input has it: c lacks a begin cap, while all three
  // have an end cap. No input has colours, so neither does the mean.
  EXPECT_FALSE(average.hasBeginCap());
  EXPECT_TRUE(average.hasEndCap());
  EXPECT_FALSE(average.hasVertexColors());
  EXPECT_NEAR(a.level(0)[0][0], 2.0, 1e-12);  // the inputs are untouched
  std::vector<const QuadMesh<double>*> none;
  EXPECT_EQ(QuadMesh<double>::mean(none).getHeight(), 0);

  const Matrix<double> variance = QuadMesh<double>::varianceMap(average, list);
  // At any vertex the three inputs lie 2, 0 and 2 from the mean ring of radius 3, so the mean
  // squared distance is 8/3; an empty list, unlike for mean, throws.
  EXPECT_NEAR(variance(1, 0), (4.0 + 0.0 + 4.0) / 3, 1e-12);
  EXPECT_THROW(QuadMesh<double>::varianceMap(average, none), SizeError);

  QuadMesh<double> tall = tube(3, 4, false);
  shapetesting::expectError<SizeError>([&] { a += tall; }, "void QuadMesh<T>::operator+=(const QuadMesh&)",
                                       "Incompatible mesh heights");
  EXPECT_NEAR(a.level(0)[0][0], 2.0, 1e-12);
  a -= c;  // c has no begin cap: a's goes
  EXPECT_FALSE(a.hasBeginCap());
  EXPECT_TRUE(a.hasEndCap());
  // A Curve passed as a generic shape fails the cast to a mesh, which surfaces as std::bad_cast; a
  // width mismatch (4 against 3) throws one of the library's Exception types.
  EXPECT_THROW(a += Curve<double>(), std::bad_cast);
  QuadMesh<double> narrow = tube(2, 3, false);
  EXPECT_THROW(a += narrow, Exception);
}

TEST(QuadMesh, VertexColours) {
  const struct {
    std::vector<double> values;
    std::vector<int> red;
  } cases[] = {{{0, 1, 2}, {0, 127, 255}}, {{5, 5, 5}, {0, 0, 0}}, {{2, NAN, 0}, {255, 0, 0}}};
  for (const auto& c : cases) {
    const QuadMesh<int> colors = QuadMesh<double>::buildVertexColors(row(c.values), Ramp());
    ASSERT_EQ(colors.getWidth(), 3);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(colors.level(0)[j], vec<int>({c.red[j], 255 - c.red[j], 7})) << j;
    }
  }
  const QuadMesh<int> integer = QuadMesh<int>::buildVertexColors(row<int>({0, 1, 2}), Ramp());
  // With int values the middle value lands on entry 0, not on 127 as with double.
  EXPECT_EQ(integer.level(0)[1][0], 0);
  EXPECT_EQ(integer.level(0)[2][0], 255);
  Ramp small;
  small.size = 16;
  EXPECT_THROW(QuadMesh<double>::buildVertexColors(row<double>({0, 1}), small), SizeError);

  QuadMesh<double> mesh = tube(1, 3, false);
  QuadMesh<int> colors = QuadMesh<double>::buildVertexColors(row<double>({0, 1, 2}), Ramp());
  mesh.setVertexColors(new QuadMesh<int>(colors));
  EXPECT_TRUE(mesh.hasVertexColors());
  mesh.setVertexColors(mesh.getVertexColors());  // its own: kept, not freed
  EXPECT_TRUE(mesh.hasVertexColors());
  QuadMesh<int> wide(3, 1, 4, 0, 0, false);
  // wide has 4 columns against the mesh's 3, and after the refusal the mesh has no colours at all,
  // so the earlier colour mesh is not kept.
  shapetesting::expectError<SizeError>([&] { mesh.setVertexColors(&wide); }, "void QuadMesh<T>::setVertexColors(...)",
                                       "Incompatible color array dimensions");
  EXPECT_FALSE(mesh.hasVertexColors());
}

// A colour mesh has one owner: a mesh handed another mesh's colour mesh takes a copy of it.
TEST(QuadMesh, AnotherMeshsColoursAreCopied) {
  QuadMesh<double> mesh = tube(1, 3, false);
  mesh.setVertexColors(new QuadMesh<int>(QuadMesh<double>::buildVertexColors(row<double>({0, 1, 2}), Ramp())));
  {
    QuadMesh<double> other = tube(1, 3, false);
    other.setVertexColors(mesh.getVertexColors());
    ASSERT_NE(other.getVertexColors(), mesh.getVertexColors());
    EXPECT_EQ(other.getVertexColors()->level(0)[2], vec<int>({255, 0, 7}));
  }
  // other is gone by now, and mesh's colours must still read the same, which holds only if other
  // released just its own copy.
  EXPECT_EQ(mesh.getVertexColors()->level(0)[2], vec<int>({255, 0, 7}));
}

TEST(QuadMesh, ToTriMesh) {
  EXPECT_EQ(tube(1, 5, false).toTriMesh(false).getNumTriangles(), 0u);
  EXPECT_EQ(tube(1, 5, false).toTriMesh(false).getSize(), 5);
  // Each band of quads gives two triangles per quad: open 3×4 has 3 quads per band (12 triangles),
  // and closed adds the quad joining the last column to the first (16).
  EXPECT_EQ(tube(3, 4, true).toTriMesh(false).getNumTriangles(), 12u);
  EXPECT_EQ(tube(3, 4, false).toTriMesh(false).getNumTriangles(), 16u);
  const TriMesh<double> small = tube(2, 3, false).toTriMesh(true);
  ASSERT_EQ(small.getNumTriangles(), 6u);
  // A vertex's index is level × width + column, so level 1, column 1 is 4. The last triangle, {5,
  // 0, 3}, closes the ring from column 2 back to column 0.
  EXPECT_EQ(small.getTriangleIndexes(0), (TriangleIndexes{0, 1, 3}));
  EXPECT_EQ(small.getTriangleIndexes(5), (TriangleIndexes{5, 0, 3}));
  EXPECT_EQ(small[4], tube(2, 3, false).level(1)[1]);
  EXPECT_THROW(QuadMesh<int>(3, 2, 2, 0, 0, false).toTriMesh(false), TypeError);
}

TEST(QuadMeshCaps, NarrowTowardsTheCentroid) {
  QuadMesh<double> mesh = tube(5, 12, false, 2.0);
  // The expected radius ratio on each of the ten cap levels, from the ring itself (1) down to 0.01
  // at the tip; with radius 2, the tip lies 0.02 from the centroid.
  const double factors[] = {1, 0.9434, 0.8831, 0.8183, 0.7479, 0.6700, 0.5816, 0.4767, 0.3400, 0.01};
  mesh.buildCaps();
  const QuadMesh<double>* cap = mesh.getBeginCap();
  ASSERT_EQ(cap->getHeight(), 10);
  ASSERT_EQ(cap->getWidth(), 12);
  for (int k = 0; k < 10; ++k) {
    const double r = cap->level(k)[3].distance(vec<double>({1, 2, 0}));
    EXPECT_NEAR(r, 2.0 * factors[k], 1e-4) << k;
  }
  EXPECT_NE(cap->getServer(), mesh.getServer());
  EXPECT_EQ(mesh.getExtensions().getSize(), 2);
  EXPECT_EQ(mesh.getExtensions()[0], mesh.getBeginCap());
  // Rebuilding the begin cap replaces the old one instead of adding a third extension, and the new
  // one is stored last.
  mesh.buildBeginCap();
  EXPECT_EQ(mesh.getExtensions().getSize(), 2);
  EXPECT_EQ(mesh.getExtensions()[1], mesh.getBeginCap());
  EXPECT_TRUE(mesh.hasAllCaps());

  const QuadMesh<double> copy(mesh);
  EXPECT_TRUE(copy.hasAllCaps());
  EXPECT_NE(copy.getEndCap(), mesh.getEndCap());

  mesh.extendToCaps();
  // Each cap adds nine levels, because its first level coincides with the end ring and is not
  // repeated: 9 + 5 + 9 = 23. Level 0 is the begin cap's tip, levels 9 and 13 are the old first
  // and last rings, and level 22 is the end cap's tip at (1, 2, 4).
  EXPECT_EQ(mesh.getHeight(), 23);
  EXPECT_FALSE(mesh.hasAnyCap());
  EXPECT_EQ(mesh.getExtensions().getSize(), 0);
  EXPECT_NEAR(mesh.level(0)[0].distance(vec<double>({1, 2, 0})), 0.02, 1e-12);
  EXPECT_EQ(mesh.level(9)[5], tube(5, 12, false).level(0)[5]);
  EXPECT_EQ(mesh.level(13)[5], tube(5, 12, false).level(4)[5]);
  EXPECT_NEAR(mesh.level(22)[0].distance(vec<double>({1, 2, 4})), 0.02, 1e-12);
}

TEST(QuadMeshCaps, OnlyClosedMeshesWithLevels) {
  // An open mesh quietly gets no caps, while an empty mesh throws, and the error names
  // buildBeginCap even though buildCaps was called.
  QuadMesh<double> open = tube(2, 4, true);
  open.buildCaps();
  EXPECT_FALSE(open.hasAnyCap());
  QuadMesh<double> empty;
  shapetesting::expectError<SizeError>([&] { empty.buildCaps(); }, "void QuadMesh<T>::buildBeginCap()",
                                       "This mesh contains no contour");
  QuadMesh<double> one = tube(2, 4, false);
  one.buildEndCap();
  EXPECT_TRUE(one.hasAnyCap());
  EXPECT_FALSE(one.hasAllCaps());
  QuadMesh<int> integer(3, 2, 4, 0, 0, false);
  EXPECT_THROW(integer.buildBeginCap(), TypeError);
}

TEST(QuadMeshFile, CapsAndColoursAreNotStored) {
  const std::string base = ::testing::TempDir() + "quad";
  for (bool open : {false, true}) {
    const std::string file = base + ".qm";
    // Saving with false is refused when the file exists, so any leftover from an earlier run or
    // loop pass is removed first.
    std::remove(file.c_str());
    QuadMesh<double> mesh = tube(3, 4, open);
    mesh.buildCaps();
    mesh.save(base, false);
    Shape<double>* loaded = Shape<double>::loadFile(file);
    QuadMesh<double>* back = dynamic_cast<QuadMesh<double>*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->isOpen(), open);
    EXPECT_EQ(back->getHeight(), 3);
    EXPECT_FALSE(back->hasAnyCap());
    delete loaded;
    std::remove(file.c_str());
  }
}
