// Text figures: a full row of the built-in font, the display's clock row in a 40-pixel TrueType
// font, and formatting an amount by its picture.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/text.h"

namespace {

const char* const kMonoFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

void BM_PrintBuiltinRow(benchmark::State& state) {
  ResetGraphicsForTests();
  const std::string row(100, 'W');
  for (auto _ : state) {
    SetTextCursor(11, 1);
    PrintString(row, EndLine::No);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_PrintClockRow(benchmark::State& state) {
  ResetGraphicsForTests();
  const FontHandle clock = LoadFontFile(kMonoFont, 40);
  SetImageFont(clock);
  for (auto _ : state) {
    SetTextCursor(10, 25);
    PrintString(" 12-14-2026 ", EndLine::Yes);
    SetTextCursor(10, 500);
    PrintString(" 1:05:09 PM ", EndLine::No);
  }
  state.SetItemsProcessed(state.iterations() * 24);
}

void BM_FormatAmount(benchmark::State& state) {
  long double amount = 0;
  for (auto _ : state) {
    amount += 0.01L;
    benchmark::DoNotOptimize(FormatExtendedField("#######.##", amount));
  }
}

}  // namespace

BENCHMARK(BM_PrintBuiltinRow);
BENCHMARK(BM_PrintClockRow);
BENCHMARK(BM_FormatAmount);
BENCHMARK_MAIN();
