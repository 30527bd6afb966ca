#pragma once
#include <climits>
#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// Writes a file whole or not at all. The content goes to a uniquely named temporary file in the target's
// folder, through one large buffer that is written out in big blocks; finish() checks every write and only
// then puts the file in place. So a failed save never leaves a partial file at the target, an old file
// there stays as it was, and nothing else in the folder is touched. Every error is a FileWriteError that
// names the target, never the temporary file.
//
// Overwrite: the finished file replaces the target, which must be absent, a regular file or a symbolic
// link (the link itself is replaced); anything else there is refused and left alone.
// No overwrite: the finished file is linked in only where nothing at all stands at the target, so an
// existing file is never truncated, whether it can be read or not, and a dangling link is not followed.
class WholeFile : private std::streambuf {
public:
  // The texts of a caller's errors: its location and, where it says so, its own "exists" message.
  struct Texts {
    std::string where;
    std::string exists = "File already exists";
    bool existsNamesFile = true;  // whether the "exists" error carries the file name
  };

  // Creates the temporary file, or raises: "exists" (no overwrite, something at the target), "Not a
  // regular file" (overwrite, a directory, FIFO, device or socket at the target), "Cannot open file for
  // writing" (the temporary cannot be created).
  WholeFile(const std::string& target, bool overwrite, Texts texts);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // A file that was not finished is dropped: the temporary is removed, the target untouched.
  ~WholeFile() override;

  // Room for n bytes at the end of the content, for formatting in place; valid until the next call.
  char* reserve(std::size_t n) {
    return static_cast<std::size_t>(epptr() - pptr()) >= n ? pptr() : makeRoom(n);
  }
  // The first n bytes of the last reserved room become content.
  void commit(std::size_t n) {
    if (n <= static_cast<std::size_t>(INT_MAX))
      pbump(static_cast<int>(n));
    else
      commitLong(n);
  }
  void append(std::string_view text);
  void append(char c) {
    if (pptr() == epptr()) reserve(1);
    *pptr() = c;
    pbump(1);
  }

  // Formatted output into the same content, in the stream's default format. A failed block write does
  // not fail the stream: it is kept and raised by finish(), so every writer's error path stays its own.
  std::ostream& stream() { return formatted; }
  // The whole file whose stream os is, else null: a writer given only a stream may format in place.
  static WholeFile* behind(std::ostream& os);

  // For a library that writes by name: the empty temporary file, which it may truncate and fill.
  const std::string& temporaryPath() const { return temporary; }
  const std::string& target() const { return targetPath; }

  // Writes what is buffered, closes, checks and puts the file in place; "Cannot write file" on failure.
  void finish();

  static constexpr std::size_t blockSize = std::size_t(1) << 20;

private:
  static constexpr std::size_t directSize = blockSize / 8;

  // The stream of one whole file, known as such by behind().
  class Stream : public std::ostream {
  public:
    explicit Stream(WholeFile* owner) : std::ostream(owner), owner(owner) {}
    WholeFile* const owner;
  };

  int overflow(int c) override;
  char* makeRoom(std::size_t n);
  void commitLong(std::size_t n);

  void createTemporary();
  void allocate(std::size_t size);
  bool flushBlock();
  bool writeOut(const char* data, std::size_t size);
  void placeReplacing();
  void placeNew();
  void drop();
  void forgetTemporary();
  [[noreturn]] void fail(const std::string& what);
  [[noreturn]] void failExists();

  std::string targetPath;
  std::string temporary;
  bool overwrite;
  Texts texts;
  int fd = -1;
  int temporarySlot = -1;  // where a signal finds the temporary's name
  int keptMode = -1;  // the permissions of a replaced file, none for a new one
  bool writeFailed = false;
  std::unique_ptr<char[]> buffer;
  Stream formatted;
};
