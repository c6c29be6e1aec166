// Tests of MenuInit as a whole: geometry of bar, titles, panels and items, the images it makes
// and keeps, what it gives back to the caller, and that a rebuild after a reset is identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/menu_internal.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/menu/menu_build_fixture.h"

namespace {

using MenuBuild = MenuBuildTest;

struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};

Size SizeOf(ImageHandle image) { return {GetImageWidth(image), GetImageHeight(image)}; }

TEST_F(MenuBuild, GeometryOfTheSystemMenusWithTheFifteenPixelFont) {
  BuildWithCourFont();
  ASSERT_TRUE(Errors().empty());
  const MenuBarRecord& s = MenuBarState;
  // With the 15-pixel font the bar is 23 pixels high. That same 23 is the item pitch behind every
  // panel height and item Y below.
  ASSERT_EQ(s.Height, 23);
  // Making a menu image the target makes MeasureStringWidth measure in the menu font, so the
  // expected widths use the same font as the build.
  SetDestImage(MenuItems(1, 0).ImgNormal);  // carries the menu font
  const char* captions[] = {"File", "Tools", "Links", "Help"};
  int x = 0;
  // Titles sit side by side from x = 0 with no indent set. Each X is the sum of the widths before
  // it, and each width is the caption without its "&" plus 20. TitlesWidth is the final sum.
  for (int m = 1; m <= 4; ++m) {
    const MenuEntry& t = MenuItems(m, 0);
    SCOPED_TRACE(captions[m - 1]);
    EXPECT_EQ(t.X, x);
    EXPECT_EQ(t.Width, MeasureStringWidth(captions[m - 1]) + 20);
    EXPECT_EQ(t.Y, 0);
    x += t.Width;
  }
  EXPECT_EQ(s.TitlesWidth, x);

  // File: widest text plus the shortcut column.
  int fileWidth = std::max({MeasureStringWidth("Full Screen"), MeasureStringWidth("Window Mode"),
                            MeasureStringWidth("Exit")}) +
                  20 + MeasureStringWidth("CTRL+Q") + 10;
  // No Tools item has a "#" shortcut, so this panel has no shortcut column and is only its widest
  // text plus 20.
  int toolsWidth = MeasureStringWidth("Check For Update") + 20;
  struct Panel {
    int m;
    int width;  // W(m)
    int items;
  };
  // Each case gives a menu number, its expected item width and its item count. Links has one item
  // and Help has two; the Help width is taken from "Tallowin Manual" alone.
  for (Panel p : {Panel{1, fileWidth, 3}, Panel{2, toolsWidth, 3},
                  Panel{3, MeasureStringWidth("ZELPA Chat") + 20, 1},
                  Panel{4, MeasureStringWidth("Tallowin Manual") + 20, 2}}) {
    SCOPED_TRACE(p.m);
    const MenuEntry& t = MenuItems(p.m, 0);
    // The panel is 4 pixels larger than the items in each direction, since items start at X = 2.
    // ImgUnder is a further 5 pixels larger each way.
    EXPECT_EQ(SizeOf(t.ImgPanel), (Size{p.width + 4, p.items * 23 + 4}));
    EXPECT_EQ(SizeOf(t.ImgUnder), (Size{p.width + 5 + 4, p.items * 23 + 5 + 4}));
    EXPECT_EQ(SizeOf(t.ImgNormal), (Size{t.Width, 23}));
    EXPECT_EQ(SizeOf(t.ImgHover), (Size{t.Width, 23}));
    EXPECT_EQ(SizeOf(t.ImgPressed), (Size{t.Width, 23}));
    // Handle 0 means no image: titles get no disabled images, and items get no pressed, panel or
    // under images.
    EXPECT_EQ(t.ImgDisabled, 0);
    EXPECT_EQ(t.ImgDisabledHover, 0);
    for (int i = 1; i <= p.items; ++i) {
      const MenuEntry& e = MenuItems(p.m, i);
      EXPECT_EQ(e.X, 2);
      // Items stack at a 23-pixel pitch from Y = 2. Item i lies at 2 + 23 * (i - 1).
      EXPECT_EQ(e.Y, 2 + 23 * (i - 1));
      EXPECT_EQ(e.Width, p.width);
      for (ImageHandle image : {e.ImgNormal, e.ImgHover, e.ImgDisabled, e.ImgDisabledHover}) {
        EXPECT_EQ(SizeOf(image), (Size{p.width, 23}));
      }
      EXPECT_EQ(e.ImgPressed, 0);
      EXPECT_EQ(e.ImgPanel, 0);
      EXPECT_EQ(e.ImgUnder, 0);
    }
  }
  // The worked example: three items of 23 pixels.
  EXPECT_EQ(GetImageHeight(MenuItems(1, 0).ImgPanel), 73);
  EXPECT_EQ((std::vector<int>{MenuItems(1, 1).Y, MenuItems(1, 2).Y, MenuItems(1, 3).Y}),
            (std::vector<int>{2, 25, 48}));
  // Bar images as wide as the screen that was the target.
  EXPECT_EQ(SizeOf(s.ImgBar), (Size{800, 23}));
  EXPECT_EQ(SizeOf(s.ImgUnderBar), (Size{800, 23}));
}

