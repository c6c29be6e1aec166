// Images, lines, boxes, blending and the three forms of pasting, pixel by pixel.
#include <gmock/gmock.h>

#include <atomic>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "platform/images/blend.h"
#include "platform/images/pixel_kernels.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "platform/window/window_backend.h"
#include "tests/platform/gfx_fixture.h"

namespace {

// Opaque colours in 0xAARRGGBB form; kGrey reads back as 212, 208, 200 through the component
// getters.
constexpr ColourArgb kRed = 0xFFFF0000u;
constexpr ColourArgb kGrey = 0xFFD4D0C8u;
constexpr ColourArgb kWhite = 0xFFFFFFFFu;

// The menu's shades of a colour: light doubles each component (capped), dark halves, deep
// quarters.
ColourArgb Shade(ColourArgb colour, int multiply, int divide) {
  // Integer arithmetic drops the remainder before the 255 cap; e.g. grey's red 212 halved is 106,
  // doubled is 424, capped to 255.
  auto part = [&](int component) { return std::min(255, component * multiply / divide); };
  return PackRgb32(part(GetRedComponent(colour)), part(GetGreenComponent(colour)),
                   part(GetBlueComponent(colour)));
}

// Collects matches row by row, y outer and x inner, which the ordered ElementsAre checks rely on.
std::vector<Point> PixelsOf(ImageHandle image, ColourArgb colour) {
  std::vector<Point> found;
  for (int y = 0; y < GetImageHeight(image); ++y)
    for (int x = 0; x < GetImageWidth(image); ++x)
      if (GetPixel(image, x, y) == colour) found.push_back({x, y});
  return found;
}

// Matches a Point by its x and y for gmock's element lists.
MATCHER_P2(At, x, y, "") { return arg.x == x && arg.y == y; }

}  // namespace

TEST_F(GraphicsTest, StartsWithAnEightHundredBySixHundredScreenAsTarget) {
  // Handle 0 also stands for the current screen: its width and height are the screen's.
  EXPECT_EQ(GetDestImage(), GetScreenImage());
  EXPECT_EQ(GetImageWidth(0), 800);
  EXPECT_EQ(GetImageHeight(0), 600);
  // After the fixture's reset only the screen image is live.
  EXPECT_EQ(CountLiveImages(), 1);
}

// A released handle is not given out again: after first is freed the next image takes second + 1,
// and three are live: screen, second and the new one.
TEST_F(GraphicsTest, HandlesCountUpAndAreNeverReused) {
  const ImageHandle first = NewImage(4, 4);
  const ImageHandle second = NewImage(4, 4);
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, first + 1);
  ReleaseImage(first);
  EXPECT_EQ(NewImage(4, 4), second + 1);
  EXPECT_EQ(CountLiveImages(), 3);
  EXPECT_TRUE(Errors().empty());
}

// A new image's pixels are 0, fully transparent; ClearScreen with no colour fills opaque black.
TEST_F(GraphicsTest, NewImageIsTransparentWhiteOnBlack) {
  const ImageHandle image = NewImage(3, 2);
  EXPECT_EQ(GetPixel(image, 2, 1), 0u);
  SetDestImage(image);
  ClearScreen();
  EXPECT_EQ(GetPixel(image, 0, 0), 0xFF000000u);
}

TEST_F(GraphicsTest, BadSizesAndHandlesRaiseAndChangeNothing) {
  const ImageHandle screen = GetScreenImage();
  EXPECT_EQ(NewImage(0, 10), -1);
  EXPECT_EQ(NewImage(10, -1), -1);
  SetScreenMode(-1);
  SetDestImage(12345);
  PutImageRect(Point{0, 0}, -1);
  PutImageRect(Point{0, 0}, 0, 999, Rect{{0, 0}, {1, 1}});
  PutImageRect(Rect{{0, 0}, {9, 9}}, 999);
  // The width of a bad handle reads as 0 besides raising its error.
  EXPECT_EQ(GetImageWidth(-1), 0);
  ReleaseImage(-1);
  // One error per bad call, in call order: two for the bad sizes, then seven for the bad mode,
  // target, pastes, width query and release.
  EXPECT_EQ(Errors(), (std::vector<int>{5, 5, 258, 258, 258, 258, 258, 258, 258}));
  EXPECT_EQ(GetScreenImage(), screen);
  EXPECT_EQ(GetDestImage(), screen);
}

