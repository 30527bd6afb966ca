/*
 * Tests the property records of models and items, with their name conversions and their attributes
 * that may be undefined. It also covers combinations that work attribute by attribute, the printed
 * form, a snake configuration's printout and a calibration curve fitted from standard samples.
 * Records start with every attribute undefined, and setDefaults fills them. update copies only
 * what its argument defines, and reading an undefined attribute throws ProgramError, so callers
 * test with a has or defines method first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/programerror.h"
#include "foundation/valueerror.h"
#include "stack/calibrationcurve.h"
#include "stack/modelitemproperties.h"
#include "stack/modelproperties.h"
#include "stack/snakeconfig.h"
#include "stack/standardimage.h"

namespace {

// Builds a colour vector from the listed components, in order.
Vector<int> colour(std::initializer_list<int> components) {
  Vector<int> result(static_cast<unsigned int>(components.size()));
  int i = 0;
  for (int c : components) result[i++] = c;
  return result;
}

}  // namespace

// Names must match exactly in case and spacing. Unknown names and out-of-range values map to an
// Unknown entry.
TEST(PropertyNames, TextConversionsAreExact) {
  EXPECT_EQ(ModelProperties::toPrimitive("Polyline"), Polyline);
  EXPECT_EQ(ModelProperties::toPrimitive("polygon"), UnknownPrimitive);
  EXPECT_EQ(ModelProperties::toPrimitive(" Polygon"), UnknownPrimitive);
  EXPECT_EQ(ModelProperties::toRenderingMode("Surface"), RenderingMode::Surface);
  EXPECT_EQ(ModelProperties::toRenderingMode("TriangularSurface"), RenderingMode::TriangularSurface);
  EXPECT_EQ(ModelProperties::toRenderingMode("Unknown"), RenderingMode::Unknown);
  EXPECT_EQ(ModelItemProperties::toVertexSymbol("Dot"), VertexSymbol::Dot);
  EXPECT_EQ(ModelItemProperties::toVertexSymbol("Star"), VertexSymbol::Unknown);
  EXPECT_EQ(ModelProperties::toString(static_cast<QPrimitive>(7)), "Unknown");
  EXPECT_EQ(ModelProperties::toString(RenderingMode::Wireframe), "Wireframe");
  EXPECT_EQ(ModelItemProperties::toString(VertexSymbol::Tetrahedron), "Tetrahedron");
  EXPECT_EQ(ModelItemProperties::toString(static_cast<VertexSymbol>(-1)), "Unknown");
}

// A cap flag is undefined until it is set, and reading it throws a ProgramError that names the
// getter.
TEST(ModelProperties, CapFlagsAreTestedBeforeReading) {
  ModelProperties properties;
  EXPECT_FALSE(properties.hasBeginCapFlag());
  try {
    properties.getBeginCapFlag();
    FAIL();
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.getWhere(), "bool ModelProperties::getBeginCapFlag() const");
    EXPECT_EQ(error.getWhat(), "Begin cap flag: undefined attribute");
  }
  EXPECT_THROW(properties.getEndCapFlag(), ProgramError);
  // setDefaults defines the begin cap as false and the quad mesh width as 100, and a copy compares
  // equal.
  properties.setDefaults();
  EXPECT_FALSE(properties.getBeginCapFlag());
  EXPECT_EQ(properties.getQuadMeshWidth(), 100);
  EXPECT_EQ(properties, ModelProperties(properties));
}

TEST(ModelProperties, UpdateAssignAndIntersect) {
  ModelProperties a, b;
  EXPECT_EQ(a, b);
  a.setDefaults();
  b.setSurfaceOpacity(10.0f);
  // update takes only b's opacity and keeps a's geometry, while assignment replaces everything and
  // so drops the geometry.
  a.update(b);
  EXPECT_FLOAT_EQ(a.getSurfaceOpacity(), 10.0f);
  EXPECT_TRUE(a.definesGeometry());
  ModelProperties assigned;
  assigned.setDefaults();
  assigned = b;
  EXPECT_FALSE(assigned.definesGeometry());
  EXPECT_EQ(assigned, b);
  // The intersection keeps the opacity, which both records define as 10, and drops the geometry,
  // which only a defines.
  const ModelProperties common = a.intersection(b);
  EXPECT_TRUE(common.definesSurfaceOpacity());
  EXPECT_FALSE(common.definesGeometry());
}

TEST(ModelItemProperties, CombinationsAttributeByAttribute) {
  ModelItemProperties a, b;
  EXPECT_FALSE(a.definesAny());
  a.setColor(colour({1, 2, 3}));
  a.setPointSize(2.0f);
  b.setColor(colour({1, 2, 3}));
  b.setPointSize(5.0f);
  b.setLineWidth(4.0f);

  // The intersection keeps attributes that both records define with equal values: the colour is
  // kept, the point sizes differ, and the line width exists only in b.
  const ModelItemProperties common = a.intersection(b);
  EXPECT_TRUE(common.definesColor());
  EXPECT_FALSE(common.definesPointSize());
  EXPECT_FALSE(common.definesLineWidth());

  // The difference drops attributes that b matches, so the colour goes while a's point size of 2
  // stays.
  const ModelItemProperties difference = a - b;
  EXPECT_FALSE(difference.definesColor());
  EXPECT_FLOAT_EQ(difference.getPointSize(), 2.0f);
  EXPECT_FALSE((a - a).definesAny());

  // In a sum, a's value wins where both define an attribute, and b fills the line width.
  const ModelItemProperties sum = a + b;
  EXPECT_FLOAT_EQ(sum.getPointSize(), 2.0f);
  EXPECT_FLOAT_EQ(sum.getLineWidth(), 4.0f);
  EXPECT_EQ(a + a, a);

  ModelItemProperties longer(a);
  // A colour with a fourth component does not compare equal.
  longer.setColor(colour({1, 2, 3, 0}));
  EXPECT_NE(longer, a);
  ModelItemProperties onlyWidth;
  onlyWidth.setLineWidth(9.0f);
  ModelItemProperties updated(a);
  updated.update(onlyWidth);
  EXPECT_FLOAT_EQ(updated.getLineWidth(), 9.0f);
  EXPECT_TRUE(updated.definesColor());
}

TEST(ModelItemProperties, PrintsSixLines) {
  std::ostringstream empty;
  // Each undefined attribute prints as "(none)", one per line.
  empty << ModelItemProperties();
  EXPECT_EQ(empty.str(),
            "Color: (none)\nLineWidth: (none)\nPointSize: (none)\nVertexSymbol: (none)\n"
            "VertexSymbolFilling: (none)\nRenderingVisibility: (none)\n");
  ModelItemProperties defaults;
  defaults.setDefaults();
  std::ostringstream text;
  // The stream width pads each colour component to 4 characters but does not reach the later
  // numbers.
  text.width(4);
  text << defaults;
  EXPECT_EQ(text.str(),
            "Color:  255    0    0\nLineWidth: 1\nPointSize: 1\nVertexSymbol: 3\nVertexSymbolFilling: 1\n"
            "RenderingVisibility: 1\n");
}

TEST(SnakeConfig, PrintsFiveLinesToStandardError) {
  testing::internal::CaptureStderr();
  // With an empty prefix, the five default parameters go to standard error.
  SnakeConfig().print("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Alpha = 1\nReg min = 0.5\nReg max = 1\nDistance = 100\nGrad Threshold = 20\n");
}

TEST(CalibrationCurve, FitsOnceAndRefusesTooFewSamples) {
  StandardImage image;
  // The image receives the curve, and samples are added by pointer; the dark sample keeps its
  // default fields.
  auto* curve = new CalibrationCurve(image);
  image.setCalibrationCurve(curve);
  auto* dark = new StandardSample;
  curve->addSample(dark);
  // With a single sample, eval is refused.
  EXPECT_THROW(curve->eval(10.0), ValueError);
  auto* light = new StandardSample;
  light->greyLevel = 100.0;
  light->value = 50.0;
  curve->addSample(light);
  // The expectations fit a line of slope 0.5 through the samples: 40 gives 20 and 255 gives 127.5.
  // 255.5 is refused while 255 is accepted.
  EXPECT_THROW(curve->eval(255.5), ValueError);
  testing::internal::CaptureStdout();
  // The first eval fits the curve and prints to standard output.
  EXPECT_NEAR(curve->eval(40.0), 20.0, 1e-9);
  EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
  EXPECT_TRUE(curve->isFitted());
  testing::internal::CaptureStdout();
  // Once fitted, eval prints nothing.
  EXPECT_NEAR(curve->eval(255.0), 127.5, 1e-9);
  EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());
}
