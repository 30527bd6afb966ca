#pragma once
#include <string>

// The CPU time that control groups grant this process, counted in CPUs: a group limited to 2 CPUs runs a
// process on 8 cores only a quarter of the time, so threads beyond 2 wait for their turn instead of working.
class CpuQuota {
public:
  // The quota over its period, rounded up, of the strictest limit set on the process's group or a group
  // above it (cgroup v2 "cpu.max"; v1 "cpu.cfs_quota_us" and "cpu.cfs_period_us"); 0 when none is set. A
  // missing or unreadable file, or a "max" or -1 quota, sets no limit. `root` is where the groups are
  // mounted, `membership` the file that lists the process's groups.
  static unsigned cpus(const std::string& root = "/sys/fs/cgroup", const std::string& membership = "/proc/self/cgroup");
};
