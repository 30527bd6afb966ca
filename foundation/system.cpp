/*
 * Answers questions about the host and the process through POSIX and Linux calls. It also makes
 * directories from a path and an option string: mkdir parses the options into MkdirOptions, then
 * calls makeOne for each parent prefix when parents are asked for, and once for the full path.
 */
#include "foundation/system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <vector>

std::uint64_t System::totalRam() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  // sysinfo counts memory in units of mem_unit bytes, and the product shifted by 20 is whole MiB:
  // 4194304 units of 4096 bytes give 16384. The result is 0 when the call fails.
  return (static_cast<std::uint64_t>(info.totalram) * info.mem_unit) >> 20;
}

std::uint64_t System::freeRam() {
  struct sysinfo info;
  if (sysinfo(&info) != 0) return 0;
  return (static_cast<std::uint64_t>(info.freeram) * info.mem_unit) >> 20;
}

std::string System::hostName() {
  // Room for the longest host name and its terminator, which a truncating call may leave out.
  char buffer[HOST_NAME_MAX + 1] = {};
  if (gethostname(buffer, HOST_NAME_MAX) != 0) return std::string();
  buffer[HOST_NAME_MAX] = '\0';
  return buffer;
}

std::string System::userName() {
  const passwd* entry = getpwuid(geteuid());
  // The login name of the effective user; empty when no password entry exists.
  return entry && entry->pw_name ? entry->pw_name : "";
}

std::string System::realUserName() {
  const passwd* entry = getpwuid(geteuid());
  // The GECOS field of the effective user's password entry, or empty when there is none.
  return entry && entry->pw_gecos ? entry->pw_gecos : "";
}

int System::processID() { return static_cast<int>(getpid()); }

std::string System::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char text[32];
  // Year, month and day joined by dots, with month and day zero-padded to two digits.
  std::snprintf(text, sizeof text, "%4d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::string System::compilationDate() { return __DATE__; }

void System::ensureDirSeparator(std::string& path) {
  // An empty path stays empty rather than becoming the root.
  if (!path.empty() && path.back() != '/') path += '/';
}

namespace {

struct MkdirOptions {
  bool parents = false;
  bool explicitMode = false;  // an asked mode holds exactly; the default one is narrowed by the process mask
  mode_t mode = 0777;
};

// An octal permission mode such as "755"; symbolic modes are not understood.
bool parseMode(const std::string& text, mode_t& mode) {
  if (text.empty() || text.size() > 4) return false;
  mode_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '7') return false;
    // For example, "755" gives 7*64 + 5*8 + 5 = 493.
    value = value * 8 + static_cast<mode_t>(c - '0');
  }
  mode = value;
  return true;
}

bool parseOptions(const std::string& options, MkdirOptions& parsed) {
  std::istringstream words(options);
  std::string word;
  while (words >> word) {
    if (word == "-p" || word == "--parents") {
      parsed.parents = true;
    } else if (word == "-m") {
      std::string mode;
      if (!(words >> mode) || !parseMode(mode, parsed.mode)) return false;
      parsed.explicitMode = true;
    } else if (word.rfind("--mode=", 0) == 0) {
      if (!parseMode(word.substr(7), parsed.mode)) return false;
      parsed.explicitMode = true;
    } else if (word.rfind("-m", 0) == 0) {
      if (!parseMode(word.substr(2), parsed.mode)) return false;
      parsed.explicitMode = true;
    } else {
      // Any other word rejects the whole option string.
      return false;
    }
  }
  return true;
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates one directory; an existing one is accepted only when parents are asked for.
bool makeOne(const std::string& path, const MkdirOptions& options, bool last) {
  const bool exact = last && options.explicitMode;
  const mode_t mode = exact ? options.mode : 0777;
  // mkdir narrows the mode by the process mask, so an asked mode is set again with chmod.
  if (::mkdir(path.c_str(), mode) == 0) return !exact || chmod(path.c_str(), mode) == 0;
  // Without parents, an existing directory is a failure; with them, an existing non-directory
  // still fails.
  return errno == EEXIST && options.parents && isDirectory(path);
}

}  // namespace

bool System::mkdir(const std::string& path, const std::string& options) {
  MkdirOptions parsed;
  if (path.empty() || !parseOptions(options, parsed)) return false;
  if (parsed.parents) {
    // Missing parents get the default permissions; an asked mode applies to the last directory only.
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      // The search begins at index 1, so a leading slash gives no empty prefix: "/a/b/c" makes
      // "/a" and "/a/b" here, then the full path.
      if (!makeOne(path.substr(0, slash), parsed, false)) return false;
    }
  }
  return makeOne(path, parsed, true);
}
