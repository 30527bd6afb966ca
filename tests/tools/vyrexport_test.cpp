// Runs the built vyrexport like a user would, in a scratch directory, and checks its files, messages and exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/foundation/filetesting.h"

namespace fs = std::filesystem;

namespace {

// Result of one tool run; exitCode is -1 when the process did not exit normally, for example when
// a signal killed it.
struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A raw IMG slice: "0000" leads its 12-byte header, then 512 x 512 bytes.
void writeBlankImg(const fs::path& path) {
  // The four header characters plus 8 zero bytes make the 12-byte header, and 512 * 512 zero
  // pixels follow, 262156 bytes in all.
  std::string image = "0000";
  image.append(8 + 512 * 512, '\0');
  writeFile(path, image);
}

class VyrExport : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vyrexport_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removing first clears a folder that an earlier, interrupted run of the same test may have
    // left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeBlankImg(dir / "blank.img");
  }
  void TearDown() override { fs::remove_all(dir); }

  // `limits` are shell commands run first, such as a ulimit.
  Outcome run(const std::string& arguments, const std::string& input = "", const std::string& limits = "") {
    writeFile(dir / "stdin.txt", input);
    // Bounded, so that a run that blocks (on a FIFO, say) fails instead of hanging the tests.
    const std::string command = "cd '" + dir.string() + "' && " + limits + " timeout 20 '" + VYREXPORT_PATH + "' " +
                                arguments +
                                " <stdin.txt >stdout.txt 2>stderr.txt";
    // The tool runs inside dir, so relative names in the arguments and the files it writes both
    // land there.
    const int status = std::system(command.c_str());
    Outcome result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileContents(dir / "stdout.txt"),
               fileContents(dir / "stderr.txt")};
    // The capture files are removed so that countShapeFiles and entriesOf see only what the tool
    // left.
    fs::remove(dir / "stdout.txt");
    fs::remove(dir / "stderr.txt");
    fs::remove(dir / "stdin.txt");
    return result;
  }

  int countShapeFiles() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      count += ext == ".cs" || ext == ".vs" || ext == ".tm";
    }
    return count;
  }

  fs::path dir;
};

// A stack of four slices of blank.img with PIXWIDTH 2 and PIXASPECT 1.5, with per-slice shifts,
// rotations and positions, and three models: a capped polygon on s0 to s2, a polyline on s0 and
// s3, and points on s0 and s1.
const char* const kDemo = R"(# demo
FileFormatVersion 1.04;
STACK "demo";
LengthUnitScale -6;
PIXWIDTH 2;
PIXASPECT 1.5;
RELPOSITION 10;
SLICE "s0" "blank.img";
SLICE "s1" "blank.img";
SHIFT 5 -3;
SLICE "s2" "blank.img";
ROTATE 90;
POSITION 35;
SLICE "s3" "blank.img";
SHIFT 4 0;
ROTATE -90;
RELPOSITION 5;
MODEL "outline";
PRIMITIVE Polygon;
BeginCap true;
EndCap true;
MODEL "path";
PRIMITIVE Polyline;
MODEL "marks";
PRIMITIVE Polypoint;
MODELITEM "outline" "s0";
MODELITEMDATA 250,250 260,250 260,260 250,260;
MODELITEM "outline" "s1";
MODELITEMDATA 250,250 250,260 260,260 260,250;
MODELITEM "outline" "s2";
MODELITEMDATA 250,250 260,250 260,260 250,260;
MODELITEM "path" "s0";
MODELITEMDATA 256,256 266,256 266,246;
MODELITEM "path" "s3";
MODELITEMDATA 256,256 258,256;
MODELITEM "marks" "s1";
MODELITEMDATA 256,256 300,200;
MODELITEM "marks" "s0";
MODELITEMDATA 0,0;
)";

// Returns the first count lines with their newlines, or the whole text if it has fewer; for
// "a\nb\nc" and count 2, end becomes 1 then 3, giving "a\nb\n".
std::string firstLines(const std::string& text, int count) {
  size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) end = text.find('\n', end + (i > 0));
  return text.substr(0, end == std::string::npos ? text.size() : end + 1);
}

}  // namespace

