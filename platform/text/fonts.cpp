// The built-in 8x16 font and TrueType fonts through FreeType: loading, measuring, and the glyph
// cache that gives each character's glyph.
#include "platform/text/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/testing.h"

namespace {

constexpr FontHandle kFirstLoadedFont = 32;
constexpr int kMaxFontHeight = 2048;

// Unicode of the upper half of code page 437, for looking bytes up in a TrueType font.
constexpr std::array<char32_t, 128> kCodePage437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

struct Glyph {
  bool ready = false;
  int advance = 0;
  int left = 0;  // from the pen position
  int top = 0;   // from the cell's top row
  int width = 0;
  int rows = 0;
  std::vector<unsigned char> coverage;  // rows x width, 0..255
};

struct LoadedFont {
  FT_Face face = nullptr;
  int height = 0;
  int baseline = 0;  // rows from the cell's top to the baseline
  std::array<Glyph, 256> glyphs;
};

// A font file as it stands on disk, at one height: a file replaced or mended gets a new key.
struct FontKey {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds
  long long changed = 0;   // a mode or owner change can make an unreadable file readable
  int height = 0;
  auto operator<=>(const FontKey&) const = default;
};

struct FontFile {
  FontHandle font = -1;  // -1: could not be loaded
  bool failureNoted = false;
};

struct FontRegistry {
  FT_Library library = nullptr;
  std::vector<std::unique_ptr<LoadedFont>> fonts;  // handle 32 + index
  // Every file met at every height, so that loading it again hands back the same font (or the
  // same failure) instead of another copy.
  std::map<FontKey, FontFile> files;
};

FontRegistry& Registry() {
  // Never destroyed: the program thread may still draw while the process runs its exit handlers.
  static FontRegistry* const registry = new FontRegistry;
  return *registry;
}

LoadedFont* FindLoaded(FontHandle font) {
  auto& fonts = Registry().fonts;
  if (font < kFirstLoadedFont || font - kFirstLoadedFont >= static_cast<int>(fonts.size()))
    return nullptr;
  return fonts[font - kFirstLoadedFont].get();
}

char32_t CodePoint(unsigned char code) {
  if (code >= 128) return kCodePage437High[code - 128];
  return code;
}

const Glyph& GlyphOf(LoadedFont& font, unsigned char code) {
  Glyph& glyph = font.glyphs[code];
  if (glyph.ready) return glyph;
  glyph.ready = true;
  FT_UInt index = code < 32 ? 0 : FT_Get_Char_Index(font.face, CodePoint(code));
  // Characters the font lacks take the room of a space and show nothing.
  const bool blank = index == 0;
  if (blank) index = FT_Get_Char_Index(font.face, U' ');
  if (FT_Load_Glyph(font.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
  const FT_GlyphSlot slot = font.face->glyph;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (blank || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = font.baseline - slot->bitmap_top;
  glyph.width = static_cast<int>(slot->bitmap.width);
  glyph.rows = static_cast<int>(slot->bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row)
    std::copy_n(slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch, glyph.width,
                glyph.coverage.begin() + static_cast<long>(row) * glyph.width);
  return glyph;
}

// Scales the face so that its ascender and descender together fit the pixel height, and puts
// the baseline below the ascender: every row of text is exactly the font's height tall.
bool SizeFace(LoadedFont& font) {
  FT_Face face = font.face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.height)) != 0) return false;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    font.baseline = std::min(font.height, static_cast<int>(face->size->metrics.ascender >> 6));
    return true;
  }
  const double ascender = face->ascender;
  const double descender = -static_cast<double>(face->descender);
  const double span = std::max(ascender + descender, 1.0);
  const double em = font.height * std::min(1.0, face->units_per_EM / span);
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0)
    return false;
  const long rounded = std::lround(ascender * em / face->units_per_EM);
  font.baseline = static_cast<int>(std::clamp(rounded, 0L, static_cast<long>(font.height)));
  return true;
}

}  // namespace

namespace {

std::optional<FontKey> KeyOf(const std::string& path, int pixelHeight) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  constexpr long long kNano = 1'000'000'000;
  return FontKey{info.st_dev,
                 info.st_ino,
                 info.st_size,
                 info.st_mtim.tv_sec * kNano + info.st_mtim.tv_nsec,
                 info.st_ctim.tv_sec * kNano + info.st_ctim.tv_nsec,
                 pixelHeight};
}

