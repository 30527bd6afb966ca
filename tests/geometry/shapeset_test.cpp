/*
 * Exercises ShapeSet<double> through its public calls: adding, removing and clearing entries with
 * their reference flags, taking the reference subset and a clone, averaging entries of one shape
 * type, and saving each entry to its own file. Each test builds its own set. The two save tests
 * make a temporary directory and remove it at the end; the second also moves the current directory
 * there and back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/filewriteerror.h"
#include "foundation/usageerror.h"
#include "geometry/curve.h"
#include "geometry/shapeset.h"
#include "shapetesting.h"

using shapetesting::expectError;
using shapetesting::vec;
using shapetesting::withPoints;

namespace {

// Builds a one-dimensional Vertices on the heap from a list of points, each inner list being one
// point.
Vertices<double>* points(std::initializer_list<std::initializer_list<double>> p) {
  return new Vertices<double>(withPoints<Vertices<double>, double>(1, p));
}

}  // namespace

TEST(ShapeSet, ListingWithoutOwnership) {
  ShapeSet<double> set;
  Vertices<double>* a = points({{1}});
  // An empty set answers false to both checks, so neither holds vacuously.
  EXPECT_FALSE(set.onlyReference());
  EXPECT_FALSE(set.onlyShapeType(VERTICES));
  set.addShape(a, true);
  set.addShape(nullptr, false);
  set.addShape(a, false);
  EXPECT_EQ(set.getSize(), 3);
  // Three entries, one of them null and a listed twice, give a vertex count of 2.
  EXPECT_EQ(set.numVertices(), 2);
  // Only one listing of a goes, the one at index 0, so the null slot moves to the front and the
  // remaining a is the one added with false.
  set.removeShape(a);
  EXPECT_EQ(set.getSize(), 2);
  EXPECT_EQ(set[0], nullptr);
  EXPECT_FALSE(set.isReference(1));
  Vertices<double> stray;
  set.removeShape(&stray);  // not listed: nothing changes
  EXPECT_EQ(set.getSize(), 2);
  set.addShape(points({}), true);
  set.setName("kept");
  // clear empties the list but leaves the name as it was.
  set.clear();
  EXPECT_EQ(set.getSize(), 0);
  EXPECT_EQ(set.getName(), "kept");
}

TEST(ShapeSet, ReferenceSubsetAndClone) {
  ShapeSet<double> set;
  Vertices<double> a = withPoints<Vertices<double>, double>(1, {{1}});
  Curve<double> c(a, true);
  set.setName("s");
  set.addShape(&a, true);
  set.addShape(nullptr, true);
  set.addShape(&c, false);
  // Only the entries added with true go into the subset, the null slot included, and the subset
  // does not take the name.
  const ShapeSet<double> refs = set.referenceShapeSet();
  EXPECT_EQ(refs.getSize(), 2);
  EXPECT_EQ(refs.getName(), "");
  // The clone keeps the name and the null slots, and gives the entry added with false a new object
  // of the same shape type.
  ShapeSet<double>* copy = set.clone();
  EXPECT_EQ(copy->getName(), "s");
  EXPECT_EQ((*copy)[1], nullptr);
  EXPECT_NE((*copy)[2], &c);
  EXPECT_EQ((*copy)[2]->getShapeType(), OPEN_CURVE);
  EXPECT_FALSE(copy->isReference(2));
  copy->clear();
  delete copy;
  EXPECT_TRUE(ShapeSet<double>().referenceShapeSet().getSize() == 0);
}

TEST(ShapeSet, Average) {
  ShapeSet<double> set;
  EXPECT_EQ(set.average(), nullptr);
  Vertices<double>* a = points({{1}, {2}});
  Vertices<double>* b = points({{3}, {6}});
  set.addShape(a, false);
  set.addShape(b, false);
  Shape<double>* mean = set.average();
  // Point 1 of the mean is (2 + 6) / 2 = 4.
  EXPECT_EQ((*mean)[vec<unsigned int>({1})][0], 4);
  EXPECT_EQ((*a)[1][0], 2);  // the first entry is not changed by the sums
  delete mean;
  set.addShape(new Curve<double>(*a, false), false);
  expectError<UsageError>([&] { set.average(); }, "Shape<T>& ShapeSet<T>::average() const",
                          "Shapes in this set are not of the same type");
  set.clear();
  set.addShape(points({{1}}), false);
  set.addShape(nullptr, false);
  // A null slot makes the type check and the average throw rather than skip it.
  EXPECT_THROW(set.onlyShapeType(VERTICES), UsageError);
  EXPECT_THROW(set.average(), UsageError);
  set.clear();
}

TEST(ShapeSet, SaveWritesOneFilePerEntry) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "shapeset_save_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ShapeSet<double> set;
  set.setName("mean");
  Vertices<double> v = withPoints<Vertices<double>, double>(1, {{1}});
  v.setName("left");
  set.addShape(&v, false);
  set.addShape(nullptr, false);
  set.save(dir.string() + "/", false);
  EXPECT_TRUE(std::filesystem::exists(dir / "mean-left.vx"));
  // Saving again with the second argument false is expected to fail with FileWriteError, while
  // true lets the same save through.
  EXPECT_THROW(set.save(dir.string(), false), FileWriteError);
  set.save(dir.string(), true);
  // A shape name or set name that would lead out of the directory is refused with UsageError.
  v.setName("../escape");
  EXPECT_THROW(set.save(dir.string(), true), UsageError);
  set.setName("a/b");
  v.setName("left");
  EXPECT_THROW(set.save(dir.string(), true), UsageError);
  std::filesystem::remove_all(dir);
}

TEST(ShapeSet, SaveIntoAnEmptyDirectoryWritesIntoTheCurrentOne) {
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "shapeset_save_here_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  ShapeSet<double> set;
  // The process id keeps the file name apart from other runs.
  set.setName("here" + std::to_string(::getpid()));
  Vertices<double> v = withPoints<Vertices<double>, double>(1, {{1}});
  v.setName("v");
  set.addShape(&v, false);
  const std::string file = set.getName() + "-v.vx";
  set.save("", false);
  EXPECT_TRUE(std::filesystem::exists(dir / file));
  EXPECT_FALSE(std::filesystem::exists("/" + file));
  // Any stray file at the root is removed, so a failing run leaves nothing behind there.
  std::filesystem::remove("/" + file);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
