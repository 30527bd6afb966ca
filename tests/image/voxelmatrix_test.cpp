/*
 * Checks VoxelMatrix, indexed by plane with each plane a 2D matrix carrying its own pixel
 * calibration. It covers sizing, copying, arithmetic that wraps in the element type, projections
 * over planes, histograms, type conversion and the binary file format. The VoxelMatrixFile fixture
 * reads and forges raw 32-bit words in a temporary directory. Save writes a 48-byte header and
 * then the voxels. Load and loadHeader refuse headers that disagree with the data length.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "foundation/fileformaterror.h"
#include "foundation/filereaderror.h"
#include "foundation/filewriteerror.h"
#include "foundation/matherror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/valueerror.h"
#include "image/voxelmatrix.h"
#include "imagetesting.h"
#include "tests/foundation/filetesting.h"

namespace {
// Numbers voxels plane by plane, then row, then column, so (i, j, k) holds k*s1*s2 + i*s2 + j; in
// a 2x2x2 matrix, (1,1,1) holds 7.
template <class T>
VoxelMatrix<T> counting(int s1, int s2, int s3) {
  VoxelMatrix<T> m(s1, s2, s3);
  int n = 0;
  for (int k = 0; k < s3; k++)
    for (int i = 0; i < s1; i++)
      for (int j = 0; j < s2; j++) m(i, j, k) = T(n++);
  return m;
}

class VoxelMatrixFile : public TempDir {
protected:
  std::vector<std::int32_t> words(const std::string& name, int count) {
    std::ifstream in(path(name), std::ios::binary);
    std::vector<std::int32_t> w(count);
    in.read(reinterpret_cast<char*>(w.data()), count * 4);
    return w;
  }
  void writeWords(const std::string& name, std::vector<std::int32_t> w, std::size_t extraBytes) {
    std::string bytes(reinterpret_cast<const char*>(w.data()), w.size() * 4);
    writeBytes(name, bytes + std::string(extraBytes, '\x01'));
  }
};
}  // namespace

TEST(VoxelMatrix, SizesAndContainment) {
  VoxelMatrix<short> m(2, 3, 4);
  EXPECT_EQ(m.getSize()[2], 4);
  EXPECT_EQ(m[3].getSize1(), 2);
  EXPECT_EQ(m[3].getSize2(), 3);
  EXPECT_EQ(m.getSize(2), 3u);
  EXPECT_TRUE(m.contains(1, 2, 3));
  EXPECT_FALSE(m.contains(2, 0, 0));
  EXPECT_FALSE(m.contains(0, 0, -1));
  for (int d : {0, 4})
    expectError<ValueError>([&] { m.getSize(d); }, "unsigned int VoxelMatrix<T>::getSize(...) const",
                            "Invalid argument value (neither 1, 2 or 3)");
  m.setSize(4, 5, 0);
  EXPECT_EQ(m.getSize()[0], 4);
  EXPECT_FALSE(m.contains(0, 0, 0));
}

TEST(VoxelMatrix, SetSizeKeepsValuesOnlyWhenUnchanged) {
  // Resizing to the same size keeps the values and plane calibrations. Changing the size resets
  // the plane calibration to width 1.
  VoxelMatrix<int> m = counting<int>(2, 2, 2);
  PixelCalibration calibration;
  calibration.setPixelWidth(3.0f);
  m[1].setPixelCalibration(calibration);
  m.setSize(2, 2, 2);
  EXPECT_EQ(m(1, 1, 1), 7);
  EXPECT_EQ(m[1].getPixelCalibration().getPixelWidth(), 3.0f);
  m.setSize(2, 2, 3);
  EXPECT_EQ(m[1].getPixelCalibration().getPixelWidth(), 1.0f);
}

TEST(VoxelMatrix, CopyAssignCompare) {
  VoxelMatrix<float> a = counting<float>(2, 3, 2);
  VoxelCalibration calibration;
  calibration.setVoxelDepth(5.0f);
  a.setVoxelCalibration(calibration);
  VoxelMatrix<float> b(a);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(b.getVoxelCalibration().getVoxelDepth(), 5.0f);
  // Equality compares voxels only, so clearing b's calibration keeps a == b.
  b.setVoxelCalibration(VoxelCalibration());
  EXPECT_TRUE(a == b);
  // A NaN voxel makes two distinct copies unequal, yet b == b holds, so comparing an object with
  // itself gives true whatever the values are.
  b(1, 2, 1) = NAN;
  EXPECT_TRUE(b == b);
  VoxelMatrix<float> c(b);
  EXPECT_TRUE(c != b);
  VoxelMatrix<float>& same = a;
  a = same;
  EXPECT_EQ(a(1, 1, 1), 10.0f);
  c = a;
  EXPECT_TRUE(c == a);
}

TEST(VoxelMatrix, ReversePasteCopySwap) {
  VoxelMatrix<int> m = counting<int>(1, 1, 5);
  m.reverse();
  EXPECT_EQ(m(0, 0, 0), 4);
  EXPECT_EQ(m(0, 0, 2), 2);
  VoxelMatrix<int> target(3, 3, 2);
  target.setZeros();
  VoxelMatrix<int> block(2, 2, 2);
  block.setOnes();
  // Paste puts the block's origin at (1, 1, 0). A position where the block would pass an edge, or
  // would start at a negative index, throws SizeError.
  target.paste(1, 1, 0, block);
  EXPECT_EQ(target(2, 2, 1), 1);
  EXPECT_EQ(target(0, 0, 1), 0);
  for (const auto& at : {std::array{2, 1, 0}, {-1, 0, 0}, {0, 0, 1}})
    expectError<SizeError>([&] { target.paste(at[0], at[1], at[2], block); }, "void Matrix<T>::paste(...)",
                           "Cannot paste block at specified position");
  // copy takes inclusive bounds per dimension, so (0,2,0,2,0,1) is the whole 3x3x2. A first plane
  // past the last gives zero planes, while a bound beyond the size throws.
  const VoxelMatrix<int> all = target.copy(0, 2, 0, 2, 0, 1);
  EXPECT_TRUE(all == target);
  const VoxelMatrix<int> none = target.copy(0, 2, 0, 2, 1, 0);
  EXPECT_EQ(none.getSize3(), 0);
  EXPECT_THROW(target.copy(0, 3, 0, 2, 0, 1), SizeError);
  VoxelMatrix<int> other = counting<int>(1, 2, 1);
  other.swap(target);
  EXPECT_EQ(other.getSize1(), 3);
  EXPECT_EQ(target(0, 1, 0), 1);
}

TEST(VoxelMatrix, ScalarArithmeticWrapsInTheElementType) {
  VoxelMatrix<unsigned char> bytes(1, 1, 1);
  bytes.fill(250);
  // 250 + 10 wraps to 4, and -7 / 2 truncates to -3. INT_MAX + 1 becomes INT_MIN, and INT_MIN / -1
  // stays INT_MIN. Integer division by zero throws, while float division gives infinity.
  bytes += 10;
  EXPECT_EQ(bytes(0, 0, 0), 4);
  VoxelMatrix<char> signedBytes(1, 1, 1);
  signedBytes.fill(-7);
  signedBytes /= 2;
  EXPECT_EQ(signedBytes(0, 0, 0), -3);
  VoxelMatrix<int> ints(1, 1, 1);
  ints.fill(std::numeric_limits<int>::max());
  ints += 1;
  EXPECT_EQ(ints(0, 0, 0), std::numeric_limits<int>::min());
  ints /= -1;
  EXPECT_EQ(ints(0, 0, 0), std::numeric_limits<int>::min());
  expectError<MathError>([&] { ints /= 0; }, "void VoxelMatrix<T>::operator/=(const T&)", "Division by zero");
  VoxelMatrix<float> reals(1, 1, 1);
  reals.setOnes();
  reals /= 0.0f;
  EXPECT_TRUE(std::isinf(reals(0, 0, 0)));
}

TEST(VoxelMatrix, VolumeArithmeticAndProjections) {
  VoxelMatrix<unsigned char> m(1, 1, 3);
  m.fill(100);
  // The plane sum is kept in the element type, so 3 * 100 = 300 wraps to 44 in unsigned char.
  EXPECT_EQ(m.sum()(0, 0), 44);
  VoxelMatrix<int> a = counting<int>(2, 3, 4), b = counting<int>(2, 3, 4);
  a *= b;
  EXPECT_EQ(a(1, 2, 3), 23 * 23);
  a -= b;
  EXPECT_EQ(a(0, 1, 0), 0);
  // At (1,1) the four planes of b hold 4, 10, 16 and 22.
  EXPECT_EQ(b.min()(1, 1), 4);
  EXPECT_EQ(b.max()(1, 1), 22);
  VoxelMatrix<int> other(3, 2, 4);
  expectError<SizeError>([&] { a += other; }, "void VoxelMatrix<T>::operator+=(const VoxelMatrix&)",
                         "This matrix and matrix argument differ in size");
  expectError<SizeError>([&] { a *= other; }, "void VoxelMatrix<T>::operator*=(const VoxelMatrix&)",
                         "This matrix and matrix argument differ in size");
  // An empty matrix refuses sum and range, but it gives an empty cat and a histogram with the
  // requested number of bins.
  VoxelMatrix<int> empty;
  expectError<SizeError>([&] { empty.sum(); }, "PixelMatrix<T> VoxelMatrix<T>::sum() const", "This matrix is empty");
  expectError<SizeError>([&] { empty.range(); }, "Vector<T> VoxelMatrix<T>::range() const", "This matrix is empty.");
  EXPECT_EQ(empty.cat().getSize(), 0);
  EXPECT_EQ(empty.histogram(0, 1, 3).getSize(), 3);
}

TEST(VoxelMatrix, RangeHistogramCat) {
  VoxelMatrix<float> m(1, 6, 1);
  const float values[] = {-3, 0, 9.9f, 10, 35, 1000};
  for (int j = 0; j < 6; j++) m(0, j, 0) = values[j];
  // Traced against the counts, the bins are 10 wide starting at 0, and outside values are clamped
  // to the end bins. So -3, 0 and 9.9 go to bin 0, 10 goes to bin 1, and 35 and 1000 go to bin 3.
  const Vectorui counts = m.histogram(0.0f, 10.0f, 4);
  const unsigned int expected[] = {3, 1, 0, 2};
  for (int b = 0; b < 4; b++) EXPECT_EQ(counts[b], expected[b]);
  EXPECT_EQ(m.range()[0], -3.0f);
  EXPECT_EQ(m.range()[1], 1000.0f);
  VoxelMatrix<float> mask(1, 6, 1);
  mask.setZeros();
  EXPECT_EQ(m.histogram(0.0f, 10.0f, 4, mask)[0], 0u);
  expectError<SizeError>([&] { m.histogram(0.0f, 10.0f, 4, VoxelMatrix<float>(6, 1, 1)); },
                         "Vectorui VoxelMatrix<T>::histogram(...)", "Incompatible mask size");
  EXPECT_EQ(counting<int>(2, 3, 2).cat()[11], 11);
}

TEST(VoxelMatrix, TypeConversion) {
  VoxelMatrix<float> m(1, 4, 1);
  const float values[] = {3.9f, -2.7f, 1e20f, NAN};
  for (int j = 0; j < 4; j++) m(0, j, 0) = values[j];
  // Float to int truncates toward zero and saturates: 1e20 gives INT_MAX and NaN gives 0. Int to
  // unsigned char instead wraps modulo 256, so 300 gives 44 and -1 gives 255.
  const VoxelMatrix<int> ints = m.toType<int>();
  EXPECT_EQ(ints(0, 0, 0), 3);
  EXPECT_EQ(ints(0, 1, 0), -2);
  EXPECT_EQ(ints(0, 2, 0), std::numeric_limits<int>::max());
  EXPECT_EQ(ints(0, 3, 0), 0);
  VoxelMatrix<int> big(1, 2, 1);
  big(0, 0, 0) = 300, big(0, 1, 0) = -1;
  const VoxelMatrix<unsigned char> bytes = big.toType<unsigned char>();
  EXPECT_EQ(bytes(0, 0, 0), 44);
  EXPECT_EQ(bytes(0, 1, 0), 255);
}

TEST(VoxelMatrix, PrintDump) {
  testing::internal::CaptureStdout();
  // An empty matrix prints nothing, not even its title. Otherwise the title line comes first, then
  // a "-- Plane k" line for each plane.
  VoxelMatrix<int>().print("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  counting<int>(1, 1, 2).print("V");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(0, 13), "V\n-- Plane 0\n");
  EXPECT_NE(out.find("-- Plane 1\n"), std::string::npos);
}

TEST_F(VoxelMatrixFile, SaveWritesHeaderAndVoxels) {
  VoxelMatrix<float> m = counting<float>(2, 3, 4);
  m.save(path("a.vm"), false);
  // The 144 bytes are a 48-byte header plus 24 four-byte floats. Counting from 0, words 5 to 7
  // hold the sizes and word 4 changes with the element type. The 64-byte long double file and the
  // 96 bytes for shorts fit the same 48-byte header.
  EXPECT_EQ(std::filesystem::file_size(path("a.vm")), 144u);
  const std::vector<std::int32_t> w = words("a.vm", 8);
  EXPECT_EQ(w, (std::vector<std::int32_t>{0, 0, 0, 1, 5, 2, 3, 4}));
  VoxelMatrix<long double>(1, 1, 1).save(path("b.vm"), false);
  EXPECT_EQ(std::filesystem::file_size(path("b.vm")), 64u);
  EXPECT_EQ(words("b.vm", 5)[4], 7);
  expectError<FileWriteError>([&] { m.save(path("a.vm"), false); }, "void VoxelMatrix<T>::save(...) const",
                              "File already exists");
  m.save(path("a.vm"), true);
  VoxelMatrix<short> shorts(2, 3, 4);
  std::ofstream out(path("c.vm"), std::ios::binary);
  shorts.saveUnderFormat1(out);
  out.close();
  EXPECT_EQ(std::filesystem::file_size(path("c.vm")), 96u);
}

// The file is written whole beside the target: a user's file with a name like a temporary one stays, a
// failed save (at the file-size limit) keeps the old file and names it, and without overwrite nothing that
// stands at the name is replaced, not even a dangling link.
TEST_F(VoxelMatrixFile, SaveIsWholeAndTouchesNothingElse) {
  const char* where = "void VoxelMatrix<T>::save(...) const";
  writeBytes("a.vm.partial", "user's");
  writeBytes("a.vm", "old");
  counting<float>(2, 3, 4).save(path("a.vm"), true);
  EXPECT_EQ(std::filesystem::file_size(path("a.vm")), 144u);
  // 64*64*16 doubles need 524288 bytes, far past the 4096-byte limit, so the write fails. The
  // error names a.vm, and the 144-byte file from the earlier save is still there.
  const VoxelMatrix<double> big(64, 64, 16);
  const FileWriteError failed = expectError<FileWriteError>(
      [&] {
        const FileSizeLimit limit(4096);
        big.save(path("a.vm"), true);
      },
      where, "Cannot write file");
  EXPECT_EQ(failed.getFile(), path("a.vm"));
  EXPECT_EQ(std::filesystem::file_size(path("a.vm")), 144u);
  // A dangling link counts as an existing file, and the save must not create the link's target.
  std::filesystem::create_symlink(path("nowhere.vm"), path("link.vm"));
  expectError<FileWriteError>([&] { big.save(path("link.vm"), false); }, where, "File already exists");
  EXPECT_FALSE(std::filesystem::exists(path("nowhere.vm")));
  std::ifstream partial(path("a.vm.partial"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(partial), {}), "user's");
  // Only the three starting entries remain, so neither save leaves a temporary file behind.
  EXPECT_EQ(entriesOf(dir), (std::set<std::string>{"a.vm", "a.vm.partial", "link.vm"}));
}

TEST_F(VoxelMatrixFile, SaveLoadRoundTrip) {
  VoxelMatrix<double> m = counting<double>(2, 3, 4);
  VoxelCalibration calibration;
  LengthUnit micro;
  micro.setScale(-6);
  calibration.setLengthUnit(micro);
  calibration.setVoxelWidth(0.5f);
  m.setVoxelCalibration(calibration);
  // The round trip keeps the voxels and the calibration's length-unit scale and voxel width.
  // loadHeader alone already yields the sizes and the calibration.
  m.save(path("a.vm"), false);
  VoxelMatrix<double> back(path("a.vm"));
  EXPECT_TRUE(back == m);
  EXPECT_EQ(back.getVoxelCalibration().getLengthUnit().getScale(), -6);
  EXPECT_EQ(back.getVoxelCalibration().getVoxelWidth(), 0.5f);
  VoxelMatrix<double> header;
  header.loadHeader(path("a.vm"));
  EXPECT_EQ(header.getSize()[2], 4);
  EXPECT_EQ(header.getVoxelCalibration().getLengthUnit().getScale(), -6);
}

TEST_F(VoxelMatrixFile, OtherElementTypeIsRefusedUnchanged) {
  counting<double>(1, 1, 1).save(path("a.vm"), false);
  VoxelMatrix<float> m = counting<float>(1, 2, 1);
  // Reading a file of doubles into a float matrix throws TypeError and keeps the old 1x2x1 shape.
  expectError<TypeError>([&] { m.load(path("a.vm")); }, "void VoxelMatrix<T>::load(ifstream&)",
                         "Type mismatch between template instantiation and file contents");
  EXPECT_EQ(m.getSize2(), 2);
}

TEST_F(VoxelMatrixFile, FormatZeroAndVersionWord) {
  // Three words on their own form a format-0 header with sizes 2, 2, 1, followed by four
  // unsigned-char voxels of 1. No calibration is read from it, so the voxel depth of 9 set before
  // the load stays.
  writeWords("a.vm", {2, 2, 1}, 4);
  VoxelMatrix<unsigned char> m;
  VoxelCalibration calibration;
  calibration.setVoxelDepth(9.0f);
  m.setVoxelCalibration(calibration);
  m.load(path("a.vm"));
  EXPECT_EQ(m.getSize()[0], 2);
  EXPECT_EQ(m(1, 1, 0), 1);
  EXPECT_EQ(m.getVoxelCalibration().getVoxelDepth(), 9.0f);
  // A fourth word of 7, where save writes 1, still loads, here as a 1x1x1 matrix from one extra
  // byte.
  writeWords("b.vm", {0, 0, 0, 7, 0, 1, 1, 1, 0, 0, 0, 0}, 1);
  m.load(path("b.vm"));
  EXPECT_EQ(m.getSize()[0], 1);
}

TEST_F(VoxelMatrixFile, LyingHeadersAreRefused) {
  // Each header disagrees with the bytes that follow it. 2x2x2 ints need 32 bytes but get 8, and
  // 1x1x1 needs 4 but gets 8. One size is negative, 2^30 cubed far exceeds 4 bytes, and 5x5x5 ints
  // need 500 but get 10.
  const struct { const char* name; std::vector<std::int32_t> w; std::size_t extra; } cases[] = {
      {"short data", {0, 0, 0, 1, 2, 2, 2, 2, 0, 0, 0, 0}, 8},
      {"long data", {0, 0, 0, 1, 2, 1, 1, 1, 0, 0, 0, 0}, 8},
      {"negative", {0, 0, 0, 1, 2, -1, 2, 2, 0, 0, 0, 0}, 0},
      {"huge", {0, 0, 0, 1, 2, 1 << 30, 1 << 30, 1 << 30, 0, 0, 0, 0}, 4},
      {"format 0 short", {5, 5, 5}, 10},
      // A zero size makes the product 0, the others would still allocate planes and rows with no voxels.
      {"planes without rows", {0, 0, 0, 1, 2, 0, 4, 1000, 0, 0, 0, 0}, 0},
      {"rows without columns", {0, 0, 0, 1, 2, 1000, 0, 3, 0, 0, 0, 0}, 0},
      {"format 0 planes without rows", {0, 1, 1000}, 0},
      {"all planes without rows", {0, 0, 0, 1, 2, 0, 0x7fffffff, 0x7fffffff, 0, 0, 0, 0}, 0},
      {"cut header", {0, 0, 0, 1}, 0},
  };
  for (const auto& c : cases) {
    writeWords("a.vm", c.w, c.extra);
    VoxelMatrix<int> m;
    // Both load and loadHeader must refuse, so the header check already compares the sizes with
    // the file length, and the matrix stays empty.
    EXPECT_THROW(m.load(path("a.vm")), FileFormatError) << c.name;
    EXPECT_THROW(m.loadHeader(path("a.vm")), FileFormatError) << c.name;
    EXPECT_EQ(m.getSize3(), 0) << c.name;
  }
  writeBytes("b.vm", "ab");
  VoxelMatrix<int> m;
  EXPECT_THROW(m.loadHeader(path("b.vm")), FileFormatError);
}

TEST_F(VoxelMatrixFile, MissingFile) {
  VoxelMatrix<int> m;
  expectError<FileReadError>([&] { m.loadHeader(path("none")); }, "void VoxelMatrix<T>::loadHeader(const string&)",
                             "Cannot open file for reading");
  // The path constructor reports a plain Exception located in load(const string&), not a
  // FileReadError, and the constructor appears on its call stack.
  const Exception error = expectError<Exception>([&] { VoxelMatrix<float> f(path("none")); },
                                                 "void VoxelMatrix<T>::load(const string&)",
                                                 "Cannot open file for reading");
  EXPECT_EQ(typeid(error), typeid(Exception));
  EXPECT_NE(error.callStack().find("VoxelMatrix<T>::VoxelMatrix(const string&)"), std::string::npos);
}
