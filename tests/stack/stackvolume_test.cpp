/*
 * Checks the routes between voxel volumes and stacks. These are saving a volume as one TIFF per
 * plane plus a description file, reading that back, turning a stack's slices into a volume by
 * colour channel, and writing per-model masks. The VolumeFiles fixture gives each test a temporary
 * folder with img and out subfolders, and a small volume whose values are easy to predict.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/filewriteerror.h"
#include "foundation/sizeerror.h"
#include "image/imagesourcefile.h"
#include "image/imagewriter.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/stack.h"
#include "stack/stackreader.h"
#include "stack/stackslice.h"
#include "stack/stackvolume.h"
#include "stack/stackwriter.h"
#include "tests/stack/tempfolder.h"

namespace fs = std::filesystem;

namespace {

class VolumeFiles : public TempFolder {
protected:
  // Both subfolders must exist before saving, because saving into a missing folder throws
  // FileWriteError.
  void SetUp() override {
    TempFolder::SetUp();
    fs::create_directories(folder / "img");
    fs::create_directories(folder / "out");
  }

  // Three planes of 4 rows and 5 columns; voxel (i, j, k) holds 10k + j, and (0, 0, 1) holds 300.7.
  static VoxelMatrix<float> volume() {
    // Voxel (0, 1, 1) is also set to −1, so plane 1 holds a value above 255 and one below 0, while
    // all other voxels lie between 0 and 24.
    VoxelMatrix<float> v(4, 5, 3);
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) v(i, j, k) = static_cast<float>(10 * k + j);
    v(0, 0, 1) = 300.7f;
    v(0, 1, 1) = -1.0f;
    return v;
  }

};

}  // namespace

TEST_F(VolumeFiles, SavedVolumeReadsBackAsAStack) {
  const std::string images = (folder / "img").string() + "/";
  const std::string out = (folder / "out").string() + "/";
  PixelCalibration calibration;
  calibration.setPixelWidth(0.5f);
  // Images go to img/ and the description vol.vyr to out/. With planes 2.0 apart, the slices sit
  // at 0, 2 and 4 and are named by their plane number.
  saveVolumeAsStack(volume(), "vol", images, out, calibration, 2.0f);
  for (const char* name : {"vol_000.tif", "vol_001.tif", "vol_002.tif"}) EXPECT_TRUE(fs::exists(folder / "img" / name));

  Stack stack;
  StackReader reader;
  ASSERT_TRUE(reader.read(stack, out + "vol.vyr"));
  // The streamed front() is evaluated only when the expectation fails, that is, only when the log
  // is not empty.
  EXPECT_TRUE(reader.getLog().empty()) << reader.getLog().front();
  ASSERT_EQ(stack.getNumSlices(), 3);
  EXPECT_EQ(stack.getSlice(2).getName(), "002");
  EXPECT_EQ(stack.getAbsolutePositions(), (std::vector<float>{0, 2, 4}));
  EXPECT_EQ(stack.colorContent(), GrayContent);

  const VoxelMatrix<float> back = stack.toVoxelMatrix<float>(GrayContent);
  ASSERT_EQ(back.getSize1(), 4);
  ASSERT_EQ(back.getSize2(), 5);
  // The values come back through 8-bit gray images: 300.7 returns as 44 (300 − 256) and −1 as 255
  // (−1 + 256), while the in-range 24 returns unchanged.
  EXPECT_FLOAT_EQ(back(0, 0, 1), 44.0f);
  EXPECT_FLOAT_EQ(back(0, 1, 1), 255.0f);
  EXPECT_FLOAT_EQ(back(3, 4, 2), 24.0f);
  EXPECT_FLOAT_EQ(back.getVoxelCalibration().getVoxelWidth(), 0.5f);
}

TEST_F(VolumeFiles, ColourAndChannelConversions) {
  // 24-bit slices of one colour each, 3 pixels wide and 2 high.
  const auto slice = [&](Stack& stack, const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
    // Every pixel gets bytes in red, green, blue order, so each slice is one flat colour.
    Image image(3, 2, 24);
    for (std::size_t i = 0; i < image.dataLength(); i += 3) {
      image.getData()[i] = r;
      image.getData()[i + 1] = g;
      image.getData()[i + 2] = b;
    }
    const std::string file = (folder / "img" / (name + ".tif")).string();
    ImageWriter().write(image, file, true);
    auto* added = new StackSlice;
    added->setName(name);
    ImageSourceFile source;
    source.setFilename(file);
    added->setImageSource(source);
    added->setStack(stack);
    stack.addSlice(*added);
  };
  Stack mixed, reds, greys;
  slice(mixed, "colour", 10, 20, 30);
  slice(mixed, "red", 200, 0, 0);
  slice(reds, "red2", 90, 0, 0);
  slice(reds, "red3", 7, 0, 0);
  slice(greys, "grey", 50, 50, 50);
  EXPECT_EQ(mixed.colorContent(), ColorContent);
  EXPECT_EQ(reds.colorContent(), RedOnlyContent);
  EXPECT_EQ(greys.colorContent(), GrayContent);
  // An empty stack reports 5, which is none of the three contents checked above.
  EXPECT_EQ(Stack().colorContent(), 5);

  // Plane k takes the chosen channel of slice k; colour content has no one channel and leaves zeros.
  const struct { const Stack* stack; ImageColorContent content; float first, second; } cases[] = {
      {&mixed, RedOnlyContent, 10, 200}, {&mixed, GreenOnlyContent, 20, 0}, {&mixed, BlueOnlyContent, 30, 0},
      {&mixed, ColorContent, 0, 0},      {&reds, RedOnlyContent, 90, 7},    {&greys, GrayContent, 50, 50}};
  for (const auto& c : cases) {
    const VoxelMatrix<double> volume = c.stack->toVoxelMatrix<double>(c.content);
    // Size1 is the image height of 2 and size2 its width of 3.
    ASSERT_EQ(volume.getSize1(), 2);
    ASSERT_EQ(volume.getSize2(), 3);
    EXPECT_EQ(volume(1, 2, 0), c.first) << c.content;
    // The grey stack has only one slice, so the second plane is checked only for the two-slice
    // stacks.
    if (volume.getSize3() > 1) {
      EXPECT_EQ(volume(0, 1, 1), c.second) << c.content;
    }
    VoxelMatrix<float> filled;
    // stackToVolume fills a given float volume and must agree with toVoxelMatrix on the chosen
    // channel.
    stackToVolume(*c.stack, filled, c.content);
    EXPECT_EQ(filled(0, 0, 0), c.first) << c.content;
  }
}

TEST_F(VolumeFiles, SavingIntoAMissingFolderFails) {
  const PixelCalibration calibration;
  // In this call the image folder is missing; in the next only the description folder is. Both
  // throw FileWriteError, and an empty stack has no size to build a volume from, so it throws
  // SizeError.
  EXPECT_THROW(saveVolumeAsStack(volume(), "vol", (folder / "none").string() + "/", "", calibration, 1.0f),
               FileWriteError);
  EXPECT_THROW(StackWriter().saveAsStack(volume(), "vol", (folder / "img").string() + "/",
                                         (folder / "none").string() + "/", calibration, 1.0f),
               FileWriteError);
  EXPECT_THROW(Stack().toVoxelMatrix<int>(GrayContent), SizeError);
}

TEST_F(VolumeFiles, MasksMarkVerticesOfEachModel) {
  const std::string images = (folder / "img").string() + "/";
  saveVolumeAsStack(volume(), "vol", images, images, PixelCalibration(), 1.0f);
  Stack stack;
  StackReader reader;
  ASSERT_TRUE(reader.read(stack, images + "vol.vyr"));
  // Model "empty" gets no items and so marks nothing in the mask.
  for (const char* name : {"a", "b", "empty"}) {
    auto* model = new Model;
    model->setName(name);
    stack.addModel(*model);
  }
  // Links each item from model and slice and back to them, then gives it 2-D (x, y) vertices.
  const auto addItem = [&](int model, int slice, std::initializer_list<std::pair<int, int>> points) {
    auto* item = new ModelItem;
    stack.getModel(model).addItem(*item);
    stack.getSlice(slice).addItem(*item);
    item->setModel(stack.getModel(model));
    item->setSlice(stack.getSlice(slice));
    Vertices<int> vertices(2, 0, 0, 0);
    for (const auto& p : points) {
      Vector<int> v(2);
      v[0] = p.first;
      v[1] = p.second;
      vertices.append(v);
    }
    item->setVertices(vertices);
  };
  // Point (99, 99) lies outside the 5 by 4 slice and is expected to leave no mark and no failure.
  // Point (4, 3) belongs to both models.
  addItem(0, 1, {{1, 1}, {4, 3}, {99, 99}});
  addItem(1, 1, {{4, 3}});
  VoxelMatrix<int> mask;
  stack.writeModelMasks(mask);
  // The mask is indexed by vertex x then y, hence 5 by 4 where toVoxelMatrix gives 4 by 5. Voxels
  // hold the model number plus one, and the later model b wins the shared point with 2.
  ASSERT_EQ(mask.getSize1(), 5);
  ASSERT_EQ(mask.getSize2(), 4);
  EXPECT_EQ(mask(1, 1, 1), 1);
  EXPECT_EQ(mask(4, 3, 1), 2);
  EXPECT_EQ(mask(2, 2, 1), 0);
  EXPECT_EQ(mask(1, 1, 0), 0);
}
