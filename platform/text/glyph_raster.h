// Glyphs into an image: cells of the built-in 8x16 font and TrueType glyphs from their 8-bit
// coverage, in the image's colours and text mode. Clipped to the image once per call. The
// glyphs come from the fonts; nothing here asks the fonts anything.
#pragma once

#include <string_view>

#include "platform/images/image_store.h"

// The built-in font's cells: 8 x 16 pixels, a byte per row, 0x80 the leftmost pixel.
constexpr int kBuiltinCellWidth = 8;
constexpr int kBuiltinCellHeight = 16;
using BuiltinGlyphs = unsigned char[256][kBuiltinCellHeight];

// One rendered TrueType glyph: `rows` x `width` coverage bytes, placed `left` pixels right of
// the pen and `top` rows below the cell's top.
struct GlyphCoverage {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  const unsigned char* coverage = nullptr;
};

// One character as a font gives it, in a cell of `advance` x `height` pixels: the built-in
// font's rows of bits, or else a TrueType glyph's coverage.
struct FontGlyph {
  int advance = 0;
  int height = 0;
  const unsigned char* bits = nullptr;  // the built-in font: kBuiltinCellHeight rows
  GlyphCoverage coverage;
};

// Characters of the built-in font side by side, the first cell's top-left at (x, y).
void RasterBuiltinText(const PixelView& view, int x, int y, std::string_view text,
                       const BuiltinGlyphs& glyphs);

// One character with its cell's top-left at (x, y): in the fill mode the cell takes the
// background first (when its advance > 0); the glyph is cut to the cell's rows only.
void RasterGlyph(const PixelView& view, int x, int y, const FontGlyph& glyph);
