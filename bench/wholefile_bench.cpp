// Writing numbers to a file: the floor (std::to_chars into a plain buffer written with fwrite), the same
// through WholeFile's reserve/commit, and through its stream, as the mesh and shape writers do today.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/wholefile.h"

namespace {

const std::string target = "/tmp/wholefile_bench_" + std::to_string(::getpid());
// The benchmarks overwrite this one file; it goes when the run ends.
struct RemoveTarget {
  ~RemoveTarget() { std::remove(target.c_str()); }
} removeTarget;

std::vector<float> values(std::size_t n) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>(i) * 0.37f - 1000.25f;
  return v;
}

// Six significant digits, as the stream writes them by default.
char* formatted(char* at, float value) {
  at = std::to_chars(at, at + 32, value, std::chars_format::general, 6).ptr;
  *at = ' ';
  return at + 1;
}

void floor(benchmark::State& state) {
  const std::vector<float> v = values(static_cast<std::size_t>(state.range(0)));
  const std::size_t size = WholeFile::blockSize;
  std::unique_ptr<char[]> buffer(new char[size]);
  for (auto _ : state) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    char* at = buffer.get();
    for (float x : v) {
      if (static_cast<std::size_t>(buffer.get() + size - at) < 32) {
        std::fwrite(buffer.get(), 1, static_cast<std::size_t>(at - buffer.get()), file);
        at = buffer.get();
      }
      at = formatted(at, x);
    }
    std::fwrite(buffer.get(), 1, static_cast<std::size_t>(at - buffer.get()), file);
    std::fclose(file);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void wholeFileReserve(benchmark::State& state) {
  const std::vector<float> v = values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    WholeFile file(target, true, {"bench"});
    for (float x : v) {
      char* at = file.reserve(32);
      file.commit(static_cast<std::size_t>(formatted(at, x) - at));
    }
    file.finish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void wholeFileStream(benchmark::State& state) {
  const std::vector<float> v = values(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    WholeFile file(target, true, {"bench"});
    for (float x : v) file.stream() << x << ' ';
    file.finish();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(floor)->Arg(1 << 18)->Arg(1 << 21)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFileReserve)->Arg(1 << 18)->Arg(1 << 21)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFileStream)->Arg(1 << 18)->Arg(1 << 21)->Unit(benchmark::kMillisecond);