TEST_F(GraphicsTest, ScreenModeMakesTheImageScreenAndTarget) {
  const ImageHandle picture = NewImage(805, 423);
  // SetScreenMode makes the picture both the screen and the target, and handle 0 then refers to
  // it.
  SetScreenMode(picture);
  EXPECT_EQ(GetScreenImage(), picture);
  EXPECT_EQ(GetDestImage(), picture);
  EXPECT_EQ(GetImageWidth(0), 805);
  const ImageHandle other = NewImage(2, 2);
  SetDestImage(other);
  SetDestImage(0);
  EXPECT_EQ(GetDestImage(), picture);
  // The shown screen cannot be freed; the old screen can.
  ReleaseImage(picture);
  // Releasing the shown screen raises one error and frees nothing; the old 800x600 screen, the
  // picture and other remain live.
  EXPECT_EQ(Errors(), std::vector<int>{5});
  EXPECT_EQ(CountLiveImages(), 3);
}

TEST_F(GraphicsTest, FreeOffscreenImagesKeepsTheScreenAndItsPicture) {
  const ImageHandle picture = Filled(10, 10, kRed);
  SetScreenMode(picture);
  const ImageHandle spare = NewImage(5, 5);
  SetDestImage(spare);
  // Frees every image but the current screen, points the target back at it and keeps its pixels;
  // the spare's handle is then unknown, so setting it as target raises one error.
  FreeOffscreenImages();
  EXPECT_EQ(CountLiveImages(), 1);
  EXPECT_EQ(GetDestImage(), picture);
  EXPECT_EQ(GetPixel(0, 9, 9), kRed);
  SetDestImage(spare);
  EXPECT_EQ(Errors(), std::vector<int>{258});
}

TEST_F(GraphicsTest, ColoursClampTheirComponents) {
  // Components are clamped into 0..255 and PackRgb32 sets alpha 255: 300, -5, 128 gives FF, 00,
  // 80; PackRgba32 clamps alpha 999 to FF as well.
  EXPECT_EQ(PackRgb32(300, -5, 128), 0xFFFF0080u);
  EXPECT_EQ(MapRgbToColor(212, 208, 200), kGrey);
  EXPECT_EQ(PackRgba32(0, 0, 0, 63), 0x3F000000u);
  EXPECT_EQ(PackRgba32(1, 2, 3, 999), 0xFF010203u);
  EXPECT_EQ(GetRedComponent(kGrey), 212);
  EXPECT_EQ(GetGreenComponent(kGrey), 208);
  EXPECT_EQ(GetBlueComponent(kGrey), 200);
  EXPECT_EQ(GetAlphaComponent(0x3F000000u), 63);
}

TEST(ShadeArithmetic, DoublesHalvesAndQuartersWithTheRemainderDropped) {
  // 127 doubled is 254, 128 doubled is 256 capped to 255, 1 halved is 0, 255 quartered is 63.
  EXPECT_EQ(Shade(PackRgb32(127, 128, 1), 2, 1), PackRgb32(254, 255, 2));
  EXPECT_EQ(Shade(PackRgb32(255, 1, 0), 1, 2), PackRgb32(127, 0, 0));
  EXPECT_EQ(Shade(PackRgb32(255, 1, 0), 1, 4), PackRgb32(63, 0, 0));
  EXPECT_EQ(Shade(kGrey, 2, 1), kWhite);
  EXPECT_EQ(Shade(kGrey, 1, 2), PackRgb32(106, 104, 100));
  EXPECT_EQ(Shade(kGrey, 1, 4), PackRgb32(53, 52, 50));
}

// The target pixel, the colour pasted or drawn over it, and the blended result.
struct BlendCase {
  ColourArgb target;
  ColourArgb source;
  ColourArgb expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << std::hex << c.source << " over " << c.target << std::dec;
}

// Deriving from GraphicsTest gives each blend case freshly reset images and its own recorder.
class BlendTest : public GraphicsTest, public ::testing::WithParamInterface<BlendCase> {};

