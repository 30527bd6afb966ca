/*
 * Checks that StackWriter leaves everything in a folder alone except the file it writes. Each case
 * works in TempFolder's per-test folder. write saves a Stack named "s" and returns the writer's
 * result, and entries lists the folder afterwards, so a leftover temporary file shows up as one
 * entry too many.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "stack/stack.h"
#include "stack/stackwriter.h"
#include "tests/foundation/filetesting.h"
#include "tests/stack/tempfolder.h"

namespace fs = std::filesystem;

namespace {

// The description file is written whole beside its name; these cases are about what else is there.
class StackWriterFile : public TempFolder {
protected:
  std::string path(const std::string& name) const { return (folder / name).string(); }
  void put(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
  std::string contents(const std::string& name) const { return fileContents(path(name)); }
  std::set<std::string> entries() const { return entriesOf(folder); }
  bool write(const std::string& name) const {
    Stack stack;
    stack.setName("s");
    return StackWriter().write(stack, path(name));
  }
};

}  // namespace

TEST_F(StackWriterFile, FilesNamedLikeATemporaryOneStay) {
  // Names a writer could pick for a temporary file, one of them carrying this process's id.
  const std::set<std::string> decoys = {"s.vyr.part" + std::to_string(::getpid()), "s.vyr.partial", "s.vyr.tmp"};
  for (const std::string& name : decoys) put(name, "user's");
  // Writing twice covers both creating s.vyr and replacing it.
  ASSERT_TRUE(write("s.vyr"));
  ASSERT_TRUE(write("s.vyr"));
  for (const std::string& name : decoys) EXPECT_EQ(contents(name), "user's") << name;
  EXPECT_EQ(entries().size(), decoys.size() + 1);
}

TEST_F(StackWriterFile, AFailedWriteKeepsWhatStoodAtTheName) {
  put("s.vyr", "old");
  {
    const FileSizeLimit limit(16);
    EXPECT_FALSE(write("s.vyr"));
  }
  EXPECT_EQ(contents("s.vyr"), "old");
  fs::create_directory(path("folder.vyr"));
  ASSERT_EQ(::mkfifo(path("fifo.vyr").c_str(), 0600), 0);
  EXPECT_FALSE(write("folder.vyr"));
  EXPECT_FALSE(write("fifo.vyr"));
  EXPECT_TRUE(fs::is_directory(path("folder.vyr")));
  EXPECT_TRUE(fs::is_fifo(path("fifo.vyr")));
  // Exactly these three entries remain: the failed writes left nothing beside them.
  EXPECT_EQ(entries(), (std::set<std::string>{"s.vyr", "folder.vyr", "fifo.vyr"}));
}