// Zero, one and three arguments all fail with status 1 and print both usage lines, with the
// program named by the full path it was started with.
TEST_F(VyrExport, WrongArgumentCountsPrintBothUsageLines) {
  for (const char* arguments : {"", "one", "one two three"}) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.exitCode, 1) << arguments;
    const std::string tool = VYREXPORT_PATH;
    EXPECT_EQ(r.err, "usage: " + tool + " <vyrfile> <modeltoexport>\nusage: " + tool + " -all <vyrfile>\n");
  }
}

TEST_F(VyrExport, InputThatCannotBeReadNamesTheFileItTriedToOpen) {
  // Only a regular file is read: a folder or a FIFO is refused like a missing file, never read or waited on.
  fs::create_directory(dir / "folder.vyr");
  ASSERT_EQ(::mkfifo((dir / "pipe.vyr").c_str(), 0600), 0);
  // A name without the exact suffix vyr gets .vyr appended, so stack.VYR becomes stack.VYR.vyr.
  const struct { const char* arguments; const char* message; } cases[] = {
      {"stack m", "Cannot open file stack.vyr\n"},
      {"stack.VYR m", "Cannot open file stack.VYR.vyr\n"},
      {"-all stack.vyr", "Cannot open file stack.vyr\n"},
      {"-all folder.vyr", "Cannot open file folder.vyr\n"},
      {"folder m", "Cannot open file folder.vyr\n"},
      {"-all pipe", "Cannot open file pipe.vyr\n"},
      {"pipe.vyr m", "Cannot open file pipe.vyr\n"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.exitCode, 1) << c.arguments;
    EXPECT_EQ(r.err, c.message) << c.arguments;
  }
}

// With -all, each model of kDemo goes to <base>-<model> beside the input, and a successful run
// prints nothing.
TEST_F(VyrExport, ExportsEveryModelInStackCoordinates) {
  writeFile(dir / "demo.vyr", kDemo);
  const Outcome r = run("-all demo");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  // On s0, pixel (x, y) maps to ((x - 256) * 2, (256 - y) * 3), so 250,250 becomes -12 18; the
  // slice position is the third coordinate: 0, 10 and 35 for s0 to s2.
  EXPECT_EQ(fileContents(dir / "demo-outline.cs"),
            "# 2\n# 3\n# 3\n\n\n# 4\n-12 18 0\n8 18 0\n8 -12 0\n-12 -12 0\n"
            "\n\n# 4\n18 27 10\n18 -3 10\n-2 -3 10\n-2 27 10\n"
            "\n\n# 4\n28 21 35\n28 1 35\n-2 1 35\n-2 21 35\n");
  // s3's path lies at 40, the POSITION 35 of s2 plus s3's RELPOSITION 5.
  EXPECT_EQ(fileContents(dir / "demo-path.cs"), "# 3\n# 3\n# 2\n\n\n# 3\n0 0 0\n20 0 0\n20 30 0\n\n\n# 2\n10 1 40\n14 1 40\n");
  // The mark at 0,0 traces to (-256 * 2, 256 * 3) = -512 768; only the polygon model gets a .tm
  // mesh.
  EXPECT_EQ(fileContents(dir / "demo-marks.vs"), "# 7\n# 3\n# 2\n\n\n# 1\n-512 768 0\n\n\n# 2\n10 9 10\n98 177 10\n");
  const std::string mesh = fileContents(dir / "demo-outline.tm");
  EXPECT_EQ(firstLines(mesh, 4), "# 8\n# 3\n# 12\n-12 18 0 \n");
  EXPECT_NE(mesh.find("\n# 20\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "demo-path.tm"));
  EXPECT_FALSE(fs::exists(dir / "demo-marks.tm"));
}

TEST_F(VyrExport, LogLinesAreCountedAndNumbered) {
  // Each faulty record is logged in file order and skipped: SLICE "b" lacks its image, COLOR is
  // out of place, FOO is unknown, SHIFT has one value, Circle is refused, slice "nosuch" does not
  // exist, and the Q4RDATA after that failed item has no item to belong to. The Q4R records serve
  // as model records, and data may continue on the next line.
  writeFile(dir / "legacy.vyr", R"(FileFormatVersion 1.04;
STACK "legacy";
InvertZAxis true;
PIXWIDTH 0.5;
PIXHEIGHT 0.25;
SLICE "a" "blank.img";
SLICE "b";
COLOR 1 2 3;
FOO 1;
SLICE "c" "blank.img";
RELDEPTH 4;
SHIFT 10;
Q4RCLASS "m";
PRIMITIVE Circle;
Q4RPRIMITIVE Polyline;
Q4RITEM "m" "nosuch";
Q4RDATA 1,2;
Q4RITEM "m" "c";
Q4RDATA
  256,256 258,260;
TriangulationTag begin;
Q4RITEM "m" "a";
Q4RDATA 260,250 256;
)");
  const Outcome r = run("legacy.vyr m");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "7 errors/warnings were encountered: \n"
            "  0: Error on SLICE: invalid number of arguments.\n"
            "  1: Error: COLOR is invalid in this context.\n"
            "  2: Error on FOO: unknown keyword (ignored).\n"
            "  3: Error on SHIFT: invalid number of arguments.\n"
            "  4: Error on PRIMITIVE: invalid argument.\n"
            "  5: Error on Q4RITEM: invalid argument.\n"
            "  6: Error: Q4RDATA is invalid in this context.\n");
  // With InvertZAxis the depths print negated, so the zero depth appears as -0.
  EXPECT_EQ(fileContents(dir / "legacy-m.cs"), "# 3\n# 3\n# 2\n\n\n# 2\n2 1.5 -0\n0 0 -0\n\n\n# 2\n0 0 -4\n1 -1 -4\n");
}

// A failed image open is only logged by the reader; the model lookup fails afterwards, so the log
// comes before the not-found line, the lone ";" adds no entry, and nothing is written.
TEST_F(VyrExport, UnknownModelIsReportedAfterTheLog) {
  writeFile(dir / "bad.vyr", "SLICE \"t\" \"nothere.img\";\nMODEL \"m\";\n;\nMODEL \"after\";\n");
  const Outcome r = run("bad.vyr after");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "1 errors/warnings were encountered: \n"
            "  0: Error: .//nothere.img: Cannot open file for reading.\n"
            "after: model not found.\n");
  EXPECT_EQ(countShapeFiles(), 0);
}

