// Text figures, each beside its anchor in the same run: a full row of the built-in font beside
// a fill of the same cells, the display's clock row in a 40-pixel TrueType font beside pixman
// compositing the same glyphs from its glyph cache onto the same filled cells, and formatting
// an amount by its picture.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include <pixman.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"

namespace {

// The TrueType file both the text layer's clock font and the pixman glyph cache are built from, so
// the two clock figures render the same face.
const char* const kMonoFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
constexpr int kClockHeight = 40;
// Text rows are counted from 1 and are kClockHeight pixels high, so row 10 starts at pixel row 9 ×
// 40 = 360.
constexpr int kClockTop = 9 * kClockHeight;  // text row 10
const char* const kClockTexts[2] = {" 12-14-2026 ", " 1:05:09 PM "};
// SetTextCursor takes these columns directly; the pixman figure subtracts 1, so column 25 puts its
// pen at pixel 24.
constexpr int kClockColumns[2] = {25, 500};  // pixels + 1

// The cursor is set again in each iteration so every pass prints the same 100 cells instead of
// running on past the row.
void BM_PrintBuiltinRow(benchmark::State& state) {
  ResetGraphicsForTests();
  const std::string row(100, 'W');
  for (auto _ : state) {
    SetTextCursor(11, 1);
    PrintString(row, EndLine::No);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

// The 100 cells of that row, filled with the background.
void BM_FillBuiltinRowCells(benchmark::State& state) {
  ResetGraphicsForTests();
  for (auto _ : state) {
    // The cells of text row 11 in the built-in font: pixel rows 160 to 175 (16 high) across 800
    // pixels, 100 cells of 8 pixels.
    DrawLineOrBox({0, 160}, {799, 175}, 0xFF000000u, LineKind::FilledBox);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_PrintClockRow(benchmark::State& state) {
  ResetGraphicsForTests();
  const FontHandle clock = LoadFontFile(kMonoFont, kClockHeight);
  SetImageFont(clock);
  for (auto _ : state) {
    SetTextCursor(10, kClockColumns[0]);
    PrintString(kClockTexts[0], EndLine::Yes);
    SetTextCursor(10, kClockColumns[1]);
    PrintString(kClockTexts[1], EndLine::No);
  }
  // Each clock text is 12 characters, so one pass draws 24.
  state.SetItemsProcessed(state.iterations() * 24);
}

// The clock font's glyphs as the text layer renders them (the face scaled so that ascender and
// descender fit the height), kept in a pixman glyph cache.
struct ClockGlyphs {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
  int baseline = 0;
  int advance[256] = {};

  ClockGlyphs() {
    FT_Init_FreeType(&library);
    FT_New_Face(library, kMonoFont, 0, &face);
    const double ascender = face->ascender;
    // Span is floored at 1 so a face without ascender or descender metrics cannot divide by zero.
    const double span = std::max(ascender - face->descender, 1.0);
    // The em shrinks only when ascender to descender is taller than the em: a span of 1.25 em
    // gives 40 / 1.25 = 32 pixels.
    const double em = kClockHeight * std::min(1.0, face->units_per_EM / span);
    // Sizes are 26.6 fixed point, and at 72 dpi points equal pixels.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    baseline = static_cast<int>(std::lround(ascender * em / face->units_per_EM));
    // Insertions happen between freeze and thaw, as pixman's glyph cache requires.
    pixman_glyph_cache_freeze(cache);
    for (const char* text : kClockTexts)
      for (const char* c = text; *c != '\0'; ++c) Insert(static_cast<unsigned char>(*c));
    pixman_glyph_cache_thaw(cache);
  }
  ~ClockGlyphs() {
    pixman_glyph_cache_destroy(cache);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  ClockGlyphs(const ClockGlyphs&) = delete;
  ClockGlyphs& operator=(const ClockGlyphs&) = delete;

  void Insert(unsigned char code) {
    // Keys are code + 1, so no character gives a null key; the same offset is used in lookups.
    // Characters already inserted, such as the repeated spaces, return here.
    if (pixman_glyph_cache_lookup(cache, this, reinterpret_cast<void*>(code + 1)) != nullptr)
      return;
    FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL);
    const FT_GlyphSlot slot = face->glyph;
    // Advance is 26.6 fixed point rounded to whole pixels: 1504 (23.5 px) plus 32, shifted right
    // by 6, gives 24.
    advance[code] = static_cast<int>((slot->advance.x + 32) >> 6);
    const int width = static_cast<int>(slot->bitmap.width);
    const int rows = static_cast<int>(slot->bitmap.rows);
    // An empty bitmap, as for a space, records only its advance; no glyph is inserted, so lookups
    // find nothing and the pen just moves on.
    if (width == 0 || rows == 0) return;
    // Rows are padded to a multiple of 4 bytes for pixman's a8 bits: a width of 21 gets a stride
    // of 24.
    const int stride = (width + 3) & ~3;
    std::vector<uint8_t> coverage(static_cast<std::size_t>(stride) * rows, 0);
    for (int row = 0; row < rows; ++row)
      std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, width,
                  coverage.begin() + row * stride);
    pixman_image_t* image = pixman_image_create_bits(
        PIXMAN_a8, width, rows, reinterpret_cast<uint32_t*>(coverage.data()), stride);
    // The origin is given as -left, top so the glyph lands relative to the pen and baseline passed
    // at composite time.
    pixman_glyph_cache_insert(cache, this, reinterpret_cast<void*>(code + 1), -slot->bitmap_left,
                              slot->bitmap_top, image);
    pixman_image_unref(image);
  }
};

void BM_PixmanClockGlyphs(benchmark::State& state) {
  ClockGlyphs font;
  std::vector<uint32_t> pixels(800 * 600, 0xFF000000u);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 600, pixels.data(), 800 * 4);
  const pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  const pixman_color_t black{0, 0, 0, 0xFFFF};
  pixman_image_t* ink = pixman_image_create_solid_fill(&white);
  std::vector<pixman_glyph_t> glyphs;
  std::vector<pixman_box32_t> cells;
  for (int i = 0; i < 2; ++i) {
    // Converts the text layer's pixel + 1 column to the pixel where the first cell starts.
    int pen = kClockColumns[i] - 1;
    const int start = pen;
    for (const char* c = kClockTexts[i]; *c != '\0'; ++c) {
      const auto code = static_cast<unsigned char>(*c);
      const void* glyph =
          pixman_glyph_cache_lookup(font.cache, &font, reinterpret_cast<void*>(code + 1));
      if (glyph != nullptr) glyphs.push_back({pen, kClockTop + font.baseline, glyph});
      pen += font.advance[code];
    }
    // One background box per text, from its first pen position to its last, the full clock height
    // high.
    cells.push_back({start, kClockTop, pen, kClockTop + kClockHeight});
  }
  for (auto _ : state) {
    // Refilling the cells with SRC before each OVER keeps every iteration compositing onto the
    // same black, as the text layer does by clearing cells.
    pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &black, static_cast<int>(cells.size()),
                            cells.data());
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, ink, target, 0, 0, 0, 0, font.cache,
                                    static_cast<int>(glyphs.size()), glyphs.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 24);
  pixman_image_unref(ink);
  pixman_image_unref(target);
}

void BM_FormatAmount(benchmark::State& state) {
  long double amount = 0;
  for (auto _ : state) {
    // The amount grows by a cent each pass, so the formatter never sees the same value twice in a
    // row.
    amount += 0.01L;
    benchmark::DoNotOptimize(FormatExtendedField("#######.##", amount));
  }
}

}  // namespace

BENCHMARK(BM_PrintBuiltinRow);
BENCHMARK(BM_FillBuiltinRowCells);
BENCHMARK(BM_PrintClockRow);
BENCHMARK(BM_PixmanClockGlyphs);
BENCHMARK(BM_FormatAmount);
BENCHMARK_MAIN();
