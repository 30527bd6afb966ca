#pragma once
#include <iosfwd>
#include <string>

// Root of the system's error kinds. Errors are thrown by value; a throw site sets the location (its own
// signature) and a fixed sentence, and catchers on the way up add themselves to the numbered call trace.
// Deliberately not derived from std::exception: a handler for standard exceptions must not catch it.
class Exception {
public:
  Exception();
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  virtual ~Exception() = default;

  void setWhere(const std::string& where) { this->where = where; }
  const std::string& getWhere() const { return where; }
  void setWhat(const std::string& what) { this->what = what; }
  const std::string& getWhat() const { return what; }

  void addWhere(const std::string& text);
  void addCall(const std::string& text) { addWhere(text); }
  std::string callStack() const;

  virtual void print(std::ostream& stream) const;

protected:
  std::string where;
  std::string what;
  std::string calls;
  int numCalls;
};

std::ostream& operator<<(std::ostream& stream, const Exception& error);

// Builds an error of kind E with its location and message and throws it.
template <class E>
[[noreturn]] void raise(const std::string& where, const std::string& what) {
  E error;
  error.setWhere(where);
  error.setWhat(what);
  throw error;
}

// The same for the file kinds, which also name their file.
template <class E>
[[noreturn]] void raiseFile(const std::string& where, const std::string& what, const std::string& file) {
  E error;
  error.setWhere(where);
  error.setWhat(what);
  error.setFile(file);
  throw error;
}