// The source colour is pasted from a 1x1 image onto pixel 0 and drawn as a one-pixel filled box
// onto pixel 1; both paths must blend to the same value.
TEST_P(BlendTest, PasteAndBoxBlendAlike) {
  const BlendCase c = GetParam();
  const ImageHandle target = Filled(2, 1, c.target);
  const ImageHandle source = Filled(1, 1, c.source);
  SetDestImage(target);
  PutImageRect(Point{0, 0}, source);
  DrawLineOrBox({1, 0}, {1, 0}, c.source, LineKind::FilledBox);
  EXPECT_EQ(GetPixel(target, 0, 0), c.expected);
  EXPECT_EQ(GetPixel(target, 1, 0), c.expected);
}

// Alpha 0 leaves the target, 255 replaces it, half white over black gives 0x80 grey, and a fully
// transparent target takes the source as it is; in the last case two half-transparent pixels raise
// the alpha to 0xC0.
INSTANTIATE_TEST_SUITE_P(
    Alphas, BlendTest,
    ::testing::Values(BlendCase{kGrey, 0x00FF0000u, kGrey},        // alpha 0: unchanged
                      BlendCase{kGrey, 0xFF123456u, 0xFF123456u},  // 255: replaced
                      BlendCase{kGrey, 0x3F000000u, 0xFFA09D97u},  // the menu's shadow
                      BlendCase{0xFF000000u, 0x80FFFFFFu, 0xFF808080u},
                      BlendCase{0x00000000u, 0x80336699u, 0x80336699u},  // onto transparent
                      BlendCase{0x80FF0000u, 0x800000FFu, 0xC05500AAu}));

TEST(BlendSpan, FastPathsEqualPixelByPixel) {
  std::mt19937 random(7);
  std::vector<uint32_t> source(4096);
  std::vector<uint32_t> target(4096);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const auto next = [&random] { return static_cast<uint32_t>(random()); };
    // Three picks in four give alpha 0 or 255, so the fast paths for those values run often; the
    // fourth gives a random alpha.
    const uint32_t alpha = std::array<uint32_t, 4>{0, 255, 255, next() & 0xFF}[next() % 4];
    source[i] = (next() & 0xFFFFFF) | alpha << 24;
    // About half the targets are forced opaque; the rest keep a random alpha.
    target[i] = next() % 2 == 0 ? next() : next() | 0xFF000000u;
  }
  std::vector<uint32_t> fast = target;
  std::vector<uint32_t> generic = target;
  BlendSpan(fast.data(), source.data(), 4096);
  BlendSpanGeneric(generic.data(), source.data(), 4096);
  EXPECT_EQ(fast, generic);
  // Every source and alpha over one opaque grey.
  for (uint32_t a = 1; a < 255; ++a)
    for (uint32_t c = 0; c < 256; ++c) {
      // Alpha a and channels c, 255 - c, c: every alpha from 1 to 254 and every channel value over
      // opaque grey must match between the opaque-target path and BlendPixel.
      const uint32_t src = a << 24 | c << 16 | (255 - c) << 8 | c;
      ASSERT_EQ(BlendOntoOpaque(0xFFD4D0C8u, src, a), BlendPixel(0xFFD4D0C8u, src))
          << a << " " << c;
    }
}

// Exact because every screen pixel is opaque: copied into the transparent blank image they land
// unchanged, and pasted back they replace the shadowed pixels.
TEST_F(GraphicsTest, SavingTheScreenIntoABlankImageAndBackIsExact) {
  std::mt19937 random(3);
  ClearScreen(kGrey);
  for (int i = 0; i < 200; ++i)
    DrawLineOrBox({static_cast<int>(random() % 800), static_cast<int>(random() % 600)},
                  {static_cast<int>(random() % 800), static_cast<int>(random() % 600)},
                  0xFF000000u | (static_cast<uint32_t>(random()) & 0xFFFFFF), LineKind::FilledBox);
  ScreenSnapshot before;
  TakeScreenSnapshot(before);
  const ImageHandle under = NewImage(300, 200);
  // Copies screen pixels 650..799 by 500..599 into under; the part of the rectangle off the screen
  // is clipped away.
  PutImageRect(Point{0, 0}, 0, under, Rect{{650, 500}, {949, 699}});  // partly off-screen
  DrawLineOrBox({650, 500}, {799, 599}, 0x3F000000u, LineKind::FilledBox);
  PutImageRect(Point{650, 500}, under);
  ScreenSnapshot after;
  TakeScreenSnapshot(after);
  EXPECT_EQ(after.pixels, before.pixels);
}

