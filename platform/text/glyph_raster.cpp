// Glyphs into an image. The built-in font's rows go out as whole 8-pixel rows when both
// colours are opaque; a TrueType glyph is clipped once and blended as coverage rectangles, and
// an opaque cell is written once, its background and glyph together. What those shortcuts do
// not cover, and everything when the reference pixels are forced, goes pixel by pixel.
#include "platform/text/glyph_raster.h"

#include <algorithm>

#include "platform/images/blend.h"
#include "platform/images/pixel_kernels.h"
#include "platform/images/raster.h"

namespace {

// --- pixel by pixel: the reference ---

void ReferenceBuiltin(const PixelView& view, int x, int y, const unsigned char* rows) {
  const Image& image = view.Target();
  if (image.textMode == TextBackground::Fill)
    RasterFillBox(view, x, y, x + kBuiltinCellWidth - 1, y + kBuiltinCellHeight - 1,
                  image.background);
  for (int row = 0; row < kBuiltinCellHeight; ++row) {
    const unsigned bits = rows[row];
    if (bits == 0) continue;
    for (int column = 0; column < kBuiltinCellWidth; ++column)
      if ((bits & (0x80u >> column)) != 0) RasterPlot(view, x + column, y + row, image.foreground);
  }
}

void ReferenceLoaded(const PixelView& view, int x, int y, const GlyphCoverage& glyph, int advance,
                     int height) {
  const Image& image = view.Target();
  if (image.textMode == TextBackground::Fill && advance > 0)
    RasterFillBox(view, x, y, x + advance - 1, y + height - 1, image.background);
  const uint32_t colour = image.foreground & 0x00FFFFFFu;
  const uint32_t alpha = image.foreground >> 24;
  for (int row = 0; row < glyph.rows; ++row) {
    const int cellRow = glyph.top + row;
    if (cellRow < 0 || cellRow >= height) continue;
    const unsigned char* line = glyph.coverage + static_cast<long>(row) * glyph.width;
    for (int column = 0; column < glyph.width; ++column) {
      const uint32_t cover = line[column];
      if (cover == 0) continue;
      const uint32_t a = CoverageAlpha(alpha, cover);
      RasterPlot(view, x + glyph.left + column, y + cellRow, colour | a << 24);
    }
  }
}

// --- clipped once ---

// Rows and columns of an image, end excluded.
struct Box {
  long long x0, y0, x1, y1;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  Box Cut(const Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

uint32_t* At(const PixelView& view, long long x, long long y) {
  return view.Row(static_cast<int>(y)) + x;
}

void Fill(const PixelView& view, const Box& b, uint32_t colour) {
  const Image& image = view.Target();
  if (b.Empty()) return;
  Kernels().fillRows(At(view, b.x0, b.y0), image.width, static_cast<int>(b.x1 - b.x0),
                     static_cast<int>(b.y1 - b.y0), colour);
}

// The glyph's coverage inside `b`, whose top-left lies `gx`, `gy` from the glyph's.
const uint8_t* MaskAt(const GlyphCoverage& glyph, const Box& b, long long gx, long long gy) {
  return glyph.coverage + (b.y0 - gy) * glyph.width + (b.x0 - gx);
}

void Mask(const PixelView& view, const Box& b, const GlyphCoverage& glyph, long long gx,
          long long gy) {
  const Image& image = view.Target();
  if (b.Empty()) return;
  Kernels().maskRows(At(view, b.x0, b.y0), image.width, MaskAt(glyph, b, gx, gy), glyph.width,
                     static_cast<int>(b.x1 - b.x0), static_cast<int>(b.y1 - b.y0),
                     image.foreground);
}

void MaskOver(const PixelView& view, const Box& b, const GlyphCoverage& glyph, long long gx,
              long long gy) {
  const Image& image = view.Target();
  if (b.Empty()) return;
  Kernels().maskOverRows(At(view, b.x0, b.y0), image.width, MaskAt(glyph, b, gx, gy), glyph.width,
                         static_cast<int>(b.x1 - b.x0), static_cast<int>(b.y1 - b.y0),
                         image.foreground, image.background);
}

// --- the two kinds of glyph ---

// Cells of the built-in font side by side from (x, y); `rowsOf(i)` gives the i-th cell's rows.
template <typename RowsOf>
void BuiltinCells(const PixelView& view, int x, int y, std::size_t count, RowsOf rowsOf) {
  const Image& image = view.Target();
  const bool fill = image.textMode == TextBackground::Fill;
  const bool opaque = image.foreground >> 24 == 255 && (!fill || image.background >> 24 == 255);
  const int top = std::max(0, -y);
  const int bottom = std::min(kBuiltinCellHeight, image.height - y);
  if (ReferencePixels() || !opaque || top >= bottom) {
    for (std::size_t i = 0; i < count; ++i)
      ReferenceBuiltin(view, x + static_cast<int>(i) * kBuiltinCellWidth, y, rowsOf(i));
    return;
  }
  // Whole cells inside the image go out together, in batches; cut ones pixel by pixel.
  constexpr int kBatch = 64;
  const unsigned char* glyphs[kBatch];
  std::size_t i = 0;
  while (i < count) {
    const long long cellX = x + static_cast<long long>(i) * kBuiltinCellWidth;
    if (cellX < 0 || cellX + kBuiltinCellWidth > image.width) {
      ReferenceBuiltin(view, static_cast<int>(cellX), y, rowsOf(i));
      ++i;
      continue;
    }
    int cells = 0;
    while (i + cells < count && cells < kBatch &&
           cellX + (cells + 1) * kBuiltinCellWidth <= image.width) {
      glyphs[cells] = rowsOf(i + cells) + top;
      ++cells;
    }
    Kernels().bitCells(At(view, cellX, y + top), image.width, glyphs, cells, bottom - top,
                       image.foreground, image.background, !fill);
    i += cells;
  }
}

// A glyph in a cell of `advance` x `height` pixels at (x, y).
void LoadedGlyph(const PixelView& view, int x, int y, const GlyphCoverage& glyph, int advance,
                 int height) {
  const Image& image = view.Target();
  if (ReferencePixels()) {
    ReferenceLoaded(view, x, y, glyph, advance, height);
    return;
  }
  const Box whole{0, 0, image.width, image.height};
  const bool fill = image.textMode == TextBackground::Fill && advance > 0;
  const Box cell =
      Box{x, y, static_cast<long long>(x) + advance, static_cast<long long>(y) + height}.Cut(whole);
  const long long gx = static_cast<long long>(x) + glyph.left;
  const long long gy = static_cast<long long>(y) + glyph.top;
  // The glyph cut to the cell's rows and to the image.
  const Box ink = Box{gx, gy, gx + glyph.width, gy + glyph.rows}
                      .Cut({gx, y, gx + glyph.width, static_cast<long long>(y) + height})
                      .Cut(whole);
  if (!fill || image.background >> 24 != 255) {
    if (fill) Fill(view, cell, image.background);
    if (!ink.Empty()) Mask(view, ink, glyph, gx, gy);
    return;
  }
  if (ink.Empty()) {
    Fill(view, cell, image.background);
    return;
  }
  // An opaque cell: background rows above and below the glyph, then the glyph's rows from
  // left to right, the background beside it and the ink, blended into the background in the
  // same pass; ink outside the cell goes over what is there.
  const long long inkTop = std::clamp(ink.y0, cell.y0, cell.y1);
  const long long inkBottom = std::clamp(ink.y1, cell.y0, cell.y1);
  Fill(view, {cell.x0, cell.y0, cell.x1, inkTop}, image.background);
  Fill(view, {cell.x0, inkBottom, cell.x1, cell.y1}, image.background);
  const Box band{cell.x0, ink.y0, cell.x1, ink.y1};
  Fill(view, band.Cut({cell.x0, ink.y0, ink.x0, ink.y1}), image.background);
  MaskOver(view, band.Cut(ink), glyph, gx, gy);
  Fill(view, band.Cut({ink.x1, ink.y0, cell.x1, ink.y1}), image.background);
  Mask(view, ink.Cut({ink.x0, ink.y0, cell.x0, ink.y1}), glyph, gx, gy);
  Mask(view, ink.Cut({cell.x1, ink.y0, ink.x1, ink.y1}), glyph, gx, gy);
}

}  // namespace

void RasterBuiltinText(const PixelView& view, int x, int y, std::string_view text,
                       const BuiltinGlyphs& glyphs) {
  BuiltinCells(view, x, y, text.size(), [&](std::size_t i) -> const unsigned char* {
    return glyphs[static_cast<unsigned char>(text[i])];
  });
}

void RasterGlyph(const PixelView& view, int x, int y, const FontGlyph& glyph) {
  if (glyph.bits != nullptr) {
    BuiltinCells(view, x, y, 1, [&](std::size_t) { return glyph.bits; });
    return;
  }
  LoadedGlyph(view, x, y, glyph.coverage, glyph.advance, glyph.height);
}
