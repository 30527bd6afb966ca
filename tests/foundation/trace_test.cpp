/*
 * Captures standard output to check Trace's format: each nesting level adds a "|   " prefix, ENTER
 * lines carry a count per function name, EVAL leaves its line open, and a LEAVE without a matching
 * ENTER drives depth negative, where no prefix is written.
 */
#include "foundation/trace.h"

#include <gtest/gtest.h>

namespace {

TEST(Trace, NestedCallsIndentAndCount) {
  testing::internal::CaptureStdout();
  Trace::enterFunction("f");
  Trace::enterFunction("g");
  Trace::leaveFunction("g");
  Trace::enterFunction("g");
  Trace::print("note");
  Trace::leaveFunction("g");
  Trace::leaveFunction("f");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ENTER> f [1]\n"
            "|   ENTER> g [1]\n"
            "|   LEAVE> g\n"
            "|   ENTER> g [2]\n"
            "|   |   PRINT> note\n"
            "|   LEAVE> g\n"
            "LEAVE> f\n");
}

TEST(Trace, EvalLeavesLineOpenAndObsoleteIndentsFirstLine) {
  testing::internal::CaptureStdout();
  Trace::enterFunction("h");
  Trace::eval("x");
  // Only the first line of the warning is indented; its continuation starts at column zero.
  OBSOLETE("void A::old()", "void A::now()");
  Trace::leaveFunction("h");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ENTER> h [1]\n"
            "|   EVAL> x = "
            "|   *** WARNING: Obsolete call to void A::old()\n"
            "***   Replace by call to: void A::now()\n"
            "LEAVE> h\n");
}

TEST(Trace, NegativeDepthWritesNoIndent) {
  testing::internal::CaptureStdout();
  // After this stray leave the depth is negative, so neither the print nor traceIndent writes a
  // prefix.
  Trace::leaveFunction("stray");
  Trace::print("p");
  traceIndent();
  Trace::enterFunction("back");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "LEAVE> stray\nPRINT> p\nENTER> back [1]\n");
}

}  // namespace