// The presenter's copy: the whole screen once per size, then only the tight rectangle of the
// pixels that differ; drawing the same pixels again sends nothing.
TEST_F(GraphicsTest, SnapshotReportsOnlyChangedPixels) {
  ScreenSnapshot snapshot;
  EXPECT_TRUE(TakeScreenSnapshot(snapshot));
  EXPECT_TRUE(snapshot.resized);
  EXPECT_EQ(snapshot.width, 800);
  EXPECT_FALSE(TakeScreenSnapshot(snapshot));

  // Flattens the changed rectangle to first x, first y, second x, second y for comparison.
  auto changed = [&] {
    const Rect& r = snapshot.changed;
    return std::vector<int>{r.first.x, r.first.y, r.second.x, r.second.y};
  };
  DrawLineOrBox({10, 20}, {3, 4}, kRed, LineKind::Box);
  ASSERT_TRUE(TakeScreenSnapshot(snapshot));
  EXPECT_FALSE(snapshot.resized);
  // Corners given in reverse order still report (3,4) to (10,20); pixel (3,4) is at 4 * 800 + 3 in
  // the row-major copy.
  EXPECT_EQ(changed(), (std::vector<int>{3, 4, 10, 20}));
  EXPECT_EQ(snapshot.pixels[4 * 800 + 3], kRed);

  // The same box again, and a box whose outline is already red in part: only new pixels count.
  DrawLineOrBox({3, 4}, {10, 20}, kRed, LineKind::Box);
  EXPECT_FALSE(TakeScreenSnapshot(snapshot));
  DrawLineOrBox({3, 4}, {10, 30}, kRed, LineKind::Box);
  ASSERT_TRUE(TakeScreenSnapshot(snapshot));
  // Only pixels that differ count: row 20 was already red, so the new sides and bottom give rows
  // 21 to 30, columns 3 to 10.
  EXPECT_EQ(changed(), (std::vector<int>{3, 21, 10, 30}));

  // Text printed twice at one place: a change the first time only. Two far-apart prints.
  SetTextCursor(3, 5);
  PrintString("12:00:01", EndLine::No);
  SetTextCursor(30, 90);
  PrintString("x", EndLine::No);
  ASSERT_TRUE(TakeScreenSnapshot(snapshot));
  // One bounding rectangle is reported around both prints, not two.
  EXPECT_EQ(changed(), (std::vector<int>{32, 32, 719, 479}));
  SetTextCursor(3, 5);
  PrintString("12:00:01", EndLine::No);
  DrawStringAt(32, 32, "12");
  // The same text at the same place, and "12" drawn at (32, 32), must leave every pixel as it was.
  EXPECT_FALSE(TakeScreenSnapshot(snapshot));

  // Scrolling moves everything, and the copy follows.
  SetTextCursor(37, 1);
  PrintString("bottom", EndLine::Yes);
  // A line end at text row 37 scrolls the screen, and the copy must then equal the screen pixel
  // for pixel.
  ASSERT_TRUE(TakeScreenSnapshot(snapshot));
  const ImageHandle screen = GetScreenImage();
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      ASSERT_EQ(snapshot.pixels[static_cast<size_t>(y * 800 + x)], GetPixel(screen, x, y))
          << x << "," << y;

  // Off-screen drawing is no change; a new screen of another size is sent whole.
  SetDestImage(NewImage(5, 5));
  DrawLineOrBox({1, 1}, {1, 1}, kRed, LineKind::Line);
  // Drawing on an off-screen target is no screen change.
  EXPECT_FALSE(TakeScreenSnapshot(snapshot));
  SetScreenMode(NewImage(30, 20));
  ASSERT_TRUE(TakeScreenSnapshot(snapshot));
  EXPECT_TRUE(snapshot.resized);
  // A 30x20 screen is sent whole: resized set and changed covering 0,0 to 29,19.
  EXPECT_EQ(changed(), (std::vector<int>{0, 0, 29, 19}));
}

