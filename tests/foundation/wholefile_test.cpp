#include "foundation/wholefile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "foundation/filewriteerror.h"
#include "foundation/temporaryfiles.h"
#include "tests/foundation/filetesting.h"

namespace fs = std::filesystem;

namespace {

const char* const where = "void Caller::save(...) const";

// A fresh folder per test; everything a test leaves in it is listed by entries().
class WholeFileTest : public ScratchFolder {
protected:
  std::string path(const std::string& name) const { return root + "/" + name; }
  void put(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
  std::string contents(const std::string& name) const { return fileContents(path(name)); }
  std::set<std::string> entries() const { return entriesOf(root); }
  // The error of `action`, which must raise a FileWriteError naming `target` at `where`.
  static FileWriteError errorOf(const std::function<void()>& action, const std::string& target) {
    try {
      action();
    } catch (const FileWriteError& error) {
      EXPECT_EQ(error.getWhere(), where);
      EXPECT_EQ(error.getFile(), target);
      return error;
    }
    ADD_FAILURE() << "no FileWriteError";
    return FileWriteError();
  }
  static void save(const std::string& target, bool overwrite, const std::string& text) {
    WholeFile file(target, overwrite, {where});
    file.append(text);
    file.finish();
  }
  // In a child process: begins `count` saves, the first over "old", tells `readyFd`, and waits for a signal
  // with a second thread that lets every signal through.
  [[noreturn]] void saveThenWait(int count, int readyFd) const {
    ::alarm(10);  // a child that no signal ends fails the test instead of hanging it
    TemporaryFiles::removeOnSignals();
    std::thread([] {
      for (;;) ::pause();
    }).detach();
    std::vector<std::unique_ptr<WholeFile>> files;
    // Begun is enough: each has its temporary from the start.
    for (int k = 0; k < count; ++k)
      files.push_back(std::make_unique<WholeFile>(k == 0 ? path("old") : path("new" + std::to_string(k)), true,
                                                  WholeFile::Texts{where}));
    if (::write(readyFd, "r", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  // The temporary in progress for `name`.
  std::string temporaryOf(const std::string& name) const {
    for (const std::string& entry : entries())
      if (entry.rfind("." + name + ".tmp", 0) == 0) return path(entry);
    ADD_FAILURE() << "no temporary for " << name;
    return path(name);
  }
  static void waitUntilGone(const std::string& file) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::access(file.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < until) {
    }
  }
};

TEST_F(WholeFileTest, EveryWayOfWritingLandsInOrderAcrossBlocks) {
  const std::string big(WholeFile::blockSize + 17, 'b');  // longer than a block: written on its own
  std::string expected;
  {
    WholeFile file(path("out"), false, {where});
    for (int i = 0; i < 200000; ++i) {  // several blocks of formatted numbers
      char* at = file.reserve(16);
      const auto end = std::to_chars(at, at + 16, i).ptr;
      *end = ' ';
      file.commit(static_cast<std::size_t>(end - at) + 1);
      expected += std::to_string(i) + ' ';
    }
    file.append(big);
    file.stream() << 0.5f << ' ' << 1.0 / 3;
    file.append('\n');
    file.append("tail");
    expected += big + "0.5 0.333333\ntail";
    file.finish();
  }
  EXPECT_EQ(contents("out"), expected);
  EXPECT_EQ(entries(), std::set<std::string>{"out"});
}

TEST_F(WholeFileTest, OverwriteReplacesFilesAndLinksButNotWhatALinkPointsAt) {
  put("old", "old text");
  ::chmod(path("old").c_str(), 0640);
  save(path("old"), true, "new");
  EXPECT_EQ(contents("old"), "new");
  struct stat status;
  ASSERT_EQ(::stat(path("old").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  ::chmod(path("old").c_str(), 0);
  save(path("old"), true, "newer");
  ASSERT_EQ(::stat(path("old").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0u);
  ::chmod(path("old").c_str(), 0600);
  EXPECT_EQ(contents("old"), "newer");

  put("pointee", "kept");
  fs::create_symlink(path("pointee"), path("link"));
  fs::create_symlink(path("nowhere"), path("dangling"));
  save(path("link"), true, "new");
  save(path("dangling"), true, "new");
  EXPECT_FALSE(fs::is_symlink(path("link")));
  EXPECT_EQ(contents("link"), "new");
  EXPECT_EQ(contents("pointee"), "kept");
  EXPECT_EQ(contents("dangling"), "new");
  EXPECT_EQ(entries(), (std::set<std::string>{"old", "pointee", "link", "dangling"}));
}

// Things that are not files, made at `at`; what check() sees must be the same after a refused save.
struct NonRegular {
  const char* label;
  std::function<void(const std::string&)> make;
  std::function<bool(const fs::path&)> check;
};

const NonRegular nonRegulars[] = {
    {"directory", [](const std::string& at) { fs::create_directory(at); },
     [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
    {"FIFO", [](const std::string& at) { ::mkfifo(at.c_str(), 0600); },
     [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
    {"socket",
     [](const std::string& at) {
       const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       at.copy(address.sun_path, sizeof address.sun_path - 1);
       ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
       ::close(s);
     },
     [](const fs::path& p) { return fs::is_socket(fs::symlink_status(p)); }},
};

TEST_F(WholeFileTest, OverwriteRefusesWhatIsNotARegularFileAndLeavesIt) {
  for (const NonRegular& c : nonRegulars) {
    c.make(path(c.label));
    ASSERT_TRUE(c.check(path(c.label))) << c.label;
    EXPECT_EQ(errorOf([&] { save(path(c.label), true, "text"); }, path(c.label)).getWhat(), "Not a regular file")
        << c.label;
    EXPECT_TRUE(c.check(path(c.label))) << c.label;
  }
  // Something that takes the name while the file is being written is refused at the end.
  errorOf(
      [&] {
        WholeFile file(path("late"), true, {where});
        file.append("text");
        fs::create_directory(path("late"));
        file.finish();
      },
      path("late"));
  EXPECT_TRUE(fs::is_directory(path("late")));
  EXPECT_EQ(entries(), (std::set<std::string>{"directory", "FIFO", "socket", "late"}));
}

TEST_F(WholeFileTest, NoOverwriteNeverTouchesAnythingAtTheName) {
  put("unreadable", "kept");
  ::chmod(path("unreadable").c_str(), 0);
  fs::create_symlink(path("nowhere"), path("dangling"));
  for (const NonRegular& c : nonRegulars) c.make(path(c.label));
  const WholeFile::Texts texts{where, "File exists already"};
  for (const char* name : {"unreadable", "dangling", "directory", "FIFO", "socket"}) {
    const FileWriteError error = errorOf(
        [&] {
          WholeFile file(path(name), false, texts);
          file.finish();
        },
        path(name));
    EXPECT_EQ(error.getWhat(), "File exists already") << name;
  }
  // A file that appears while ours is being written is kept, even one that no one may read: the check
  // and the placing are one step, not a test of whether the name opens.
  const FileWriteError late = errorOf(
      [&] {
        WholeFile file(path("late"), false, texts);
        file.append("new text");
        put("late", "theirs");
        ::chmod(path("late").c_str(), 0);
        file.finish();
      },
      path("late"));
  EXPECT_EQ(late.getWhat(), "File exists already");
  ::chmod(path("unreadable").c_str(), 0600);
  ::chmod(path("late").c_str(), 0600);
  EXPECT_EQ(contents("unreadable"), "kept");
  EXPECT_EQ(contents("late"), "theirs");
  EXPECT_FALSE(fs::exists(path("nowhere")));
  EXPECT_EQ(entries(), (std::set<std::string>{"unreadable", "dangling", "directory", "FIFO", "socket", "late"}));
}

TEST_F(WholeFileTest, FilesWithNamesLikeATemporaryOneAreLeftAlone) {
  std::set<std::string> decoys;
  for (const std::string& suffix : {std::string(".partial"), ".part" + std::to_string(::getpid()), std::string(".tmp")})
    decoys.insert("out" + suffix);
  for (int n = 0; n < 200; ++n) decoys.insert(".out.tmp" + std::to_string(::getpid()) + "-" + std::to_string(n));
  for (const std::string& name : decoys) put(name, "user's " + name);
  save(path("out"), true, "new");
  save(path("out"), true, "newer");
  errorOf([&] { save(path("out"), false, "refused"); }, path("out"));
  EXPECT_EQ(contents("out"), "newer");
  for (const std::string& name : decoys) EXPECT_EQ(contents(name), "user's " + name);
  decoys.insert("out");
  EXPECT_EQ(entries(), decoys);
}

TEST_F(WholeFileTest, AFailedWriteLeavesTheOldFileWholeAndNamesTheTarget) {
  const std::string text(300000, 'x');
  const struct {
    const char* label;
    std::function<void(WholeFile&)> write;
  } cases[] = {
      {"stream", [&](WholeFile& file) { file.stream() << text; }},
      {"append", [&](WholeFile& file) { file.append(text); }},
      {"reserve", [&](WholeFile& file) {
         for (std::size_t i = 0; i < text.size(); ++i) {
           *file.reserve(1) = 'x';
           file.commit(1);
         }
       }},
  };
  put("old", "old text");
  for (auto& c : cases) {
    for (bool overwrite : {true, false}) {
      const std::string target = path(overwrite ? "old" : "new");
      const FileWriteError error = errorOf(
          [&] {
            WholeFile file(target, overwrite, {where});
            const FileSizeLimit limit(65536);
            c.write(file);
            file.finish();
          },
          target);
      EXPECT_EQ(error.getWhat(), "Cannot write file") << c.label;
    }
  }
  EXPECT_EQ(contents("old"), "old text");
  EXPECT_EQ(entries(), std::set<std::string>{"old"});
}

TEST_F(WholeFileTest, ATemporaryThatCannotBeCreatedIsReportedForTheTarget) {
  for (bool overwrite : {true, false}) {
    const std::string target = path("missing/out");
    EXPECT_EQ(errorOf([&] { save(target, overwrite, ""); }, target).getWhat(), "Cannot open file for writing");
  }
  EXPECT_EQ(errorOf([&] { save("", true, ""); }, "").getWhat(), "Cannot open file for writing");
  if (::geteuid() != 0) {
    put("old", "old text");
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    errorOf([&] { save(path("old"), true, "new"); }, path("old"));
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_EQ(contents("old"), "old text");
  }
}

TEST_F(WholeFileTest, AnUnfinishedFileIsDropped) {
  put("old", "old text");
  {
    WholeFile file(path("old"), true, {where});
    file.append("new");
  }
  EXPECT_EQ(contents("old"), "old text");
  EXPECT_EQ(entries(), std::set<std::string>{"old"});
}

// A save stopped by a signal takes its temporary with it, leaves the old file whole, and the process ends as
// the signal would have ended it; a signal the process was told to ignore stays ignored.
TEST_F(WholeFileTest, ASignalDuringASaveRemovesTheTemporaryAndEndsAsTheSignalWould) {
  struct Case {
    int signal;
    bool ignoredBefore;
  };
  for (const Case c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGHUP, false}, Case{SIGHUP, true}}) {
    put("old", "old text");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.ignoredBefore) std::signal(c.signal, SIG_IGN);
      TemporaryFiles::removeOnSignals();
      WholeFile file(path("old"), true, {where});
      file.append(std::string(3 * WholeFile::blockSize, 'x'));
      ::raise(c.signal);
      ::_exit(7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.ignoredBefore) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << c.signal;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.signal;
      EXPECT_EQ(entries(), std::set<std::string>{"old"}) << c.signal;
    }
    EXPECT_EQ(contents("old"), "old text") << c.signal;
  }
}

// A second copy of the signal may come while the first is removing the temporaries, as when `timeout` signals
// the process and then its group, and it may go to another thread: the removal still ends, and the process still
// ends by that signal. Each round sends the second copy either right after the first or once the removal is seen
// to have begun; many temporaries make the removal long enough for it to fall within.
TEST_F(WholeFileTest, ASecondSignalDuringTheRemovalStillLeavesNoTemporary) {
  constexpr int saves = 48;
  constexpr int rounds = 20;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    for (const bool afterRemovalBegun : {false, true})
      for (int round = 0; round < rounds; ++round) {
        put("old", "old text");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveThenWait(saves, ready[1]);
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        const std::string first = temporaryOf("old");  // the first begun, the first removed
        ::kill(child, signal);
        if (afterRemovalBegun) waitUntilGone(first);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string label = "signal " + std::to_string(signal) + (afterRemovalBegun ? ", later" : ", at once") +
                                  ", round " + std::to_string(round);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << label << ": status " << status;
        EXPECT_EQ(entries(), std::set<std::string>{"old"}) << label;
        EXPECT_EQ(contents("old"), "old text") << label;
        if (HasFailure()) return;
      }
}

}  // namespace
