// Text on images: fonts (built-in 8x16 code page 437, TrueType through FreeType), the text
// cursor, colours, printing and formatted output by picture strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"

// A TrueType file at a pixel height, treated as proportional; -1 without an error when it
// cannot be loaded (heights above 2048 included, and a damaged file whose characters have no
// shape). The same file at the same height gives the same handle back, however often it is
// loaded; a file that changed on disk is loaded anew.
FontHandle LoadFontFile(const std::string& fileName, int pixelHeight);

// After LoadFontFile gave -1 for an existing file: true the first time this is asked about
// that file (as it stands on disk) at that height, false afterwards and in every other case.
// Lets a caller report a damaged font once instead of at every load.
bool NoteFontLoadFailure(const std::string& fileName, int pixelHeight);

// Font of the current target; cursor to row 1 column 1. Invalid font: error 258.
void SetImageFont(FontHandle font, SourceLine where = SourceLine::current());
FontHandle GetImageFont(ImageHandle image, SourceLine where = SourceLine::current());
int GetFontHeight(FontHandle font, SourceLine where = SourceLine::current());

// Keep: only the glyphs' pixels are drawn (blended at their edges for a loaded font).
void SetTextBackgroundMode(TextBackground mode, SourceLine where = SourceLine::current());

void DrawStringAt(int x, int y, std::string_view text, SourceLine where = SourceLine::current());
int MeasureStringWidth(std::string_view text, SourceLine where = SourceLine::current());

// Rows in units of the font's height; columns in 8-pixel cells for the built-in font and in
// pixels for a proportional one; column 1 is x 0. Outside the text area: error 5.
void SetTextCursor(int row, int column, SourceLine where = SourceLine::current());
int GetTextCursorRow();
int GetTextCursorColumn();

void SetDrawColors(ColourArgb foreground, SourceLine where = SourceLine::current());
void SetDrawColors(ColourArgb foreground, ColourArgb background,
                   SourceLine where = SourceLine::current());

enum class EndLine { No, Yes };
// Prints at the cursor; a text that would run past the right edge starts a new line first;
// control characters act (13 ends the line); below the last row the target scrolls.
void PrintString(std::string_view text, EndLine endLine, SourceLine where = SourceLine::current());

// Picture-string formatting. "\" + n spaces + "\" is a text field of n + 2 characters;
// "#" digit positions and "." the point; right-aligned, rounded half up; a number too wide is
// given whole with "%" in front.
std::string FormatStringField(std::string_view picture, std::string_view text);
std::string FormatSingleField(std::string_view picture, float value);
std::string FormatExtendedField(std::string_view picture, long double value);
