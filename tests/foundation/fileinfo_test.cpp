/*
 * Checks FileInfo's path helpers in both forms, the static ones taking a path and the members of a
 * FileInfo built from it, and that the two agree. Name splitting, absolute tests, tokenizing and
 * detokenizing work on text alone. fileExists and relativePath touch the disk, so their tests run
 * in the FileInfoOnDisk fixture, which builds a small tree under a fresh scratch folder.
 */
#include "foundation/fileinfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/foundation/filetesting.h"

namespace {

// The suffix follows the last dot of the file name, never a dot in the directory, so dir.d/file
// has none. A leading dot counts, giving .profile an empty base and the suffix profile, and a
// trailing dot leaves an empty suffix. dirName keeps its trailing separator.
TEST(FileInfoNames, TableOfPaths) {
  const struct {
    const char* path;
    const char* file;
    const char* base;
    const char* suffix;
    const char* dir;
  } cases[] = {
      {"", "", "", "", ""},
      {"/", "", "", "", "/"},
      {"a/b/", "", "", "", "a/b/"},
      {"a", "a", "a", "", ""},
      {"/x/y.z", "y.z", "y", "z", "/x/"},
      {"d/x.y.z", "x.y.z", "x.y", "z", "d/"},
      {".profile", ".profile", "", "profile", ""},
      {"name.", "name.", "name", "", ""},
      {"dir.d/file", "file", "file", "", "dir.d/"},
      {"a/b/c", "c", "c", "", "a/b/"},
      {"/c", "c", "c", "", "/"},
      {"stack.vyr", "stack.vyr", "stack", "vyr", ""},
  };
  // Each row goes through both the static and the member form, so the two cannot drift apart.
  for (const auto& c : cases) {
    EXPECT_EQ(FileInfo::fileName(c.path), c.file) << c.path;
    EXPECT_EQ(FileInfo::baseName(c.path), c.base) << c.path;
    EXPECT_EQ(FileInfo::suffixName(c.path), c.suffix) << c.path;
    EXPECT_EQ(FileInfo::dirName(c.path), c.dir) << c.path;
    const FileInfo info(c.path);
    EXPECT_EQ(info.fileName(), c.file) << c.path;
    EXPECT_EQ(info.baseName(), c.base) << c.path;
    EXPECT_EQ(info.suffixName(), c.suffix) << c.path;
    EXPECT_EQ(info.dirName(), c.dir) << c.path;
  }
}

TEST(FileInfoNames, AbsoluteAndRelative) {
  EXPECT_FALSE(FileInfo::isAbsolutePath(""));
  EXPECT_TRUE(FileInfo::isRelativePath(""));
  EXPECT_TRUE(FileInfo::isAbsolutePath("/a"));
  EXPECT_FALSE(FileInfo("/a").isRelativePath());
  EXPECT_TRUE(FileInfo("a/b").isRelativePath());
}

TEST(FileInfoTokenize, FoldsDotsAndSeparators) {
  using List = std::vector<std::string>;
  const struct {
    const char* path;
    List list;
  } cases[] = {
      {"", {}},
      {"///", {}},
      {"/a//b/./c/../", {"a", "b"}},
      {"a/../../b", {"..", "b"}},
      {"../../x", {"..", "..", "x"}},
      {"a/b/../..", {}},
      {"./.", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FileInfo::tokenize(c.path), c.list) << c.path;
}

TEST(FileInfoTokenize, DetokenizeWritesTrailingSeparator) {
  // Each token is followed by a separator. In these cases a list starting with . or .. gets no
  // leading separator, other lists get one, and the empty list gives empty text.
  EXPECT_EQ(FileInfo::detokenize({}), "");
  EXPECT_EQ(FileInfo::detokenize({"a", "b"}), "/a/b/");
  EXPECT_EQ(FileInfo::detokenize({"..", "a"}), "../a/");
  EXPECT_EQ(FileInfo::detokenize({".", "a"}), "./a/");
  // The result matches tokenizing to usr, bin and then detokenizing.
  EXPECT_EQ(FileInfo::simplifyPath("/usr/./lib/../bin"), "/usr/bin/");
  // A relative path comes back absolute: callers must not open it afterwards.
  EXPECT_EQ(FileInfo("a/b").simplifyPath(), "/a/b/");
}

// A scratch directory tree, removed at the end of each test.
class FileInfoOnDisk : public ScratchFolder {
protected:
  void SetUp() override {
    // The base SetUp must run first, since it sets root, under which the directories are made.
    ScratchFolder::SetUp();
    std::filesystem::create_directories(root + "/data/stacks");
    std::filesystem::create_directories(root + "/data/images/set1");
  }
};

TEST_F(FileInfoOnDisk, FileExists) {
  const std::string file = root + "/data/a.vyr";
  EXPECT_FALSE(FileInfo::fileExists(file));
  // The temporary stream writes one byte and closes at the end of the statement, before the next
  // check.
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileInfo::fileExists(file));
  EXPECT_TRUE(FileInfo(file).fileExists());
  EXPECT_FALSE(FileInfo::fileExists(""));
}

TEST_F(FileInfoOnDisk, RelativePath) {
  const std::string stacks = root + "/data/stacks";
  const std::string set1 = root + "/data/images/set1";
  // From stacks, it goes up one to data and then down to images/set1, with a trailing separator.
  // The same directory gives empty text.
  EXPECT_EQ(FileInfo::relativePath(stacks, set1), "../images/set1/");
  EXPECT_EQ(FileInfo::relativePath(stacks, stacks), "");
  EXPECT_EQ(FileInfo::relativePath(root + "/data", set1), "images/set1/");
  // The member form starts from the object's path: from set1 it is two levels up to data, then
  // down to stacks.
  EXPECT_EQ(FileInfo(set1).relativePath(stacks), "../../stacks/");
  // Through a detour that realpath folds away.
  EXPECT_EQ(FileInfo::relativePath(stacks + "/../stacks/.", set1 + "/"), "../images/set1/");
}

TEST_F(FileInfoOnDisk, RelativePathLeavesUnresolvableAndRelativeTargets) {
  // When the start or the target cannot be resolved, or the target is relative, the target comes
  // back unchanged.
  EXPECT_EQ(FileInfo::relativePath("/no/such/dir", "images/a.tif"), "images/a.tif");
  const std::string missing = root + "/data/missing/a.tif";
  EXPECT_EQ(FileInfo::relativePath(root + "/data/stacks", missing), missing);
  EXPECT_EQ(FileInfo::relativePath("/no/such/dir", root + "/data"), root + "/data");
}

}  // namespace
