// Feeds arbitrary bytes to the description-file reader: whatever a file holds, reading it must neither
// crash nor read out of bounds, and the stack it builds must be destroyed cleanly.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "scratch.h"
#include "stack/stack.h"
#include "stack/stackreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceStandardOutput();
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  Stack stack;
  StackReader reader;
  reader.read(stack, input, "fuzz/input.vyr");
  return 0;
}