// With the built-in 8-pixel cells, "File" is 4 * 8 + 20 = 52 wide, so Tools starts at 7 + 52 = 59.
// TitlesWidth is 224, the titles alone: it does not include the indent.
TEST_F(MenuBuild, BarTakesTheWidthOfTheTargetAndTitlesStartAtTheIndent) {
  ImageHandle page = NewImage(805, 100);
  SetDestImage(page);
  int16_t indent = 7;
  MenuSetIndent(indent);
  BuildWithBuiltinFont();
  EXPECT_EQ(GetImageWidth(MenuBarState.ImgBar), 805);
  EXPECT_EQ(MenuItems(1, 0).X, 7);
  EXPECT_EQ(MenuItems(2, 0).X, 7 + 4 * 8 + 20);
  EXPECT_EQ(MenuBarState.TitlesWidth, (4 + 5 + 5 + 4) * 8 + 4 * 20);
}

// A 10-pixel bar is shorter than the 15-pixel font's text, so the centring offset is negative. The
// test name says the half pixel is dropped toward zero, so flooring would give one less.
TEST_F(MenuBuild, TextTopDropsTheFractionTowardZero) {
  MakeFolderWithCourFont();
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  int16_t height = 10;
  MenuSetBarHeight(height);
  MenuInit();
  EXPECT_EQ(MenuBarState.TextTop, -3);
}

// The kept images add up to 58: 2 bar images, 5 per title over 4 titles (20), and 4 per item over
// 9 items (36).
TEST_F(MenuBuild, MakesSixtyImagesAndKeepsFiftyEight) {
  MakeFolderWithCourFont();
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  int before = CountLiveImages();
  MenuInit();
  EXPECT_EQ(CountLiveImages() - before, 58);
  // The templates' handles stay but name no image; every other handle is live and distinct.
  const MenuBarRecord& s = MenuBarState;
  std::vector<ImageHandle> kept{s.ImgBar, s.ImgUnderBar};
  for (int m = 1; m <= 4; ++m) {
    const MenuEntry& t = MenuItems(m, 0);
    kept.insert(kept.end(), {t.ImgNormal, t.ImgHover, t.ImgPressed, t.ImgPanel, t.ImgUnder});
    // Id % 100 is the menu's item count, for example 103 gives the three File items.
    for (int i = 1; i <= t.Id % 100; ++i) {
      const MenuEntry& e = MenuItems(m, i);
      kept.insert(kept.end(), {e.ImgNormal, e.ImgHover, e.ImgDisabled, e.ImgDisabledHover});
    }
  }
  EXPECT_EQ(kept.size(), 58u);
  std::vector<ImageHandle> sorted = kept;
  std::sort(sorted.begin(), sorted.end());
  // After sorting, std::unique leaves the end in place only when no two handles are equal, so
  // every kept handle is distinct.
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_TRUE(Errors().empty());
  for (ImageHandle gone : {s.ImgBarHover, s.ImgBarPressed}) {
    EXPECT_NE(gone, 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), gone), 0);
    // A released handle records error 258 when it is read. These two reads account for the two
    // entries checked next.
    GetImageWidth(gone);
  }
  EXPECT_EQ(Errors(), (std::vector<int>{258, 258})) << "the templates are released";
}

// The build swaps the target and font while drawing. Afterwards the caller's page and its 20-pixel
// font must be current again, and the screen must keep the built-in font.
TEST_F(MenuBuild, GivesTheCallerBackItsTargetAndFont) {
  MakeFolderWithCourFont();
  FontHandle other = LoadFontFile("cour.ttf", 20);
  ImageHandle page = NewImage(640, 480);
  SetDestImage(page);
  SetImageFont(other);
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  MenuInit();
  EXPECT_EQ(GetDestImage(), page);
  EXPECT_EQ(GetImageFont(page), other);
  EXPECT_EQ(GetImageFont(kScreenImage), kBuiltinFont);
  // Every kept image has the menu font.
  EXPECT_EQ(GetImageFont(MenuBarState.ImgBar), MenuBarState.Font);
  EXPECT_EQ(GetImageFont(MenuItems(1, 3).ImgDisabled), MenuBarState.Font);
  EXPECT_TRUE(Errors().empty());
}

