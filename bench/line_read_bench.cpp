// Figures of reading a settings file's first line when it has no line end: the line reader
// (open, read the line, close, as the program reads newtallow.ini) beside its anchor, plain
// reads of the same bytes into a string, for lines of 1, 4, 16 and 64 MB. Linear reading keeps the
// ratio flat as the line grows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder, made current, holding a settings file of one line without a line end.
class LineFile {
 public:
  explicit LineFile(size_t bytes) : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tallowin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    fs::current_path(folder_);
    std::ofstream("newtallow.ini", std::ios::binary) << std::string(bytes, 'x');
  }
  ~LineFile() {
    CloseFiles();
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

 private:
  fs::path previous_;
  fs::path folder_;
};

size_t Bytes(const benchmark::State& state) { return static_cast<size_t>(state.range(0)) << 20; }

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The anchor: the same bytes with plain reads into a string of the right size.
void PlainRead(std::string& bytes) {
  const int fd = open("newtallow.ini", O_RDONLY | O_CLOEXEC);
  size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  if (fd >= 0) close(fd);
  benchmark::DoNotOptimize(bytes.data());
}

// The time is the line reader's; "x_plain_read" is its time over the anchor's, measured in
// turn in every iteration.
void BM_FirstLine(benchmark::State& state) {
  LineFile file(Bytes(state));
  std::string line;
  std::string plain(Bytes(state), '\0');
  double lineSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    OpenFileByModeLetter("I", 9, "newtallow.ini");
    ReadLineFromFile(9, line);
    CloseFiles(9);
    benchmark::DoNotOptimize(line.data());
    const double took = Seconds(start);
    state.SetIterationTime(took);
    lineSeconds += took;
    const auto anchor = std::chrono::steady_clock::now();
    PlainRead(plain);
    plainSeconds += Seconds(anchor);
  }
  if (line.size() != Bytes(state)) state.SkipWithError("the line was not read whole");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(state)));
  state.counters["x_plain_read"] = lineSeconds / plainSeconds;
}

BENCHMARK(BM_FirstLine)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
