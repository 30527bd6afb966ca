/*
 * Tests System's queries for dates, process, memory and host name, its separator helper, and
 * mkdir. hasForm matches text against a character-class pattern, so date formats are checked
 * without knowing the date. The mkdir tests run under root in a ScratchFolder fixture and show
 * that names are used literally, that creating parents needs -p or --parents, that -m and --mode
 * set exact permission bits, and that unknown options or invalid modes create nothing.
 */
#include "foundation/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "tests/foundation/filetesting.h"

namespace {

// Whether text has the form of pattern, character by character: '9' a digit, 'A' an upper-case letter,
// 'a' a lower-case letter, '_' a blank or a digit; anything else stands for itself.
bool hasForm(const std::string& text, const std::string& pattern) {
  // Lengths are compared first, so the loop can index both strings with the same i.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The ctype functions accept only EOF or values representable as unsigned char, hence the
    // cast.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool ok = pattern[i] == '9'   ? std::isdigit(c) != 0
                    : pattern[i] == 'A' ? std::isupper(c) != 0
                    : pattern[i] == 'a' ? std::islower(c) != 0
                    : pattern[i] == '_' ? (c == ' ' || std::isdigit(c) != 0)
                                        : c == static_cast<unsigned char>(pattern[i]);
    if (!ok) return false;
  }
  return true;
}

TEST(SystemQueries, DatesHaveTheirForms) {
  EXPECT_TRUE(hasForm(System::today(), "9999.99.99")) << System::today();
  // '_' in the pattern accepts the blank that pads a one-digit day.
  EXPECT_TRUE(hasForm(System::compilationDate(), "Aaa _9 9999")) << System::compilationDate();
}

TEST(SystemQueries, ProcessAndMachine) {
  EXPECT_EQ(System::processID(), static_cast<int>(getpid()));
  EXPECT_GT(System::totalRam(), 0u);
  EXPECT_LE(System::freeRam(), System::totalRam());
  EXPECT_FALSE(System::hostName().empty());
}

TEST(SystemPaths, EnsureDirSeparator) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"images", "images/"}, {"images/", "images/"}, {"", ""}, {"/", "/"}};
  for (const auto& c : cases) {
    std::string path = c.in;
    System::ensureDirSeparator(path);
    EXPECT_EQ(path, c.out) << c.in;
  }
}

class SystemMkdir : public ScratchFolder {
protected:
  static bool isDir(const std::string& p) { return std::filesystem::is_directory(p); }
};

TEST_F(SystemMkdir, NamesAreNeverInterpreted) {
  // Blanks, shell characters and a leading dash name the directory exactly.
  for (const char* name : {"a b", "x;rm -rf y", "$(id)", "-m777", "--help", "*"}) {
    const std::string path = root + "/" + name;
    EXPECT_TRUE(System::mkdir(path, "")) << name;
    EXPECT_TRUE(isDir(path)) << name;
  }
}

TEST_F(SystemMkdir, ParentsAndExisting) {
  const std::string deep = root + "/a/b/c";
  // Without -p a missing parent makes mkdir fail and leave nothing; with -p an existing directory
  // counts as success, while plain mkdir on it fails.
  EXPECT_FALSE(System::mkdir(deep, ""));
  EXPECT_FALSE(isDir(root + "/a"));
  EXPECT_TRUE(System::mkdir(deep, "-p"));
  EXPECT_TRUE(isDir(deep));
  EXPECT_TRUE(System::mkdir(deep, "--parents"));
  EXPECT_FALSE(System::mkdir(deep, ""));
}

TEST_F(SystemMkdir, ModeOptions) {
  const struct {
    const char* options;
    mode_t mode;
  } cases[] = {{"-m 700", 0700}, {"-m750", 0750}, {"--mode=711", 0711}, {"-p -m 705", 0705}};
  int i = 0;
  for (const auto& c : cases) {
    const std::string path = root + "/m" + std::to_string(i++);
    ASSERT_TRUE(System::mkdir(path, c.options)) << c.options;
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    EXPECT_EQ(info.st_mode & 07777, c.mode) << c.options;
  }
}

TEST_F(SystemMkdir, RefusesUnknownOptionsAndBadModes) {
  for (const char* options : {"-x", "-m", "-m 9", "-m u+x", "--verbose"}) {
    const std::string path = root + "/r";
    EXPECT_FALSE(System::mkdir(path, options)) << options;
    EXPECT_FALSE(isDir(path)) << options;
  }
  // An empty path fails even with -p.
  EXPECT_FALSE(System::mkdir("", "-p"));
}

}  // namespace