TEST_F(GraphicsTest, SnapshotsFromAnotherThreadWhileDrawing) {
  std::atomic<bool> done{false};
  // Takes snapshots in a loop while the main thread fills the screen and switches to a new screen
  // size 200 times; no error may be raised.
  std::thread presenter([&] {
    ScreenSnapshot snapshot;
    while (!done) TakeScreenSnapshot(snapshot);
  });
  for (int i = 0; i < 200; ++i) {
    DrawLineOrBox({0, 0}, {799, 599}, 0xFF000000u + static_cast<unsigned>(i), LineKind::FilledBox);
    SetScreenMode(NewImage(100 + i, 100));
  }
  done = true;
  presenter.join();
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphicsTest, LinesIncludeBothEndsInEitherDirection) {
  const ImageHandle image = Filled(8, 8, 0xFF000000u);
  SetDestImage(image);
  DrawLineOrBox({6, 2}, {1, 0}, kRed, LineKind::Line);
  // Both ends, (1,0) and (6,2), are drawn, with the pixels stepping in the order listed.
  EXPECT_THAT(PixelsOf(image, kRed),
              ::testing::ElementsAre(At(1, 0), At(2, 0), At(3, 1), At(4, 1), At(5, 2), At(6, 2)));
}

TEST_F(GraphicsTest, BoxOutlineAndFilledBoxTakeCornersInAnyOrder) {
  const ImageHandle image = Filled(6, 6, 0xFF000000u);
  SetDestImage(image);
  DrawLineOrBox({4, 4}, {1, 1}, kRed, LineKind::Box);
  // The outline of the 4x4 square from (1,1) to (4,4) has 12 pixels and leaves its inside black.
  EXPECT_EQ(PixelsOf(image, kRed).size(), 12u);
  EXPECT_EQ(GetPixel(image, 2, 2), 0xFF000000u);
  EXPECT_EQ(GetPixel(image, 4, 1), kRed);
  DrawLineOrBox({3, 2}, {2, 3}, kWhite, LineKind::FilledBox);
  // Corners (3,2) and (2,3) fill a 2x2 box of 4 pixels.
  EXPECT_EQ(PixelsOf(image, kWhite).size(), 4u);
  // A translucent outline blends each pixel once, corners included.
  DrawLineOrBox({0, 0}, {5, 5}, 0x80FFFFFFu, LineKind::Box);
  // Corners show the same 0x80 grey as a single blend; blending a corner twice would make it
  // lighter.
  EXPECT_EQ(GetPixel(image, 0, 0), 0xFF808080u);
  EXPECT_EQ(GetPixel(image, 5, 5), 0xFF808080u);
}

TEST_F(GraphicsTest, ContinuedLinesDrawARaisedBevel) {
  // Light from (L, B-1) up to (L, T), on to (R-1, T); dark from (L, B) to (R, B), up to (R, T).
  const ImageHandle image = Filled(5, 4, kGrey);
  SetDestImage(image);
  const ColourArgb light = kWhite;
  const ColourArgb dark = PackRgb32(106, 104, 100);
  DrawLineOrBox({0, 2}, {0, 0}, light, LineKind::Line);
  // The one-point form continues from the last end point, here from (0,0) to (3,0).
  DrawLineOrBox({3, 0}, light);
  DrawLineOrBox({0, 3}, {4, 3}, dark, LineKind::Line);
  DrawLineOrBox({4, 0}, dark);
  // Rows of the expected 5x4 image: L light, D dark, '.' untouched grey.
  const std::vector<std::string> expected = {"LLLLD", "L...D", "L...D", "DDDDD"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const char c = expected[y][x];
      EXPECT_EQ(GetPixel(image, x, y), c == 'L' ? light : c == 'D' ? dark : kGrey) << x << "," << y;
    }
}

