// The text layer on images: font selection, the text cursor, colours, drawing strings at a
// pixel, and printing at the cursor with wrapping, line ends and scrolling.
#include "platform/text/text.h"

#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/images/image_store.h"
#include "platform/images/pixel_kernels.h"
#include "platform/text/fonts.h"
#include "platform/text/glyph_raster.h"

namespace {

constexpr unsigned char kCarriageReturn = 13;

// Pixels per cursor column: a cell of the built-in font, one pixel for a loaded one.
int ColumnWidth(const Image& image) { return image.font == kBuiltinFont ? kBuiltinCellWidth : 1; }

int TextRows(const Image& image) { return std::max(1, image.height / FontHeight(image.font)); }

int TextColumns(const Image& image) { return image.width / ColumnWidth(image); }

int CursorX(const Image& image) { return (image.cursorColumn - 1) * ColumnWidth(image); }
int CursorY(const Image& image) { return (image.cursorRow - 1) * FontHeight(image.font); }

void SetCursorX(Image& image, int x) {
  const int step = ColumnWidth(image);
  image.cursorColumn = (x + step - 1) / step + 1;
}

// Moves every pixel up by one text row; the rows freed at the bottom take the background.
void ScrollUp(const PixelView& view) {
  const Image& image = view.Target();
  view.MarkWritten(RowBand(image, 0, image.height));
  const int step = FontHeight(image.font);
  const int kept = std::max(0, image.height - step);
  if (kept > 0)
    std::memmove(view.Row(0), view.Row(step),
                 static_cast<std::size_t>(kept) * image.width * sizeof(uint32_t));
  const int lastRowTop = (TextRows(image) - 1) * step;
  for (int y = std::min(kept, lastRowTop); y < image.height; ++y)
    std::fill_n(view.Row(y), image.width, image.background);
}

void NewLine(const PixelView& view) {
  Image& image = view.Target();
  image.cursorColumn = 1;
  if (image.cursorRow < TextRows(image)) {
    ++image.cursorRow;
    return;
  }
  image.cursorRow = TextRows(image);
  ScrollUp(view);
}

// Prints a text without line ends: whole on a new line when it would run past the right edge,
// and broken character by character when it is wider than a row. The fonts give the measures
// and the glyphs; the glyphs go to the raster.
void PrintPiece(const PixelView& view, std::string_view piece) {
  if (piece.empty()) return;
  Image& image = view.Target();
  const int width = FontTextWidth(image.font, piece);
  if (image.cursorColumn != 1 && CursorX(image) + width > image.width) NewLine(view);
  if (image.font != kBuiltinFont || ReferencePixels()) {
    for (const char c : piece) {
      const FontGlyph glyph = FontGlyphOf(image.font, static_cast<unsigned char>(c));
      if (CursorX(image) > 0 && CursorX(image) + glyph.advance > image.width) NewLine(view);
      const int x = CursorX(image);
      RasterGlyph(view, x, CursorY(image), glyph);
      SetCursorX(image, x + glyph.advance);
    }
    return;
  }
  // The built-in font's cells are all one width: the characters that fit on the row are drawn
  // together, exactly where the loop above would put them one by one.
  while (!piece.empty()) {
    int x = CursorX(image);
    if (x > 0 && x + kBuiltinCellWidth > image.width) {
      NewLine(view);
      x = 0;
    }
    const int fit = x == 0 ? std::max(1, image.width / kBuiltinCellWidth)
                           : (image.width - x) / kBuiltinCellWidth;
    const std::size_t count = std::min(piece.size(), static_cast<std::size_t>(fit));
    RasterBuiltinText(view, x, CursorY(image), piece.substr(0, count), kBuiltinFontGlyphs);
    image.cursorColumn += static_cast<int>(count);
    piece.remove_prefix(count);
  }
}

}  // namespace

FontHandle LoadFontFile(const std::string& fileName, int pixelHeight) {
  return LoadFontAtPath(HostPath(fileName), pixelHeight);
}

bool NoteFontLoadFailure(const std::string& fileName, int pixelHeight) {
  return NoteFontFailureAtPath(HostPath(fileName), pixelHeight);
}

void SetImageFont(FontHandle font, SourceLine where) {
  if (!FontExists(font)) {
    RaiseError(kErrInvalidHandle, where);
    return;
  }
  Image& target = StoreTarget();
  target.font = font;
  target.cursorRow = 1;
  target.cursorColumn = 1;
}

FontHandle GetImageFont(ImageHandle image, SourceLine where) {
  const Image* found = StoreFindOrRaise(image, where);
  return found == nullptr ? -1 : found->font;
}

int GetFontHeight(FontHandle font, SourceLine where) {
  if (!FontExists(font)) {
    RaiseError(kErrInvalidHandle, where);
    return 0;
  }
  return FontHeight(font);
}

void SetTextBackgroundMode(TextBackground mode, SourceLine /*where*/) {
  StoreTarget().textMode = mode;
}

void DrawStringAt(int x, int y, std::string_view text, SourceLine /*where*/) {
  Image& target = StoreTarget();
  const PixelView view(target, RowBand(target, y, FontHeight(target.font)));
  long long pen = x;
  if (target.font != kBuiltinFont || ReferencePixels()) {
    for (const char c : text) {
      if (pen >= target.width) break;
      const FontGlyph glyph = FontGlyphOf(target.font, static_cast<unsigned char>(c));
      RasterGlyph(view, static_cast<int>(pen), y, glyph);
      pen += glyph.advance;
    }
    return;
  }
  // Every character that starts left of the right edge.
  const long long fit = pen >= target.width ? 0 : (target.width - pen + 7) / kBuiltinCellWidth;
  RasterBuiltinText(view, x, y, text.substr(0, std::min<std::size_t>(text.size(), fit)),
                    kBuiltinFontGlyphs);
}

int MeasureStringWidth(std::string_view text, SourceLine /*where*/) {
  return FontTextWidth(StoreTarget().font, text);
}

void SetTextCursor(int row, int column, SourceLine where) {
  Image& target = StoreTarget();
  if (row < 1 || row > target.height / FontHeight(target.font) || column < 1 ||
      column > TextColumns(target)) {
    RaiseError(kErrIllegalFunctionCall, where);
    return;
  }
  target.cursorRow = row;
  target.cursorColumn = column;
}

int GetTextCursorRow() { return StoreTarget().cursorRow; }
int GetTextCursorColumn() { return StoreTarget().cursorColumn; }

void SetDrawColors(ColourArgb foreground, SourceLine /*where*/) {
  StoreTarget().foreground = foreground;
}

void SetDrawColors(ColourArgb foreground, ColourArgb background, SourceLine /*where*/) {
  Image& target = StoreTarget();
  target.foreground = foreground;
  target.background = background;
}

void PrintString(std::string_view text, EndLine endLine, SourceLine /*where*/) {
  Image& target = StoreTarget();
  const PixelView view(target, TextRowsFromCursor{FontHeight(target.font)});
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(static_cast<char>(kCarriageReturn), start);
    const bool last = end == std::string_view::npos;
    PrintPiece(view, text.substr(start, last ? end : end - start));
    if (last) break;
    NewLine(view);
    start = end + 1;
  }
  if (endLine == EndLine::Yes) NewLine(view);
}
