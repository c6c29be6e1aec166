// Pixel tests of the rendered images: title states, panel frames, separators, item states,
// button-style items and the shortcut column, against the worked examples and against the same
// text drawn directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "menu/menu_internal.h"
#include "menu/menu_shades.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/menu/menu_build_fixture.h"

namespace {

using MenuImages = MenuBuildTest;

constexpr ColourArgb kDisabledGrey = 0xFF808080;
constexpr ColourArgb kDarkBlue = 0xFF0A246A;

// A reference image of the given size in the menu font, cleared to a colour, with an inner box.
ImageHandle Reference(int w, int h, ColourArgb back) {
  ImageHandle image = NewImage(w, h);
  SetDestImage(image);
  SetImageFont(MenuBarState.Font);
  SetTextBackgroundMode(TextBackground::Keep);
  ClearScreen(back);
  return image;
}

void Text(int x, int y, const std::string& text, ColourArgb colour) {
  SetDrawColors(colour);
  DrawStringAt(x, y, text);
}

void Underline(int x, int y, int length, ColourArgb colour) {
  DrawLineOrBox({x, y}, {x + length, y}, colour, LineKind::Line);
}

// Title checks for a font: where the text top and the underline lie, and the bevel rows.
struct TitleCase {
  const char* name;
  bool builtin;
  int textTop;
  int underline;
};

TEST_F(MenuImages, TitleImagesInTheirThreeStates) {
  const TitleCase cases[] = {{"15-pixel font", false, 4, 18}, {"built-in font", true, 4, 19}};
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The application's reset; the bar takes the width of the screen again.
    MenuResetState();
    FreeOffscreenImages();
    SetDestImage(kScreenImage);
    if (c.builtin) {
      BuildWithBuiltinFont();
    } else {
      BuildWithCourFont();
    }
    ASSERT_TRUE(Errors().empty());
    const MenuEntry& t = MenuItems(2, 0);  // Tools
    const int w = t.Width;
    const int h = MenuBarState.Height;

    ImageHandle normal = Reference(w, h, kMenuGrey);
    Text(10, c.textTop, "Tools", kMenuBlack);
    Underline(10 + t.HotKeyX, c.underline, t.HotKeyWidth, kMenuBlack);
    EXPECT_TRUE(SameImage(t.ImgNormal, normal)) << "normal";

    // Hover: the text in place, a raised bevel on rows 1 and h-2.
    ImageHandle hover = Reference(w, h, kMenuGrey);
    Text(10, c.textTop, "Tools", kMenuBlack);
    Underline(10 + t.HotKeyX, c.underline, t.HotKeyWidth, kMenuBlack);
    DrawLineOrBox({0, h - 3}, {0, 1}, kMenuWhite, LineKind::Line);
    DrawLineOrBox({0, 1}, {w - 2, 1}, kMenuWhite, LineKind::Line);
    DrawLineOrBox({0, h - 2}, {w - 1, h - 2}, kMenuDark, LineKind::Line);
    DrawLineOrBox({w - 1, h - 2}, {w - 1, 1}, kMenuDark, LineKind::Line);
    EXPECT_TRUE(SameImage(t.ImgHover, hover)) << "hover";
    EXPECT_TRUE(RunIs(t.ImgHover, {0, 0}, {w - 1, 0}, kMenuGrey));
    EXPECT_TRUE(RunIs(t.ImgHover, {0, h - 1}, {w - 1, h - 1}, kMenuGrey));
    EXPECT_TRUE(RunIs(t.ImgHover, {0, 1}, {w - 2, 1}, kMenuWhite));
    EXPECT_TRUE(RunIs(t.ImgHover, {0, 1}, {0, h - 3}, kMenuWhite));
    EXPECT_TRUE(RunIs(t.ImgHover, {0, h - 2}, {w - 1, h - 2}, kMenuDark));
    EXPECT_TRUE(RunIs(t.ImgHover, {w - 1, h - 2}, {w - 1, 1}, kMenuDark));

    // Pressed: sunken, text one pixel right and down.
    ImageHandle pressed = Reference(w, h, kMenuGrey);
    Text(11, c.textTop + 1, "Tools", kMenuBlack);
    Underline(11 + t.HotKeyX, c.underline + 1, t.HotKeyWidth, kMenuBlack);
    DrawLineOrBox({0, h - 3}, {0, 1}, kMenuDark, LineKind::Line);
    DrawLineOrBox({0, 1}, {w - 2, 1}, kMenuDark, LineKind::Line);
    DrawLineOrBox({0, h - 2}, {w - 1, h - 2}, kMenuWhite, LineKind::Line);
    DrawLineOrBox({w - 1, h - 2}, {w - 1, 1}, kMenuWhite, LineKind::Line);
    EXPECT_TRUE(SameImage(t.ImgPressed, pressed)) << "pressed";

    // The underline itself, in black, under the hot letter.
    EXPECT_TRUE(
        RunIs(t.ImgNormal, {10, c.underline}, {10 + t.HotKeyWidth, c.underline}, kMenuBlack));
    EXPECT_EQ(GetPixel(t.ImgNormal, 10 + t.HotKeyWidth + 1, c.underline), kMenuGrey);
    // The bar carries every title in its normal state.
    ImageHandle cut = NewImage(w, h);
    PutImageRect({0, 0}, MenuBarState.ImgBar, cut, Rect{{t.X, 0}, {t.X + w - 1, h - 1}});
    EXPECT_TRUE(SameImage(cut, t.ImgNormal)) << "bar";
  }
}