TEST_F(GraphicsTest, DrawingIsClippedToTheTarget) {
  const ImageHandle image = Filled(4, 4, 0xFF000000u);
  SetDestImage(image);
  DrawLineOrBox({-10, 1}, {10, 1}, kRed, LineKind::Line);
  DrawLineOrBox({-3, -3}, {0, 0}, kRed, LineKind::FilledBox);
  DrawLineOrBox({-100, -50}, {100, 50}, kRed, LineKind::Line);
  DrawLineOrBox({-5, -5}, {-1, -1}, kWhite, LineKind::Box);
  // Six red pixels lie inside the 4x4 target from the three red calls; the white box lies wholly
  // outside, and clipping raises no error.
  EXPECT_EQ(PixelsOf(image, kRed).size(), 6u);
  EXPECT_TRUE(PixelsOf(image, kWhite).empty());
  EXPECT_TRUE(Errors().empty());
}

// A 4x3 source with pixel (x, y) = 0xFF000000 + 16 * y + x + 1, pasted onto a 6x5 black target.
struct ClipCase {
  const char* name;
  int form;  // 1 whole, 2 rectangle, 3 stretched (to the same size)
  Point at;
  // Used by form 2 only: corner pixels of the source rectangle, in any order.
  Rect sourceRect;
  std::vector<std::string> expected;  // target rows; '.' black, else hex digit of y*16+x+1 low
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class PasteClipTest : public GraphicsTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(PasteClipTest, KeepsOnlyWhatLiesInsideBothImages) {
  const ClipCase& c = GetParam();
  const ImageHandle source = NewImage(4, 3);
  SetDestImage(source);
  // Each source pixel is written by a one-point line with its coded colour.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      DrawLineOrBox({x, y}, {x, y}, 0xFF000000u + static_cast<ColourArgb>(16 * y + x + 1),
                    LineKind::Line);
  const ImageHandle target = Filled(6, 5, 0xFF000000u);
  SetDestImage(target);
  if (c.form == 1) PutImageRect(c.at, source);
  // The source rectangle is clipped to the source but keeps its offset: in "rect past source left"
  // column -1 falls on target x 0, which stays black, so the row reads ".01".
  if (c.form == 2) PutImageRect(c.at, source, target, c.sourceRect);
  // The stretch rectangle has the source's own 4x3 size, corners inclusive, so no scaling takes
  // place.
  if (c.form == 3) PutImageRect(Rect{c.at, {c.at.x + 3, c.at.y + 2}}, source);
  for (int y = 0; y < 5; ++y) {
    std::string row;
    for (int x = 0; x < 6; ++x) {
      const ColourArgb pixel = GetPixel(target, x, y) & 0xFFFFFF;
      // Colour 16 * y + x + 1 maps back to index 4 * y + x, so source pixel (2,1) shows as '6'.
      row += pixel == 0 ? '.' : "0123456789ABCDEF"[(pixel >> 4) * 4 + (pixel & 0xF) - 1];
    }
    EXPECT_EQ(row, c.expected[y]) << c.name << " row " << y;
  }
  EXPECT_TRUE(Errors().empty());
}

