/*
 * Keeps one nesting depth and a per-name entry count, shared by all trace calls. enterFunction
 * prints and then deepens, while leaveFunction shallows and then prints, so an exit line lines up
 * with its entry.
 */
#include "foundation/trace.h"

#include <iostream>
#include <map>

namespace {
int depth = 0;
std::map<std::string, int> countMap;
}  // namespace

void traceIndent() {
  for (int i = 0; i < depth; ++i) std::cout << "|   ";
}

void Trace::enterFunction(const std::string& name) {
  // operator[] inserts 0 for a new name, so the first entry prints [1].
  const int count = ++countMap[name];
  traceIndent();
  std::cout << "ENTER> " << name << " [" << count << "]" << std::endl;
  ++depth;
}

void Trace::leaveFunction(const std::string& name) {
  --depth;
  traceIndent();
  std::cout << "LEAVE> " << name << std::endl;
}

void Trace::print(const std::string& text) {
  traceIndent();
  std::cout << "PRINT> " << text << std::endl;
}

void Trace::eval(const std::string& text) {
  traceIndent();
  std::cout << "EVAL> " << text << " = ";
}

void OBSOLETE(const std::string& oldCall, const std::string& newCall) {
  traceIndent();
  std::cout << "*** WARNING: Obsolete call to " << oldCall << std::endl;
  std::cout << "***   Replace by call to: " << newCall << std::endl;
}
