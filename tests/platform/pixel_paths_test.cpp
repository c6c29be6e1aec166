// The fast pixel paths against the reference, in pixman's manner: thousands of random
// composites (sizes, offsets, clipping at every edge, alphas, stretch factors, images pasted
// onto themselves, text in both fonts and modes), each run on every kernel set and compared bit
// for bit with the reference, and a checksum of the whole run's reference pixels (TrueType
// glyphs aside) that pins the reference itself. The kernels alone are also checked on every
// pair of source and destination alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/images/blend.h"
#include "platform/images/graphics.h"
#include "platform/images/image_store.h"
#include "platform/images/pixel_kernels.h"
#include "platform/text/text.h"
#include "tests/platform/gfx_fixture.h"

namespace {

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",  // glyphs overhang their cells
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int kFontHeights[] = {15, 23, 40};

// Raw mt19937 output only, so that every standard library draws the same scenes.
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  uint32_t Next() { return static_cast<uint32_t>(engine_()); }
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
  }
  bool OneIn(int n) { return Next() % static_cast<uint32_t>(n) == 0; }
  uint32_t Alpha() {
    switch (Range(0, 3)) {
      case 0:
        return 0;
      case 1:
        return static_cast<uint32_t>(Range(1, 254));
      default:
        return 255;
    }
  }
  ColourArgb Colour() { return Alpha() << 24 | (Next() & 0xFFFFFFu); }

 private:
  std::mt19937 engine_;
};

// An image whose pixels come in runs of one alpha class, so that blocks are all opaque, all
// transparent or mixed; some images are left new (never written), some opaque throughout.
ImageHandle RandomImage(Random& r, int width, int height) {
  const int kind = r.Range(0, 4);
  if (kind == 0) return NewImage(width, height);
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
  std::size_t i = 0;
  while (i < pixels.size()) {
    const int run = r.Range(1, 13);
    const uint32_t alpha = kind == 1 ? 255 : r.Alpha();
    for (int k = 0; k < run && i < pixels.size(); ++k, ++i)
      pixels[i] = (kind == 4 ? r.Alpha() : alpha) << 24 | (r.Next() & 0xFFFFFFu);
  }
  return StoreCreateImage(width, height, std::move(pixels));
}

Point RandomPoint(Random& r, int width, int height, int margin) {
  return {r.Range(-margin - width / 2, width + margin),
          r.Range(-margin - height / 2, height + margin)};
}

std::string RandomText(Random& r, bool lineEnds) {
  std::string text(static_cast<std::size_t>(r.Range(0, 14)), ' ');
  for (char& c : text) {
    const int pick = r.Range(0, 9);
    c = static_cast<char>(pick < 6 ? r.Range(32, 126) : pick < 8 ? r.Range(0, 255) : 'W');
    if (lineEnds && r.OneIn(12)) c = 13;
  }
  return text;
}

// Text in a random font, colours and mode; true when it used a TrueType font.
bool DrawText(Random& r, ImageHandle target, const std::vector<FontHandle>& fonts) {
  SetDestImage(target);
  const FontHandle font = r.OneIn(2) ? kBuiltinFont : fonts[r.Next() % fonts.size()];
  SetImageFont(font);
  // Mostly opaque colours, as printing uses; sometimes translucent ones.
  const ColourArgb fg = r.OneIn(4) ? r.Colour() : r.Colour() | 0xFF000000u;
  const ColourArgb bg = r.OneIn(4) ? r.Colour() : r.Colour() | 0xFF000000u;
  SetDrawColors(fg, bg);
  SetTextBackgroundMode(r.OneIn(2) ? TextBackground::Fill : TextBackground::Keep);
  const int width = GetImageWidth(target);
  const int height = GetImageHeight(target);
  if (r.OneIn(2)) {
    const Point at = RandomPoint(r, width, height, 20);
    DrawStringAt(at.x, at.y, RandomText(r, false));
  } else {
    PrintString(RandomText(r, true), r.OneIn(2) ? EndLine::Yes : EndLine::No);
    PrintString(RandomText(r, false), EndLine::No);
  }
  return font != kBuiltinFont;
}

// One random composite onto a random target; the target's pixels afterwards.
std::vector<uint32_t> Scene(uint32_t seed, const std::vector<FontHandle>& fonts,
                            bool* truetype = nullptr) {
  Random r(seed);
  const int tw = r.OneIn(8) ? r.Range(60, 200) : r.Range(1, 48);
  const int th = r.Range(1, 40);
  const int sw = r.OneIn(8) ? r.Range(40, 160) : r.Range(1, 40);
  const int sh = r.Range(1, 30);
  const ImageHandle target = RandomImage(r, tw, th);
  const ImageHandle source = RandomImage(r, sw, sh);
  for (int op = r.Range(1, 3); op > 0; --op) {
    switch (r.Range(0, 8)) {
      case 0:
        SetDestImage(target);
        PutImageRect(RandomPoint(r, tw, th, 2), source);
        break;
      case 1:
        PutImageRect(RandomPoint(r, tw, th, 2), source, target,
                     Rect{RandomPoint(r, sw, sh, 3), RandomPoint(r, sw, sh, 3)});
        break;
      case 2:
        SetDestImage(target);
        PutImageRect(Rect{RandomPoint(r, tw, th, 4), RandomPoint(r, tw, th, 4)}, source);
        break;
      case 3:  // onto itself, overlapping
        PutImageRect(RandomPoint(r, tw, th, 1), target, target,
                     Rect{RandomPoint(r, tw, th, 1), RandomPoint(r, tw, th, 1)});
        break;
      case 4:
        SetDestImage(target);
        PutImageRect(Rect{RandomPoint(r, tw, th, 2), RandomPoint(r, tw, th, 2)}, target);
        break;
      case 5:
        SetDestImage(target);
        DrawLineOrBox(RandomPoint(r, tw, th, 3), RandomPoint(r, tw, th, 3), r.Colour(),
                      static_cast<LineKind>(r.Range(0, 2)));
        break;
      case 6:
        SetDestImage(target);
        ClearScreen(r.Colour());
        break;
      default:
        if (DrawText(r, target, fonts) && truetype != nullptr) *truetype = true;
        break;
    }
  }
  std::vector<uint32_t> pixels(static_cast<std::size_t>(tw) * th);
  const Image* image = StoreFind(target);
  for (int y = 0; y < th; ++y)
    std::copy_n(image->Row(y), tw, pixels.begin() + static_cast<long>(y) * tw);
  SetDestImage(0);
  ReleaseImage(source);
  ReleaseImage(target);
  return pixels;
}

