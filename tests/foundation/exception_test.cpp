/*
 * Checks the exception types: each kind's default message and location, the text that printing an
 * exception writes, how the call stack grows and stays separate in copies, and what survives a
 * rethrow. Printing goes through the helper printed, which streams through a base reference, so
 * the filename line a file error adds shows that output follows the object's real kind.
 */
#include "foundation/exception.h"
#include "foundation/fileformaterror.h"
#include "foundation/filereaderror.h"
#include "foundation/filewriteerror.h"
#include "foundation/matherror.h"
#include "foundation/programerror.h"
#include "foundation/rangeerror.h"
#include "foundation/sizeerror.h"
#include "foundation/typeerror.h"
#include "foundation/usageerror.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Takes the error by base reference, so the compared text is whatever the stream operator writes
// for the object's actual kind.
std::string printed(const Exception& error) {
  std::ostringstream out;
  out << error;
  return out.str();
}

}  // namespace

TEST(ExceptionDefaults, EachKindHasItsOwnMessage) {
  // Each default-built error is sliced into the plain Exception member, so only the base's message
  // and location are compared, not the kind.
  const struct { Exception error; const char* what; } cases[] = {
      {Exception(), "Undocumented error"},
      {FileError(), "Undocumented file error"},
      {FileFormatError(), "Undocumented file format error"},
      {FileReadError(), "Undocumented file read error"},
      {FileWriteError(), "Undocumented file write error"},
      {MathError(), "Undocumented mathematical error"},
      {ProgramError(), "Undocumented program error"},
      {RangeError(), "Undocumented range error"},
      {SizeError(), "Undocumented size error"},
      {TypeError(), "Undocumented type error"},
      {UsageError(), "Undocumented usage error"},
      {ValueError(), "Undocumented value error"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.getWhat(), c.what);
    // Every kind starts at <unknown> until setWhere or a raise gives it a location.
    EXPECT_EQ(c.error.getWhere(), "<unknown>");
  }
}

TEST(ExceptionPrint, DefaultTraceIsNeverShown) {
  // A fresh error's stack holds only its own location as entry [0], written straight after the
  // Calls label.
  EXPECT_EQ(printed(SizeError()),
            "Exception raised:\n  What: Undocumented size error\n  Where: <unknown>\n  Calls: [0] <unknown>\n");
}

TEST(ExceptionPrint, TraceEntriesStandAtTheLeftMargin) {
  Exception error;
  error.setWhere("L");
  error.setWhat("");
  // addWhere and addCall both append after the location, which stays at [0]: L, A and B become
  // [0], [1] and [2].
  error.addWhere("A");
  error.addCall("B");
  EXPECT_EQ(error.callStack(), "[0] L\n[1] A\n[2] B");
  // The stack's later entries start on fresh lines with no indent, unlike the labelled lines, and
  // the empty message leaves What with only its trailing space.
  EXPECT_EQ(printed(error), "Exception raised:\n  What: \n  Where: L\n  Calls: [0] L\n[1] A\n[2] B\n");
  // The copy owns its own stack: adding C to it leaves the original at three entries.
  Exception copy(error);
  copy.addWhere("C");
  EXPECT_EQ(copy.callStack(), "[0] L\n[1] A\n[2] B\n[3] C");
  EXPECT_EQ(error.callStack(), "[0] L\n[1] A\n[2] B");
}

TEST(ExceptionPrint, FileErrorAddsItsFileLineThroughTheBase) {
  FileReadError error;
  const Exception& base = error;
  // A file error appends a Filename line, empty until setFile is called, even when printed through
  // the base.
  EXPECT_EQ(printed(base), "Exception raised:\n  What: Undocumented file read error\n  Where: <unknown>\n"
                           "  Calls: [0] <unknown>\n  Filename: \n");
  error.setFile("a.tif");
  EXPECT_NE(printed(base).find("  Filename: a.tif\n"), std::string::npos);
}

TEST(ExceptionRethrow, PlainCopyLosesTheKindWhileBareRethrowKeepsIt) {
  bool caughtAsFileError = false;
  try {
    try {
      raiseFile<FileReadError>("f()", "Cannot read", "x.tif");
    } catch (Exception& e) {
      e.addWhere("g()");
      // Throwing a new Exception built from e throws only the base part, so the FileError handler
      // is skipped, though the stack with g() is kept.
      throw Exception(e);
    }
  } catch (FileError&) {
    caughtAsFileError = true;
  } catch (Exception& e) {
    EXPECT_EQ(e.callStack(), "[0] f()\n[1] g()");
  }
  EXPECT_FALSE(caughtAsFileError);

  try {
    try {
      raiseFile<FileReadError>("f()", "Cannot read", "x.tif");
    } catch (Exception& e) {
      e.addWhere("g()");
      // A bare throw rethrows the original object, so its kind, file and message survive along
      // with the added location.
      throw;
    }
  } catch (FileError& e) {
    EXPECT_EQ(e.getFile(), "x.tif");
    EXPECT_EQ(e.getWhat(), "Cannot read");
  }
}

TEST(ExceptionKinds, RangeErrorIsAValueError) {
  // raise<RangeError> must be catchable as ValueError.
  EXPECT_THROW(raise<RangeError>("w", "m"), ValueError);
}
