/*
 * Builds the report text of an error: addWhere numbers each caller entry from 1 in calls,
 * callStack puts the throw location in front as entry 0, and print writes the sentence, the
 * location and that stack.
 */
#include "foundation/exception.h"

#include <ostream>

Exception::Exception() : where("<unknown>"), what("Undocumented error"), calls("<unknown>"), numCalls(0) {}

// The first entry replaces the "<unknown>" placeholder set by the constructor; later entries start
// on a new line.
void Exception::addWhere(const std::string& text) {
  ++numCalls;
  if (numCalls == 1)
    calls.clear();
  else
    calls += '\n';
  calls += '[';
  calls += std::to_string(numCalls);
  calls += "] ";
  calls += text;
}

std::string Exception::callStack() const {
  std::string stack = "[0] " + where;
  if (numCalls != 0) stack += "\n" + calls;
  return stack;
}

void Exception::print(std::ostream& stream) const {
  stream << "Exception raised:" << std::endl;
  stream << "  What: " << what << std::endl;
  stream << "  Where: " << where << std::endl;
  stream << "  Calls: " << callStack() << std::endl;
}

std::ostream& operator<<(std::ostream& stream, const Exception& error) {
  error.print(stream);
  return stream;
}