TEST_F(MenuImages, FlatTitlesAndABevelledBar) {
  MakeFolderWithCourFont();
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  int16_t bar = -1, panel = -1, title = 0, item = 0;
  MenuSetStyle3D(bar, panel, title, item);
  ColourArgb text = kMenuBlack, back = kMenuGrey, hover = 0xFF8080FF, press = 0xFF40C040;
  ColourArgb text2 = text, text3 = text;
  MenuSetBarColors(text, text2, text3, back, hover, press);
  MenuInit();
  const MenuEntry& t = MenuItems(2, 0);  // away from the bar's left edge
  const int w = t.Width;
  // The bar's bevel in the shades of BarBack; the title images take theirs from the template.
  EXPECT_TRUE(RunIs(MenuBarState.ImgBar, {0, 0}, {798, 0}, kMenuWhite));
  EXPECT_TRUE(RunIs(MenuBarState.ImgBar, {0, 22}, {799, 22}, kMenuDark));
  EXPECT_TRUE(RunIs(t.ImgHover, {0, 0}, {w - 1, 0}, MenuLightShade(hover)));
  EXPECT_TRUE(RunIs(t.ImgHover, {0, 22}, {w - 1, 22}, MenuDarkShade(hover)));
  EXPECT_TRUE(RunIs(t.ImgHover, {0, 1}, {w - 1, 1}, kMenuGrey)) << "no title bevel";
  EXPECT_TRUE(RunIs(t.ImgHover, {0, 2}, {w - 1, 2}, hover));
  // Title3D 0: the pressed text does not move and has no bevel of its own.
  ImageHandle want = Reference(w, 23, kMenuGrey);
  DrawLineOrBox({0, 0}, {w - 1, 0}, MenuLightShade(press), LineKind::Line);
  DrawLineOrBox({0, 22}, {w - 1, 22}, MenuDarkShade(press), LineKind::Line);
  DrawLineOrBox({0, 2}, {w - 1, 20}, press, LineKind::FilledBox);
  Text(10, 4, "Tools", kMenuBlack);
  Underline(10 + t.HotKeyX, 18, t.HotKeyWidth, kMenuBlack);
  EXPECT_TRUE(SameImage(t.ImgPressed, want));
}

TEST_F(MenuImages, ShadeArithmetic) {
  EXPECT_EQ(MenuLightShade(PackRgb32(127, 128, 255)), PackRgb32(254, 255, 255));
  EXPECT_EQ(MenuDarkShade(PackRgb32(255, 1, 212)), PackRgb32(127, 0, 106));
  EXPECT_EQ(MenuDeepShade(PackRgb32(255, 1, 212)), PackRgb32(63, 0, 53));
  EXPECT_EQ(MenuLightShade(kDarkBlue), PackRgb32(20, 72, 212));
  EXPECT_EQ(MenuDarkShade(kDarkBlue), PackRgb32(5, 18, 53));
}

