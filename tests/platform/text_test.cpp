// Text on images: fonts, the text cursor in cells and in pixels, printing with wrapping, line
// ends and scrolling, and the two background modes.
#include "platform/text/text.h"

#include <string>

#include "platform/text/fonts.h"
#include "tests/platform/gfx_fixture.h"

namespace {

constexpr ColourArgb kOrange = 0xFFFF8000u;
constexpr ColourArgb kDarkGrey = 0xFF404040u;
constexpr ColourArgb kBlue = 0xFF0000A8u;
const char* const kMonoFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

class TextTest : public GraphicsTest {
 protected:
  // The built-in glyph of `code` with its top-left at (x, y) of the screen, drawn in fg on bg.
  static bool CellShows(int x, int y, unsigned char code, ColourArgb fg, ColourArgb bg) {
    // Built-in cells are 8 by 16. Bit 0x80 of each row byte is the leftmost column, and the check
    // stops at the first pixel that differs.
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 8; ++column) {
        const bool on = (kBuiltinFontGlyphs[code][row] & (0x80 >> column)) != 0;
        if (GetPixel(0, x + column, y + row) != (on ? fg : bg)) return false;
      }
    return true;
  }
  // Pixels of the screen in the rectangle that differ from `colour`.
  static int CountOtherThan(ColourArgb colour, int x0, int y0, int x1, int y1) {
    // Both corners are inclusive, so (0, 0, 799, 599) covers the whole 800x600 screen.
    int count = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) count += GetPixel(0, x, y) != colour ? 1 : 0;
    return count;
  }
};

TEST_F(TextTest, BuiltinFontHasTheCodePage437Glyphs) {
  // Counts the glyph rows with at least one lit bit.
  auto rows = [](unsigned char code) {
    int lit = 0;
    for (unsigned char bits : kBuiltinFontGlyphs[code]) lit += bits != 0 ? 1 : 0;
    return lit;
  };
  EXPECT_EQ(rows(0), 0);
  EXPECT_EQ(rows(32), 0);
  EXPECT_GT(rows(1), 5);  // smiling face
  EXPECT_GT(rows(2), 5);
  EXPECT_EQ(rows(179), 16);  // vertical line, top to bottom
  for (unsigned char bits : kBuiltinFontGlyphs[179]) EXPECT_EQ(bits, kBuiltinFontGlyphs[179][0]);
  EXPECT_EQ(kBuiltinFontGlyphs[196][7] | kBuiltinFontGlyphs[196][8], 0xFF);  // horizontal line
  EXPECT_GT(rows(228), 5);                                                   // capital sigma
  EXPECT_EQ(GetFontHeight(kBuiltinFont), 16);
}

// Built-in cursor rows and columns count from 1 in whole cells: x = (50 - 1) * 8 = 392 and y = (9
// - 1) * 16 = 128.
TEST_F(TextTest, CursorCellsOfTheBuiltinFont) {
  // The invalid-path notice: row 9, column 50 of an 805x423 picture is pixel (392, 128).
  SetScreenMode(NewImage(805, 423));
  SetDrawColors(kOrange, kDarkGrey);
  SetTextCursor(9, 50);
  PrintString("A/", EndLine::Yes);
  EXPECT_TRUE(CellShows(392, 128, 'A', kOrange, kDarkGrey));
  EXPECT_TRUE(CellShows(400, 128, '/', kOrange, kDarkGrey));
  // EndLine::Yes moves the cursor to the start of row 10 without painting the next cell at x 408.
  EXPECT_EQ(GetPixel(0, 408, 128), 0u);
  EXPECT_EQ(GetTextCursorRow(), 10);
  EXPECT_EQ(GetTextCursorColumn(), 1);
  // 100 columns (805 / 8) and 26 rows (423 / 16).
  SetTextCursor(26, 100);
  EXPECT_TRUE(Errors().empty());
  for (auto [row, column] : {std::pair{27, 1}, {0, 1}, {1, 0}, {1, 101}})
    SetTextCursor(row, column);
  EXPECT_EQ(Errors(), (std::vector<int>{5, 5, 5, 5}));
  EXPECT_EQ(GetTextCursorRow(), 26);
  EXPECT_EQ(GetTextCursorColumn(), 100);
}

