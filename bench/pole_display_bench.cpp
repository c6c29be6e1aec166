// Figures of the pole display: one pass with the change counter unchanged and one with a change,
// and the delay from a write of POLE.DAT through a second file descriptor (as the till writes
// it) to the change of the screen image.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/pole_display.h"
#include "app/program_state.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "tests/support/platform_reset.h"

namespace {

namespace fs = std::filesystem;

// A pixel of the sale line's band inside the first character of the first text.
constexpr int kProbeX = 105;
constexpr int kProbeY = 85;
constexpr char kFullBlock = '\xDB';

std::string Records(const std::string& text1, int16_t counter) {
  std::string b(80, '\0');
  std::memcpy(&b[0], text1.data(), 20);
  std::memcpy(&b[20], "            12.99   ", 20);
  std::memcpy(&b[58], &counter, 2);
  const int16_t scale = 1;
  const int32_t net = 123456, tax = 8642, total = 132098;
  std::memcpy(&b[60], &scale, 2);
  std::memcpy(&b[62], &net, 4);
  std::memcpy(&b[66], &tax, 4);
  std::memcpy(&b[70], &total, 4);
  b[74] = '1';
  return b;
}

// The till's write: the text record, then the counter record, each with one write, in place.
void TillWrite(const std::string& records) {
  std::fstream f("POLE.DAT", std::ios::binary | std::ios::in | std::ios::out);
  f.write(records.data(), 20);
  f.flush();
  f.seekp(40);
  f.write(records.data() + 40, 20);
}

// The display set up in a scratch program folder that holds POLE.DAT.
class DisplayScene {
 public:
  DisplayScene() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "tallowin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    fs::current_path(folder_);
    std::ofstream("POLE.DAT", std::ios::binary) << Records(std::string(20, ' '), 1);
    ResetPlatformForTests();
    Program = ProgramState{};
    SetUpPoleDisplay();
    DisplayPass();
  }
  ~DisplayScene() {
    CloseFiles();
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  DisplayScene(const DisplayScene&) = delete;
  DisplayScene& operator=(const DisplayScene&) = delete;

 private:
  fs::path previous_;
  fs::path folder_;
};

void BM_PassCounterUnchanged(benchmark::State& state) {
  DisplayScene scene;
  for (auto _ : state) DisplayPass();
}
BENCHMARK(BM_PassCounterUnchanged);

void BM_PassCounterChanged(benchmark::State& state) {
  DisplayScene scene;
  for (auto _ : state) {
    Program.Display.LastCounter = -1;  // the file's counter is 1: every pass redraws the line
    DisplayPass();
  }
}
BENCHMARK(BM_PassCounterChanged);

void BM_WriteToScreenDelay(benchmark::State& state) {
  DisplayScene scene;
  const ImageHandle screen = GetScreenImage();
  int16_t counter = 1;
  int64_t passes = 0;
  for (auto _ : state) {
    ++counter;
    const bool block = counter % 2 == 0;
    const std::string records = Records(std::string(20, block ? kFullBlock : ' '), counter);
    const ColourArgb want = block ? MapRgbToColor(0, 255, 0) : MapRgbToColor(0, 0, 0);
    const auto start = std::chrono::steady_clock::now();
    TillWrite(records);
    do {
      DisplayPass();
      ++passes;
    } while (GetPixel(screen, kProbeX, kProbeY) != want);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["passes_per_change"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteToScreenDelay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