// A cut-off file can still open, with every glyph empty, and would draw blank texts. Every
// printable ASCII character the font maps must load, and at least one must have a shape.
bool DrawsText(FT_Face face) {
  const FT_Int32 flags = FT_IS_SCALABLE(face) ? FT_LOAD_NO_SCALE : FT_LOAD_RENDER;
  bool shaped = false;
  for (char32_t code = U'!'; code <= U'~'; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) continue;
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    shaped =
        shaped || slot->outline.n_points > 0 || (slot->bitmap.rows > 0 && slot->bitmap.width > 0);
  }
  return shaped;
}

FontHandle OpenFont(const std::string& path, int pixelHeight) {
  if (pixelHeight < 1 || pixelHeight > kMaxFontHeight) return -1;
  FontRegistry& registry = Registry();
  if (registry.library == nullptr && FT_Init_FreeType(&registry.library) != 0) return -1;
  auto font = std::make_unique<LoadedFont>();
  font->height = pixelHeight;
  if (FT_New_Face(registry.library, path.c_str(), 0, &font->face) != 0) return -1;
  if (!SizeFace(*font) || !DrawsText(font->face)) {
    FT_Done_Face(font->face);
    return -1;
  }
  registry.fonts.push_back(std::move(font));
  return kFirstLoadedFont + static_cast<FontHandle>(registry.fonts.size()) - 1;
}

}  // namespace

FontHandle LoadFontAtPath(const std::string& path, int pixelHeight) {
  const std::optional<FontKey> key = KeyOf(path, pixelHeight);
  if (!key) return -1;
  auto& files = Registry().files;
  if (const auto known = files.find(*key); known != files.end()) return known->second.font;
  const FontHandle font = OpenFont(path, pixelHeight);
  files.emplace(*key, FontFile{font});
  return font;
}

bool NoteFontFailureAtPath(const std::string& path, int pixelHeight) {
  const std::optional<FontKey> key = KeyOf(path, pixelHeight);
  if (!key) return false;
  auto& files = Registry().files;
  const auto known = files.find(*key);
  if (known == files.end() || known->second.font != -1 || known->second.failureNoted) return false;
  known->second.failureNoted = true;
  return true;
}

void ResetFontsForTests() {
  FontRegistry& registry = Registry();
  // The library releases every face made with it.
  if (registry.library != nullptr) FT_Done_FreeType(registry.library);
  registry = {};
}

bool FontExists(FontHandle font) { return font == kBuiltinFont || FindLoaded(font) != nullptr; }

int FontHeight(FontHandle font) {
  if (font == kBuiltinFont) return kBuiltinCellHeight;
  const LoadedFont* loaded = FindLoaded(font);
  return loaded == nullptr ? 0 : loaded->height;
}

int FontCharAdvance(FontHandle font, unsigned char code) {
  if (font == kBuiltinFont) return kBuiltinCellWidth;
  LoadedFont* loaded = FindLoaded(font);
  return loaded == nullptr ? 0 : GlyphOf(*loaded, code).advance;
}

int FontTextWidth(FontHandle font, std::string_view text) {
  if (font == kBuiltinFont) return kBuiltinCellWidth * static_cast<int>(text.size());
  int width = 0;
  for (const char c : text) width += FontCharAdvance(font, static_cast<unsigned char>(c));
  return width;
}

FontGlyph FontGlyphOf(FontHandle font, unsigned char code) {
  if (font == kBuiltinFont)
    return {kBuiltinCellWidth, kBuiltinCellHeight, kBuiltinFontGlyphs[code], {}};
  LoadedFont* loaded = FindLoaded(font);
  if (loaded == nullptr) return {};
  const Glyph& glyph = GlyphOf(*loaded, code);
  return {glyph.advance,
          loaded->height,
          nullptr,
          {glyph.left, glyph.top, glyph.width, glyph.rows, glyph.coverage.data()}};
}

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which resolves the Windows font names, keeps its configuration for the life of
// the process; the leak checker is told so rather than every test that loads such a font.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
