/*
 * Checks how StackReconstruction turns the 2-D pixel vertices of model items into 3-D points, one
 * level per slice that carries an item. The Reconstruction fixture builds a stack of slices backed
 * by fake images and links models and items into it. Each test then constructs a
 * StackReconstruction over the finished stack and calls apply, map or contourTags. Construction
 * throws when a slice lacks an image source, so slices must be complete before it. apply returns a
 * Shape held here in a unique_ptr and cast to a VertexStack or CurveStack.
 */
#include "stack/stackreconstruction.h"

#include "foundation/programerror.h"
#include "geometry/curvestack.h"
#include "geometry/vertexstack.h"
#include "geometry/vertices.h"
#include "image/pixelcalibration.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/modelproperties.h"
#include "stack/registration.h"
#include "stack/stack.h"
#include "stack/stackslice.h"
#include "tests/stack/fakeimagesource.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The defaults give a 10-column, 20-row slice at depth 7 with 2 by 3 pixels and a default
// Registration, so the expected results put the image centre at pixel (5, 10).
struct SliceSpec {
  float pixelWidth = 2, pixelHeight = 3;
  int rows = 20, columns = 10;
  Registration registration;
  float position = 7;
};

class Reconstruction : public ::testing::Test {
protected:
  // Links the slice both ways: the slice points at the fixture stack and the stack lists the
  // slice.
  StackSlice& addSlice(const SliceSpec& spec) {
    auto* slice = new StackSlice;
    slice->setImageSource(FakeImageSource(spec.rows, spec.columns));
    PixelCalibration calibration;
    calibration.setPixelWidth(spec.pixelWidth);
    calibration.setPixelHeight(spec.pixelHeight);
    slice->setPixelCalibration(calibration);
    slice->setRegistration(spec.registration);
    slice->setAbsolutePosition(spec.position);
    slice->setStack(stack);
    stack.addSlice(*slice);
    return *slice;
  }

  Model& addModel(QPrimitive geometry) {
    auto* model = new Model;
    model->getProperties().setGeometry(geometry);
    stack.addModel(*model);
    return *model;
  }

  // Each (first, second) pair becomes one 2-D integer vertex (x, y). An empty list gives an item
  // with no vertices, and attach links the item into its model and slice.
  ModelItem& addItem(Model& model, StackSlice& slice, const std::vector<std::pair<int, int>>& points,
                     CurveStackTriangulationContourTag tag = CurveStackTriangulationContourTag::None) {
    Vertices<int> vertices(2, static_cast<int>(points.size()), 0, 0);
    for (int k = 0; k < vertices.getNumVertices(); ++k) {
      vertices[k][0] = points[k].first;
      vertices[k][1] = points[k].second;
    }
    auto* item = new ModelItem;
    item->setVertices(vertices);
    item->setTriangulationTag(tag);
    item->setModel(model);
    item->setSlice(slice);
    item->attach();
    return *item;
  }

  // Maps single pixels of the first slice through a one-item point model.
  std::vector<Vector<float>> mapPixels(const std::vector<std::pair<int, int>>& pixels, int sliceIndex = 0) {
    // Each call adds another Polypoint model to the stack. Its single item gives the only level,
    // so level 0 holds the mapped pixels in input order.
    Model& model = addModel(Polypoint);
    addItem(model, stack.getSlice(sliceIndex), pixels);
    StackReconstruction<float> reconstruction(stack);
    std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
    const auto& levels = dynamic_cast<const VertexStack<float>&>(*shape);
    std::vector<Vector<float>> result;
    for (int k = 0; k < levels[0].getNumVertices(); ++k) result.push_back(levels[0][k]);
    return result;
  }

  Stack stack;
};

// x and y allow 1e-4 because turned slices pass through sine and cosine, while z must match
// exactly.
void expectPoint(const Vector<float>& v, float x, float y, float z) {
  ASSERT_EQ(v.getSize(), 3);
  EXPECT_NEAR(v[0], x, 1e-4);
  EXPECT_NEAR(v[1], y, 1e-4);
  EXPECT_FLOAT_EQ(v[2], z);
}

}  // namespace

