#include "foundation/cpuquota.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Where each version mounts the groups that hold the cpu controller, below the root.
const char* const version2Mounts[] = {"", "/unified"};
const char* const version1Mounts[] = {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"};

std::optional<long long> number(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string> wordsOf(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> words;
  for (std::string word; words.size() < 3 && in >> word;) words.push_back(word);
  return words;
}

// The CPUs of a quota over its period, rounded up; 0 for no limit or what cannot be read as one.
unsigned cpusOf(std::optional<long long> quota, std::optional<long long> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return 0;
  const long long cpus = *quota / *period + (*quota % *period != 0);
  return static_cast<unsigned>(std::min<long long>(cpus, 1 << 20));
}

unsigned version2Limit(const std::string& group) {
  const std::vector<std::string> words = wordsOf(group + "/cpu.max");
  if (words.size() != 2) return 0;
  return cpusOf(number(words[0]), number(words[1]));
}

unsigned version1Limit(const std::string& group) {
  const std::vector<std::string> quota = wordsOf(group + "/cpu.cfs_quota_us");
  const std::vector<std::string> period = wordsOf(group + "/cpu.cfs_period_us");
  if (quota.size() != 1 || period.size() != 1) return 0;
  return cpusOf(number(quota[0]), number(period[0]));
}

// The strictest of two limits, 0 standing for none.
unsigned stricter(unsigned a, unsigned b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

// The strictest limit on the group at `path` below `mount` and on every group above it. A container may
// mount its own group as the root, so the groups that do not exist there are skipped on the way up.
template <class Limit>
unsigned limitAlong(const std::string& mount, std::string path, Limit limit) {
  unsigned strictest = 0;
  for (;;) {
    strictest = stricter(strictest, limit(mount + path));
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path.empty()) break;
    path.erase(slash);
  }
  return strictest;
}

bool holdsCpuController(std::string_view controllers) {
  for (std::size_t start = 0; start <= controllers.size();) {
    const std::size_t comma = std::min(controllers.find(',', start), controllers.size());
    if (controllers.substr(start, comma - start) == "cpu") return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

unsigned CpuQuota::cpus(const std::string& root, const std::string& membership) {
  std::ifstream in(membership);
  unsigned strictest = 0;
  // Each line: hierarchy:controllers:path. Version 2 has hierarchy 0 and no controllers.
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      for (const char* mount : version2Mounts)
        strictest = stricter(strictest, limitAlong(root + mount, path, version2Limit));
    } else if (holdsCpuController(controllers)) {
      for (const char* mount : version1Mounts)
        strictest = stricter(strictest, limitAlong(root + mount, path, version1Limit));
    }
  }
  return strictest;
}
