/*
 * Exercises the in-memory stack: slices placed by relative or absolute depth, models whose items
 * are listed by both a model and a slice, item selections, and poses. The StackOfSlices fixture
 * builds slices, models and items the way the file reader does. Each object is allocated with new
 * and handed to the stack, model or slice that lists it, so the tests rely on those owners to
 * delete them. Depths can be read per slice or for the whole stack, and the fixture checks on
 * every call that both agree. Items are put into both lists and then pointed back at their model
 * and slice before their vertices are set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/pose.h"
#include "stack/stack.h"
#include "stack/stackslice.h"
#include "tests/stack/fakeimagesource.h"

namespace {

// A stack of slices added the way the reader adds them: default offset, then listed.
class StackOfSlices : public ::testing::Test {
protected:
  // The slice learns its stack before it is listed, the same order the reader uses. Its offset is
  // the gap to the previous slice; the first slice's offset is not used, and it sits at depth 0.
  StackSlice& add(const std::string& name, float offset) {
    auto* slice = new StackSlice;
    slice->setName(name);
    slice->setImageSource(FakeImageSource(10, 10));
    slice->setRelativePosition(offset);
    slice->setStack(stack);
    stack.addSlice(*slice);
    return *slice;
  }
  // Each call also checks that getAbsolutePositions matches the per-slice values, so a test that
  // only looks at depths compares both paths.
  std::vector<float> depths() const {
    std::vector<float> result;
    for (int i = 0; i < stack.getNumSlices(); ++i) result.push_back(stack.getSlice(i).getAbsolutePosition());
    EXPECT_EQ(result, stack.getAbsolutePositions());
    return result;
  }
  // The item goes into the model's list and the slice's list first, and only then gets its back
  // pointers. The same object is then listed twice, by two owners.
  ModelItem& item(Model& model, StackSlice& slice) {
    auto* item = new ModelItem;
    model.addItem(*item);
    slice.addItem(*item);
    item->setModel(model);
    item->setSlice(slice);
    return *item;
  }
  Model& model(const std::string& name, QPrimitive geometry = Polygon) {
    auto* model = new Model;
    model->setName(name);
    model->getProperties().setGeometry(geometry);
    stack.addModel(*model);
    return *model;
  }

  Stack stack;
};

Vertices<int> verticesOf(std::initializer_list<std::pair<int, int>> points) {
  Vertices<int> vertices(2, static_cast<int>(points.size()), 0, 0);
  int k = 0;
  for (const auto& p : points) {
    vertices[k][0] = p.first;
    vertices[k][1] = p.second;
    ++k;
  }
  return vertices;
}

}  // namespace

// Four slices 10 apart sit at 0, 10, 20, 30. Fixing slice 2 at 100 makes slice 3 count from it
// (110) and turns slice 2's relative position into 90, the gap from 10. Fixing slice 0 at 5 moves
// slice 1 to 15 but leaves 100 and 110 alone, and slice 0's relative position becomes 0.
TEST_F(StackOfSlices, DepthsAccumulateFromTheNearestAbsoluteSlice) {
  for (const char* name : {"s0", "s1", "s2", "s3"}) add(name, 10.0f);
  EXPECT_EQ(depths(), (std::vector<float>{0, 10, 20, 30}));
  stack.getSlice(2).setAbsolutePosition(100.0f);
  EXPECT_EQ(depths(), (std::vector<float>{0, 10, 100, 110}));
  EXPECT_FLOAT_EQ(stack.getSlice(2).getRelativePosition(), 90.0f);
  stack.getSlice(0).setAbsolutePosition(5.0f);
  EXPECT_EQ(depths(), (std::vector<float>{5, 15, 100, 110}));
  EXPECT_FLOAT_EQ(stack.getSlice(0).getRelativePosition(), 0.0f);
}

// A slice that knows its stack but is not listed yet takes the last listed slice as its
// predecessor. Once listed without an offset of its own, it follows the stack's default, so a
// default of 7 puts it at 0 + 7.
TEST_F(StackOfSlices, DefaultPositionFollowsTheStack) {
  StackSlice& first = add("a", 0.0f);
  auto* second = new StackSlice;
  second->setStack(stack);
  // Not listed yet: it follows the last slice and is its own successor.
  EXPECT_EQ(&second->prevSlice(), &first);
  EXPECT_EQ(&second->nextSlice(), second);
  stack.addSlice(*second);
  stack.setDefaultRelativePosition(7.0f);
  EXPECT_TRUE(second->usesDefaultPosition());
  EXPECT_FLOAT_EQ(second->getAbsolutePosition(), 7.0f);
}

// With no slice listed, the loose slice sits at depth 0 yet keeps the relative position it was
// given.
TEST_F(StackOfSlices, UnlistedSliceOfEmptyStackHasADepth) {
  StackSlice loose;
  loose.setStack(stack);
  loose.setRelativePosition(4.0f);
  EXPECT_FLOAT_EQ(loose.getAbsolutePosition(), 0.0f);
  EXPECT_FLOAT_EQ(loose.getRelativePosition(), 4.0f);
}

// The slices sit at 0, 10 and 25. Deleting the middle one keeps c at 25, so its gap grows to 25.
// removeSlice instead hands the slice back to the caller, who deletes it. Removing the first of 0,
// 10, 25 makes the old second slice the first at 0, and the third then sits at 0 + 15.
TEST_F(StackOfSlices, TakingASliceOutKeepsTheNextDepth) {
  add("a", 0.0f);
  add("b", 10.0f);
  add("c", 15.0f);
  stack.deleteSlice(1);
  EXPECT_EQ(depths(), (std::vector<float>{0, 25}));
  Stack other;
  for (float offset : {0.0f, 10.0f, 15.0f}) {
    auto* slice = new StackSlice;
    slice->setRelativePosition(offset);
    slice->setStack(other);
    other.addSlice(*slice);
  }
  delete other.removeSlice(0);
  EXPECT_FLOAT_EQ(other.getSlice(1).getAbsolutePosition(), 15.0f);
}

// An empty stack is not regular, while a single slice is. After that, regularity needs equal
// spacing after the first slice, where 10.0001 against 10 is enough to break it. It also needs
// null registrations on every slice but the first, and equal image sizes.
TEST_F(StackOfSlices, RegularityLooksAtSizesRegistrationsAndSpacing) {
  EXPECT_FALSE(stack.isRegular());
  add("a", 0.0f);
  EXPECT_TRUE(stack.isRegular());
  stack.getSlice(0).setRegistration(Registration(5, 5, 45.0f));  // the first slice's is not looked at
  add("b", 10.0f);
  add("c", 10.0f);
  EXPECT_TRUE(stack.isRegular());
  stack.getSlice(2).setRelativePosition(10.0001f);
  EXPECT_FALSE(stack.isRegular());
  stack.getSlice(2).setRelativePosition(10.0f);
  stack.getSlice(1).setRegistration(Registration(0, 0, 0.5f));
  EXPECT_FALSE(stack.isRegular());
  stack.getSlice(1).setRegistration(Registration());
  stack.getSlice(2).setImageSource(FakeImageSource(10, 11));
  EXPECT_FALSE(stack.isRegular());
}

// findSlice is case-sensitive, returns the first match (0 for the two slices named x) and returns
// −1 when nothing matches. A non-empty images path gains a trailing slash if it lacks one; an
// empty path stays empty.
TEST_F(StackOfSlices, NamesAndImagesPath) {
  add("x", 0.0f);
  add("X", 0.0f);
  add("x", 0.0f);
  EXPECT_EQ(stack.findSlice("x"), 0);
  EXPECT_EQ(stack.findSlice("X"), 1);
  EXPECT_EQ(stack.findSlice("y"), -1);
  const struct { const char* given; const char* stored; } paths[] = {{"images", "images/"}, {"", ""}, {"a/", "a/"}};
  for (const auto& p : paths) {
    stack.setImagesPath(p.given);
    EXPECT_EQ(stack.getImagesPath(), p.stored);
  }
  EXPECT_EQ(stack.getLengthUnit().getScale(), -6);
}

// Deleting slice a deletes its item, and the model's list drops it as well. Deleting the model
// then deletes b's item, and b's list drops it.
TEST_F(StackOfSlices, WhicheverOwnerGoesFirstDeletesTheItems) {
  StackSlice& a = add("a", 0.0f);
  StackSlice& b = add("b", 1.0f);
  Model& m = model("m");
  item(m, a);
  item(m, b);
  EXPECT_EQ(m.getNumItems(), 2);
  stack.deleteSlice(0);
  EXPECT_EQ(m.getNumItems(), 1);
  stack.deleteModel(0);
  EXPECT_EQ(b.getNumItems(), 0);
}

// Adding an item that is already listed leaves a single entry. A copy keeps the model pointer but
// joins no list, so changing or destroying it leaves the original and both counts as they were.
// removeAllItems empties only the slice's list, and attachToSlice lists the item on its slice
// again.
TEST_F(StackOfSlices, ItemListsAreSetsAndCopiesAreUnlisted) {
  StackSlice& a = add("a", 0.0f);
  Model& m = model("m");
  ModelItem& first = item(m, a);
  m.addItem(first);
  EXPECT_EQ(m.getNumItems(), 1);
  first.setVertices(verticesOf({{0, 0}, {4, 0}, {4, 4}}));
  {
    ModelItem copy(first);
    EXPECT_EQ(copy.getModel(), &m);
    copy.setVertices(verticesOf({{9, 9}}));
  }
  EXPECT_EQ(m.getNumItems(), 1);
  EXPECT_EQ(first.getSize(), 3);
  a.removeAllItems();
  EXPECT_EQ(a.getNumItems(), 0);
  EXPECT_EQ(m.getNumItems(), 1);
  first.attachToSlice();
  EXPECT_EQ(a.getNumItems(), 1);
}

// Items are added in slice order 3, 1, 2. sort orders them by the absolute depth of their slices.
TEST_F(StackOfSlices, SortOrdersItemsByDepth) {
  StackSlice& s3 = add("s3", 0.0f);
  StackSlice& s1 = add("s1", 0.0f);
  StackSlice& s2 = add("s2", 0.0f);
  s3.setAbsolutePosition(3.0f);
  s1.setAbsolutePosition(1.0f);
  s2.setAbsolutePosition(2.0f);
  Model& m = model("m");
  item(m, s3);
  item(m, s1);
  item(m, s2);
  EXPECT_FALSE(m.isSorted());
  m.sort();
  EXPECT_TRUE(m.isSorted());
  EXPECT_EQ(m.getItem(0).getSlice(), &s1);
  EXPECT_EQ(m.getItem(2).getSlice(), &s3);
}

// The square is clockwise as given. A polyline never reports clockwise, and setClockwise reverses
// only polygons. Reversing (0,0) (0,10) (10,10) (10,0) puts (0,0) fourth, while the line keeps
// (…,0) then (…,10).
TEST_F(StackOfSlices, OrientationOnlyForPolygons) {
  StackSlice& a = add("a", 0.0f);
  Model& polygons = model("p");
  Model& lines = model("l", Polyline);
  ModelItem& outline = item(polygons, a);
  ModelItem& line = item(lines, a);
  const auto clockwise = verticesOf({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  outline.setVertices(clockwise);
  line.setVertices(clockwise);
  EXPECT_TRUE(outline.isClockwise());
  EXPECT_FALSE(line.isClockwise());
  outline.setClockwise(false);
  line.setClockwise(true);
  EXPECT_FALSE(outline.isClockwise());
  EXPECT_EQ(outline.getVertices()[3][0], 0);
  EXPECT_EQ(outline.getVertices()[3][1], 0);
  EXPECT_EQ(line.getVertices()[0][1], 0);
  EXPECT_EQ(line.getVertices()[1][1], 10);
  // Coordinates at the int limits: the area must not overflow.
  outline.setVertices(verticesOf({{-2000000000, -2000000000}, {-2000000000, 2000000000}, {2000000000, 2000000000},
                                  {2000000000, -2000000000}}));
  EXPECT_TRUE(outline.isClockwise());
}

// Containment holds while a point of the inner model lies inside an outer polygon on the same
// slice. Moving the item to b, through its pointer and both lists, ends it. So does making the
// outer model a polyline.
TEST_F(StackOfSlices, ContainmentNeedsPolygonsOnOneSlice) {
  StackSlice& a = add("a", 0.0f);
  StackSlice& b = add("b", 0.0f);
  Model& outer = model("outer");
  Model& inner = model("inner");
  item(outer, a).setVertices(verticesOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  ModelItem& in = item(inner, a);
  in.setVertices(verticesOf({{5, 5}}));
  EXPECT_TRUE(outer.partiallyContains(inner));
  in.setSlice(b);
  b.addItem(in);
  a.removeItem(in);
  EXPECT_FALSE(outer.partiallyContains(inner));
  outer.getProperties().setGeometry(Polyline);
  EXPECT_FALSE(outer.partiallyContains(inner));
}

// An item with no vertices still yields a shape, with no vertices and 2 dimensions. A polyline
// yields shape type 1, with its coordinates converted to the requested type.
TEST_F(StackOfSlices, ShapesOfItems) {
  StackSlice& a = add("a", 0.0f);
  Model& points = model("pts", Polypoint);
  ModelItem& empty = item(points, a);
  std::unique_ptr<Vertices<float>> shape(empty.toShape<float>());
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->getNumVertices(), 0);
  EXPECT_EQ(shape->getSpace(), 2);
  Model& lines = model("l", Polyline);
  ModelItem& line = item(lines, a);
  line.setVertices(verticesOf({{1, 2}, {3, 4}}));
  std::unique_ptr<Vertices<double>> curve(line.toShape<double>());
  EXPECT_EQ(curve->getShapeType(), 1);
  EXPECT_DOUBLE_EQ((*curve)[1][1], 4.0);
}

// A default selection counts as both empty and complete. After reset(−1) the selection is empty,
// and invert makes it complete. remove(1, 3) then leaves a size of 3, and an entry inserted at 3
// as false reads as unselected.
TEST(ModelItemSelection, FlagsTable) {
  ModelItemSelection selection;
  EXPECT_TRUE(selection.isEmpty());
  EXPECT_TRUE(selection.isComplete());
  selection.reset(6);
  selection.set(true, 2, true);
  selection.set(true, 4, false);
  EXPECT_EQ(selection.getSize(), 2);
  selection.set(true, 1, true);
  EXPECT_EQ(selection.getSize(), 1);
  selection.reset(-1);
  EXPECT_TRUE(selection.isEmpty());
  selection.invert();
  EXPECT_TRUE(selection.isComplete());
  selection.remove(1, 3);
  EXPECT_EQ(selection.getSize(), 3);
  selection.insert(3, false);
  EXPECT_FALSE(selection.isSelected(3));
}

// A default pose zooms at 100, and canonicalPose2 is turned 90 about y. setRotation truncates
// toward zero (89.9 → 89, −45.5 → −45), and 1e20 ends as 2147483647.
TEST(Pose, DefaultsAndCanonicalPoses) {
  const Pose pose;
  EXPECT_EQ(pose.getZoom(), 100);
  std::unique_ptr<Pose> second(Pose::canonicalPose2());
  EXPECT_EQ(second->getYRotation(), 90);
  EXPECT_EQ(second->getXRotation(), 0);
  Pose turned;
  Vector<float> rotation(3);
  rotation[0] = 89.9f;
  rotation[1] = -45.5f;
  rotation[2] = 1e20f;
  turned.setRotation(rotation);
  EXPECT_EQ(turned.getXRotation(), 89);
  EXPECT_EQ(turned.getYRotation(), -45);
  EXPECT_EQ(turned.getZRotation(), 2147483647);
}

// Detaching the first pose and attaching it again moves it to the end of the stack's list, at
// index 1. Removing a pose the stack does not list leaves the count at 2.
TEST(Pose, AttachAndDetachMoveThroughTheList) {
  Stack stack;
  Pose* first = new Pose;
  Pose* second = new Pose;
  for (Pose* pose : {first, second}) {
    pose->setStack(stack);
    pose->attach();
  }
  first->detach();
  first->attach();
  EXPECT_EQ(&stack.getPose(1), first);
  Pose unlisted;
  stack.removePose(unlisted);
  EXPECT_EQ(stack.getNumPoses(), 2);
}