TEST_F(Reconstruction, PixelsAreScaledAroundTheImageCentre) {
  addSlice({});
  // With the centre at (5, 10), one column right gives x = 1 × 2 = 2. One row down gives y = −1 ×
  // 3 = −3, so image rows grow downward while y grows upward.
  const auto points = mapPixels({{5, 10}, {6, 10}, {5, 11}});
  expectPoint(points[0], 0, 0, 7);
  expectPoint(points[1], 2, 0, 7);
  expectPoint(points[2], 0, -3, 7);
}

TEST_F(Reconstruction, InvertedZAxisNegatesDepths) {
  addSlice({});
  // Only the sign of the depth changes; x and y stay as they are without inversion.
  stack.setInvertedZAxis(true);
  expectPoint(mapPixels({{6, 10}})[0], 2, 0, -7);
}

TEST_F(Reconstruction, RegistrationShiftsAndTurnsTheSlice) {
  // Pixel (6, 10) lies one column right of centre, which is (2, 0) before registration. A 90° turn
  // carries it to (0, −2), and a 4-pixel shift adds 4 × 2 = 8, giving x = 10.
  const struct { Registration registration; float x, y; } cases[] = {
      {Registration(0, 0, 90.0f), 0, -2},  // a positive angle turns clockwise
      {Registration(4, 0, 0.0f), 10, 0},   // the shift is scaled by the pixel width
  };
  for (const auto& c : cases) {
    // Clearing keeps each case to a single slice, so mapPixels reads slice 0 of this case only.
    stack.clear();
    SliceSpec spec;
    spec.registration = c.registration;
    addSlice(spec);
    expectPoint(mapPixels({{6, 10}})[0], c.x, c.y, 7);
  }
}

TEST_F(Reconstruction, ShiftIsTakenInThePreviousSliceFrame) {
  SliceSpec first;
  first.pixelWidth = first.pixelHeight = 1;
  first.registration = Registration(0, 0, 90.0f);
  addSlice(first);
  SliceSpec second = first;
  second.registration = Registration(1, 0, 0.0f);
  addSlice(second);
  // The second slice's own registration is a pure shift of 1 with no turn, yet its centre pixel
  // lands at (0, −1). The shift is applied in the first slice's turned frame, where (1, 0) turned
  // by 90° is (0, −1); unit pixels keep the numbers unscaled.
  expectPoint(mapPixels({{5, 10}}, 1)[0], 0, -1, 7);
}

TEST_F(Reconstruction, LevelsFollowSlicesAndKeepEmptyItems) {
  StackSlice& s0 = addSlice({});
  addSlice({});
  StackSlice& s2 = addSlice({});
  Model& model = addModel(Polygon);
  // Items are added out of slice order and the middle slice gets none. Levels come in slice order
  // (s0, then s2), the empty s0 item still makes a level, and s1 makes none.
  addItem(model, s2, {{1, 1}, {3, 1}, {3, 3}}, CurveStackTriangulationContourTag::End);
  addItem(model, s0, {}, CurveStackTriangulationContourTag::Begin);
  StackReconstruction<float> reconstruction(stack);
  std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
  const auto& curves = dynamic_cast<const CurveStack<float>&>(*shape);
  ASSERT_EQ(curves.getHeight(), 2);
  EXPECT_EQ(curves[0].getNumVertices(), 0);
  EXPECT_EQ(curves[1].getNumVertices(), 3);
  EXPECT_EQ(shape->getShapeType(), CLOSED_CURVE_STACK);
  // The tags follow the slice order of the levels, not the order in which the items were added.
  const Vector<CurveStackTriangulationContourTag> tags = reconstruction.contourTags(model);
  ASSERT_EQ(tags.getSize(), 2);
  EXPECT_EQ(tags[0], CurveStackTriangulationContourTag::Begin);
  EXPECT_EQ(tags[1], CurveStackTriangulationContourTag::End);
}

