// Glyphs into an image: cells of the built-in 8x16 font and TrueType glyphs from their 8-bit
// coverage, in the image's colours and text mode. Clipped to the image once per call.
#pragma once

#include <string_view>

#include "platform/images/image_store.h"

// One rendered TrueType glyph: `rows` x `width` coverage bytes, placed `left` pixels right of
// the pen and `top` rows below the cell's top.
struct GlyphCoverage {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  const unsigned char* coverage = nullptr;
};

// Characters of the built-in font side by side, the first cell's top-left at (x, y).
void RasterBuiltinText(const PixelView& view, int x, int y, std::string_view text);

// A glyph in a cell of `advance` x `height` pixels at (x, y): in the fill mode the cell takes
// the background first (when `advance` > 0); the glyph is cut to the cell's rows only.
void RasterLoadedGlyph(const PixelView& view, int x, int y, const GlyphCoverage& glyph, int advance,
                       int height);