// Every image is drawn offscreen, so the top 40 rows of the cleared screen keep their colour.
TEST_F(MenuBuild, DrawsNothingOnTheScreen) {
  ImageHandle screen = GetScreenImage();
  SetDestImage(screen);
  ClearScreen(0xFF123456);
  BuildWithBuiltinFont();
  for (int y = 0; y < 40; ++y) {
    ASSERT_TRUE(RunIs(screen, {0, y}, {799, y}, 0xFF123456));
  }
}

// A title with no items gets Id 100, that is menu 1 with 0 items. Its panel is only the 4-pixel
// frame, and the frame's bottom row is in the deep shade.
TEST_F(MenuBuild, AMenuWithoutItemsHasAFourByFourPanel) {
  SetMenuDefinitionForTests("\"&Empty\",\"*\",\"!\",");
  BuildWithBuiltinFont();
  const MenuEntry& t = MenuItems(1, 0);
  EXPECT_EQ(t.Id, 100);
  EXPECT_EQ(SizeOf(t.ImgPanel), (Size{4, 4}));
  EXPECT_EQ(SizeOf(t.ImgUnder), (Size{9, 9}));
  EXPECT_TRUE(RunIs(t.ImgPanel, {0, 3}, {3, 3}, kMenuDeep));
  EXPECT_TRUE(Errors().empty());
}

// With no titles only the two bar images stay live. Rows 0 and 23 are plain grey across the full
// width.
TEST_F(MenuBuild, OnlyTheEndMarkStillPaintsTheEmptyBar) {
  SetMenuDefinitionForTests("\"!\",");
  int before = CountLiveImages();
  BuildWithBuiltinFont();
  EXPECT_EQ(CountLiveImages() - before, 2);
  EXPECT_TRUE(RunIs(MenuBarState.ImgBar, {0, 0}, {799, 0}, kMenuGrey));
  EXPECT_TRUE(RunIs(MenuBarState.ImgBar, {0, 23}, {799, 23}, kMenuGrey));
}

// Geometry and every pixel of every kept image of a build.
struct BuildPrint {
  // Geometry and pixels are kept apart. The numbers compare with a readable diff, while the large
  // pixel vector is compared through EXPECT_TRUE so a failure does not print it whole.
  std::vector<int> numbers;
  std::vector<ColourArgb> pixels;
  bool operator==(const BuildPrint&) const = default;
};

// Appends the width and height to numbers, then the pixels row by row.
void AddImage(BuildPrint& print, ImageHandle image) {
  int w = GetImageWidth(image);
  int h = GetImageHeight(image);
  print.numbers.insert(print.numbers.end(), {w, h});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) print.pixels.push_back(GetPixel(image, x, y));
  }
}

BuildPrint PrintOfBuild() {
  BuildPrint print;
  const MenuBarRecord& s = MenuBarState;
  print.numbers = {s.TitlesWidth, s.Height, s.TextTop, s.SetMask};
  AddImage(print, s.ImgBar);
  AddImage(print, s.ImgUnderBar);
  // The loop follows the built menus and their Id % 100 items, so the print covers exactly the
  // images the build kept.
  for (int m = 1; m <= MenuItems.UpperMenu(); ++m) {
    const MenuEntry& t = MenuItems(m, 0);
    print.numbers.insert(print.numbers.end(), {t.Id, t.X, t.Width, t.HotKeyX, t.HotKeyWidth});
    for (ImageHandle image : {t.ImgNormal, t.ImgHover, t.ImgPressed, t.ImgPanel, t.ImgUnder}) {
      AddImage(print, image);
    }
    for (int i = 1; i <= t.Id % 100; ++i) {
      const MenuEntry& e = MenuItems(m, i);
      print.numbers.insert(print.numbers.end(),
                           {e.Id, e.X, e.Y, e.Width, e.HotKeyX, e.HotKeyWidth, e.Separator});
      for (ImageHandle image : {e.ImgNormal, e.ImgHover, e.ImgDisabled, e.ImgDisabledHover}) {
        AddImage(print, image);
      }
    }
  }
  return print;
}

// MenuResetState plus FreeOffscreenImages is the reset used between builds. The rebuild must end
// with the same live image count and an identical print.
TEST_F(MenuBuild, ASecondBuildAfterAResetIsIdentical) {
  BuildWithCourFont();
  BuildPrint first = PrintOfBuild();
  int live = CountLiveImages();
  MenuResetState();
  FreeOffscreenImages();
  // The font is set again before MenuInit, as a fresh build would do. The font file is still in
  // place because folder_ lives until TearDown.
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  MenuInit();
  EXPECT_EQ(CountLiveImages(), live);
  BuildPrint second = PrintOfBuild();
  EXPECT_EQ(first.numbers, second.numbers);
  EXPECT_TRUE(first.pixels == second.pixels);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
