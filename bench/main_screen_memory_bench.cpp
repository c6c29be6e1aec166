// Figure: memory over 200 arrivals at the main screen (reset, menu font, bar build, first page),
// with cour.ttf beside the program. Counters: resident memory after the last arrival as a ratio
// to the resident memory after 20 warm-up arrivals (its anchor), the growth per arrival in kB,
// and how many mappings of cour.ttf the process holds at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_screen.h"
#include "menu/menu_state.h"
#include "platform/testing.h"
#include "tests/support/platform_reset.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

// Thrown from the idle hook once the bar is up: the arrival is complete.
struct Arrived {};

double ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

int MappingsOf(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.ends_with(file.string())) ++count;
  return count;
}

void ArriveAtStart() {
  try {
    Start();
  } catch (const Arrived&) {
  }
}

void BM_ArrivalsAtTheMainScreen(benchmark::State& state) {
  const fs::path previous = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "tallowin-bench-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  fs::copy_file(kFont, folder / "cour.ttf");
  fs::current_path(folder);
  ResetPlatformForTests();
  ClearProgramState();
  SetIdleHook([] {
    if (MenuBarState.Shown != 0) throw Arrived{};
  });

  for (int warmUp = 0; warmUp < 20; ++warmUp) ArriveAtStart();
  const double first = ResidentKb();
  for (auto _ : state) ArriveAtStart();
  const double last = ResidentKb();

  state.counters["rss_last_over_first"] = last / first;
  state.counters["kB_per_arrival"] = (last - first) / static_cast<double>(state.iterations());
  state.counters["cour_ttf_mappings"] = MappingsOf(fs::canonical(folder / "cour.ttf"));
  ClearProgramState();
  ResetPlatformForTests();
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_ArrivalsAtTheMainScreen)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
