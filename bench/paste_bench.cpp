// Pasting figures, each beside its anchor in the same run: an 800x600 opaque paste beside
// memcpy of the same bytes, the same paste with every pixel half transparent beside pixman's
// OVER, and the sale line's 350x99 to 631x211 stretch beside pixman's nearest-neighbour OVER.
// TALLOWIN_PIXELS=reference (or portable, sse2) measures the other kernel sets.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

#include "platform/images/graphics.h"
#include "platform/images/pixel_kernels.h"
#include "platform/testing.h"

namespace {

constexpr ColourArgb kScreenBlue = 0xFF0000A8u;
constexpr ColourArgb kSaleGreen = 0xFF00FF00u;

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
  ClearScreen(kScreenBlue);
  const ImageHandle source = FilledImage(800, 600, colour);
  for (auto _ : state) {
    PutImageRect(Point{0, 0}, source);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kScreenBytes);
}

void BM_PasteOpaque800x600(benchmark::State& state) { PasteScreen(state, 0xFF336699u); }
void BM_PasteBlended800x600(benchmark::State& state) { PasteScreen(state, 0x80336699u); }

// The same with the SSE2 kernels, which every x86-64 processor has: what the run-time choice of
// AVX2 gains.
void BM_PasteBlended800x600Sse2(benchmark::State& state) {
  const PixelPath chosen = ActivePixelPath();
  if (!UsePixelPath(PixelPath::Sse2)) {
    state.SkipWithError("no SSE2 kernels on this processor");
    return;
  }
  PasteScreen(state, 0x80336699u);
  UsePixelPath(chosen);
}
void BM_Memcpy800x600(benchmark::State& state) { MemcpyBytes(state, kScreenBytes); }

// Pixman works on premultiplied pixels: the same half-transparent colour, premultiplied.
uint32_t Premultiplied(uint32_t argb) {
  const uint32_t a = argb >> 24;
  uint32_t out = a << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((argb >> shift) & 0xFF) * a + 127) / 255 << shift;
  return out;
}

// A pixman image over a buffer of one colour.
struct PixmanImage {
  std::vector<uint32_t> pixels;
  pixman_image_t* image = nullptr;
  PixmanImage(int width, int height, uint32_t colour)
      : pixels(static_cast<std::size_t>(width) * height, colour) {
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
  }
  ~PixmanImage() { pixman_image_unref(image); }
  PixmanImage(const PixmanImage&) = delete;
  PixmanImage& operator=(const PixmanImage&) = delete;
};

void BM_PixmanOver800x600(benchmark::State& state) {
  PixmanImage target(800, 600, kScreenBlue);
  PixmanImage source(800, 600, Premultiplied(0x80336699u));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source.image, nullptr, target.image, 0, 0, 0, 0, 0, 0,
                             800, 600);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kScreenBytes);
}

// The sale line's text image: the printed band of rows 0 to 15, the rest transparent.
void BM_StretchSaleLine(benchmark::State& state) {
  ResetGraphicsForTests();
  ClearScreen(kScreenBlue);
  const ImageHandle text = NewImage(350, 99);
  SetDestImage(text);
  DrawLineOrBox({16, 0}, {335, 15}, kSaleGreen, LineKind::FilledBox);
  SetDestImage(0);
  for (auto _ : state) {
    PutImageRect(Rect{{70, 70}, {700, 280}}, text);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kStretchBytes);
}

void BM_PixmanNearestSaleLine(benchmark::State& state) {
  PixmanImage target(800, 600, kScreenBlue);
  PixmanImage text(350, 99, 0);
  for (int y = 0; y <= 15; ++y) std::fill_n(text.pixels.begin() + y * 350 + 16, 320, kSaleGreen);
  pixman_transform_t scale;
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(350.0 / 631.0),
                              pixman_double_to_fixed(99.0 / 211.0));
  pixman_image_set_transform(text.image, &scale);
  pixman_image_set_filter(text.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, text.image, nullptr, target.image, 0, 0, 0, 0, 70, 70,
                             631, 211);
    benchmark::ClobberMemory();
  }
  SetBytes(state, kStretchBytes);
}

void BM_Memcpy631x211(benchmark::State& state) { MemcpyBytes(state, kStretchBytes); }

}  // namespace

BENCHMARK(BM_PasteOpaque800x600);
BENCHMARK(BM_Memcpy800x600);
BENCHMARK(BM_PasteBlended800x600);
BENCHMARK(BM_PixmanOver800x600);
BENCHMARK(BM_PasteBlended800x600Sse2);
BENCHMARK(BM_StretchSaleLine);
BENCHMARK(BM_PixmanNearestSaleLine);
BENCHMARK(BM_Memcpy631x211);
BENCHMARK_MAIN();
