#pragma once
#include <string>

// Debugging aid: traced operations announce entry and exit on standard output as an indented tree, with
// the number of times each name has been entered. Nothing checks that entries and exits match.
class Trace {
public:
  static void enterFunction(const std::string& name);
  static void leaveFunction(const std::string& name);
  static void print(const std::string& text);
  // Leaves the line open: the caller writes the value and ends the line.
  static void eval(const std::string& text);
};

// "|   " once per level of the current depth; nothing at depth 0 or below.
void traceIndent();

// Warns on standard output that an operation kept for compatibility was called, naming its replacement.
void OBSOLETE(const std::string& oldCall, const std::string& newCall);
