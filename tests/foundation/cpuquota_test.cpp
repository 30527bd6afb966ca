/*
 * Tests CpuQuota::cpus on control-group trees built on disk under a scratch folder. cpusOf
 * rebuilds the tree for each case: it deletes the root, writes the membership text to a cgroup
 * file and writes each named file under root/root. The table fixes the expected results: quota
 * over period rounded up, the strictest limit of the group and its ancestors, v1 and v2 layouts,
 * and 0 wherever the cases give no limit or missing, malformed or zero input.
 */
#include "foundation/cpuquota.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/foundation/filetesting.h"

namespace fs = std::filesystem;

namespace {

// A made-up control-group tree: the files a case names, under a fresh folder, and the process's membership.
class CpuQuotaTest : public ScratchFolder {
protected:
  using Files = std::vector<std::pair<std::string, std::string>>;
  unsigned cpusOf(const std::string& membership, const Files& files) {
    // Removing the whole root first keeps the files of one case from leaking into the next.
    fs::remove_all(root);
    fs::create_directories(root + "/root");
    std::ofstream(root + "/cgroup") << membership;
    for (const auto& [name, text] : files) {
      const fs::path file = root + "/root" + name;
      fs::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    // The mount root and the membership file are passed separately, so each case can shape both.
    return CpuQuota::cpus(root + "/root", root + "/cgroup");
  }
};

TEST_F(CpuQuotaTest, ReadsTheStrictestQuotaOfTheGroupAndThoseAboveIt) {
  struct Case {
    const char* name;
    std::string membership;
    Files files;
    unsigned cpus;
  };
  // A v1 membership lists several controllers; the case expects the one holding cpu to be used.
  const std::string v1 = "12:memory:/g\n4:cpu,cpuacct:/g/h\n0::/\n";
  // Examples of the rounding: 150000 over 100000 gives 2, 5000 over 100000 gives 1, 250000 over
  // 100000 gives 3, and 200000 over 50000 gives 4.
  const Case cases[] = {
      {"v2 two cpus", "0::/a/b\n", {{"/a/b/cpu.max", "200000 100000\n"}}, 2},
      {"v2 rounded up", "0::/a/b\n", {{"/a/b/cpu.max", "150000 100000\n"}}, 2},
      {"v2 less than one", "0::/a/b\n", {{"/a/b/cpu.max", "5000 100000\n"}}, 1},
      {"v2 max", "0::/a/b\n", {{"/a/b/cpu.max", "max 100000\n"}}, 0},
      {"v2 parent stricter", "0::/a/b\n", {{"/a/b/cpu.max", "max 100000"}, {"/a/cpu.max", "300000 100000"}}, 3},
      {"v2 child stricter", "0::/a/b\n", {{"/a/b/cpu.max", "100000 100000"}, {"/a/cpu.max", "300000 100000"}}, 1},
      {"v2 own group mounted as the root", "0::/docker/x\n", {{"/cpu.max", "400000 100000"}}, 4},
      {"v2 hybrid", "0::/s\n", {{"/unified/s/cpu.max", "200000 50000"}}, 4},
      {"v1", v1, {{"/cpu,cpuacct/g/h/cpu.cfs_quota_us", "300000\n"}, {"/cpu,cpuacct/g/h/cpu.cfs_period_us", "100000\n"}}, 3},
      {"v1 own mount", v1, {{"/cpu/g/cpu.cfs_quota_us", "250000"}, {"/cpu/g/cpu.cfs_period_us", "100000"}}, 3},
      {"v1 none", v1, {{"/cpu/g/h/cpu.cfs_quota_us", "-1"}, {"/cpu/g/h/cpu.cfs_period_us", "100000"}}, 0},
      {"v1 without the cpu controller", "4:cpuacct:/g\n", {{"/cpuacct/g/cpu.cfs_quota_us", "100000"},
                                                            {"/cpuacct/g/cpu.cfs_period_us", "100000"}}, 0},
      {"no files", "0::/a\n", {}, 0},
      {"zero period", "0::/a\n", {{"/a/cpu.max", "100000 0"}}, 0},
      {"not numbers", "0::/a\n", {{"/a/cpu.max", "lots 100000x"}}, 0},
      {"one word", "0::/a\n", {{"/a/cpu.max", "100000"}}, 0},
      {"no membership", "", {{"/cpu.max", "100000 100000"}}, 0},
      {"damaged membership", "0/a\n::\n", {{"/cpu.max", "100000 100000"}}, 0},
  };
  // The case name is streamed into the failure message, so a failing row is identified.
  for (const Case& c : cases) EXPECT_EQ(cpusOf(c.membership, c.files), c.cpus) << c.name;
}

TEST_F(CpuQuotaTest, AMissingMembershipFileMeansNoLimit) {
  // A membership file that does not exist gives 0, the result the cases use for no limit.
  EXPECT_EQ(CpuQuota::cpus(root, root + "/none"), 0u);
}

}  // namespace
