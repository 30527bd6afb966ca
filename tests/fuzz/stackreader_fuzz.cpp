// Feeds arbitrary bytes to the description-file reader: whatever a file holds, reading it must neither
// crash nor read out of bounds, and the stack it builds must be destroyed cleanly.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "stack/stack.h"
#include "stack/stackreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader prints two kinds of record to standard output; keep the fuzzer's output readable.
  static const bool quiet = [] {
    std::cout.setstate(std::ios::badbit);
    return true;
  }();
  (void)quiet;
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  Stack stack;
  StackReader reader;
  reader.read(stack, input, "fuzz/input.vyr");
  return 0;
}