TEST_F(TextTest, CursorPixelsOfALoadedFont) {
  const FontHandle clock = LoadFontFile(kMonoFont, 40);
  ASSERT_GE(clock, 32);
  EXPECT_EQ(GetFontHeight(clock), 40);
  ClearScreen(kBlue);
  SetImageFont(clock);
  EXPECT_EQ(GetImageFont(0), clock);
  SetDrawColors(0xFFFFFFFFu, 0xFF808080u);
  // Row 10, column 500 of the 800x600 screen is pixel (499, 360).
  SetTextCursor(10, 500);
  PrintString("12", EndLine::No);
  const int width = MeasureStringWidth("12");
  EXPECT_GT(width, 10);
  EXPECT_EQ(GetTextCursorColumn(), 500 + width);
  // In Fill mode the background covers exactly the cell: x from 499 to 499 + width - 1 and y from
  // 360 to 399, with the blue left untouched on every side.
  EXPECT_EQ(GetPixel(0, 499, 360), 0xFF808080u);  // cell background
  EXPECT_EQ(GetPixel(0, 499 + width - 1, 399), 0xFF808080u);
  EXPECT_EQ(GetPixel(0, 498, 360), kBlue);
  EXPECT_EQ(GetPixel(0, 499 + width, 360), kBlue);
  EXPECT_EQ(CountOtherThan(kBlue, 0, 0, 799, 359), 0);
  EXPECT_EQ(CountOtherThan(kBlue, 0, 400, 799, 599), 0);
  EXPECT_GT(CountOtherThan(0xFF808080u, 499, 360, 499 + width - 1, 399), 50);
  // 800 pixel columns and 15 rows of 40.
  SetTextCursor(15, 800);
  SetTextCursor(16, 1);
  SetTextCursor(1, 801);
  EXPECT_EQ(Errors(), (std::vector<int>{5, 5}));
}

TEST_F(TextTest, TheClockFontLoadsByItsWindowsName) {
  // The Windows name must load a monospace face. The clock text of 12 characters measures exactly
  // 12 times "0".
  const FontHandle clock = LoadFontFile("C:\\WINDOWS\\Fonts\\cour.TTF", 40);
  ASSERT_GE(clock, 32);
  EXPECT_EQ(GetFontHeight(clock), 40);
  SetImageFont(clock);
  EXPECT_EQ(MeasureStringWidth("12:30:00 AM "), 12 * MeasureStringWidth("0"));
}

TEST_F(TextTest, LoadingFontsFailsQuietly) {
  // A missing file, heights 0 and 2049 and a file that is not a font all return -1 without raising
  // an error. Heights 1 and 2048 load, and each load gets a new, larger handle.
  EXPECT_EQ(LoadFontFile("no-such-font.ttf", 15), -1);
  EXPECT_EQ(LoadFontFile(kMonoFont, 0), -1);
  EXPECT_EQ(LoadFontFile(kMonoFont, 2049), -1);
  EXPECT_EQ(LoadFontFile("/etc/hostname", 15), -1);
  const FontHandle first = LoadFontFile(kMonoFont, 2048);
  const FontHandle second = LoadFontFile(kMonoFont, 1);
  EXPECT_GE(first, 32);
  EXPECT_GT(second, first);
  EXPECT_TRUE(Errors().empty());
  // Using handle -1 raises 258 both times. The height reads 0, and the image keeps the built-in
  // font.
  SetImageFont(-1);
  EXPECT_EQ(GetFontHeight(-1), 0);
  EXPECT_EQ(GetImageFont(0), kBuiltinFont);
  EXPECT_EQ(Errors(), (std::vector<int>{258, 258}));
}