TEST_F(MenuImages, ThreeDimensionalPanelFrame) {
  BuildWithCourFont();
  ImageHandle p = MenuItems(4, 0).ImgPanel;
  const int w = GetImageWidth(p);
  const int h = GetImageHeight(p);
  EXPECT_TRUE(RunIs(p, {0, 0}, {w - 2, 0}, kMenuGrey));
  EXPECT_TRUE(RunIs(p, {0, 0}, {0, h - 2}, kMenuGrey));
  EXPECT_TRUE(RunIs(p, {1, 1}, {w - 3, 1}, kMenuWhite));
  EXPECT_TRUE(RunIs(p, {1, 1}, {1, h - 3}, kMenuWhite));
  EXPECT_TRUE(RunIs(p, {1, h - 2}, {w - 2, h - 2}, kMenuDark));
  EXPECT_TRUE(RunIs(p, {w - 2, 1}, {w - 2, h - 2}, kMenuDark));
  EXPECT_TRUE(RunIs(p, {0, h - 1}, {w - 1, h - 1}, kMenuDeep));
  EXPECT_TRUE(RunIs(p, {w - 1, 0}, {w - 1, h - 1}, kMenuDeep));
  // The items fill the inside.
  EXPECT_TRUE(RunIs(p, {2, 2}, {w - 3, 2}, kMenuGrey));
}

TEST_F(MenuImages, FlatPanelFrameAndFlatSeparator) {
  MakeFolderWithCourFont();
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  int16_t bar = 0, panel = 0, title = -1, item = 0;
  MenuSetStyle3D(bar, panel, title, item);
  MenuInit();
  ImageHandle p = MenuItems(1, 0).ImgPanel;
  const int w = GetImageWidth(p);
  const int h = GetImageHeight(p);
  for (int y : {0, 1, h - 2, h - 1}) EXPECT_TRUE(RunIs(p, {0, y}, {w - 1, y}, kMenuDark)) << y;
  for (int x : {0, 1, w - 2, w - 1}) EXPECT_TRUE(RunIs(p, {x, 0}, {x, h - 1}, kMenuDark)) << x;
  EXPECT_EQ(GetPixel(p, 2, 2), kMenuGrey);
  // Flat separator: dark above dark.
  const int W = GetImageWidth(MenuItems(1, 1).ImgNormal);
  EXPECT_TRUE(RunIs(p, {3, 47}, {W, 47}, kMenuDark));
  EXPECT_TRUE(RunIs(p, {3, 48}, {W, 48}, kMenuDark));
  // No embossed copy and no shift: the disabled text stands where the normal text does.
  const MenuEntry& e = MenuItems(1, 1);
  ImageHandle want = Reference(W, 23, kMenuGrey);
  Text(10, 4, "Full Screen", kDisabledGrey);
  Underline(10 + e.HotKeyX, 18, e.HotKeyWidth, kDisabledGrey);
  EXPECT_TRUE(SameImage(e.ImgDisabled, want));
}

TEST_F(MenuImages, SeparatorRowsOfTheFilePanel) {
  BuildWithCourFont();
  ImageHandle p = MenuItems(1, 0).ImgPanel;
  const int W = GetImageWidth(MenuItems(1, 1).ImgNormal);
  EXPECT_TRUE(RunIs(p, {3, 47}, {W, 47}, kMenuDark));
  EXPECT_TRUE(RunIs(p, {3, 48}, {W, 48}, kMenuWhite));
  for (Point end : {Point{2, 47}, Point{W + 1, 47}, Point{2, 48}, Point{W + 1, 48}}) {
    EXPECT_EQ(GetPixel(p, end.x, end.y), kMenuGrey) << end.x << "," << end.y;
  }
  // Every state image of item 2 has the upper row, every one of item 3 the lower row.
  const MenuEntry& above = MenuItems(1, 2);
  const MenuEntry& below = MenuItems(1, 3);
  for (ImageHandle image :
       {above.ImgNormal, above.ImgHover, above.ImgDisabled, above.ImgDisabledHover}) {
    EXPECT_TRUE(RunIs(image, {1, 22}, {W - 2, 22}, kMenuDark));
  }
  for (ImageHandle image :
       {below.ImgNormal, below.ImgHover, below.ImgDisabled, below.ImgDisabledHover}) {
    EXPECT_TRUE(RunIs(image, {1, 0}, {W - 2, 0}, kMenuWhite));
    EXPECT_EQ(GetPixel(image, 0, 0), kMenuGrey);
  }
  // The first item's top row and the last item's bottom row stay plain.
  EXPECT_TRUE(RunIs(MenuItems(1, 1).ImgNormal, {0, 0}, {W - 1, 0}, kMenuGrey));
  EXPECT_TRUE(RunIs(below.ImgNormal, {0, 22}, {W - 1, 22}, kMenuGrey));
  // The panel holds each item's normal image.
  for (int i = 1; i <= 3; ++i) {
    const MenuEntry& e = MenuItems(1, i);
    ImageHandle cut = NewImage(W, 23);
    PutImageRect({0, 0}, p, cut, Rect{{e.X, e.Y}, {e.X + W - 1, e.Y + 22}});
    EXPECT_TRUE(SameImage(cut, e.ImgNormal)) << i;
  }
}