// Source digits: row 0 "0123", row 1 "4567", row 2 "89AB".
INSTANTIATE_TEST_SUITE_P(
    Edges, PasteClipTest,
    ::testing::Values(
        ClipCase{"whole inside", 1, {1, 1}, {}, {"......", ".0123.", ".4567.", ".89AB.", "......"}},
        ClipCase{"whole left", 1, {-2, 0}, {}, {"23....", "67....", "AB....", "......", "......"}},
        ClipCase{"whole top", 1, {0, -2}, {}, {"89AB..", "......", "......", "......", "......"}},
        ClipCase{"whole right", 1, {4, 0}, {}, {"....01", "....45", "....89", "......", "......"}},
        ClipCase{"whole bottom", 1, {0, 3}, {}, {"......", "......", "......", "0123..", "4567.."}},
        ClipCase{
            "whole outside", 1, {6, 0}, {}, {"......", "......", "......", "......", "......"}},
        ClipCase{"whole above", 1, {0, -3}, {}, {"......", "......", "......", "......", "......"}},
        ClipCase{"rect corners swapped",
                 2,
                 {0, 0},
                 {{2, 2}, {1, 1}},
                 {"56....", "9A....", "......", "......", "......"}},
        ClipCase{"rect past source left",
                 2,
                 {0, 0},
                 {{-1, 0}, {1, 0}},
                 {".01...", "......", "......", "......", "......"}},
        ClipCase{"rect past source bottom right",
                 2,
                 {4, 3},
                 {{2, 1}, {9, 9}},
                 {"......", "......", "......", "....67", "....AB"}},
        ClipCase{"rect target left top",
                 2,
                 {-1, -1},
                 {{0, 0}, {3, 2}},
                 {"567...", "9AB...", "......", "......", "......"}},
        ClipCase{"rect outside source",
                 2,
                 {0, 0},
                 {{4, 0}, {6, 2}},
                 {"......", "......", "......", "......", "......"}},
        ClipCase{
            "stretch left", 3, {-1, 0}, {}, {"123...", "567...", "9AB...", "......", "......"}},
        ClipCase{"stretch bottom right",
                 3,
                 {3, 3},
                 {},
                 {"......", "......", "......", "...012", "...456"}},
        ClipCase{
            "stretch outside", 3, {-4, 0}, {}, {"......", "......", "......", "......", "......"}}),
    [](const ::testing::TestParamInfo<ClipCase>& test) {
      // Test names take only letters, digits and underscores, so spaces in the case names become
      // underscores.
      std::string name = test.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(GraphicsTest, PastingAnImageOntoItselfReadsTheOriginal) {
  const ImageHandle image = NewImage(4, 1);
  SetDestImage(image);
  for (int x = 0; x < 4; ++x)
    DrawLineOrBox({x, 0}, {x, 0}, 0xFF000000u + static_cast<ColourArgb>(x + 1), LineKind::Line);
  // Pixels 0..2 must be read before any is overwritten: the row becomes 1, 1, 2, 3 rather than 1,
  // 1, 1, 1.
  PutImageRect(Point{1, 0}, image, image, Rect{{0, 0}, {2, 0}});
  EXPECT_EQ(GetPixel(image, 1, 0), 0xFF000001u);
  EXPECT_EQ(GetPixel(image, 2, 0), 0xFF000002u);
  EXPECT_EQ(GetPixel(image, 3, 0), 0xFF000003u);
}

TEST_F(GraphicsTest, SaleLineStretchPutsFirstAndLastRowsAndColumnsAtTheCorners) {
  // 350x99 text image: column x and row y coded in the pixel.
  const ImageHandle text = NewImage(350, 99);
  SetDestImage(text);
  for (int x = 0; x < 350; ++x)
    for (int y = 0; y < 99; ++y)
      DrawLineOrBox({x, y}, {x, y}, 0xFF000000u | static_cast<ColourArgb>(x << 8 | y),
                    LineKind::Line);
  SetDestImage(0);
  ClearScreen(kWhite);
  // Inclusive corners give 631 columns from 350 and 211 rows from 99, so each source column shows
  // once or twice.
  PutImageRect(Rect{{70, 70}, {700, 280}}, text);
  auto column = [](int x, int y) { return static_cast<int>(GetPixel(0, x, y) >> 8 & 0xFFFF); };
  auto row = [](int x, int y) { return static_cast<int>(GetPixel(0, x, y) & 0xFF); };
  EXPECT_EQ(column(70, 70), 0);
  EXPECT_EQ(row(70, 70), 0);
  EXPECT_EQ(column(700, 280), 349);
  EXPECT_EQ(row(700, 280), 98);
  // One pixel past each side of the rectangle stays white.
  EXPECT_EQ(GetPixel(0, 69, 70), kWhite);
  EXPECT_EQ(GetPixel(0, 701, 280), kWhite);
  EXPECT_EQ(GetPixel(0, 70, 69), kWhite);
  EXPECT_EQ(GetPixel(0, 700, 281), kWhite);
  // Every source column appears, in order, once or twice.
  std::vector<int> widths(350, 0);
  int previous = 0;
  for (int x = 70; x <= 700; ++x) {
    const int c = column(x, 150);
    EXPECT_GE(c, previous);
    previous = c;
    ++widths[c];
  }
  for (int w : widths) EXPECT_TRUE(w == 1 || w == 2);
  // The green text band of rows 0..15 lands at the top: y 70 to 103 or 104.
  EXPECT_EQ(row(400, 103), 15);
  EXPECT_EQ(row(400, 105), 16);
}
