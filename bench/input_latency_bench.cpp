// Figures of the real window (needs an X server, e.g. Xvfb; skipped without DISPLAY): the delay
// from a key event sent to the X server to its arrival in the program thread's key-event queue,
// and the frames presented per second while the program keeps drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/window/glut_backend.h"
#include "platform/window/window.h"
#include "platform/window/x11_calls.h"

namespace {

constexpr unsigned long kKeysymA = 0x61;

// Takes key events until `code` comes; false when it does not come within a second.
bool AwaitKey(KeyCode code) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    const KeyCode got = NextKeyEvent();
    if (got == code) return true;
    if (got == 0) std::this_thread::yield();
  }
  return false;
}

void BM_KeyToQueue(benchmark::State& state) {
  const unsigned long window = WindowSystemId();
  while (NextKeyEvent() != 0) {
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!XSendKeyToWindow(window, kKeysymA, true) || !AwaitKey('a')) {
      state.SkipWithError("the key did not arrive");
      break;
    }
    const auto arrived = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(arrived - start).count());
    XSendKeyToWindow(window, kKeysymA, false);
    AwaitKey(-'a');
  }
}
BENCHMARK(BM_KeyToQueue)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// The program draws a square of the given size without a pause, as its loops do; the window
// presents what it can.
void BM_FramesWhileDrawing(benchmark::State& state) {
  const unsigned long long firstFrame = PresentedFrameCount();
  int shade = 0;
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    while (std::chrono::steady_clock::now() < until) {
      shade = (shade + 1) % 256;
      DrawLineOrBox({0, 0}, {size - 1, size - 1}, MapRgbToColor(shade, 100, 200),
                    LineKind::FilledBox);
    }
  }
  state.counters["frames"] = benchmark::Counter(
      static_cast<double>(PresentedFrameCount() - firstFrame), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramesWhileDrawing)
    ->Arg(10)
    ->Arg(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("input_latency_bench: skipped, no X display (run it under Xvfb)\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  return RunWithWindow(
      [] {
        SetScreenMode(NewImage(800, 600));
        MoveProgramWindow();
        // Let the window appear before measuring.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
      },
      argc, argv);
}