TEST_F(MenuImages, FlatItemStates) {
  BuildWithCourFont();
  const MenuEntry& e = MenuItems(1, 1);  // Full Screen, hot letter S
  const int W = GetImageWidth(e.ImgNormal);
  const int x = 10 + e.HotKeyX;

  ImageHandle normal = Reference(W, 23, kMenuGrey);
  Text(10, 4, "Full Screen", kMenuBlack);
  Underline(x, 18, e.HotKeyWidth, kMenuBlack);
  EXPECT_TRUE(SameImage(e.ImgNormal, normal)) << "normal";

  ImageHandle hover = Reference(W, 23, kMenuGrey);
  DrawLineOrBox({1, 1}, {W - 2, 21}, kDarkBlue, LineKind::FilledBox);
  Text(10, 4, "Full Screen", kMenuWhite);
  Underline(x, 18, e.HotKeyWidth, kMenuWhite);
  EXPECT_TRUE(SameImage(e.ImgHover, hover)) << "highlighted";

  // Disabled: the white copy at (12,6) under the grey text at (11,5).
  ImageHandle disabled = Reference(W, 23, kMenuGrey);
  Text(12, 6, "Full Screen", kMenuWhite);
  Text(11, 5, "Full Screen", kDisabledGrey);
  Underline(x + 2, 20, e.HotKeyWidth, kMenuWhite);
  Underline(x + 1, 19, e.HotKeyWidth, kDisabledGrey);
  EXPECT_TRUE(SameImage(e.ImgDisabled, disabled)) << "disabled";

  ImageHandle disabledHover = Reference(W, 23, kMenuGrey);
  DrawLineOrBox({1, 1}, {W - 2, 21}, kDarkBlue, LineKind::FilledBox);
  Text(11, 5, "Full Screen", kDisabledGrey);
  Underline(x + 1, 19, e.HotKeyWidth, kDisabledGrey);
  EXPECT_TRUE(SameImage(e.ImgDisabledHover, disabledHover)) << "disabled highlighted";
}

TEST_F(MenuImages, ShortcutEndsPaddingPixelsBeforeTheRightEdge) {
  BuildWithCourFont();
  const MenuEntry& e = MenuItems(1, 3);  // Exit, CTRL+Q
  const int W = GetImageWidth(e.ImgNormal);
  const int xr = W - 1;
  ImageHandle want = Reference(W, 23, kMenuGrey);
  const int w = MeasureStringWidth("CTRL+Q");
  Text(10, 4, "Exit", kMenuBlack);
  Text(xr - w - 10, 4, "CTRL+Q", kMenuBlack);
  Underline(10 + e.HotKeyX, 18, e.HotKeyWidth, kMenuBlack);
  DrawLineOrBox({1, 0}, {xr - 1, 0}, kMenuWhite, LineKind::Line);
  EXPECT_TRUE(SameImage(e.ImgNormal, want));
  // No ink right of the measured text's last column, xr - Padding - 1.
  int rightmost = -1;
  for (int y = 1; y < 22; ++y) {
    for (int x = 0; x < W; ++x) {
      if (GetPixel(e.ImgNormal, x, y) != kMenuGrey && x > rightmost) rightmost = x;
    }
  }
  EXPECT_LE(rightmost, xr - 10 - 1);
  EXPECT_GE(rightmost, xr - 10 - 4);
  // Items without a shortcut show none.
  EXPECT_EQ(MenuItems(1, 1).ShortcutCode, 0);
}

