/*
 * Runs the description-file reader on small texts written into a temporary folder that each test
 * makes the current directory, next to a blank image whose first size is 512. The first tests
 * cover the lower layers: how raw lines become records, how records split into tokens, the keyword
 * table with its legacy spellings, and string escaping. The file tests then check what the stack
 * holds after reading, the exact log lines and the count of fatal errors. A rejected record is
 * logged and skipped while the records after it still apply. The log belongs to the reader and is
 * refilled on each read, which is why the fixture's read helper hands it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "image/imagesource.h"
#include "image/imagesourcefilemosaic.h"
#include "stack/calibrationcurve.h"
#include "stack/model.h"
#include "stack/modelitem.h"
#include "stack/pose.h"
#include "stack/stack.h"
#include "stack/stackiocontext.h"
#include "stack/stackreader.h"
#include "stack/stackslice.h"
#include "stack/standardimage.h"
#include "tests/stack/tempfolder.h"

namespace fs = std::filesystem;

namespace {

// A test folder, made the current directory, holding blank.img and the description files of one test.
class DescriptionFiles : public TempFolder {
protected:
  // blank.img is written by its full path before the directory changes. Relative names in the
  // description files then resolve inside the test folder.
  void SetUp() override {
    TempFolder::SetUp();
    writeImg(folder / "blank.img");
    previous = fs::current_path();
    fs::current_path(folder);
  }
  // The earlier current directory comes back before the base class removes the folder, so later
  // tests start from where they began.
  void TearDown() override {
    fs::current_path(previous);
    TempFolder::TearDown();
  }
  static void write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
  // Reads text as the file name (relative to the test folder) into the fixture's stack.
  const std::vector<std::string>& read(const std::string& text, const std::string& name = "test.vyr") {
    // Every read is expected to succeed. The returned reference is the reader's own log, so a
    // later read changes it.
    write(name, text);
    EXPECT_TRUE(reader.read(stack, name));
    return reader.getLog();
  }

  fs::path previous;
  Stack stack;
  StackReader reader;
};

std::vector<float> depths(const Stack& stack) { return stack.getAbsolutePositions(); }

}  // namespace

// Leading blanks go and runs of blanks or tabs shrink to one space. Blanks and '\r' after the
// final ';' are dropped, but a blank before it stays ('X a '). A continuation line adds a space
// only if it starts with blanks, and a ';' inside a line does not end the record. Text with no
// closing ';' gives an empty record, and so does a lone ';'. '#' starts a comment even inside
// quotes, so 'a#b' is cut and the record runs on to 'Y;'.
TEST_F(DescriptionFiles, RecordsAreAssembledAndNormalised) {
  const struct { const char* text; const char* record; } cases[] = {
      {"X a;\n", "X a"},
      {"X a;  \n", "X a"},
      {"X a;\r\n", "X a"},
      {"X a ;\n", "X a "},
      {"  X\t\ta;\n", "X a"},
      {"# comment\nX a; # trailing\n", "X a"},
      {"X a;#x\n", "X a"},
      {"SLICE\n  \"s\" \"f\";\n", "SLICE \"s\" \"f\""},
      {"SLICE\n\"s\";\n", "SLICE\"s\""},
      {"A 1; B 2;\n", "A 1; B 2"},
      {";\n", ""},
      {"X a", ""},
      {"X \"a#b\";\nY;\n", "X \"aY"},
  };
  for (const auto& c : cases) {
    write("record.txt", c.text);
    std::ifstream input("record.txt");
    EXPECT_EQ(reader.readItemString(input), c.record) << c.text;
  }
}

// A quoted token may hold spaces and loses its quotes; an empty pair gives an empty token. A quote
// followed directly by a space yields an empty token, and the rest becomes a new token. An
// unclosed quoted run keeps its opening quote and its spaces. A quote inside a word stays,
// trailing blanks add nothing, and the reused vector is replaced on each call.
TEST_F(DescriptionFiles, RecordsAreSplitIntoTokens) {
  using Tokens = std::vector<std::string>;
  const struct { const char* record; Tokens tokens; } cases[] = {
      {"MODEL \"a b\"", {"MODEL", "a b"}},
      {"MODEL \"\"", {"MODEL", ""}},
      {"MODEL \" a\"", {"MODEL", "", "a\""}},
      {"MODEL \"open ended", {"MODEL", "\"open ended"}},
      {"\"STACK\" x", {"STACK", "x"}},
      {"X a ", {"X", "a"}},
      {"X ab\"c", {"X", "ab\"c"}},
      {"X \"", {"X", ""}},
  };
  Tokens tokens;
  for (const auto& c : cases) {
    reader.splitItemString(tokens, c.record);
    EXPECT_EQ(tokens, c.tokens) << c.record;
  }
}

// Lookup is case-sensitive ('slice' is not found), and the empty form maps to KW_NONE. Each
// keyword must come back from its own written form. The loop then counts the legacy spellings that
// resolve, and these plus the written forms must total 67.
TEST_F(DescriptionFiles, KeywordTableHasEveryForm) {
  const struct { const char* form; StackIO::Keyword keyword; } cases[] = {
      {"Annotation", StackIO::KW_ANNOTATION}, {"Q4RCOLOR", StackIO::KW_COLOR},
      {"IMAGESDIR", StackIO::KW_IMAGESPATH},  {"ASPECT", StackIO::KW_PIXASPECT},
      {"Q4RRADIUS", StackIO::KW_POINTSIZE},   {"DEPTH", StackIO::KW_POSITION},
      {"RELDEPTH", StackIO::KW_RELPOSITION},  {"Q4RTHICKNESS", StackIO::KW_THICKNESS},
      {"VERTEXSYMBOL", StackIO::KW_VERTEXSYMBOL}, {"slice", StackIO::KW_NONE},
      {"", StackIO::KW_NONE}};
  for (const auto& c : cases) EXPECT_EQ(StackIO::getKeyword(c.form), c.keyword) << c.form;
  EXPECT_EQ(StackIO::getString(StackIO::KW_MODELITEMDATA), "MODELITEMDATA");
  int forms = 0;
  for (int k = 0; k < StackIO::KW_NONE; ++k) {
    EXPECT_EQ(StackIO::getKeyword(StackIO::getString(static_cast<StackIO::Keyword>(k))), k);
  }
  for (const char* legacy : {"Q4RCOLOR", "Q4RFILLEDIN", "Q4RHIDDEN3D", "IMAGESPATH", "IMAGESDIR", "Q4RCLASS",
                             "Q4RITEM", "Q4RDATA", "ASPRATIO", "ASPECT", "Q4RRADIUS", "DEPTH", "Q4RPRIMITIVE",
                             "RELDEPTH", "Q4RTHICKNESS"}) {
    forms += StackIO::getKeyword(legacy) != StackIO::KW_NONE;
  }
  EXPECT_EQ(forms + StackIO::KW_NONE, 67);
}

// Keyword lookup works only while some StackReader exists. Once the first reader is gone, 'SLICE'
// is not recognised until a second reader is made.
TEST(StackIO, KeywordTableLivesWithItsReaders) {
  { StackReader first; }
  EXPECT_EQ(StackIO::getKeyword("SLICE"), StackIO::KW_NONE);
  // The written forms need no reader or writer alive.
  EXPECT_EQ(StackIO::getString(StackIO::KW_SLICE), "SLICE");
  StackReader second;
  EXPECT_EQ(StackIO::getKeyword("SLICE"), StackIO::KW_SLICE);
}

// ';', newline and '"' become __SC__, __NL__ and __DQ__, and importString turns them back. An
// existing __SC__ is not escaped further, so the round trip turns it into ';'. replace does not
// rescan what it inserted: 'aaa' with a → aa gives six a's. Versions 1.009 and 1.0 count as older
// than 1.01.
TEST(StackIO, EscapesAndVersions) {
  EXPECT_EQ(StackIO::exportString("a;b\n\"c\""), "a__SC__b__NL____DQ__c__DQ__");
  EXPECT_EQ(StackIO::importString("x__SC__y__NL__z__DQ__"), "x;y\nz\"");
  EXPECT_EQ(StackIO::importString(StackIO::exportString("__SC__")), ";");
  std::string text = "aaa";
  StackIO::replace(text, "a", "aa");
  EXPECT_EQ(text, "aaaaaa");
  StackReader reader;
  const struct { float version; bool atLeast; } cases[] = {{1.01f, true}, {1.009f, false}, {1.0f, false}, {1.04f, true}};
  for (const auto& c : cases) {
    reader.setFileFormatVersion(c.version);
    EXPECT_EQ(reader.ensureFileFormatVersion(1.01f), c.atLeast) << c.version;
  }
}

// RELPOSITION 10 is the default gap, so s0 sits at 0 and s1 at 10. POSITION 35 fixes s2, and
// RELPOSITION 5 puts s3 at 40. SHIFT, ROTATE and the position records apply to the slice read just
// before them. PIXWIDTH 2 with PIXASPECT 1.5 gives a pixel height of 3. The second outline is
// reversed on reading, so it starts at (260,250) and ends at (250,250); the polyline keeps its
// order.
TEST_F(DescriptionFiles, ExampleWithRegistrationsAndModels) {
  const auto& log = read(
      "# demo\nFileFormatVersion 1.04;\nSTACK \"demo\";\nLengthUnitScale -6;\nPIXWIDTH 2;\nPIXASPECT 1.5;\n"
      "RELPOSITION 10;\nSLICE \"s0\" \"blank.img\";\nSLICE \"s1\" \"blank.img\";\nSHIFT 5 -3;\n"
      "SLICE \"s2\" \"blank.img\";\nROTATE 90;\nPOSITION 35;\nSLICE \"s3\" \"blank.img\";\nSHIFT 4 0;\n"
      "ROTATE -90;\nRELPOSITION 5;\nMODEL \"outline\";\nPRIMITIVE Polygon;\nBeginCap true;\nEndCap true;\n"
      "MODEL \"path\";\nPRIMITIVE Polyline;\nMODEL \"marks\";\nPRIMITIVE Polypoint;\n"
      "MODELITEM \"outline\" \"s0\";\nMODELITEMDATA 250,250 260,250 260,260 250,260;\n"
      "MODELITEM \"outline\" \"s1\";\nMODELITEMDATA 250,250 250,260 260,260 260,250;\n"
      "MODELITEM \"path\" \"s0\";\nMODELITEMDATA 256,256 266,256 266,246;\n");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(stack.getName(), "demo");
  ASSERT_EQ(stack.getNumSlices(), 4);
  EXPECT_EQ(depths(stack), (std::vector<float>{0, 10, 35, 40}));
  EXPECT_FLOAT_EQ(stack.getSlice(1).getPixelCalibration().getPixelHeight(), 3.0f);
  EXPECT_EQ(stack.getSlice(1).getRegistration(), Registration(5, -3, 0.0f));
  EXPECT_FLOAT_EQ(stack.getSlice(3).getRegistration().getRotationAngle(), -90.0f);
  EXPECT_EQ(stack.getSlice(0).getImageSource().getSize1(), 512);
  ASSERT_EQ(stack.getNumModels(), 3);
  const Model& outline = stack.getModel(0);
  EXPECT_TRUE(outline.getProperties().getBeginCapFlag());
  EXPECT_FALSE(stack.getModel(1).getProperties().hasBeginCapFlag());
  const Vertices<int>& reversed = outline.getItem(1).getVertices();
  EXPECT_EQ(reversed[0][0], 260);
  EXPECT_EQ(reversed[0][1], 250);
  EXPECT_EQ(reversed[3][0], 250);
  EXPECT_EQ(reversed[3][1], 250);
  const Vertices<int>& path = stack.getModel(1).getItem(0).getVertices();
  EXPECT_EQ(path[2][1], 246);
  EXPECT_EQ(stack.getLengthUnit().getScale(), -6);
}

// One error each comes from: SLICE with a single argument, COLOR with no model, the unknown FOO,
// SHIFT with one number, PRIMITIVE Circle, and a Q4RITEM naming a missing slice. The Q4RDATA after
// that rejected item has no item to fill, so it is logged too. None of these is fatal. Slice b is
// refused, so c follows a at RELDEPTH 4. Q4RPRIMITIVE is accepted after PRIMITIVE failed.
// 'TriangulationTag begin' leaves the tag None and adds no log line.
TEST_F(DescriptionFiles, LegacyFormsAndBadRecordsAreLogged) {
  const auto& log = read(
      "FileFormatVersion 1.04;\nSTACK \"legacy\";\nInvertZAxis true;\nPIXWIDTH 0.5;\nPIXHEIGHT 0.25;\n"
      "SLICE \"a\" \"blank.img\";\nSLICE \"b\";\nCOLOR 1 2 3;\nFOO 1;\nSLICE \"c\" \"blank.img\";\nRELDEPTH 4;\n"
      "SHIFT 10;\nQ4RCLASS \"m\";\nPRIMITIVE Circle;\nQ4RPRIMITIVE Polyline;\nQ4RITEM \"m\" \"nosuch\";\n"
      "Q4RDATA 1,2;\nQ4RITEM \"m\" \"c\";\nQ4RDATA\n  256,256 258,260;\nTriangulationTag begin;\n"
      "Q4RITEM \"m\" \"a\";\nQ4RDATA 260,250 256;\n");
  const std::vector<std::string> expected = {
      "Error on SLICE: invalid number of arguments.", "Error: COLOR is invalid in this context.",
      "Error on FOO: unknown keyword (ignored).",     "Error on SHIFT: invalid number of arguments.",
      "Error on PRIMITIVE: invalid argument.",        "Error on Q4RITEM: invalid argument.",
      "Error: Q4RDATA is invalid in this context."};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(reader.getNumFatalErrors(), 0);
  EXPECT_TRUE(stack.hasInvertedZAxis());
  EXPECT_EQ(depths(stack), (std::vector<float>{0, 4}));
  const Model& m = stack.getModel(0);
  EXPECT_EQ(m.getProperties().getGeometry(), Polyline);
  ASSERT_EQ(m.getNumItems(), 2);
  EXPECT_EQ(m.getItem(0).getTriangulationTag(), CurveStackTriangulationContourTag::None);
  // A lone number after a pair fills both coordinates, so '256' becomes (256,256).
  const Vertices<int>& last = m.getItem(1).getVertices();
  EXPECT_EQ(last[1][0], 256);
  EXPECT_EQ(last[1][1], 256);
  // PIXWIDTH 0.5 and PIXHEIGHT 0.25 give an aspect of 0.25 / 0.5 = 0.5.
  EXPECT_FLOAT_EQ(stack.getSlice(0).getPixelCalibration().getAspectRatio(), 0.5f);
}

// Without FileFormatVersion, image names resolve against the images path prefixed by the file's
// folder ('./imgs/'). The logged name shows the doubled slash. The missing image is logged and
// counted fatal, yet its slice is kept with no source. The lone ';' is an empty record and ends
// the reading, so 'after' is never created, while everything before it stays.
TEST_F(DescriptionFiles, OldFilesResolveAgainstTheStackPathAndStopAtAnEmptyRecord) {
  fs::create_directories("imgs");
  writeImg("imgs/blank.img");
  const auto& log = read(
      "IMAGESDIR \"imgs\";\nSLICE \"s\" \"blank.img\";\nSLICE \"t\" \"nothere.img\";\nMODEL \"m\";\n"
      "MODELITEM \"m\" \"s\";\nMODELITEMDATA 1,1 2,2;\n;\nMODEL \"after\";\n",
      "bad.vyr");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Error: ./imgs//nothere.img: Cannot open file for reading.");
  EXPECT_EQ(reader.getNumFatalErrors(), 1);
  EXPECT_EQ(stack.getImagesPath(), "./imgs/");
  EXPECT_EQ(stack.findModel("after"), -1);
  ASSERT_EQ(stack.getNumSlices(), 2);
  EXPECT_FALSE(stack.getSlice(1).hasImageSource());
  EXPECT_EQ(stack.getModel(0).getNumItems(), 1);
}

// The description file is named without its extension, and read still finds sub/new.vyr. At
// version 1.01 the stack's path is the file's folder 'sub/', and images are looked up behind
// ImagesPath inside it. A name found neither way makes read return false without logging anything.
TEST_F(DescriptionFiles, FileNamesByVersion) {
  fs::create_directories("sub/imgs");
  writeImg("sub/imgs/blank.img");
  write("sub/new.vyr", "FileFormatVersion 1.01;\nImagesPath \"imgs\";\nSLICE \"a\" \"blank.img\";\n"
                       "SLICE \"b\" \"/blank.img\";\n");
  ASSERT_TRUE(reader.read(stack, "sub/new"));
  // Even an absolute name goes behind the images path: "/blank.img" is read from sub/imgs//blank.img.
  EXPECT_TRUE(reader.getLog().empty());
  EXPECT_TRUE(stack.getSlice(1).hasImageSource());
  EXPECT_EQ(stack.getImagesPath(), "sub/");
  EXPECT_FALSE(reader.read(stack, "missing"));
  EXPECT_TRUE(reader.getLog().empty());
}

// SLICE with two numbers makes a mosaic of one row and two columns, and IMAGE records fill its
// tiles by row, column and file. Seven lines are logged: a tile set twice, a column outside the
// grid, a row of INT_MIN, the missing none.img, IMAGE on the sourceless slice, IMAGE on a
// single-image slice, and the negative mosaic size. Three slices remain. The mosaic's second size,
// 1024, spans its two tiles.
TEST_F(DescriptionFiles, MosaicTiles) {
  const auto& log = read(
      "FileFormatVersion 1.04;\nSLICE \"m\" 1 2;\nIMAGE 1 1 blank.img;\nIMAGE 1 2 blank.img;\nIMAGE 1 1 blank.img;\n"
      "IMAGE 1 3 blank.img;\nIMAGE -2147483648 1 blank.img;\nSLICE \"gone\" \"none.img\";\nIMAGE 1 1 blank.img;\n"
      "SLICE \"single\" \"blank.img\";\nIMAGE 1 1 blank.img;\nSLICE \"neg\" -1 2;\n");
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0], "Error on IMAGE: Mosaic position already set.");
  EXPECT_EQ(log[4], "Error on IMAGE: This slice has no image source.");
  EXPECT_EQ(log[5], "Error: IMAGE is invalid in this context.");
  EXPECT_EQ(log[6].rfind("Error on SLICE: ", 0), 0u) << log[6];
  EXPECT_EQ(reader.getNumFatalErrors(), 4);
  EXPECT_EQ(stack.getNumSlices(), 3);
  EXPECT_EQ(stack.getSlice(0).getImageSource().getSize2(), 1024);
}

TEST_F(DescriptionFiles, PropertyRecordsFollowTheContext) {
  testing::internal::CaptureStdout();
  // MODELITEM naming an unknown model is rejected, and the COLOR after it has no context.
  // SliceSize1 is accepted after a SLICE but refused after MODEL, and so is CALIBRATIONCURVE.
  // STANDARDIMAGE needs two arguments, and FIT Polynomial2 is refused while FIT Cubic stays. The
  // curve writes lines to standard output naming its stack and address, and CaptureStdout collects
  // them.
  const auto& log = read(
      "STACK \"st\";\nSLICE \"s\" \"blank.img\";\nMODEL \"m\";\nCOLOR 300 256 -1;\nMODEL \"m\";\nPOINTSIZE 2.7;\n"
      "MODELITEM \"m\" \"s\";\nHIDDEN3D true;\nMODELITEMDATA 1,2 5;\nTriangulationTag End;\nMODELITEM \"x\" \"s\";\n"
      "COLOR 1 1 1;\nPOSE \"p\";\nPOSESHIFT 5 7;\nPOSEZOOM 12abc;\nSLICE \"s2\" \"blank.img\";\nAMBIENTLIGHT x;\n"
      "SliceSize1 1;\nMODEL \"q\";\nSliceSize1;\nCALIBRATIONCURVE \"c\";\nSTANDARDIMAGE \"std\";\n"
      "STANDARDIMAGE \"std\" \"file\";\nCALIBRATIONCURVE \"c\";\nFIT Cubic;\nFIT Polynomial2;\nSAMPLE \"one\";\n"
      "SAMPLECOORDS 5 6 1 2;\nSAMPLEVALUE 1e3;\nSLICE \"s3\" \"blank.img\";\nCALIBRATIONCURVE \"c\";\n"
      "Annotation \"a__SC__b\";\nVERTEXSYMBOL Star;\n");
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::vector<std::string> expected = {
      "Error on MODELITEM: invalid argument.",          "Error: COLOR is invalid in this context.",
      "Error: SliceSize1 is invalid in this context.",  "Error: CALIBRATIONCURVE is invalid in this context.",
      "Error on STANDARDIMAGE: invalid number of arguments.", "Error on FIT: Undocumented value error.",
      "Error: VERTEXSYMBOL is invalid in this context."};
  EXPECT_EQ(log, expected);
  // Colour components are taken modulo 256: 300 → 44, 256 → 0, −1 → 255.
  const Model& first = stack.getModel(0);
  const Vector<int>& colour = first.getItemProperties().getColor();
  EXPECT_EQ(colour[0], 44);
  EXPECT_EQ(colour[1], 0);
  EXPECT_EQ(colour[2], 255);
  const Model& second = stack.getModel(1);
  // POINTSIZE 2.7 is stored truncated as 2.
  EXPECT_FLOAT_EQ(second.getItemProperties().getPointSize(), 2.0f);
  // Two models of one name: the item goes to the first.
  EXPECT_EQ(second.getNumItems(), 0);
  // HIDDEN3D true turns the item's rendering visibility off, and the lone 5 fills both coordinates
  // of the second vertex.
  const ModelItem& item = first.getItem(0);
  EXPECT_FALSE(item.getProperties().getRenderingVisibility());
  EXPECT_EQ(item.getTriangulationTag(), CurveStackTriangulationContourTag::End);
  EXPECT_EQ(item.getVertices()[1][0], 5);
  EXPECT_EQ(item.getVertices()[1][1], 5);
  // POSEZOOM '12abc' reads 12, as strtol reads it, and is not logged.
  const Pose& pose = stack.getPose(0);
  EXPECT_EQ(pose.getXTranslation(), 5);
  EXPECT_EQ(pose.getYTranslation(), 7);
  EXPECT_EQ(pose.getZoom(), 12);
  EXPECT_EQ(pose.getAmbientLight(), 0);
  // Fit type 1 is what FIT Cubic left. SAMPLEVALUE 1e3 reads as 1000, and the first SAMPLECOORDS
  // number sets the box's first corner x to 5.
  const CalibrationCurve* curve = stack.getCalibration(0u);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->getFitType(), 1);
  EXPECT_EQ(curve->getSample(0).value, 1000.0);
  EXPECT_EQ(curve->getSample(0).box.getVertex1()[0], 5);
  EXPECT_EQ(stack.getSlice(2).getAnnotation(), "a;b");
  EXPECT_NE(printed.find("Pile associé à la courbe de calibration : st\n"), std::string::npos);
  EXPECT_NE(printed.find("Adresse de la gamme étalon : \"c\"\n"), std::string::npos);
}

// Each read starts a fresh log, so only the second file's two errors remain. STACK with no name
// counts as a wrong number of arguments.
TEST_F(DescriptionFiles, ReadingTwiceLogsOnlyTheSecondFile) {
  read("FOO;\n", "one.vyr");
  const auto& log = read("BAR;\nSTACK;\n", "two.vyr");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Error on BAR: unknown keyword (ignored).");
  EXPECT_EQ(log[1], "Error on STACK: invalid number of arguments.");
}

// Calibrations are resolved once the last record has been read. The default height is width 2 ×
// aspect 3 = 6, and slice a takes it. PIXHEIGHT 5, read after slice b, applies to b alone.
TEST_F(DescriptionFiles, CalibrationsAreCompletedAfterTheLastRecord) {
  read("PIXWIDTH 2;\nPIXASPECT 3;\nSLICE \"a\" \"blank.img\";\nSLICE \"b\" \"blank.img\";\nPIXHEIGHT 5;\n");
  EXPECT_FLOAT_EQ(stack.getDefaultPixelCalibration().getPixelHeight(), 6.0f);
  EXPECT_FLOAT_EQ(stack.getSlice(0).getPixelCalibration().getPixelHeight(), 6.0f);
  EXPECT_FLOAT_EQ(stack.getSlice(1).getPixelCalibration().getPixelHeight(), 5.0f);
}

// The global locale's name must be the same after reading as it was before.
TEST_F(DescriptionFiles, LocaleIsRestored) {
  const std::locale before;
  read("FileFormatVersion 1.04;\n");
  EXPECT_EQ(std::locale().name(), before.name());
}

// Each middle text exceeds 100000 characters within one record. The first is 100010 x's on one
// line; the second is 30000 lines of ' word', about 180000 characters. Either one stops the
// reading with a single log line, so the second STACK never replaces the name 'a'.
TEST_F(DescriptionFiles, OverlongRecordStopsTheReading) {
  reader.setMaxRecordLength(100000);
  // One endless line, and a record of many short lines without a ";".
  std::string longLine = "Annotation \"";
  longLine.append(100010, 'x');
  longLine += "\";\n";
  std::string manyLines = "Annotation\n";
  for (int i = 0; i < 30000; ++i) manyLines += " word\n";
  manyLines += ";\n";
  for (const std::string& middle : {longLine, manyLines}) {
    const auto& log = read("STACK \"a\";\n" + middle + "STACK \"b\";\n");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Error: record longer than 100000 characters (reading stopped).");
    EXPECT_EQ(stack.getName(), "a");
  }
}

// A stream read under a given name behaves like a file of that name, and its image names are found
// from the current folder.
TEST_F(DescriptionFiles, StreamsReadLikeFiles) {
  std::istringstream input("STACK \"s\";\nSLICE \"a\" \"blank.img\";\nRELPOSITION 2;\nSLICE \"b\" \"blank.img\";\n");
  reader.read(stack, input, "virtual.vyr");
  EXPECT_TRUE(reader.getLog().empty());
  EXPECT_EQ(stack.getNumSlices(), 2);
}

// Each non-finite real, and 1e39, which is beyond float range, is logged and leaves the earlier
// value in place. Width 2 and height 3 keep the aspect at 3 / 2 = 1.5 after PIXASPECT −inf.
// POSITION 7 fixes slice a, and RELPOSITION 5 puts b at 12.
TEST_F(DescriptionFiles, RealsThatAreNotFiniteNumbersAreInvalidArguments) {
  // Each rejected record follows a good one of the same kind, whose value must stay.
  const auto& log = read(
      "PIXWIDTH 2;\nPIXWIDTH nan;\nPIXHEIGHT 3;\nPIXHEIGHT inf;\nPIXASPECT -inf;\nRELPOSITION 4;\nRELDEPTH nan;\n"
      "SLICE \"a\" \"blank.img\";\nPIXWIDTH 1e39;\nROTATE 30;\nROTATE nan;\nPOSITION 7;\nDEPTH inf;\nPOSITION -nan;\n"
      "SLICE \"b\" \"blank.img\";\nRELPOSITION 5;\nRELPOSITION -inf;\n");
  const std::vector<std::string> expected = {
      "Error on PIXWIDTH: invalid argument.",    "Error on PIXHEIGHT: invalid argument.",
      "Error on PIXASPECT: invalid argument.",   "Error on RELDEPTH: invalid argument.",
      "Error on PIXWIDTH: invalid argument.",    "Error on ROTATE: invalid argument.",
      "Error on DEPTH: invalid argument.",       "Error on POSITION: invalid argument.",
      "Error on RELPOSITION: invalid argument.",
  };
  EXPECT_EQ(log, expected);
  EXPECT_FLOAT_EQ(stack.getDefaultPixelCalibration().getPixelWidth(), 2.0f);
  EXPECT_FLOAT_EQ(stack.getDefaultPixelCalibration().getPixelHeight(), 3.0f);
  EXPECT_FLOAT_EQ(stack.getDefaultPixelCalibration().getAspectRatio(), 1.5f);
  EXPECT_FLOAT_EQ(stack.getDefaultRelativePosition(), 4.0f);
  EXPECT_FLOAT_EQ(stack.getSlice(0).getPixelCalibration().getPixelWidth(), 2.0f);
  EXPECT_FLOAT_EQ(stack.getSlice(0).getRegistration().getRotationAngle(), 30.0f);
  EXPECT_EQ(depths(stack), (std::vector<float>{7.0f, 12.0f}));
}

// A FIFO is refused the same way; the command's tests try one under a time limit, since a fault would block.
TEST_F(DescriptionFiles, OnlyRegularFilesAreRead) {
  // A directory with the right extension and a name that does not exist both make read return
  // false, with nothing logged and no slice added.
  fs::create_directory("folder.vyr");
  for (const char* name : {"folder.vyr", "missing.vyr"}) {
    EXPECT_FALSE(reader.read(stack, name)) << name;
    EXPECT_TRUE(reader.getLog().empty()) << name;
  }
  EXPECT_EQ(stack.getNumSlices(), 0);
}