// -all is an option only in first place; as the second argument it names a model. A stack without
// models exports nothing and still ends with status 0.
TEST_F(VyrExport, AllIsAModelNameInSecondPlace) {
  writeFile(dir / "s.vyr", "FileFormatVersion 1.04;\nSLICE \"a\" \"blank.img\";\n");
  const Outcome named = run("s.vyr -all");
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_EQ(named.err, "-all: model not found.\n");
  const Outcome all = run("-all s.vyr");
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(countShapeFiles(), 0);
}

TEST_F(VyrExport, ExistingShapeFileIsReplacedOnlyOnYes) {
  writeFile(dir / "demo.vyr", kDemo);
  // An answer of n, end of input with no answer, and Y: only Y replaces the file, yet every run
  // ends with status 0.
  const struct { const char* answer; bool replaced; } cases[] = {{"n\n", false}, {"", false}, {"Y\n", true}};
  for (const auto& c : cases) {
    writeFile(dir / "demo-path.cs", "old");
    const Outcome r = run("demo.vyr path", c.answer);
    EXPECT_EQ(r.exitCode, 0) << c.answer;
    EXPECT_EQ(r.err, "Overwrite existing file demo-path.cs? [y/n] ");
    EXPECT_EQ(fileContents(dir / "demo-path.cs") != "old", c.replaced) << c.answer;
  }
}

