#pragma once
#include <cstdint>
#include <string>

// Questions about the machine and the process, and two small directory services.
class System {
public:
  System() {}
  ~System() {}

  // Main memory in mebibytes.
  static std::uint64_t totalRam();
  static std::uint64_t freeRam();
  static std::string hostName();
  static std::string userName();
  static std::string realUserName();
  static int processID();
  // Local date as "yyyy.mm.dd".
  static std::string today();
  // Build date as "Mmm dd yyyy".
  static std::string compilationDate();
  static void ensureDirSeparator(std::string& path);
  // Creates the directory itself, without running any program. Understands the options "-p"/"--parents"
  // (create missing parents, accept an existing directory) and "-m MODE"/"-mMODE"/"--mode=MODE" (octal
  // permissions); other options are refused. Returns whether the directory now exists as asked.
  static bool mkdir(const std::string& path, const std::string& options);
};
