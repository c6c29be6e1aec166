// Fonts behind the text layer: the built-in 8x16 code page 437 font and TrueType fonts loaded
// through FreeType, with their measures and each character's glyph, which the text layer hands
// to the raster.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/text/glyph_raster.h"

extern const unsigned char kBuiltinFontGlyphs[256][16];

// A TrueType file by its host path, as LoadFontFile and NoteFontLoadFailure (text.h) tell.
FontHandle LoadFontAtPath(const std::string& path, int pixelHeight);
bool NoteFontFailureAtPath(const std::string& path, int pixelHeight);

bool FontExists(FontHandle font);
// The loaded pixel height (16 for the built-in font); 0 for an unknown font.
int FontHeight(FontHandle font);
// Advance of one byte of text in pixels.
int FontCharAdvance(FontHandle font, unsigned char code);
int FontTextWidth(FontHandle font, std::string_view text);

// The glyph of one byte of text in its cell (the advance by the font's height); an unknown font
// gives an empty glyph that advances nothing.
FontGlyph FontGlyphOf(FontHandle font, unsigned char code);