TEST_F(VyrExport, OneCharacterAnswersOneQuestion) {
  writeFile(dir / "demo.vyr", kDemo);
  writeFile(dir / "demo-path.cs", "old");
  writeFile(dir / "demo-marks.vs", "old");
  // Only one character is read per question: outline.cs is absent and not asked about,
  // demo-path.cs takes the y, and demo-marks.vs takes the e, which keeps it.
  const Outcome r = run("-all demo.vyr", "yes\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(fileContents(dir / "demo-path.cs"), "old");
  EXPECT_EQ(fileContents(dir / "demo-marks.vs"), "old");
}

// The shape file may be replaced on y, but an existing mesh is not: the second run fails with
// status 2 and the mesh keeps its first content.
TEST_F(VyrExport, AnExistingMeshEndsTheRunWithAnError) {
  writeFile(dir / "demo.vyr", kDemo);
  ASSERT_EQ(run("demo.vyr outline").exitCode, 0);
  const std::string mesh = fileContents(dir / "demo-outline.tm");
  const Outcome r = run("demo.vyr outline", "y\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("File already exists"), std::string::npos) << r.err;
  EXPECT_EQ(fileContents(dir / "demo-outline.tm"), mesh);
}

TEST_F(VyrExport, ModelNamesCannotLeaveTheCurrentDirectory) {
  writeFile(dir / "p.vyr", "FileFormatVersion 1.04;\nSLICE \"a\" \"blank.img\";\nMODEL \"../x\";\nPRIMITIVE Polyline;\n"
                           "MODELITEM \"../x\" \"a\";\nMODELITEMDATA 1,1 2,2;\n");
  const Outcome r = run("p.vyr ../x");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Every / in a model name becomes _, so ../x yields the component .._x and the file stays in
  // dir.
  EXPECT_TRUE(fs::exists(dir / "p-.._x.cs"));
  EXPECT_FALSE(fs::exists(dir.parent_path() / "x.cs"));
}

// A missing image is only logged when the stack is read, but the run then fails with status 2
// before any shape file is written.
TEST_F(VyrExport, SliceWithoutImageStopsTheRun) {
  writeFile(dir / "d.vyr", "SLICE \"s\" \"blank.img\";\nSLICE \"t\" \"nothere.img\";\nMODEL \"m\";\n"
                           "MODELITEM \"m\" \"s\";\nMODELITEMDATA 1,1 2,2;\n");
  const Outcome r = run("d.vyr m");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("This slice has no image source"), std::string::npos) << r.err;
  EXPECT_EQ(countShapeFiles(), 0);
}

// The model has no BeginCap or EndCap record, yet the TriangulationTag Begin and End records make
// the triangulation cap its contours in the mesh.
TEST_F(VyrExport, TaggedContoursAreCappedWithoutCapFlags) {
  fs::create_directories(dir / "data");
  // A voxel file of 10 rows, 20 columns and 2 planes of floats.
  std::string header(48, '\0');
  const int words[9] = {0, 0, 0, 1, 5, 10, 20, 2, 0};
  std::memcpy(header.data(), words, sizeof words);
  const float unit[3] = {1, 1, 1};
  std::memcpy(header.data() + 36, unit, sizeof unit);
  // The data is 10 * 20 * 2 zero floats of 4 bytes, 1600 bytes after the 48-byte header of nine
  // ints and three unit floats.
  writeFile(dir / "data" / "vol.vm", header + std::string(10 * 20 * 2 * 4, '\0'));
  writeFile(dir / "vm.vyr", R"(FileFormatVersion 1.04;
STACK "vm";
ImagesPath "data/";
PIXASPECT 2;
StackSlice "p0" "vol.vm" 0;
StackSlice "p1" "vol.vm" 1;
DEPTH 2.5;
MODEL "cell";
MODELITEM "cell" "p0";
MODELITEMDATA 9,4 11,4 11,6 9,6;
TriangulationTag Begin;
MODELITEM "cell" "p1";
MODELITEMDATA 9,4 11,4 11,6;
TriangulationTag End;
)");
  const Outcome r = run("vm.vyr cell");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Column c, row r map to (c - 10, (5 - r) * 2), with PIXASPECT 2 doubling the rows: 9,4 becomes
  // -1 2 and 11,6 becomes 1 -2; p1 lies at DEPTH 2.5.
  EXPECT_EQ(fileContents(dir / "vm-cell.cs"),
            "# 2\n# 3\n# 2\n\n\n# 4\n-1 2 0\n1 2 0\n1 -2 0\n-1 -2 0\n\n\n# 3\n-1 2 2.5\n1 2 2.5\n1 -2 2.5\n");
  const std::string mesh = fileContents(dir / "vm-cell.tm");
  EXPECT_EQ(firstLines(mesh, 3), "# 8\n# 3\n# 7\n");
  EXPECT_NE(mesh.find("\n# 10\n"), std::string::npos) << mesh;
}

namespace {

// One polygon model "m" on two slices of blank.img, its contours given as MODELITEMDATA texts; the header
// records come first, so that a test can set calibrations and caps.
std::string polygonStack(const std::string& header, const std::string& first, const std::string& second) {
  // Both slices use blank.img and the model is capped at both ends, so each test varies only the
  // header records and the two contours.
  return "FileFormatVersion 1.04;\n" + header + "SLICE \"s0\" \"blank.img\";\nSLICE \"s1\" \"blank.img\";\n" +
         "MODEL \"m\";\nPRIMITIVE Polygon;\nBeginCap true;\nEndCap true;\n" +
         "MODELITEM \"m\" \"s0\";\nMODELITEMDATA " + first + ";\nMODELITEM \"m\" \"s1\";\nMODELITEMDATA " + second +
         ";\n";
}

const char* const kSquare = "10,10 20,10 20,20 10,20";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Existence is judged without opening the name: a dangling link, a FIFO, a folder or an unreadable
// file each prompts once. Answering n leaves it as it was, skips its mesh, and lets the other
// models export.
TEST_F(VyrExport, AnythingAtAShapeFileNameIsAskedAboutAndKeptOnNo) {
  writeFile(dir / "demo.vyr", kDemo);
  const fs::path target = dir / "demo-outline.cs";
  const struct { const char* kind; void (*make)(const fs::path&); } cases[] = {
      {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere.cs", p); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      // Only for an unprivileged user, who cannot open it, is this one a question of existence.
      {"unreadable file",
       [](const fs::path& p) {
         writeFile(p, "old");
         fs::permissions(p, fs::perms::owner_write);
       }},
  };
  for (const auto& c : cases) {
    c.make(target);
    const auto before = fs::symlink_status(target).type();
    const Outcome r = run("-all demo.vyr", "n\n");
    EXPECT_EQ(r.exitCode, 0) << c.kind << ": " << r.err;
    EXPECT_EQ(r.err, "Overwrite existing file demo-outline.cs? [y/n] ") << c.kind;
    EXPECT_EQ(fs::symlink_status(target).type(), before) << c.kind;
    EXPECT_FALSE(fs::exists(dir / "demo-outline.tm")) << c.kind;
    EXPECT_TRUE(fs::exists(dir / "demo-path.cs")) << c.kind;
    fs::remove_all(target);
    fs::remove(dir / "demo-path.cs");
    fs::remove(dir / "demo-marks.vs");
  }
}

// A FIFO or folder at the shape file or mesh name fails the save with status 2; the message names
// that file and shows no temporary name, and the entry keeps its type.
TEST_F(VyrExport, OnlyARegularFileIsReplacedAtAnOutputName) {
  writeFile(dir / "demo.vyr", kDemo);
  const struct { const char* name; const char* answer; } cases[] = {
      {"demo-outline.cs", "y\n"},  // asked about and answered yes
      {"demo-outline.tm", ""},     // the mesh is never asked about
  };
  for (const auto& c : cases) {
    for (bool fifo : {true, false}) {
      const fs::path target = dir / c.name;
      if (fifo)
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
      else
        fs::create_directory(target);
      const auto before = fs::symlink_status(target).type();
      const Outcome r = run("demo.vyr outline", c.answer);
      EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err;
      EXPECT_TRUE(contains(r.err, c.name)) << r.err;
      EXPECT_FALSE(contains(r.err, ".tmp")) << r.err;
      EXPECT_EQ(fs::symlink_status(target).type(), before) << c.name;
      fs::remove_all(dir / "demo-outline.cs");
      fs::remove_all(dir / "demo-outline.tm");
    }
  }
}

// PIXWIDTH nan and RELDEPTH inf are logged and dropped, so width 2 and the RELPOSITION 3 spacing
// stand.
TEST_F(VyrExport, RealsThatAreNotNumbersAreLoggedAndSkipped) {
  writeFile(dir / "n.vyr", polygonStack("PIXWIDTH 2;\nPIXWIDTH nan;\nRELPOSITION 3;\nRELDEPTH inf;\n", kSquare, kSquare));
  const Outcome r = run("n.vyr m");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err,
            "2 errors/warnings were encountered: \n"
            "  0: Error on PIXWIDTH: invalid argument.\n"
            "  1: Error on RELDEPTH: invalid argument.\n");
  // The output shows both width and height 2: x = (10 - 256) * 2 = -492 and y = (256 - 10) * 2 =
  // 492, and s1 lies at 3.
  EXPECT_EQ(fileContents(dir / "n-m.cs"),
            "# 2\n# 3\n# 2\n\n\n# 4\n-492 492 0\n-472 492 0\n-472 472 0\n-492 472 0\n"
            "\n\n# 4\n-492 492 3\n-472 492 3\n-472 472 3\n-492 472 3\n");
}

// 1e30 * 1e30 exceeds the float range, so the coordinates are not finite and the model is refused
// with status 2 before any file is written.
TEST_F(VyrExport, AModelOutOfTheNumberRangeIsNotWritten) {
  // Finite calibrations whose products leave the float range.
  writeFile(dir / "o.vyr", polygonStack("PIXWIDTH 1e30;\nPIXASPECT 1e30;\n", kSquare, kSquare));
  const Outcome r = run("o.vyr m");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(contains(r.err, "Model \"m\" has coordinates that are not finite numbers")) << r.err;
  EXPECT_EQ(countShapeFiles(), 0);
}

// Degenerate contours leave one cap unfinished: the run warns with the singular wording, ends with
// status 0 and still writes the mesh.
TEST_F(VyrExport, IncompleteCapsAreReportedAndTheMeshIsWritten) {
  const char* const contours[] = {
      "10,10 10,10 20,10 20,10 20,20 20,20 10,20 10,20",  // every vertex doubled
      "10,10 20,10 20,20 10,20 10,10 0,10 0,0 10,0",      // a figure eight touching itself
  };
  for (const char* contour : contours) {
    writeFile(dir / "c.vyr", polygonStack("", contour, kSquare));
    const Outcome r = run("c.vyr m");
    EXPECT_EQ(r.exitCode, 0) << contour << ": " << r.err;
    EXPECT_EQ(r.err, "Warning: 1 cap of model \"m\" could not be completed.\n") << contour;
    EXPECT_TRUE(fs::exists(dir / "c-m.tm")) << contour;
    fs::remove(dir / "c-m.cs");
    fs::remove(dir / "c-m.tm");
  }
}

// The second contour has two vertices on s1, the last depth, where EndCap puts a cap, so the error
// names both the model and the slice.
TEST_F(VyrExport, AContourTooShortToCapNamesItsModelAndSlice) {
  writeFile(dir / "t.vyr", polygonStack("", kSquare, "10,10 20,20"));
  const Outcome r = run("t.vyr m");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(contains(r.err, "The polygonal curve contains less than 3 vertices (model \"m\", slice \"s1\")"))
      << r.err;
}

// A file-size limit makes the save fail like a full disk would, not stop the program without a word.
TEST_F(VyrExport, AFileSizeLimitFailsTheSaveAndLeavesNothing) {
  // A 200-vertex circle of radius 100 around 256,256 makes the output large enough to pass the
  // limit.
  std::string circle;
  for (int k = 0; k < 200; ++k) {
    const double angle = 2 * 3.14159265358979 * k / 200;
    circle += (k > 0 ? " " : "") + std::to_string(256 + static_cast<int>(100 * std::cos(angle))) + "," +
              std::to_string(256 + static_cast<int>(100 * std::sin(angle)));
  }
  writeFile(dir / "big.vyr", polygonStack("", circle, circle));
  const auto before = entriesOf(dir);
  // The limit is set in the shell before the tool starts, so the tool itself runs under it.
  const Outcome r = run("big.vyr m", "", "ulimit -f 2 &&");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(contains(r.err, "Cannot write file")) << r.err;
  // The folder lists exactly what it did before the run: no partial or temporary file remains.
  EXPECT_EQ(entriesOf(dir), before);
}