uint64_t Fnv1a(uint64_t hash, const std::vector<uint32_t>& pixels) {
  for (const uint32_t pixel : pixels)
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (pixel >> shift) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  return hash;
}

class PixelPathsTest : public GraphicsTest {
 protected:
  void TearDown() override {
    UsePixelPath(AvailablePixelPaths().back());
    GraphicsTest::TearDown();
  }
};

TEST_F(PixelPathsTest, RandomCompositesMatchTheReferenceBitForBit) {
  std::vector<FontHandle> fonts;
  for (int i = 0; i < 3; ++i) fonts.push_back(LoadFontFile(kFonts[i], kFontHeights[i]));
  for (const FontHandle font : fonts) ASSERT_GE(font, 32);
  const std::vector<PixelPath> paths = AvailablePixelPaths();
  ASSERT_GE(paths.size(), 2u);
  constexpr uint32_t kScenes = 10000;
  uint64_t checksum = 0xCBF29CE484222325ull;
  int mismatches = 0;
  for (uint32_t seed = 1; seed <= kScenes; ++seed) {
    ASSERT_TRUE(UsePixelPath(PixelPath::Reference));
    bool truetype = false;
    const std::vector<uint32_t> reference = Scene(seed, fonts, &truetype);
    // TrueType glyphs come from the installed FreeType and font files, which may change under
    // the program: the checksum pins the rest of the reference.
    if (!truetype) checksum = Fnv1a(checksum, reference);
    for (std::size_t p = 1; p < paths.size(); ++p) {
      UsePixelPath(paths[p]);
      if (Scene(seed, fonts) != reference && ++mismatches <= 10)
        ADD_FAILURE() << "scene " << seed << " differs on the " << PixelPathName(paths[p])
                      << " path";
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(checksum, 0xc3cbfa78814d2fd7u) << std::hex << checksum;
}

// Every pair of source and destination alpha, with channels at both ends and between, through
// every kernel set, at every offset within a vector block.
TEST(PixelKernels, EveryAlphaPairBlendsAsThePixelFormula) {
  std::vector<uint32_t> source;
  std::vector<uint32_t> target;
  std::mt19937 random(11);
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t d = 0; d < 256; ++d) {
      const uint32_t rgb = static_cast<uint32_t>(random()) & 0xFFFFFFu;
      source.push_back(a << 24 | rgb);
      const uint32_t noise = static_cast<uint32_t>(random()) & 0x0F0F0Fu;
      target.push_back(d << 24 | ((~rgb & 0xFFFFFFu) ^ noise));
    }
  std::vector<uint32_t> expected = target;
  BlendSpanGeneric(expected.data(), source.data(), static_cast<int>(source.size()));
  std::vector<uint8_t> cover(source.size());
  for (std::size_t i = 0; i < cover.size(); ++i) cover[i] = static_cast<uint8_t>(source[i] >> 24);
  for (const PixelPath path : AvailablePixelPaths()) {
    ASSERT_TRUE(UsePixelPath(path));
    for (int offset = 0; offset < 4; ++offset) {
      std::vector<uint32_t> got = target;
      const int count = static_cast<int>(source.size()) - offset;
      Kernels().blendRows(got.data() + offset, 0, source.data() + offset, 0, count, 1);
      EXPECT_TRUE(std::equal(got.begin() + offset, got.end(), expected.begin() + offset))
          << PixelPathName(path) << " offset " << offset;
    }
    // Coverage of a translucent and an opaque colour over the same pixels, and over an
    // opaque background.
    for (const uint32_t colour : {0x80C0FFEEu, 0xFF123456u, 0x01FFFFFFu}) {
      std::vector<uint32_t> got = target;
      std::vector<uint32_t> want = target;
      Kernels().maskRows(got.data(), 0, cover.data(), 0, static_cast<int>(got.size()), 1, colour);
      for (std::size_t i = 0; i < want.size(); ++i)
        want[i] =
            BlendPixel(want[i], (colour & 0xFFFFFFu) | CoverageAlpha(colour >> 24, cover[i]) << 24);
      EXPECT_EQ(got, want) << PixelPathName(path) << " mask " << std::hex << colour;
      Kernels().maskOverRows(got.data(), 0, cover.data(), 0, static_cast<int>(got.size()) - 3, 1,
                             colour, 0xFF405060u);
      for (std::size_t i = 0; i + 3 < want.size(); ++i)
        want[i] = BlendPixel(0xFF405060u,
                             (colour & 0xFFFFFFu) | CoverageAlpha(colour >> 24, cover[i]) << 24);
      EXPECT_EQ(got, want) << PixelPathName(path) << " mask over " << std::hex << colour;
    }
  }
  UsePixelPath(AvailablePixelPaths().back());
}

}  // namespace
