/*
 * Checks shared Shape behaviour through Vertices, Curve and VertexStack. Copies and assignment
 * share the vertex server but not the name or extensions, and arithmetic demands the same kind,
 * space and size. The tests also cover scaling, translation and matrix products, flattening to a
 * vector and back, bounding boxes, and the dump of an empty shape. Errors are matched by type,
 * location and message through expectError, and twoPoints gives the 2-D points (1, 2) and (3, 4).
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "foundation/sizeerror.h"
#include "foundation/usageerror.h"
#include "geometry/boundingbox.h"
#include "geometry/curve.h"
#include "geometry/shapeset.h"
#include "geometry/vertexstack.h"
#include "linalg/tovelmatrix.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

Vertices<double> twoPoints() {
  return withPoints<Vertices<double>, double>(2, {{1, 2}, {3, 4}});
}

}  // namespace

TEST(Shape, CopySharesServerButNotNameOrExtensions) {
  Vertices<double> a = twoPoints();
  Vertices<double> cap = twoPoints();
  a.setName("a");
  a.getExtensions().addShape(&cap, false);
  // The copy shares a's server, which raises its reference count to 2.
  Vertices<double> copy(a);
  EXPECT_EQ(copy.getServer(), a.getServer());
  EXPECT_EQ(a.getServer()->getRefs(), 2);
  EXPECT_EQ(copy.getName(), "");
  EXPECT_FALSE(copy.hasExtensions());
  EXPECT_TRUE(a.hasExtensions());
  // cap is destroyed before a, so it is taken out of a's extensions first.
  a.getExtensions().removeShape(&cap);
}

TEST(Shape, AssignmentKeepsTheTargetsName) {
  Vertices<double> a = twoPoints(), b = twoPoints();
  a.setName("a");
  b.setName("b");
  // Assigning through the base reference takes b's server but keeps a's own name.
  Shape<double>& target = a;
  target = b;
  EXPECT_EQ(a.getName(), "a");
  EXPECT_EQ(a.getServer(), b.getServer());
}

TEST(Shape, AdditionNeedsTheSameKindSpaceAndSize) {
  Vertices<double> v = twoPoints();
  Curve<double> c(v, false);
  // A Curve built from the same points is still a different kind of shape.
  expectError<UsageError>([&] { v += c; }, "void Shape<T>::operator+=(const Shape&)",
                          "Shapes are not compatible for addition");
  expectError<UsageError>([&] { v -= c; }, "void Shape<T>::operator-=(const Shape&)",
                          "Shapes are not compatible for addition");
  Vertices<double> w = twoPoints();
  v += w;
  EXPECT_EQ(v[1], vec<double>({6, 8}));
  v -= w;
  EXPECT_EQ(v[1], vec<double>({3, 4}));
}

TEST(Shape, AdditionOfDifferentVertexLengthsFailsAfterEarlierVertices) {
  Vertices<double> v = twoPoints(), w = twoPoints();
  w[1] = vec<double>({1, 1, 1});
  // Addition goes vertex by vertex, so vertex 0 has already become (2, 4) when the three-long
  // vertex 1 throws, and nothing is rolled back.
  expectError<SizeError>([&] { v += w; }, "void Vector<T>::operator+=(const Vector&)", "Incompatible vector dimensions");
  EXPECT_EQ(v[0], vec<double>({2, 4}));
}

TEST(Shape, ScaleChecksTheNumberOfScalesEvenWhenEmpty) {
  Vertices<float> empty(2, 0, 0, 0);
  // The number of scales is checked against the space even when there are no vertices.
  empty.scale(vec<float>({2, 3}));
  expectError<SizeError>([&] { empty.scale(vec<float>({2})); }, "void Shape<T>::scale(const Vector<T>&)",
                         "Incorrect number of scales");
  Vertices<float> v = withPoints<Vertices<float>, float>(2, {{1, 2}});
  v.scale(vec<float>({2, 3}));
  EXPECT_EQ(v[0], vec<float>({2, 6}));
  v.scale(0.5f);
  EXPECT_EQ(v[0], vec<float>({1, 3}));
}

TEST(Shape, TranslateMultiplyAndCenter) {
  Vertices<double> v = twoPoints();
  v.translate(vec<double>({1, -1}));
  EXPECT_EQ(v[0], vec<double>({2, 1}));
  Matrix<double> swap(2, 2);
  swap(0, 0) = 0, swap(0, 1) = 1, swap(1, 0) = 1, swap(1, 1) = 0;
  v.multiply(swap);
  EXPECT_EQ(v[0], vec<double>({1, 2}));
  // After the translate and the swap the points are (1, 2) and (3, 4), and their mean (2, 3) is
  // subtracted.
  v.center();
  EXPECT_EQ(v[0], vec<double>({-1, -1}));
  Matrix<double> wide(2, 3);
  expectError<SizeError>([&] { v.multiply(wide); }, "Vector<T> Matrix<T>::operator*(const Vector<T>&)",
                         "Incompatible vector and matrix dimensions");
}

TEST(Shape, DivisionReachesExtensionsButMultiplicationDoesNot) {
  // Multiplication leaves the extension at 4, but division reaches it: 8 × 2 = 16, then 16 / 2 = 8
  // and the cap's 4 / 2 = 2.
  Vertices<int> v = withPoints<Vertices<int>, int>(1, {{8}});
  Vertices<int> cap = withPoints<Vertices<int>, int>(1, {{4}});
  v.getExtensions().addShape(&cap, false);
  v *= 2;
  EXPECT_EQ(v[0][0], 16);
  EXPECT_EQ(cap[0][0], 4);
  v /= 2;
  EXPECT_EQ(v[0][0], 8);
  EXPECT_EQ(cap[0][0], 2);
  v.getExtensions().removeShape(&cap);
}

TEST(Shape, VectorRoundTripOverAStack) {
  VertexStack<double> s(2, 2, 2, 0, 0);
  for (int i = 0; i < 4; ++i) s[i / 2][i % 2] = vec<double>({double(i), double(10 * i)});
  const Vector<double> x = s.toVector();
  // The vector is laid out level by level, vertex by vertex, coordinate by coordinate; s[1][1] =
  // (3, 30) becomes (6, 60) after fromVector(x * 2).
  EXPECT_EQ(x, vec<double>({0, 0, 1, 10, 2, 20, 3, 30}));
  s.fromVector(x * 2.0);
  EXPECT_EQ(s[1][1], vec<double>({6, 60}));
  expectError<UsageError>([&] { s.fromVector(vec<double>({1})); }, "void Shape<T>::fromVector(const Vector<T>&)",
                          "Size mismatch between this shape and the argument vector");
}

TEST(Shape, BoundingBoxOfVertices) {
  Vertices<float> v = withPoints<Vertices<float>, float>(2, {{1, 5}, {-1, 7}, {3, 6}});
  BoundingBox<float> box = v.boundingBox();
  // The corners are the per-axis minimum and maximum: x from −1 to 3, y from 5 to 7.
  EXPECT_EQ(box.getVertex1(), vec<float>({-1, 5}));
  EXPECT_EQ(box.getVertex2(), vec<float>({3, 7}));
  Vertices<float> empty(3, 0, 0, 0);
  // With no vertices the box is the zero vector of the shape's space, which has length 0 when
  // there is no space.
  EXPECT_EQ(empty.boundingBox().getVertex1(), vec<float>({0, 0, 0}));
  Vertices<float> none;
  EXPECT_EQ(none.boundingBox().getVertex2().getSize(), 0);
}

TEST(Shape, FlatWalksRefuseAVertexOfAnotherLength) {
  // These walks read or write `space` coordinates of every vertex; a slot given a vector of another length,
  // shorter or longer, first or later in the walk, is refused before it is read past its end.
  const struct {
    const char* where;
    std::function<void(Vertices<double>&)> walk;
  } walks[] = {
      {"Vector<T> Shape<T>::toVector() const", [](Vertices<double>& v) { v.toVector(); }},
      {"void Shape<T>::fromVector(const Vector<T>&)",
       [](Vertices<double>& v) { v.fromVector(vec<double>({1, 2, 3, 4, 5, 6, 7, 8, 9})); }},
      {"void Shape<T>::scale(const Vector<T>&)", [](Vertices<double>& v) { v.scale(vec<double>({1, 2, 3})); }},
      {"void Shape<T>::scale(const Vector<T>&)", [](Vertices<double>& v) { v.scale(2.0); }},
      {"BoundingBox<T> Shape<T>::boundingBox() const", [](Vertices<double>& v) { v.boundingBox(); }},
  };
  for (const auto& w : walks)
    for (int position : {0, 1})
      for (const Vector<double>& wrong : {vec<double>({7, 7}), vec<double>({7, 7, 7, 7})}) {
        SCOPED_TRACE(std::string(w.where) + " at " + std::to_string(position) + ", " +
                     std::to_string(wrong.getSize()) + " long");
        Vertices<double> v = withPoints<Vertices<double>, double>(3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        v[position] = wrong;
        // Shorter and longer slots, first or second, all throw from the walk itself.
        expectError<SizeError>([&] { w.walk(v); }, w.where, "A vertex has another length than the shape's space");
      }
}

TEST(Shape, DumpOfUnnamedShapeWithoutServer) {
  Vertices<float> v;
  std::ostringstream os;
  // The qualified call runs the base print, not an override, here on an unnamed shape with a null
  // server.
  static_cast<const Shape<float>&>(v).Shape<float>::print("", os);
  EXPECT_EQ(os.str(), "Shape: \n Server: (nil)\n");
}
