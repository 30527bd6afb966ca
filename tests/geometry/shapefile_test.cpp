/*
 * Tests the text files shapes are saved to: a header of type code, space and count on "# " lines,
 * then, for stacks, each level after two empty lines with its own count, and one row of
 * coordinates per vertex. The tests cover how save picks the suffix, when it overwrites or
 * refuses, and that failures name the file and leave what stood there. They also check how
 * loadFile picks the class from the type code, that bad files are refused without changing the
 * target, and that saved text equals streamed text for large meshes and stacks. The ShapeFile
 * fixture gives each test its own folder and helpers for it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "foundation/fileformaterror.h"
#include "foundation/filereaderror.h"
#include "foundation/filewriteerror.h"
#include "geometry/curvestack.h"
#include "geometry/edge.h"
#include "geometry/shapetext.h"
#include "geometry/trimesh.h"
#include "shapetesting.h"
#include "tests/foundation/filetesting.h"

using shapetesting::curve;
using shapetesting::vec;

namespace {

// A fresh temporary folder per test, removed afterwards.
class ShapeFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder is named after the test so that tests never share one, and anything left from an
    // earlier run is cleared first.
    dir = std::filesystem::temp_directory_path() /
          ("shapefile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // Owner rights are restored first, because one test leaves the folder read-only, and
    // remove_all could not then delete its entries.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(dir);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
  static std::string contents(const std::string& file) { return fileContents(file); }
  // The stream is a temporary closed at the end of the statement, so the file is complete before
  // anything reads it.
  void put(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
  // The helper fails the test if save returns normally; otherwise the error must carry the given
  // text and file and come from Shape::save.
  static void expectSaveError(const std::function<void()>& save, const std::string& what, const std::string& file) {
    try {
      save();
      ADD_FAILURE() << "no error";
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.getWhat(), what);
      EXPECT_EQ(e.getWhere(), "void Shape::save(const string&,const bool) const");
      EXPECT_EQ(e.getFile(), file);
    }
  }

  std::filesystem::path dir;
};

// The two-level stack that the export road writes for a polygon model with two items.
template <class S>
S twoLevels(S stack) {
  // The curves are open only in an open curve stack; a vertex stack is neither kind, so it gets
  // closed curves.
  Curve<float> a(3, 3, 0, 0, stack.getShapeType() == OPEN_CURVE_STACK);
  a[0] = vec<float>({0, 0, 0});
  a[1] = vec<float>({10.5f, 0, 0});
  a[2] = vec<float>({0, -2, 0});
  // b shares a's server after the copy and is detached before its points change, so a keeps its
  // own.
  Curve<float> b(a);
  b.detach();
  b[0] = vec<float>({0.25f, 0.25f, 1.5f});
  // These values show the number format: 1e6 is written as 1e+06, 1/3 as 0.333333 and 2.5e-6 as
  // 2.5e-06.
  b[1] = vec<float>({1e6f, 0, 1.5f});
  b[2] = vec<float>({1 / 3.f, 2.5e-6f, 1.5f});
  stack.append(a);
  stack.append(b);
  stack.detach();
  return stack;
}

const std::string levels =
    "# 3\n# 2\n\n\n# 3\n0 0 0\n10.5 0 0\n0 -2 0\n\n\n# 3\n0.25 0.25 1.5\n1e+06 0 1.5\n0.333333 2.5e-06 1.5\n";

}  // namespace

TEST_F(ShapeFile, ExportRoadStacks) {
  twoLevels(CurveStack<float>(3, 0, 0, 0, 0, false)).save(path("m"), true);
  // The same body appears under three type codes: 2 for a closed curve stack, 3 for an open one
  // and 7 for a vertex stack. Passing true lets each save replace m.cs.
  EXPECT_EQ(contents(path("m.cs")), "# 2\n" + levels);
  twoLevels(CurveStack<float>(3, 0, 0, 0, 0, true)).save(path("m"), true);
  EXPECT_EQ(contents(path("m.cs")), "# 3\n" + levels);
  twoLevels(VertexStack<float>()).save(path("m"), true);
  EXPECT_EQ(contents(path("m.vs")), "# 7\n" + levels);
}

TEST_F(ShapeFile, SmallFilesTable) {
  Curve<double> open = curve<double>(true, {{0.5, 1}, {-2, 3.25}});
  Vertices<int> ints(3, 1, 0, 0);
  ints[0] = vec<int>({1, 2, 3});
  VertexStack<float> spaced;
  Vertices<float> first(3, 2, 0, 0), second(3, 1, 0, 0);
  first[0] = vec<float>({0, 0, 1});
  first[1] = vec<float>({1, 0, 1});
  second[0] = vec<float>({0.5f, 0.25f, 2});
  spaced.append(first);
  spaced.append(second);
  VertexStack<float> withEmpty(3, 0, 0, 0, 0);
  withEmpty.append(Vertices<float>(3, 0, 0, 0));
  // Exactly one of d, f and i is set in each row, which picks the element type to save.
  const struct { const Shape<double>* d; const Shape<float>* f; const Shape<int>* i; const char* file, *text; } cases[] = {
      {&open, nullptr, nullptr, "c.cv", "# 1\n# 2\n# 2\n0.5 1\n-2 3.25\n"},
      {nullptr, nullptr, &ints, "c.vx", "# 6\n# 3\n# 1\n1 2 3\n"},
      {nullptr, &spaced, nullptr, "c.vs", "# 7\n# 3\n# 2\n\n\n# 2\n0 0 1\n1 0 1\n\n\n# 1\n0.5 0.25 2\n"},
      {nullptr, &withEmpty, nullptr, "c.vs", "# 7\n# 3\n# 1\n\n\n# 0\n"},
  };
  for (auto& c : cases) {
    std::filesystem::remove(path(c.file));
    if (c.d) c.d->save(path("c"), false);
    if (c.f) c.f->save(path("c"), false);
    if (c.i) c.i->save(path("c"), false);
    EXPECT_EQ(contents(path(c.file)), c.text) << c.file;
  }
  Vertices<float> flat(0, 2, 0, 0);
  std::ostringstream os;
  flat.write(os);
  // With space 0, each of the two vertices is an empty row.
  EXPECT_EQ(os.str(), "# 6\n# 0\n# 2\n\n\n");
  std::ostringstream empty;
  VertexStack<float>().write(empty);
  EXPECT_EQ(empty.str(), "# 7\n# 0\n# 0\n");
  std::ostringstream noItems;
  CurveStack<float>(3, 0, 0, 0, 0, false).write(noItems);
  EXPECT_EQ(noItems.str(), "# 2\n# 3\n# 0\n");
}

TEST_F(ShapeFile, NumberTexts) {
  const struct { float x; const char* text; } cases[] = {
      {0.5f, "0.5"},     {-2, "-2"},       {1e6f, "1e+06"},        {100000, "100000"}, {123456.7f, "123457"},
      {1234567, "1.23457e+06"}, {999999.5f, "1e+06"}, {1e7f, "1e+07"}, {0.0001f, "0.0001"}, {1e-5f, "1e-05"},
      {0.1f, "0.1"},     {-0.0f, "-0"},    {1 / 3.f, "0.333333"}, {INFINITY, "inf"}, {-INFINITY, "-inf"},
      {NAN, "nan"},      {-NAN, "-nan"}};
  // A saved file is formatted in its own buffer, a stream through a small one: both give the same text.
  for (auto& c : cases) {
    Vertices<float> v(1, 1, 0, 0);
    v[0][0] = c.x;
    std::ostringstream os;
    v.write(os);
    EXPECT_EQ(os.str(), std::string("# 6\n# 1\n# 1\n") + c.text + "\n") << c.text;
    v.save(path("n"), true);
    EXPECT_EQ(contents(path("n.vx")), os.str()) << c.text;
  }
  // Rows longer than one formatting chunk, and a stack, the same both ways.
  for (int d : {7, 8, 9, 17, 40}) {
    VertexStack<double> stack(d, 0, 0, 0, 0);
    Vertices<double> level(d, 2, 0, 0);
    for (int k = 0; k < d; ++k) level[0][k] = -1e-7 * k, level[1][k] = 123456.789 * k;
    stack.append(level);
    std::ostringstream os;
    stack.write(os);
    stack.save(path("long"), true);
    const std::string text = os.str();
    EXPECT_EQ(contents(path("long.vs")), text) << d;
    // Each of the two rows has d − 1 spaces, and each of the four header lines has one; for d = 7
    // that is 2 × 6 + 4 = 16.
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 2 * (d - 1) + 4) << d;
  }
  Vertices<long double> l(1, 1, 0, 0);
  l[0][0] = 1.0L / 3;
  std::ostringstream os;
  os.precision(3);  // a caller's own format is honoured
  l.write(os);
  EXPECT_EQ(os.str(), "# 6\n# 1\n# 1\n0.333\n");
}

TEST_F(ShapeFile, SuffixRule) {
  const struct { const char* name; const char* file; } cases[] = {
      {"a", "a.cs"}, {"a.cs", "a.cs"}, {"a.vs", "a.vs.cs"}, {"out.CS", "out.CS.cs"}, {"a.", "a..cs"}, {"xcs", "xcs.cs"}};
  CurveStack<float> s(3, 0, 0, 0, 0, false);
  for (auto& c : cases) {
    s.save(path(c.name), true);
    EXPECT_TRUE(std::filesystem::exists(path(c.file))) << c.name;
  }
  std::filesystem::create_directories(dir / "dir.x");
  // A dot in a folder name is not taken as a suffix.
  s.save(path("dir.x/out"), false);
  EXPECT_TRUE(std::filesystem::exists(path("dir.x/out.cs")));
}

TEST_F(ShapeFile, OverwriteRules) {
  put("heart-lv.tm.vx", "old");
  Vertices<float> v(1, 1, 0, 0);
  v[0][0] = 1;
  // Without overwrite an existing file is refused with "File already exists" and left untouched;
  // with overwrite it is replaced.
  expectSaveError([&] { v.save(path("heart-lv.tm"), false); }, "File already exists", path("heart-lv.tm.vx"));
  EXPECT_EQ(contents(path("heart-lv.tm.vx")), "old");
  v.save(path("heart-lv.tm"), true);
  EXPECT_EQ(contents(path("heart-lv.tm.vx")), "# 6\n# 1\n# 1\n1\n");
  // A file that exists but cannot be read still counts as existing.
  put("locked.vx", "keep");
  std::filesystem::permissions(path("locked.vx"), std::filesystem::perms::none);
  EXPECT_THROW(v.save(path("locked"), false), FileWriteError);
  // The rights are restored so the content can be read back and the folder removed.
  std::filesystem::permissions(path("locked.vx"), std::filesystem::perms::owner_all);
  EXPECT_EQ(contents(path("locked.vx")), "keep");
  // A dangling link is not followed.
  std::filesystem::create_symlink(path("nowhere.vx"), path("link.vx"));
  EXPECT_THROW(v.save(path("link"), false), FileWriteError);
  // Nothing may be created where the dangling link points.
  EXPECT_FALSE(std::filesystem::exists(path("nowhere.vx")));
}

TEST_F(ShapeFile, SaveThatCannotCreateItsFileIsReported) {
  Vertices<float> v(1, 1, 0, 0);
  // A missing folder fails with either overwrite flag.
  EXPECT_THROW(v.save(path("missing/dir/x"), true), FileWriteError);
  EXPECT_THROW(v.save(path("missing/dir/x"), false), FileWriteError);
  // The superuser passes permission checks, so under root the read-only folder would not make the
  // save fail.
  if (::geteuid() != 0) {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(v.save(path("x"), true), FileWriteError);
  }
}

// A save that fails part way (here at the file-size limit: a full disk for any user) names the file asked
// for and keeps the old one whole; a thing at the name that is not a file is refused and left as it was.
TEST_F(ShapeFile, FailedReplacementNamesTheTargetAndKeepsWhatStoodThere) {
  // Three coordinates for each of 20000 vertices make a text far larger than 4096 bytes.
  Vertices<float> v(3, 20000, 0, 0);
  put("big.vx", "old");
  expectSaveError(
      [&] {
        const FileSizeLimit limit(4096);
        v.save(path("big"), true);
      },
      "Cannot write file", path("big.vx"));
  EXPECT_EQ(contents(path("big.vx")), "old");
  std::filesystem::create_directory(path("folder.vx"));
  ASSERT_EQ(::mkfifo(path("fifo.vx").c_str(), 0600), 0);
  EXPECT_THROW(v.save(path("folder"), true), FileWriteError);
  EXPECT_THROW(v.save(path("fifo"), true), FileWriteError);
  EXPECT_TRUE(std::filesystem::is_directory(path("folder.vx")));
  EXPECT_TRUE(std::filesystem::is_fifo(path("fifo.vx")));
  // Only the three names remain, so no temporary file is left beside them.
  EXPECT_EQ(entriesOf(dir), (std::set<std::string>{"big.vx", "folder.vx", "fifo.vx"}));
}

TEST_F(ShapeFile, ShortVertexIsRefusedBeforeWriting) {
  VertexStack<float> s(3, 1, 1, 0, 0);
  s[0][0] = vec<float>({1, 2});
  // The two-coordinate vertex in a space of 3 is refused before any file is made.
  EXPECT_THROW(s.save(path("short"), false), FileWriteError);
  EXPECT_FALSE(std::filesystem::exists(path("short.vs")));
}

TEST_F(ShapeFile, LoadFileBuildsTheClassOfTheFile) {
  twoLevels(CurveStack<float>(3, 0, 0, 0, 0, false)).save(path("model"), false);
  std::unique_ptr<Shape<float>> s(Shape<float>::loadFile(path("model.cs")));
  auto& stack = dynamic_cast<CurveStack<float>&>(*s);
  // The shape's name is the file name without its folder and suffix.
  EXPECT_EQ(stack.getName(), "model");
  EXPECT_FALSE(stack.isOpen());
  // Both levels lie in one server of exactly six vertices, with the second level at indexes 3 to
  // 5.
  EXPECT_EQ(stack.getServer()->getSize(), 6);
  EXPECT_EQ(stack.getServer()->getCapacity(), 6);
  EXPECT_EQ(stack.getServer()->getRefs(), 3);
  EXPECT_EQ(shapetesting::indexes(stack[1]), (std::vector<int>{3, 4, 5}));
  EXPECT_FLOAT_EQ(stack[1][2][1], 2.5e-6f);
  const struct { const char* text; ShapeType type; } cases[] = {
      {"# 1\n# 2\n# 1\n1 2\n", OPEN_CURVE},    {"#  0\n#2 #1\n\n1    2", CLOSED_CURVE},
      {"# 3\n# 1\n# 0\n", OPEN_CURVE_STACK}, {"# 7\n# 1\n# 0\n", VERTEX_STACK}, {"# 6\n# 1\n# 1\n5\n", VERTICES}};
  for (auto& c : cases) {
    put("x.any", c.text);
    std::unique_ptr<Shape<float>> shape(Shape<float>::loadFile(path("x.any")));
    EXPECT_EQ(shape->getShapeType(), c.type) << c.text;
  }
  Edge<float> e(1);
  e[0][0] = 1, e[1][0] = 2;
  e.save(path("edge"), false);
  // An edge is saved as an open curve (type 1) with the ".cv" suffix.
  EXPECT_EQ(contents(path("edge.cv")).substr(0, 4), "# 1\n");
}

TEST_F(ShapeFile, ReadingGrowsTheServerByTheFirstLevel) {
  const struct { const char* text; int size, capacity; } cases[] = {
      {"# 7\n# 3\n# 2\n\n\n# 2\n0 0 1\n1 0 1\n\n\n# 1\n0.5 0.25 2\n", 3, 4},
      {"# 7\n# 1\n# 3\n# 2\n1 2\n# 0\n# 3\n3 4 5\n", 5, 6},
      {"# 7\n# 1\n# 2\n# 0\n# 2\n1 2\n", 2, 2}};
  for (auto& c : cases) {
    std::istringstream is(c.text);
    VertexStack<float> s;
    s.read(is);
    EXPECT_EQ(s.getServer()->getSize(), c.size) << c.text;
    EXPECT_EQ(s.getServer()->getCapacity(), c.capacity) << c.text;
  }
}

TEST_F(ShapeFile, LoadErrors) {
  const std::string where = "Shape<T>* Shape<T>::loadFile(const string&)";
  const struct { const char* text; const char* what; } cases[] = {
      {"#9\n", "Unknown shape type"}, {"# -1\n", "Unknown shape type"}, {"#x\n", "Unknown shape type"},
      {"% 2\n", "Invalid shape description format"}, {"", "Invalid shape description format"}};
  for (auto& c : cases) {
    put("bad.cs", c.text);
    try {
      delete Shape<float>::loadFile(path("bad.cs"));
      ADD_FAILURE() << c.text;
    } catch (const FileFormatError& e) {
      EXPECT_EQ(e.getWhat(), c.what);
      EXPECT_EQ(e.getWhere(), where);
      EXPECT_EQ(e.getFile(), path("bad.cs"));
    }
  }
  try {
    // A missing file is a read error from loadFile, while the constructor that takes a path
    // reports it from load.
    Shape<float>::loadFile(path("none.cs"));
    ADD_FAILURE();
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.getWhat(), "Cannot open file for reading");
    EXPECT_EQ(e.getWhere(), where);
  }
  try {
    Vertices<float> v(path("none.vx"));
    ADD_FAILURE();
  } catch (const FileReadError& e) {
    EXPECT_EQ(e.getWhere(), "Shape<T>::load(const string&)");
  }
}

TEST_F(ShapeFile, LyingOrCutFilesAreRefusedAndNothingChanges) {
  const char* texts[] = {
      "# 6\n# 2\n# 3\n1 2\n3 4\n",              // one vertex short
      "# 6\n# 2\n# -3\n",                       // negative count
      "# 6\n# -2\n# 1\n1 2\n",                  // negative space
      "# 6\n# 2\n# 2000000000\n1 2\n",           // a count the file cannot hold
      "# 6\n# 0\n# 2000000000\n",               // even without coordinates
      "# 6\n# 2\n# 1\n1 x\n",                   // not a number
      "# 7\n# 2\n# 2\n\n\n# 1\n1 2\n",          // a level missing
      "# 7\n# 2\n# 1000000000\n",               // levels the file cannot hold
      "# 2\n",                                  // cut header
  };
  for (const char* text : texts) {
    put("bad.cv", text);
    Curve<float> c = curve<float>(true, {{7, 7}});
    VertexServer<float>* before = c.getServer();
    // A failed load leaves the curve with its old server and its single vertex.
    EXPECT_THROW(c.load(path("bad.cv")), FileFormatError) << text;
    EXPECT_EQ(c.getServer(), before);
    EXPECT_EQ(c.getNumVertices(), 1);
    CurveStack<float> s;
    try {
      // The stack is not required to throw on every text here, but it must stay empty and, when it
      // does throw, name the file.
      s.load(path("bad.cv"));
    } catch (const FileFormatError& e) {
      EXPECT_EQ(e.getFile(), path("bad.cv"));
    }
    EXPECT_EQ(s.getHeight(), 0);
  }
}

namespace {

// Where two long texts first differ (npos where they are the same): a message that stays short, unlike a diff
// of megabytes.
std::size_t firstDifference(const std::string& a, const std::string& b) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  // std::mismatch over both ranges stops at the shorter end, so if a is a proper prefix of b the
  // answer is a.size(), not npos.
  return at.first == a.end() && at.second == b.end() ? std::string::npos
                                                      : static_cast<std::size_t>(at.first - a.begin());
}

// A value of every sort the writer formats: whole, fractional, tiny, huge and negative.
float mixed(int k) {
  const float values[] = {0.f, 1.f, -2.5f, 1 / 3.f, 1e-7f, 3e8f, -123456.7f, 0.1f};
  // k % 8 picks the kind of value and k % 97 shifts it; for example, k = 10 gives −2.5 + 10 = 7.5.
  return values[k % 8] + static_cast<float>(k % 97);
}

}  // namespace

// Large meshes and stacks are formatted in runs side by side; the file must read as from one plain loop.
TEST_F(ShapeFile, LargeFilesMatchTheStreamText) {
  for (int n : {0, 1, 8191, 8192, 8193, 40000}) {
    TriMesh<float> mesh(3, n, 0, 0);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) mesh[i][c] = mixed(3 * i + c);
    // 2n triangles are built from indexes taken modulo n, and only when n > 2.
    for (int t = 0; n > 2 && t < 2 * n; ++t)
      mesh.addTriangle(static_cast<unsigned>(t % n), static_cast<unsigned>((t + 1) % n),
                       static_cast<unsigned>((t * 7 + 2) % n));
    mesh.computeNormals();
    std::ostringstream expected;
    mesh.write(expected);
    mesh.save(path("m"), true);
    EXPECT_EQ(firstDifference(contents(path("m.tm")), expected.str()), std::string::npos) << n;
  }
  // Levels of very different sizes, empty ones among them; in the second stack runs end just where levels
  // without vertices stand.
  const int run = static_cast<int>(TextOut::itemsPerRun(3));
  for (const std::vector<int>& sizes : {std::vector<int>{0, 5, 9000, 0, 1, 20000, 3, 3, 0, 0, 70000, 2, 0, 0},
                                        std::vector<int>{run, 0, 0, run - 1, 1, 0, run, 0}}) {
    CurveStack<float> stack(3, 0, 0, 0, 0, false);
    int k = 0;
    for (int size : sizes) {
      Curve<float> level(3, size, 0, 0, false);
      for (int i = 0; i < size; ++i, ++k)
        for (int c = 0; c < 3; ++c) level[i][c] = mixed(k + c);
      stack.append(level);
    }
    // The text spelled out level by level, through the stream's own number format.
    std::ostringstream expected;
    // The header is type 2, space 3 and then the number of levels.
    expected << "# 2\n# 3\n# " << sizes.size() << "\n";
    for (int level = 0; level < stack.getHeight(); ++level) {
      expected << "\n\n# " << stack[level].getNumVertices() << "\n";
      for (int i = 0; i < stack[level].getNumVertices(); ++i)
        expected << stack[level][i][0] << ' ' << stack[level][i][1] << ' ' << stack[level][i][2] << '\n';
    }
    std::ostringstream streamed;
    stack.write(streamed);
    EXPECT_EQ(firstDifference(streamed.str(), expected.str()), std::string::npos) << sizes.size();
    stack.save(path("s"), true);
    EXPECT_EQ(firstDifference(contents(path("s.cs")), expected.str()), std::string::npos) << sizes.size();
  }
}
