#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/valueerror.h"
#include "image/imagesourcefile.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/pose.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackslice.h"
#include "stack/stackwriter.h"
#include "tests/stack/tempfolder.h"

namespace fs = std::filesystem;

namespace {

class WrittenFiles : public TempFolder {
protected:
  void SetUp() override {
    TempFolder::SetUp();
    fs::create_directories(folder / "img");
    writeImg(folder / "a.img");
    writeImg(folder / "img" / "b.img");
  }

  StackSlice& addSlice(Stack& stack, const std::string& name, const fs::path& image, float offset) {
    auto* slice = new StackSlice;
    slice->setName(name);
    ImageSourceFile source;
    source.setFilename(image.string());
    slice->setImageSource(source);
    slice->setPixelCalibration(stack.getDefaultPixelCalibration());
    slice->setRelativePosition(offset);
    slice->setStack(stack);
    stack.addSlice(*slice);
    return *slice;
  }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

};

}  // namespace

TEST_F(WrittenFiles, EmptyStackGivesTheHeaderOnly) {
  Stack stack;
  stack.setName("e");
  StackWriter writer;
  ASSERT_TRUE(writer.write(stack, (folder / "e.vyr").string()));
  EXPECT_EQ(contents(folder / "e.vyr"),
            "FileFormatVersion 1.04;\nSTACK \"e\";\nLengthUnitScale -6;\nPIXASPECT 1;\nPIXWIDTH 1;\nRELPOSITION 0;\n"
            "LASTSEGMENTEDSLICE \"\";\nLASTREGISTEREDSLICE \"\";\nAnnotation \"\";\nAbsoluteImagesPathPolicy false;\n"
            "InvertZAxis false;\n");
  EXPECT_FALSE(writer.write(stack, (folder / "no" / "such.vyr").string()));
}

TEST_F(WrittenFiles, SlicesModelsAndPosesReadBackAsWritten) {
  Stack stack;
  stack.setName("round");
  stack.setAnnotation("a;b \"c\"");
  stack.setDefaultRelativePosition(2.5f);
  addSlice(stack, "first", folder / "a.img", 2.5f);
  StackSlice& second = addSlice(stack, "second", folder / "img" / "b.img", 0.00001f);
  second.setRegistration(Registration(3, -4, 12.25f));
  addSlice(stack, "third", folder / "a.img", 0.0f).setAbsolutePosition(10000000.0f);
  auto* model = new Model;
  model->setName("m");
  model->getProperties().setBeginCapFlag(false);
  stack.addModel(*model);
  auto* item = new ModelItem;
  model->addItem(*item);
  second.addItem(*item);
  item->setModel(*model);
  item->setSlice(second);
  Vertices<int> vertices(2, 15, 0, 0);
  for (int k = 0; k < 15; ++k) {
    vertices[k][0] = k;
    vertices[k][1] = -k;
  }
  item->setVertices(vertices);
  item->setTriangulationTag(CurveStackTriangulationContourTag::End);
  auto* pose = new Pose;
  pose->setName("p");
  pose->setStack(stack);
  pose->attach();

  const fs::path file = folder / "round.vyr";
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string text = contents(file);
  EXPECT_NE(text.find("Annotation \"a__SC__b __DQ__c__DQ__\";\n"), std::string::npos);
  EXPECT_NE(text.find("\nImagesPath \"img/\";\n\nSLICE \"second\" \"b.img\";\n"), std::string::npos);
  EXPECT_NE(text.find("\nImagesPath \"\";\n\nSLICE \"third\""), std::string::npos);
  EXPECT_EQ(text.find("SLICE \"first\" \"a.img\";\nSliceSize1 512;\nSliceSize2 512;\nRELPOSITION"), std::string::npos);
  EXPECT_NE(text.find("RELPOSITION 1e-05;\nROTATE 12.25;\nSHIFT 3 -4;\n"), std::string::npos);
  EXPECT_NE(text.find("POSITION 1e+07;\n"), std::string::npos);
  EXPECT_NE(text.find("BeginCap false;\n"), std::string::npos);
  EXPECT_EQ(text.find("EndCap"), std::string::npos);
  EXPECT_NE(text.find("HIDDEN3D false;\n"), std::string::npos);
  EXPECT_NE(text.find("TriangulationTag End;\nMODELITEMDATA\n 0,0 1,-1 2,-2 3,-3 4,-4 5,-5 6,-6\n"
                      " 7,-7 8,-8 9,-9 10,-10 11,-11 12,-12 13,-13\n 14,-14;\n"),
            std::string::npos);

  Stack back;
  StackReader reader;
  ASSERT_TRUE(reader.read(back, file.string()));
  EXPECT_TRUE(reader.getLog().empty()) << reader.getLog().front();
  EXPECT_EQ(back.getAnnotation(), stack.getAnnotation());
  EXPECT_EQ(back.getAbsolutePositions(), stack.getAbsolutePositions());
  EXPECT_EQ(back.getSlice(1).getRegistration(), second.getRegistration());
  ASSERT_EQ(back.getNumModels(), 1);
  const ModelItem& read = back.getModel(0).getItem(0);
  EXPECT_EQ(read.getSize(), 15);
  EXPECT_EQ(read.getTriangulationTag(), CurveStackTriangulationContourTag::End);
  EXPECT_EQ(back.getNumPoses(), 1);
}

TEST_F(WrittenFiles, NamesThatWouldNotReadBackAreRefused) {
  Stack stack;
  stack.setName("ok");
  const fs::path file = folder / "keep.vyr";
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string before = contents(file);
  for (const char* bad : {"a#b", "two\nlines"}) {
    auto* model = new Model;
    model->setName(bad);
    stack.addModel(*model);
    EXPECT_THROW(StackWriter().write(stack, file.string()), ValueError) << bad;
    stack.deleteModel(0);
  }
  EXPECT_EQ(contents(file), before);
}

TEST_F(WrittenFiles, AFailureLeavesTheOldFileWhole) {
  Stack stack;
  const fs::path file = folder / "whole.vyr";
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string before = contents(file);
  auto* slice = new StackSlice;
  slice->setStack(stack);
  stack.addSlice(*slice);
  EXPECT_ANY_THROW(StackWriter().write(stack, file.string()));
  EXPECT_EQ(contents(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}
