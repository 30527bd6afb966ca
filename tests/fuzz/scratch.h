// What the fuzz programs share: a scratch folder of the process's own, a way to put an input there as a file
// for readers that want a path, and quiet standard output.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fuzz {

// Created at the first call, removed when the process exits normally. The name is never destroyed: the
// removal runs after the static objects are gone.
inline const std::string& scratchFolder() {
  static const std::string& folder = *[] {
    auto* pattern = new std::string((std::filesystem::temp_directory_path() / "vyr-fuzz-XXXXXX").string());
    if (!::mkdtemp(pattern->data())) {
      std::perror(pattern->c_str());
      std::abort();
    }
    std::atexit([] { std::filesystem::remove_all(scratchFolder()); });
    return pattern;
  }();
  return folder;
}

// Writes the bytes as the file `name` in the scratch folder and returns its path.
inline std::string scratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

// Some readers print progress to standard output; the fuzzer's own lines must stay readable.
inline void silenceStandardOutput() {
  static const bool done = [] {
    std::cout.setstate(std::ios::badbit);
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
