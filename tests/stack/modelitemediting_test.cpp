/*
 * Tests how an item that belongs to a model edits and searches its vertices. Hit tests against
 * segments and vertices follow the model's geometry, and insertions and removals keep the vertex
 * selection in step by index. The update box grows to cover each change. The EditedItem fixture
 * sets the geometry, hands a new item to the model, links the item back and loads 2-D integer
 * vertices. The geometry is read on every call, so changing it mid-test changes what the same item
 * answers.
 */
#include <gtest/gtest.h>

#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/stackslice.h"

namespace {

// Builds a two-element (x, y) point.
Vector<int> at(int x, int y) {
  Vector<int> p(2);
  p[0] = x;
  p[1] = y;
  return p;
}

// An item of a model of the given geometry, with the given vertices; the model owns it.
class EditedItem : public ::testing::Test {
protected:
  // The geometry is set before the item is made, and the returned reference stays valid as long as
  // the fixture's model does.
  ModelItem& make(QPrimitive geometry, std::initializer_list<std::pair<int, int>> points) {
    model.getProperties().setGeometry(geometry);
    auto* item = new ModelItem;
    model.addItem(*item);
    item->setModel(model);
    Vertices<int> vertices(2, 0, 0, 0);
    for (const auto& p : points) vertices.append(at(p.first, p.second));
    item->setVertices(vertices);
    return *item;
  }
  static void expectBox(const BoundingBox<int>& box, int x1, int y1, int x2, int y2) {
    EXPECT_EQ(box.getVertex1(), at(x1, y1));
    EXPECT_EQ(box.getVertex2(), at(x2, y2));
  }

  // The model every item of a test belongs to.
  Model model;
};

}  // namespace

TEST(PointNearSegment, TableOfPoints) {
  // The segment runs from (0, 0) to (10, 0) with tolerance 2. (5, −2) at exactly distance 2 is
  // near. (11, 0) is near only when the ends count, and (13, 0) is 3 past the end. With ends
  // excluded, even (0, 1) beside an endpoint is not near.
  const struct { int x, y; bool withEnds, near; } cases[] = {
      {5, 1, false, true},  {5, 3, false, false}, {11, 0, false, false}, {11, 0, true, true},
      {13, 0, true, false}, {0, 1, false, false}, {0, 1, true, true},    {5, -2, false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(ModelItem::pointNearSegment(at(0, 0), at(10, 0), at(c.x, c.y), 2, c.withEnds), c.near)
        << c.x << "," << c.y << " ends " << c.withEnds;
  }
  // Coordinates far apart must not overflow.
  EXPECT_TRUE(ModelItem::pointNearSegment(at(-2000000000, 0), at(2000000000, 0), at(0, 1), 2, false));
}

TEST_F(EditedItem, SearchesByGeometry) {
  // (0, 5) lies on the polygon's closing edge from vertex 3 to 0: the insertion point is 4, after
  // the last vertex, while the near vertex is 0. (5, 0) lies on edge 0–1, and both answers are 1.
  ModelItem& square = make(Polygon, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(square.findNearVertex(at(0, 5), 1), 0);
  EXPECT_EQ(square.findInsertion(at(0, 5), 1), 4);
  EXPECT_EQ(square.findNearVertex(at(5, 0), 1), 1);
  EXPECT_EQ(square.findInsertion(at(5, 0), 1), 1);
  EXPECT_EQ(square.findNearestVertex(at(9, 9), 2), 2);
  // (5, 5) is more than 2 from every corner.
  EXPECT_EQ(square.findNearestVertex(at(5, 5), 2), -1);
  // A polyline has no closing edge, so (0, 5) hits nothing.
  model.getProperties().setGeometry(Polyline);
  EXPECT_EQ(square.findNearVertex(at(0, 5), 1), -1);
  EXPECT_EQ(square.findInsertion(at(0, 5), 1), -1);
  model.getProperties().setGeometry(Polypoint);
  EXPECT_EQ(square.findInsertion(at(0, 5), 1), 4);
  // Every corner is about 7.07 from (5, 5), within 8, and index 0 is reported.
  EXPECT_EQ(square.findNearVertex(at(5, 5), 8), 0);
}

TEST_F(EditedItem, EditsKeepTheSelectionInStep) {
  ModelItem& item = make(Polyline, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  item.getSelection().set(true, 3, false);
  // Inserting at 2 shifts the selected index 3 to 4.
  item.insertVertex(2, at(9, 9));
  EXPECT_TRUE(item.getSelection().isSelected(4));
  EXPECT_FALSE(item.getSelection().isSelected(2));
  // Removing indices 1 to 3 leaves (0,0), (3,3), (4,4), (5,5); the selection survives with one
  // entry, which was (3,3).
  item.removeVertices(1, 3);
  EXPECT_EQ(item.getSize(), 4);
  EXPECT_EQ(item.getSelection().getSize(), 1);
  // Appending clears the selection.
  item.appendVertex(at(7, 7));
  EXPECT_TRUE(item.getSelection().isEmpty());
  item.getSelection().set(true, 0, true);
  // Only (0, 0) is removed, so (3, 3) becomes the first vertex.
  item.removeSelectedVertices();
  EXPECT_EQ(item.getSize(), 4);
  EXPECT_EQ(item.getVertices()[0], at(3, 3));
  item.getSelection().set(true, 1, true);
  item.removeUnselectedVertices();
  EXPECT_EQ(item.getSize(), 1);
  EXPECT_TRUE(item.getSelection().isComplete());
}

TEST_F(EditedItem, UpdateBoxes) {
  ModelItem& single = make(Polygon, {{5, 5}});
  single.moveVertex(0, at(7, 9));
  // The box covers both the old and the new position: (5, 5) − 3 = (2, 2) and (7, 9) + 4 = (11,
  // 13).
  expectBox(single.updateBox(), 2, 2, 11, 13);
  ModelItem& line = make(Polyline, {{0, 0}, {10, 0}, {10, 10}});
  line.computeVertexUpdateBox(0);
  expectBox(line.updateBox(), -3, -3, 14, 4);
  line.removeVertices(0, 0);
  expectBox(line.updateBox(), -6, -6, 18, 18);
  const BoundingBox<int> before = line.updateBox();
  // With nothing selected, the removal leaves the box alone.
  line.removeSelectedVertices();
  EXPECT_EQ(line.updateBox().getVertex1(), before.getVertex1());
  line.getProperties().setPointSize(0.0f);
  line.getProperties().setLineWidth(0.5f);
  // With point size 0 and line width 0.5, the box of (10, 0) and (10, 10) reaches (11, 11).
  expectBox(line.boundingBox(), 10, 0, 11, 11);
}

TEST_F(EditedItem, ObsoleteRemovalWarns) {
  ModelItem& item = make(Polypoint, {{1, 1}, {2, 2}});
  item.getSelection().set(true, 0, true);
  testing::internal::CaptureStdout();
  // The obsolete call prints a two-line warning to standard output and still removes the selected
  // vertex.
  item.removeSelection();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "*** WARNING: Obsolete call to void ModelItem::removeSelection()\n"
            "***   Replace by call to: void ModelItem::removeSelectedVertices()\n");
  EXPECT_EQ(item.getSize(), 1);
}