TEST_F(TextTest, ATextThatWouldRunPastTheEdgeStartsANewLine) {
  // The default 800-pixel screen has 100 columns. Ten characters do not fit in columns 95 to 100,
  // so the whole text moves to row 4 at y 48, and the cursor ends at column 11.
  SetTextCursor(3, 95);
  PrintString("0123456789", EndLine::No);
  EXPECT_TRUE(CellShows(0, 48, '0', 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_EQ(GetTextCursorRow(), 4);
  EXPECT_EQ(GetTextCursorColumn(), 11);
  EXPECT_EQ(GetPixel(0, 94 * 8, 32), 0u);  // nothing printed at column 95
  // Wider than a row: broken at the edge, character by character.
  SetTextCursor(5, 1);
  PrintString(std::string(100, 'x') + "yz", EndLine::No);
  EXPECT_TRUE(CellShows(792, 64, 'x', 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_TRUE(CellShows(0, 80, 'y', 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_EQ(GetTextCursorRow(), 6);
  EXPECT_EQ(GetTextCursorColumn(), 3);
}

TEST_F(TextTest, AFullRowEndsTheLineOnlyOnce) {
  // A row filled exactly by 100 characters, followed by EndLine::Yes, advances only one row.
  PrintString(std::string(100, '-'), EndLine::Yes);
  EXPECT_EQ(GetTextCursorRow(), 2);
  EXPECT_EQ(GetTextCursorColumn(), 1);
}

TEST_F(TextTest, CarriageReturnEndsTheLineAndOtherControlsShowTheirGlyphs) {
  // '\r' ends the line, so 'C' starts row 2 at y 16 and nothing is drawn at x 16 on row 1. Codes 1
  // and 2 are drawn as their glyphs.
  PrintString(std::string("AB\rC") + '\x01' + '\x02', EndLine::No);
  EXPECT_TRUE(CellShows(0, 0, 'A', 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_TRUE(CellShows(8, 0, 'B', 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_EQ(GetPixel(0, 16, 0), 0u);
  EXPECT_TRUE(CellShows(0, 16, 'C', 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_TRUE(CellShows(8, 16, 1, 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_TRUE(CellShows(16, 16, 2, 0xFFFFFFFFu, 0xFF000000u));
  EXPECT_EQ(GetTextCursorRow(), 2);
  EXPECT_EQ(GetTextCursorColumn(), 4);
}

TEST_F(TextTest, PrintingBelowTheLastRowScrollsTheTarget) {
  ClearScreen(kBlue);
  PrintString("top", EndLine::Yes);
  // Ending this line would move past row 37. The image scrolls up 16 pixels instead: "last" lands
  // at y 560, the freed rows take the black background, and the cursor stays on row 37.
  SetTextCursor(37, 1);  // the last whole row of 600 / 16
  PrintString("last", EndLine::Yes);
  EXPECT_EQ(GetTextCursorRow(), 37);
  EXPECT_EQ(GetTextCursorColumn(), 1);
  EXPECT_TRUE(CellShows(0, 560, 'l', 0xFFFFFFFFu, 0xFF000000u));  // moved up one row
  EXPECT_EQ(CountOtherThan(0xFF000000u, 0, 576, 799, 599), 0);    // freed rows: background
  EXPECT_EQ(CountOtherThan(kBlue, 32, 0, 799, 559), 0);           // "top" is gone
  EXPECT_EQ(CountOtherThan(kBlue, 0, 0, 31, 15), 0);
}

TEST_F(TextTest, KeepModeDrawsOnlyTheGlyphs) {
  // Keep mode draws only glyph pixels. The built-in 'A' leaves its off pixels blue, and the loaded
  // font's 'H' blends at its edges but never shows the dark grey background.
  ClearScreen(kBlue);
  SetTextBackgroundMode(TextBackground::Keep);
  SetDrawColors(kOrange, kDarkGrey);
  DrawStringAt(3, 5, "A");
  EXPECT_TRUE(CellShows(3, 5, 'A', kOrange, kBlue));
  const FontHandle menuFont = LoadFontFile(kMonoFont, 15);
  SetImageFont(menuFont);
  DrawStringAt(100, 100, "H");
  const int right = 99 + MeasureStringWidth("H");
  // Glyph pixels only, inside the cell, blended at the edges, never the cell background.
  EXPECT_EQ(CountOtherThan(kBlue, 0, 0, 799, 599) - CountOtherThan(kBlue, 0, 0, 99, 599),
            CountOtherThan(kBlue, 100, 100, right, 114));
  EXPECT_GT(CountOtherThan(kBlue, 100, 100, right, 114), 20);
  // solid counts pixels in the full foreground colour; edge counts blended pixels that are neither
  // orange nor blue.
  int solid = 0;
  int edge = 0;
  for (int y = 100; y <= 114; ++y)
    for (int x = 100; x <= right; ++x) {
      const ColourArgb pixel = GetPixel(0, x, y);
      EXPECT_NE(pixel, kDarkGrey);
      solid += pixel == kOrange ? 1 : 0;
      edge += pixel != kOrange && pixel != kBlue ? 1 : 0;
    }
  EXPECT_GT(solid, 0);
  EXPECT_GT(edge, 0);
}

TEST_F(TextTest, ClippedCellsAndTranslucentColoursShowTheSameGlyph) {
  ClearScreen(kBlue);
  SetDrawColors(kOrange, kDarkGrey);
  // The cell spans x -3..4 and y -5..10, so only glyph rows 5 to 15 and columns 3 to 7 land on the
  // screen, at (0, 0) onward.
  DrawStringAt(-3, -5, "A");
  SetDrawColors(0x80FFFFFFu, 0x00000000u);
  DrawStringAt(100, 100, "A");
  // Half-alpha white over blue moves each channel about halfway to 255: red and green go from 0 to
  // 0x80, and blue goes from 0xA8 (168) to 0xD4 (212). The fully transparent background leaves the
  // off pixels blue.
  const ColourArgb halfWhite = 0xFF8080D4u;
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 8; ++column) {
      const bool on = (kBuiltinFontGlyphs['A'][row] & (0x80 >> column)) != 0;
      EXPECT_EQ(GetPixel(0, 100 + column, 100 + row), on ? halfWhite : kBlue);
      if (row >= 5 && column >= 3) {
        EXPECT_EQ(GetPixel(0, column - 3, row - 5), on ? kOrange : kDarkGrey);
      }
    }
  // These pixels lie just past the clipped cell's right and bottom edges, so they stay blue.
  EXPECT_EQ(GetPixel(0, 5, 0), kBlue);
  EXPECT_EQ(GetPixel(0, 0, 11), kBlue);
}

TEST_F(TextTest, MeasuresInTheTargetsFont) {
  EXPECT_EQ(MeasureStringWidth(""), 0);
  // The built-in font is 8 pixels per character: 4 * 8 = 32.
  EXPECT_EQ(MeasureStringWidth("File"), 32);
  SetImageFont(LoadFontFile(kMonoFont, 15));
  EXPECT_EQ(MeasureStringWidth("iiii"), MeasureStringWidth("WWWW"));  // a monospace face
  EXPECT_EQ(MeasureStringWidth(""), 0);
}

TEST_F(TextTest, ColoursFontAndCursorBelongToEachImage) {
  // Colours, cursor and background belong to each image. The new image starts at row 1 and clears
  // to black, while the screen keeps row 2 and column 3 until ClearScreen fills it with dark grey
  // and moves its cursor to 1, 1.
  const ImageHandle other = NewImage(64, 32);
  SetDrawColors(kOrange, kDarkGrey);
  SetTextCursor(2, 3);
  SetDestImage(other);
  EXPECT_EQ(GetTextCursorRow(), 1);
  ClearScreen();
  EXPECT_EQ(GetPixel(other, 0, 0), 0xFF000000u);
  PrintString("x", EndLine::No);
  SetDestImage(0);
  EXPECT_EQ(GetTextCursorRow(), 2);
  EXPECT_EQ(GetTextCursorColumn(), 3);
  ClearScreen();
  EXPECT_EQ(GetPixel(0, 0, 0), kDarkGrey);
  EXPECT_EQ(GetTextCursorRow(), 1);
  EXPECT_EQ(GetTextCursorColumn(), 1);
}

}  // namespace
