// Pasting figures: an 800x600 opaque paste, the same with every pixel half transparent, and the
// sale line's 350x99 to 631x211 stretch, each beside memcpy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/internal.h"

namespace {

ImageHandle FilledImage(int width, int height, ColourArgb colour) {
  const ImageHandle image = NewImage(width, height);
  SetDestImage(image);
  ClearScreen(colour);
  SetDestImage(0);
  return image;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void MemcpyBytes(benchmark::State& state, std::size_t bytes) {
  std::vector<char> from(bytes, 1);
  std::vector<char> to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, bytes);
}

constexpr std::size_t kScreenBytes = 800 * 600 * 4;
constexpr std::size_t kStretchBytes = 631 * 211 * 4;

void PasteScreen(benchmark::State& state, ColourArgb colour) {
  ResetGraphicsForTests();
  ClearScreen(0xFF0000A8u);
  const ImageHandle source = FilledImage(800, 600, colour);
  for (auto _ : state) {
    PutImageRect(Point{0, 0}, source);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kScreenBytes);
}

void BM_PasteOpaque800x600(benchmark::State& state) { PasteScreen(state, 0xFF336699u); }
void BM_PasteBlended800x600(benchmark::State& state) { PasteScreen(state, 0x80336699u); }
void BM_Memcpy800x600(benchmark::State& state) { MemcpyBytes(state, kScreenBytes); }

void BM_StretchSaleLine(benchmark::State& state) {
  ResetGraphicsForTests();
  ClearScreen(0xFF0000A8u);
  const ImageHandle text = NewImage(350, 99);
  SetDestImage(text);
  DrawLineOrBox({16, 0}, {335, 15}, 0xFF00FF00u, LineKind::FilledBox);
  SetDestImage(0);
  for (auto _ : state) {
    PutImageRect(Rect{{70, 70}, {700, 280}}, text);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kStretchBytes);
}
void BM_Memcpy631x211(benchmark::State& state) { MemcpyBytes(state, kStretchBytes); }

}  // namespace

BENCHMARK(BM_PasteOpaque800x600);
BENCHMARK(BM_PasteBlended800x600);
BENCHMARK(BM_Memcpy800x600);
BENCHMARK(BM_StretchSaleLine);
BENCHMARK(BM_Memcpy631x211);
BENCHMARK_MAIN();
