// Reading speed of description files: 200 slices and a growing number of vertices in all.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "stack/stack.h"
#include "stack/stackreader.h"

namespace fs = std::filesystem;

namespace {

constexpr int numSlices = 200;

// A folder with one IMG image and a description file of numSlices slices whose items hold `vertices`
// vertices in all, spread over two models; returns the description file's name.
std::string makeDescription(long vertices) {
  const fs::path folder = fs::temp_directory_path() / ("vyr-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  {
    std::ofstream image(folder / "blank.img", std::ios::binary);
    std::string bytes(12 + 512 * 512, '\0');
    bytes.replace(0, 4, "0000");
    image << bytes;
  }
  const fs::path name = folder / ("bench-" + std::to_string(vertices) + ".vyr");
  std::ofstream out(name);
  out << "FileFormatVersion 1.04;\nSTACK \"bench\";\nPIXWIDTH 0.5;\nRELPOSITION 2;\n";
  for (int s = 0; s < numSlices; ++s) out << "SLICE \"s" << s << "\" \"blank.img\";\nSHIFT 1 -1;\n";
  out << "MODEL \"outline\";\nCOLOR 0 255 0;\nMODEL \"marks\";\nPRIMITIVE Polypoint;\n";
  const long perItem = vertices / (2 * numSlices);
  for (int s = 0; s < numSlices; ++s) {
    for (const char* model : {"outline", "marks"}) {
      out << "MODELITEM \"" << model << "\" \"s" << s << "\";\nMODELITEMDATA";
      for (long k = 0; k < perItem; ++k) out << ' ' << (k * 7) % 512 << ',' << (k * 13) % 512;
      out << ";\n";
    }
  }
  return name.string();
}

void ReadDescription(benchmark::State& state) {
  const std::string name = makeDescription(state.range(0));
  const auto bytes = static_cast<std::int64_t>(fs::file_size(name));
  for (auto _ : state) {
    Stack stack;
    StackReader reader;
    reader.read(stack, name);
    benchmark::DoNotOptimize(stack.getNumModels());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  fs::remove_all(fs::path(name).parent_path());
}

}  // namespace

BENCHMARK(ReadDescription)->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);
