// Fonts behind the text layer: the built-in 8x16 code page 437 font and TrueType fonts loaded
// through FreeType, with measuring and drawing of single characters.
#pragma once

#include <string_view>

#include "platform/images/image_store.h"

extern const unsigned char kBuiltinFontGlyphs[256][16];

constexpr int kBuiltinCellWidth = 8;
constexpr int kBuiltinCellHeight = 16;

bool FontExists(FontHandle font);
// The loaded pixel height (16 for the built-in font); 0 for an unknown font.
int FontHeight(FontHandle font);
// Advance of one byte of text in pixels.
int FontCharAdvance(FontHandle font, unsigned char code);
int FontTextWidth(FontHandle font, std::string_view text);

// Draws one character with its cell's top-left at (x, y) in the image's foreground colour,
// filling the cell (advance x font height) with the background first in Fill mode. Clipped to
// the image and to the cell's rows. Returns the advance.
int FontDrawChar(const PixelView& view, FontHandle font, int x, int y, unsigned char code);
// Characters of the built-in font side by side from (x, y), as FontDrawChar draws each.
void FontDrawBuiltinText(const PixelView& view, int x, int y, std::string_view text);