// The levels are mapped straight into one store that holds the model's vertices and nothing else, each level
// as mapping its item alone gives it.
TEST_F(Reconstruction, LevelsShareOneStoreOfTheModelsVertices) {
  // The second slice is turned by 30° and lies at depth 9, so a level mapped with the wrong slice
  // would show.
  SliceSpec turned;
  turned.registration.setRotationAngle(30);
  turned.position = 9;
  StackSlice& s0 = addSlice({});
  StackSlice& s1 = addSlice(turned);
  Model& model = addModel(Polygon);
  const ModelItem* items[] = {&addItem(model, s0, {{1, 2}, {3, 4}, {5, 1}}), &addItem(model, s1, {{2, 2}, {0, 3}})};
  StackReconstruction<float> reconstruction(stack);
  std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
  const auto& curves = dynamic_cast<const CurveStack<float>&>(*shape);
  ASSERT_EQ(curves.getHeight(), 2);
  // Three plus two vertices means the shared store holds exactly the five mapped points and
  // nothing more.
  EXPECT_EQ(curves.getServer()->getSize(), 5);
  for (int level = 0; level < 2; ++level) {
    EXPECT_EQ(curves[level].getServer(), curves.getServer());
    // A three-dimensional list with no vertices, for map to fill with this item's points alone.
    Vertices<float> alone(3, 0, 0, 0);
    reconstruction.map(alone, *items[level]);
    ASSERT_EQ(curves[level].getNumVertices(), alone.getNumVertices());
    for (int p = 0; p < alone.getNumVertices(); ++p) EXPECT_EQ(curves[level][p], alone[p]) << level << " " << p;
  }
}

TEST_F(Reconstruction, PolylineModelsGiveOpenCurves) {
  StackSlice& slice = addSlice({});
  Model& model = addModel(Polyline);
  addItem(model, slice, {{1, 1}, {2, 2}});
  StackReconstruction<float> reconstruction(stack);
  std::unique_ptr<Shape<float>> shape(reconstruction.apply(model));
  EXPECT_EQ(shape->getShapeType(), OPEN_CURVE_STACK);
}

TEST_F(Reconstruction, EmptyStackGivesEmptyResults) {
  Model& model = addModel(Polygon);
  // With no slices the z map is empty, yet apply still returns a shape: a VertexStack of height 0.
  StackReconstruction<double> reconstruction(stack);
  EXPECT_EQ(reconstruction.getZMap().getSize(), 0);
  std::unique_ptr<Shape<double>> shape(reconstruction.apply(model));
  EXPECT_EQ(dynamic_cast<const VertexStack<double>&>(*shape).getHeight(), 0);
  EXPECT_EQ(reconstruction.contourTags(model).getSize(), 0);
}

TEST_F(Reconstruction, ForeignItemIsLeftUnmapped) {
  addSlice({});
  Stack other;
  auto* foreign = new StackSlice;
  foreign->setImageSource(FakeImageSource(4, 4));
  foreign->setStack(other);
  other.addSlice(*foreign);
  auto* model = new Model;
  other.addModel(*model);
  ModelItem& item = addItem(*model, *foreign, {{1, 1}});
  StackReconstruction<float> reconstruction(stack);
  Vertices<float> vertices(3, 2, 0, 0);
  ::testing::internal::CaptureStderr();
  // map reports the foreign pair on stderr and returns without touching the list, so the list
  // keeps its two vertices.
  reconstruction.map(vertices, item);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "invalid stack/item pair in StackReconstruction (ignored)\n");
  EXPECT_EQ(vertices.getNumVertices(), 2);
}

TEST_F(Reconstruction, SliceWithoutImageSourceFailsOnConstruction) {
  auto* slice = new StackSlice;
  slice->setStack(stack);
  stack.addSlice(*slice);
  // A slice with no image source makes the constructor itself throw ProgramError.
  EXPECT_THROW(StackReconstruction<float>{stack}, ProgramError);
}
