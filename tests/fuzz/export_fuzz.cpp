// The whole export in one process, on an arbitrary description file: the export command itself (its source
// is compiled into this target with its main renamed) runs on every model, from reading through
// reconstruction and triangulation to saving its files. It works in the scratch folder, beside one fixed
// small TIFF, "slice.tif", that the seed files name as their slices' image. Being there while it runs, a
// crash's input goes where -artifact_prefix says (the bounded runs give an absolute one).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "images.h"
#include "scratch.h"

int vyrexportMain(int argc, char** argv);

namespace {

const char* const kInput = "input.vyr";
const char* const kImage = "slice.tif";

void enter(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) {
    std::perror(folder.c_str());
    std::abort();
  }
}

// Leaves only the image: the files of the last input must not make the command ask before replacing them.
void clearOutputs() {
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::scratchFolder()))
    if (entry.path().filename() != kImage) std::filesystem::remove_all(entry.path());
}

void prepare() {
  static const bool done = [] {
    fuzz::writeSliceImage(fuzz::scratchFolder() + "/" + kImage);
    // The command writes its messages there; a question it would ask finds no answer and keeps the file.
    std::cerr.setstate(std::ios::badbit);
    std::cin.setstate(std::ios::failbit);
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::silenceStandardOutput();
  prepare();
  clearOutputs();
  fuzz::scratchFile(kInput, data, size);
  const std::string home = std::filesystem::current_path().string();
  enter(fuzz::scratchFolder());
  std::string program = "vyrexport", all = "-all", input = kInput;
  char* argv[] = {program.data(), all.data(), input.data(), nullptr};
  vyrexportMain(3, argv);
  enter(home);
  return 0;
}
