#include "foundation/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/filewriteerror.h"
#include "foundation/temporaryfiles.h"

namespace {

const char* const cannotOpen = "Cannot open file for writing";
const char* const cannotWrite = "Cannot write file";

// Long enough to tell whose temporary file it is, short enough to stay within a name's length limit.
constexpr std::size_t keptNameLength = 64;

}  // namespace

WholeFile::WholeFile(const std::string& target, bool overwrite, Texts texts)
    : targetPath(target), overwrite(overwrite), texts(std::move(texts)), formatted(this) {
  struct stat status;
  if (::lstat(target.c_str(), &status) == 0) {
    if (!overwrite) failExists();
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) fail("Not a regular file");
    // The replacement keeps the permissions of the file it replaces, as a file rewritten in place would.
    if (S_ISREG(status.st_mode)) keptMode = static_cast<int>(status.st_mode & 0777);
  }
  createTemporary();
}

WholeFile::~WholeFile() { drop(); }

// A name that no one else uses: taken only if nothing stands there, so no existing file is ever opened.
void WholeFile::createTemporary() {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = targetPath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart == targetPath.size()) fail(cannotOpen);
  const std::string stem = targetPath.substr(0, nameStart) + "." + targetPath.substr(nameStart, keptNameLength) +
                           ".tmp" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = stem + std::to_string(counter++);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary = name;
      temporarySlot = TemporaryFiles::add(temporary);
      return;
    }
    if (errno != EEXIST) break;
  }
  fail(cannotOpen);
}

void WholeFile::allocate(std::size_t size) {
  buffer.reset(new char[size]);
  setp(buffer.get(), buffer.get() + size);
}

WholeFile* WholeFile::behind(std::ostream& os) {
  const Stream* stream = dynamic_cast<const Stream*>(&os);
  return stream && os.rdbuf() == static_cast<std::streambuf*>(stream->owner) ? stream->owner : nullptr;
}

char* WholeFile::makeRoom(std::size_t n) {
  if (!flushBlock()) fail(cannotWrite);
  // The buffer is empty now: its whole size is the room.
  if (n > static_cast<std::size_t>(epptr() - pptr())) allocate(std::max(n, blockSize));
  return pptr();
}

void WholeFile::commitLong(std::size_t n) {
  for (; n > INT_MAX; n -= INT_MAX) pbump(INT_MAX);
  pbump(static_cast<int>(n));
}

void WholeFile::append(std::string_view text) {
  if (text.empty()) return;
  if (text.size() < directSize) {
    std::memcpy(reserve(text.size()), text.data(), text.size());
    commit(text.size());
    return;
  }
  // A large piece goes straight to the file rather than through the buffer: copying it would cost more than
  // the extra write.
  if (!flushBlock() || !writeOut(text.data(), text.size())) fail(cannotWrite);
}

int WholeFile::overflow(int c) {
  if (!buffer) allocate(blockSize);
  flushBlock();  // a failure is kept for finish()
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

// Empties the buffer into the file; after the first failure, content is dropped and false returned.
bool WholeFile::flushBlock() {
  const bool written = writeOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(pbase(), epptr());
  return written;
}

bool WholeFile::writeOut(const char* data, std::size_t size) {
  while (size > 0 && !writeFailed) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeFailed = true;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return !writeFailed;
}

void WholeFile::finish() {
  if (!flushBlock()) fail(cannotWrite);
  // A replacement that cannot keep the old permissions could open a private file to others: refused.
  if (keptMode >= 0 && ::fchmod(fd, static_cast<mode_t>(keptMode)) != 0) fail(cannotWrite);
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0) fail(cannotWrite);
  if (overwrite)
    placeReplacing();
  else
    placeNew();
  forgetTemporary();
}

void WholeFile::placeReplacing() {
  // Checked again at the last moment: what stands at the target may have changed while we wrote.
  struct stat status;
  if (::lstat(targetPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
    fail("Not a regular file");
  if (::rename(temporary.c_str(), targetPath.c_str()) != 0) fail(cannotWrite);
}

// A hard link is made only where no name exists yet, so the check and the placing are one step.
void WholeFile::placeNew() {
  if (::link(temporary.c_str(), targetPath.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return;
  }
  int error = errno;
  if (error != EEXIST) {
    // File systems without hard links can still rename without replacing.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_NOREPLACE) == 0) return;
    error = errno;
  }
  if (error == EEXIST) failExists();
  fail(cannotWrite);
}

void WholeFile::drop() {
  if (fd >= 0) ::close(fd);
  fd = -1;
  if (!temporary.empty()) ::unlink(temporary.c_str());
  forgetTemporary();
}

void WholeFile::forgetTemporary() {
  TemporaryFiles::remove(temporarySlot);
  temporarySlot = -1;
  temporary.clear();
}

void WholeFile::fail(const std::string& what) {
  drop();
  raiseFile<FileWriteError>(texts.where, what, targetPath);
}

void WholeFile::failExists() {
  if (texts.existsNamesFile) fail(texts.exists);
  drop();
  raise<FileWriteError>(texts.where, texts.exists);
}