TEST_F(MenuImages, ButtonItemsAreBevelledAndHaveNoSeparatorRows) {
  MakeFolderWithCourFont();
  int16_t size = 15;
  MenuSetFont("cour.ttf", size);
  int16_t bar = 0, panel = -1, title = -1, item = -1;
  MenuSetStyle3D(bar, panel, title, item);
  MenuInit();
  const MenuEntry& e = MenuItems(1, 3);  // would carry a separator
  const int W = GetImageWidth(e.ImgNormal);
  const int xr = W - 1;
  const int yb = 22;
  // Raised normal image.
  EXPECT_TRUE(RunIs(e.ImgNormal, {0, yb - 1}, {0, 0}, kMenuWhite));
  EXPECT_TRUE(RunIs(e.ImgNormal, {0, 0}, {xr - 1, 0}, kMenuWhite));
  EXPECT_TRUE(RunIs(e.ImgNormal, {0, yb}, {xr, yb}, kMenuDark));
  EXPECT_TRUE(RunIs(e.ImgNormal, {xr, yb}, {xr, 0}, kMenuDark));
  // Sunken highlighted and disabled images (button colours: all grey backgrounds).
  for (ImageHandle image : {e.ImgHover, e.ImgDisabled, e.ImgDisabledHover}) {
    EXPECT_TRUE(RunIs(image, {0, yb - 1}, {0, 0}, kMenuDark));
    EXPECT_TRUE(RunIs(image, {0, 0}, {xr - 1, 0}, kMenuDark));
    EXPECT_TRUE(RunIs(image, {0, yb}, {xr, yb}, kMenuWhite));
    EXPECT_TRUE(RunIs(image, {xr, yb}, {xr, 0}, kMenuWhite));
  }
  // The highlighted text moves one pixel right and down.
  ImageHandle want = Reference(W, 23, kMenuGrey);
  Text(11, 5, "Exit", kMenuBlack);
  Text(xr - MeasureStringWidth("CTRL+Q") - 10 + 1, 5, "CTRL+Q", kMenuBlack);
  Underline(11 + e.HotKeyX, 19, e.HotKeyWidth, kMenuBlack);
  MenuDrawSunkenBevel(0, 0, xr, yb, kMenuGrey);
  EXPECT_TRUE(SameImage(e.ImgHover, want));
  // Item 2 keeps its own raised bottom row; no separator went into it.
  EXPECT_TRUE(RunIs(MenuItems(1, 2).ImgNormal, {0, yb}, {xr, yb}, kMenuDark));
  EXPECT_TRUE(RunIs(MenuItems(1, 2).ImgHover, {0, yb}, {xr, yb}, kMenuWhite));
}

// Not a check: writes the bar and panel images as PNG files for a person to look at, when
// MENU_PNG_DIR names a folder.
TEST_F(MenuImages, SavePicturesForALook) {
  const char* dir = std::getenv("MENU_PNG_DIR");
  if (dir == nullptr) GTEST_SKIP() << "MENU_PNG_DIR not set";
  for (bool builtin : {false, true}) {
    MenuResetState();
    FreeOffscreenImages();
    SetDestImage(kScreenImage);
    if (builtin) {
      BuildWithBuiltinFont();
    } else {
      BuildWithCourFont();
    }
    std::string prefix = std::string(dir) + (builtin ? "/builtin_" : "/cour15_");
    EXPECT_TRUE(SaveImagePng(MenuBarState.ImgBar, prefix + "bar.png"));
    for (int m = 1; m <= MenuItems.UpperMenu(); ++m) {
      const MenuEntry& t = MenuItems(m, 0);
      std::string n = std::to_string(m);
      EXPECT_TRUE(SaveImagePng(t.ImgPanel, prefix + "panel" + n + ".png"));
      EXPECT_TRUE(SaveImagePng(t.ImgHover, prefix + "title" + n + "_hover.png"));
      EXPECT_TRUE(SaveImagePng(t.ImgPressed, prefix + "title" + n + "_pressed.png"));
      for (int i = 1; i <= t.Id % 100; ++i) {
        const MenuEntry& e = MenuItems(m, i);
        std::string ni = n + "_" + std::to_string(i);
        EXPECT_TRUE(SaveImagePng(e.ImgHover, prefix + "item" + ni + "_hover.png"));
        EXPECT_TRUE(SaveImagePng(e.ImgDisabled, prefix + "item" + ni + "_disabled.png"));
      }
    }
  }
}

}  // namespace
