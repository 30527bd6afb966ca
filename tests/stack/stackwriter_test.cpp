/*
 * Checks StackWriter, which turns a Stack into its text description, against the StackReader that
 * takes it back. WrittenFiles gives each test a temporary folder with the images a.img and
 * img/b.img, plus helpers that add slices using the stack's default calibration. Tests compare
 * exact written text, read the file back and compare stacks, and check that a failed write leaves
 * an earlier file unchanged. RoundTrips moves the working directory into the folder and writes
 * descriptions whose images lie in two folders, to check that image paths survive writing from and
 * to other places.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/valueerror.h"
#include "image/imagesourcefile.h"
#include "image/imagesourcefilemosaic.h"
#include "image/imagesourcetiffstackplane.h"
#include "image/imagesourcevoxelmatrixplane.h"
#include "image/imagewriter.h"
#include "image/voxelmatrix.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/pose.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackslice.h"
#include "stack/stackvolume.h"
#include "stack/stackwriter.h"
#include "tests/foundation/filetesting.h"
#include "tests/stack/tempfolder.h"

namespace fs = std::filesystem;

namespace {

class WrittenFiles : public TempFolder {
protected:
  // The image files exist before any test builds slices that point at them.
  void SetUp() override {
    TempFolder::SetUp();
    fs::create_directories(folder / "img");
    writeImg(folder / "a.img");
    writeImg(folder / "img" / "b.img");
  }

  // Wraps a path in a single-file image source and hands it to the overload that does the linking.
  StackSlice& addSlice(Stack& stack, const std::string& name, const fs::path& image, float offset) {
    ImageSourceFile source;
    source.setFilename(image.string());
    return addSlice(stack, name, source, offset);
  }
  // Each slice takes the stack's default pixel calibration and an offset relative to the slice
  // before, and is linked both ways with the stack.
  StackSlice& addSlice(Stack& stack, const std::string& name, const ImageSource& source, float offset) {
    auto* slice = new StackSlice;
    slice->setName(name);
    slice->setImageSource(source);
    slice->setPixelCalibration(stack.getDefaultPixelCalibration());
    slice->setRelativePosition(offset);
    slice->setStack(stack);
    stack.addSlice(*slice);
    return *slice;
  }
};

}  // namespace

TEST_F(WrittenFiles, EmptyStackGivesTheHeaderOnly) {
  Stack stack;
  stack.setName("e");
  StackWriter writer;
  // An empty stack still writes every header entry, each with its default value.
  ASSERT_TRUE(writer.write(stack, (folder / "e.vyr").string()));
  EXPECT_EQ(fileContents(folder / "e.vyr"),
            "FileFormatVersion 1.04;\nSTACK \"e\";\nLengthUnitScale -6;\nPIXASPECT 1;\nPIXWIDTH 1;\nRELPOSITION 0;\n"
            "LASTSEGMENTEDSLICE \"\";\nLASTREGISTEREDSLICE \"\";\nAnnotation \"\";\nAbsoluteImagesPathPolicy false;\n"
            "InvertZAxis false;\n");
  // A missing folder makes write return false rather than throw.
  EXPECT_FALSE(writer.write(stack, (folder / "no" / "such.vyr").string()));
}

TEST_F(WrittenFiles, SlicesModelsAndPosesReadBackAsWritten) {
  Stack stack;
  stack.setName("round");
  // The semicolon and double quotes are stored escaped as __SC__ and __DQ__, and the reader
  // restores them.
  stack.setAnnotation("a;b \"c\"");
  stack.setDefaultRelativePosition(2.5f);
  // The first offset equals the stack default of 2.5, the second is tiny, and the third slice is
  // placed by an absolute position.
  addSlice(stack, "first", folder / "a.img", 2.5f);
  StackSlice& second = addSlice(stack, "second", folder / "img" / "b.img", 0.00001f);
  second.setRegistration(Registration(3, -4, 12.25f));
  addSlice(stack, "third", folder / "a.img", 0.0f).setAbsolutePosition(10000000.0f);
  auto* model = new Model;
  model->setName("m");
  model->getProperties().setBeginCapFlag(false);
  stack.addModel(*model);
  auto* item = new ModelItem;
  // The item is linked from model and slice as well as to them, without attach.
  model->addItem(*item);
  second.addItem(*item);
  item->setModel(*model);
  item->setSlice(second);
  // Fifteen points (k, −k) exercise the line wrapping of MODELITEMDATA.
  Vertices<int> vertices(2, 15, 0, 0);
  for (int k = 0; k < 15; ++k) {
    vertices[k][0] = k;
    vertices[k][1] = -k;
  }
  item->setVertices(vertices);
  item->setTriangulationTag(CurveStackTriangulationContourTag::End);
  // The pose carries only a name, yet it must still be written and read back.
  auto* pose = new Pose;
  pose->setName("p");
  pose->setStack(stack);
  pose->attach();

  const fs::path file = folder / "round.vyr";
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string text = fileContents(file);
  EXPECT_NE(text.find("Annotation \"a__SC__b __DQ__c__DQ__\";\n"), std::string::npos);
  // An ImagesPath line is written each time the image folder changes: img/ before the second
  // slice, and empty again before the third.
  EXPECT_NE(text.find("\nImagesPath \"img/\";\n\nSLICE \"second\" \"b.img\";\n"), std::string::npos);
  EXPECT_NE(text.find("\nImagesPath \"\";\n\nSLICE \"third\""), std::string::npos);
  // No RELPOSITION line follows the first slice, whose offset equals the stack default.
  EXPECT_EQ(text.find("SLICE \"first\" \"a.img\";\nSliceSize1 512;\nSliceSize2 512;\nRELPOSITION"), std::string::npos);
  // The tiny offset is kept in exponent form as 1e-05 rather than rounded to zero, and the turn
  // and the shift follow it.
  EXPECT_NE(text.find("RELPOSITION 1e-05;\nROTATE 12.25;\nSHIFT 3 -4;\n"), std::string::npos);
  EXPECT_NE(text.find("POSITION 1e+07;\n"), std::string::npos);
  // Only the cap flag that was cleared is written, so EndCap is absent.
  EXPECT_NE(text.find("BeginCap false;\n"), std::string::npos);
  EXPECT_EQ(text.find("EndCap"), std::string::npos);
  EXPECT_NE(text.find("HIDDEN3D false;\n"), std::string::npos);
  // Vertices are written as x,y pairs, seven to a line, each line indented by one space and the
  // last one closed by a semicolon: lines of 7, 7 and 1.
  EXPECT_NE(text.find("TriangulationTag End;\nMODELITEMDATA\n 0,0 1,-1 2,-2 3,-3 4,-4 5,-5 6,-6\n"
                      " 7,-7 8,-8 9,-9 10,-10 11,-11 12,-12 13,-13\n 14,-14;\n"),
            std::string::npos);

  Stack back;
  StackReader reader;
  ASSERT_TRUE(reader.read(back, file.string()));
  EXPECT_TRUE(reader.getLog().empty()) << reader.getLog().front();
  EXPECT_EQ(back.getAnnotation(), stack.getAnnotation());
  EXPECT_EQ(back.getAbsolutePositions(), stack.getAbsolutePositions());
  // The positions, registration and annotation compare equal after reading, so the text lost none
  // of them.
  EXPECT_EQ(back.getSlice(1).getRegistration(), second.getRegistration());
  ASSERT_EQ(back.getNumModels(), 1);
  const ModelItem& read = back.getModel(0).getItem(0);
  EXPECT_EQ(read.getSize(), 15);
  EXPECT_EQ(read.getTriangulationTag(), CurveStackTriangulationContourTag::End);
  EXPECT_EQ(back.getNumPoses(), 1);
}

TEST_F(WrittenFiles, MosaicsPlanesAndPosesAsWritten) {
  Stack stack;
  // A 2 by 3 mosaic whose tile (1, 1) is left unset.
  ImageSourceFileMosaic mosaic(2, 3);
  for (const auto& [r, c] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}}) mosaic.setFilename(r, c, (folder / "img" / "b.img").string());
  addSlice(stack, "m", mosaic, 0.0f);
  // A three-plane voxel matrix file supplies plane 2 for the next slice.
  VoxelMatrix<float>(4, 5, 3).save((folder / "vol.vm").string(), true);
  ImageSourceVoxelMatrixPlane plane;
  plane.setVoxelMatrixFilename((folder / "vol.vm").string());
  plane.setPlane(2);
  addSlice(stack, "p", plane, 0.0f);
  // A 6-wide, 4-high 8-bit TIFF supplies page 0.
  ImageWriter().write(Image(6, 4, 8), (folder / "img" / "t.tif").string(), true);
  ImageSourceTiffStackPlane page;
  page.setTiffStackFilename((folder / "img" / "t.tif").string());
  page.setPlane(0);
  addSlice(stack, "t", page, 0.0f);
  auto* pose = new Pose;
  pose->setName("view");
  Vector<float> rotation(3);
  // Fractional angles show how POSEROTATION is written: 10.7 and −20.2 come out as 10 and −20, cut
  // toward zero.
  rotation[0] = 10.7f;
  rotation[1] = -20.2f;
  rotation[2] = 30.0f;
  pose->setRotation(rotation);
  pose->setXTranslation(3);
  pose->setYTranslation(-4);
  pose->setZoom(150);
  pose->setAmbientLight(1);
  pose->setDiffuseLight(2);
  pose->setSpecularLight(3);
  pose->setStack(stack);
  pose->attach();

  const fs::path file = folder / "parts.vyr";
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string text = fileContents(file);
  // Everything after the header line is compared as one string. The mosaic spans 2 by 3 tiles of
  // 512 pixels, so 1024 by 1536. vol.vm lies in the folder itself, which resets ImagesPath to
  // empty, and the TIFF page is 4 rows by 6 columns.
  const std::string header = "InvertZAxis false;\n";
  // Tiles by their file parts, numbered from 1 row after row, the unset one left out; planes by number.
  EXPECT_EQ(text.substr(text.find(header) + header.size()),
            "\nImagesPath \"img/\";\n\nSLICE \"m\" 2 3;\nIMAGE 1 1 b.img;\nIMAGE 1 2 b.img;\nIMAGE 1 3 b.img;\n"
            "IMAGE 2 1 b.img;\nIMAGE 2 3 b.img;\nSliceSize1 1024;\nSliceSize2 1536;\n"
            "\nImagesPath \"\";\n\nStackSlice \"p\" \"vol.vm\" 2;\nSliceSize1 4;\nSliceSize2 5;\n"
            "\nImagesPath \"img/\";\n\nStackSlice \"t\" \"t.tif\" 0;\nSliceSize1 4;\nSliceSize2 6;\n"
            "\nPOSE \"view\";\nPOSEROTATION 10 -20 30;\nPOSESHIFT 3 -4;\nPOSEZOOM 150;\nAMBIENTLIGHT 1;\n"
            "DIFFUSELIGHT 2;\nSPECULARLIGHT 3;\n");

  Stack back;
  StackReader reader;
  ASSERT_TRUE(reader.read(back, file.string()));
  EXPECT_TRUE(reader.getLog().empty()) << reader.getLog().front();
  ASSERT_EQ(back.getNumSlices(), 3);
  const auto& tiles = static_cast<const ImageSourceFileMosaic&>(back.getSlice(0).getImageSource());
  // The reader joins ImagesPath to the name with its own separator, giving a doubled slash, and
  // the unset tile reads back as an empty name.
  EXPECT_EQ(tiles.getFilename(1, 2), (folder / "img").string() + "//b.img");
  EXPECT_EQ(tiles.getFilename(1, 1), "");
  EXPECT_EQ(static_cast<const ImageSourceVoxelMatrixPlane&>(back.getSlice(1).getImageSource()).getPlane(), 2);
  EXPECT_EQ(back.getSlice(2).getImageSource().getType(), TiffStackPlaneSource);
  ASSERT_EQ(back.getNumPoses(), 1);
  const Pose& read = back.getPose(0);
  // The rotation reads back as the truncated 10 that was written.
  EXPECT_EQ(read.getXRotation(), 10);
  EXPECT_EQ(read.getYTranslation(), -4);
  EXPECT_EQ(read.getZoom(), 150);
  EXPECT_EQ(read.getSpecularLight(), 3);
}

TEST_F(WrittenFiles, NamesThatWouldNotReadBackAreRefused) {
  Stack stack;
  stack.setName("ok");
  const fs::path file = folder / "keep.vyr";
  // A valid file is written first, so the test can show that the refused writes leave it
  // untouched.
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string before = fileContents(file);
  // A '#' or a line break in a model name would not read back, so write throws ValueError instead.
  for (const char* bad : {"a#b", "two\nlines"}) {
    auto* model = new Model;
    model->setName(bad);
    stack.addModel(*model);
    EXPECT_THROW(StackWriter().write(stack, file.string()), ValueError) << bad;
    // Removing the refused model lets the next name be tested on its own.
    stack.deleteModel(0);
  }
  EXPECT_EQ(fileContents(file), before);
}

TEST_F(WrittenFiles, AFailureLeavesTheOldFileWhole) {
  Stack stack;
  const fs::path file = folder / "whole.vyr";
  ASSERT_TRUE(StackWriter().write(stack, file.string()));
  const std::string before = fileContents(file);
  // A slice without an image source makes the write throw partway through.
  auto* slice = new StackSlice;
  slice->setStack(stack);
  stack.addSlice(*slice);
  EXPECT_ANY_THROW(StackWriter().write(stack, file.string()));
  EXPECT_EQ(fileContents(file), before);
  // Three entries (a.img, img and whole.vyr) show that no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

namespace {

// The test folder made the current directory, holding a stack rt/full.vyr whose images lie in rt/ and in
// rt/img/: single files, a mosaic and a plane of a voxel matrix file.
class RoundTrips : public WrittenFiles {
protected:
  // The old working directory is saved first, so TearDown can restore it before the base TearDown
  // runs.
  void SetUp() override {
    WrittenFiles::SetUp();
    previous = fs::current_path();
    fs::current_path(folder);
    fs::create_directories("rt/img");
    writeImg("rt/s.img");
    writeImg("rt/img/tile.img");
    VoxelMatrix<float>(4, 5, 3).save("rt/img/vol.vm", true);
    // s0 and s1 take images from rt/, with s1 at position 5. m (a 1 by 2 mosaic) and p (plane 1 of
    // vol.vm) take theirs from rt/img/, and s2 uses rt/ again after ImagesPath is reset.
    const std::string slices =
        "SLICE \"s0\" \"s.img\";\nSLICE \"s1\" \"s.img\";\nPOSITION 5;\nImagesPath \"img/\";\n"
        "SLICE \"m\" 1 2;\nIMAGE 1 1 tile.img;\nIMAGE 1 2 tile.img;\nStackSlice \"p\" \"vol.vm\" 1;\n"
        "ImagesPath \"\";\nSLICE \"s2\" \"s.img\";\n";
    std::ofstream("rt/full.vyr") << "FileFormatVersion 1.04;\nSTACK \"rt\";\n" << slices;
    // The same slices, but with the absolute images path policy on and no STACK line.
    std::ofstream("rt/policy.vyr") << "FileFormatVersion 1.04;\nAbsoluteImagesPathPolicy true;\n" << slices;
  }
  void TearDown() override {
    // The directory is restored before the base teardown, which then works from the original
    // place.
    fs::current_path(previous);
    WrittenFiles::TearDown();
  }

  // What a reader makes of a stack: per slice its name, depth, kind, plane and the image files it names,
  // each as the file it resolves to.
  static std::string describe(const Stack& stack) {
    std::ostringstream text;
    // weakly_canonical resolves each name against the working directory, so a relative name and an
    // absolute name of the same file describe alike.
    const auto file = [&](const std::string& name) { text << ' ' << fs::weakly_canonical(name).string(); };
    for (int i = 0; i < stack.getNumSlices(); ++i) {
      const StackSlice& slice = stack.getSlice(i);
      text << slice.getName() << ' ' << slice.getAbsolutePosition();
      // A slice without a source is still listed, so a lost source shows up as a difference.
      if (!slice.hasImageSource()) {
        text << " none\n";
        continue;
      }
      const ImageSource& source = slice.getImageSource();
      text << " kind " << source.getType();
      if (source.getType() == FileSource) file(static_cast<const ImageSourceFile&>(source).getFilename());
      if (source.getType() == VoxelMatrixPlaneSource) {
        const auto& plane = static_cast<const ImageSourceVoxelMatrixPlane&>(source);
        file(plane.getVoxelMatrixFilename());
        text << " plane " << plane.getPlane();
      }
      if (source.getType() == FileMosaicSource) {
        const auto& mosaic = static_cast<const ImageSourceFileMosaic&>(source);
        for (int r = 0; r < mosaic.getRows(); ++r)
          for (int c = 0; c < mosaic.getCols(); ++c) file(mosaic.getFilename(r, c));
      }
      text << '\n';
    }
    return text.str();
  }

  // Reads a description file that must read without a complaint.
  static void readClean(Stack& stack, const std::string& name) {
    // A failed ASSERT here returns only from this helper, and the calling test carries on.
    StackReader reader;
    ASSERT_TRUE(reader.read(stack, name)) << name;
    EXPECT_EQ(reader.getNumFatalErrors(), 0) << name;
    EXPECT_TRUE(reader.getLog().empty()) << name << ": " << reader.getLog().front();
  }

  fs::path previous;
};

}  // namespace

TEST_F(RoundTrips, ReadWriteReadGivesTheSameDocumentWhereverTheFileIsWritten) {
  fs::create_directories("other");
  fs::create_directories("abs");
  const std::string absolute = (folder / "abs" / "out.vyr").string();
  // Targets are beside the source, in the working directory, in a sibling folder and at an
  // absolute path, each under both path policies. The image paths must still resolve to the same
  // files from wherever the description lands.
  const struct { const char* source; std::string target; } cases[] = {
      {"rt/full.vyr", "rt/out3.vyr"},    {"rt/full.vyr", "out.vyr"},    {"rt/full.vyr", "other/out.vyr"},
      {"rt/full.vyr", absolute},         {"rt/policy.vyr", "rt/out.vyr"}, {"rt/policy.vyr", "out.vyr"},
      {"rt/policy.vyr", "other/out.vyr"}, {"rt/policy.vyr", absolute}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
    Stack original;
    readClean(original, c.source);
    // The five slices are s0, s1, m, p and s2.
    ASSERT_EQ(original.getNumSlices(), 5);
    ASSERT_TRUE(StackWriter().write(original, c.target));
    // The text is kept for comparison with a second write of the stack that was read back.
    const std::string written = fileContents(c.target);
    Stack back;
    readClean(back, c.target);
    EXPECT_EQ(describe(back), describe(original));
    EXPECT_EQ(back.getAbsoluteImagesPathPolicy(), original.getAbsoluteImagesPathPolicy());
    // A second round writes the same text: nothing piles up from one round to the next.
    ASSERT_TRUE(StackWriter().write(back, c.target));
    EXPECT_EQ(fileContents(c.target), written);
  }
}

TEST_F(RoundTrips, ASavedVolumeReadsBack) {
  fs::create_directories("vx");
  fs::create_directories("out");
  const std::string absolute = (folder / "vx").string() + "/";
  // The image and description folders are paired as the same folder, the working directory
  // (empty), a relative other folder and an absolute path. Each case overwrites the files of the
  // case before it.
  const struct { std::string images, description; } cases[] = {
      {"vx/", "vx/"}, {"", ""}, {"vx/", ""}, {"", "vx/"}, {"vx/", "out/"}, {absolute, "out/"}, {"vx/", absolute}};
  for (const auto& c : cases) {
    SCOPED_TRACE("images \"" + c.images + "\", description \"" + c.description + "\"");
    saveVolumeAsStack(VoxelMatrix<float>(4, 5, 2), "vol", c.images, c.description, PixelCalibration(), 1.0f);
    Stack stack;
    readClean(stack, c.description + "vol.vyr");
    ASSERT_EQ(stack.getNumSlices(), 2);
    for (int k = 0; k < 2; ++k) {
      const auto& source = static_cast<const ImageSourceFile&>(stack.getSlice(k).getImageSource());
      // The names read back must resolve into the images folder, however the description folder
      // relates to it.
      EXPECT_EQ(fs::weakly_canonical(source.getFilename()), fs::weakly_canonical(c.images + "vol_00" + std::to_string(k) + ".tif"));
    }
  }
}
