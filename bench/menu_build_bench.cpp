// Figure: one MenuInit build of the system's menus in the 15-pixel monospace menu font, with
// the application's reset between builds kept out of the timing. The font is loaded once (the
// platform keeps every loaded font), and each build starts from what MenuSetFont leaves.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "menu/menu_internal.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "tests/support/platform_reset.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

void BM_MenuInit(benchmark::State& state) {
  ResetPlatformForTests();
  UseSystemMenuDefinition();
  MenuResetState();
  int16_t size = 15;
  MenuSetFont(kFont, size);
  const FontHandle font = MenuBarState.Font;
  for (auto _ : state) {
    state.PauseTiming();
    MenuResetState();
    FreeOffscreenImages();
    MenuBarState.Font = font;
    MenuBarState.SetMask = 1;
    state.ResumeTiming();
    MenuInit();
  }
  state.counters["images"] = CountLiveImages();
  MenuResetState();
  ResetPlatformForTests();
}
BENCHMARK(BM_MenuInit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
