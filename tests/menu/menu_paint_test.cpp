// Drop-down drawing on several builds of the bar: what an open drop-down shows, that closing it
// gives back every pixel, and that disabled items keep their own images.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/menu/menu_run_fixture.h"

namespace {

// Each case is one build of the bar. builtinFont true leaves MenuSetFont uncalled, so the build
// keeps its default font, and a negative shadow leaves MenuSetShadow uncalled.
struct PaintSettings {
  const char* name;
  bool builtinFont;
  int16_t indent;
  int16_t shadow;  // -1: the default
  int16_t dropGap;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PaintSettings& c, std::ostream* os) { *os << c.name; }

class MenuPaintTest : public MenuRunFixture, public ::testing::WithParamInterface<PaintSettings> {
 protected:
  // Replaces the fixture's build; SetUp calls it after painting the background and before the
  // snapshots. Each value is copied into a local int16_t because the setters take references and
  // may write a limited value back. The setters run before MenuInit so the build uses them, and
  // item 101 is disabled only afterwards.
  void BuildBar() override {
    const PaintSettings& p = GetParam();
    if (!p.builtinFont) {
      int16_t size = 15;
      MenuSetFont(kMenuTestFont, size);
    }
    int16_t indent = p.indent;
    MenuSetIndent(indent);
    if (p.shadow >= 0) {
      int16_t shadow = p.shadow;
      MenuSetShadow(shadow);
    }
    int16_t gap = p.dropGap;
    MenuSetDropGap(gap);
    MenuInit();
    ItemId id = 101;
    int16_t off = 0;
    MenuSetEnabled(id, off);
  }

  // True when the screen at (x, y) holds the image's pixels (clipped to the screen).
  static bool ScreenHolds(ImageHandle image, int x, int y) {
    const ImageHandle screen = GetScreenImage();
    for (int row = 0; row < GetImageHeight(image); ++row) {
      for (int col = 0; col < GetImageWidth(image); ++col) {
        // Pixels past the right or bottom edge are skipped, so an image reaching beyond the screen
        // (the "pastRightEdge" build) still matches on its visible part.
        if (x + col >= GetImageWidth(screen) || y + row >= GetImageHeight(screen)) continue;
        if (GetPixel(screen, x + col, y + row) != GetPixel(image, col, row)) return false;
      }
    }
    return true;
  }

  // Walks only a's width and height, so b must be at least as large as a.
  static bool ImagesDiffer(ImageHandle a, ImageHandle b) {
    for (int row = 0; row < GetImageHeight(a); ++row) {
      for (int col = 0; col < GetImageWidth(a); ++col) {
        if (GetPixel(a, col, row) != GetPixel(b, col, row)) return true;
      }
    }
    return false;
  }
};

TEST_P(MenuPaintTest, OpeningShowsTheDropDownAndClosingRestoresEveryPixel) {
  // Each menu is opened and closed twice. The title is repainted normal after each close because
  // baseline_ was taken with every title normal. The second opening must equal the first, so
  // whatever the first close leaves behind cannot change later drawing.
  for (int16_t m = 1; m <= MenuItems.UpperMenu(); ++m) {
    SCOPED_TRACE("menu " + std::to_string(m));
    MenuOpenDropDown(m);
    ExpectScreenShows({0, m, 0}, "open");
    const std::vector<ColourArgb> firstOpening = Snapshot();
    MenuCloseDropDown(m);
    MenuPaintTitle(m, TitleState::Normal);
    EXPECT_TRUE(Snapshot() == baseline_) << "the screen differs after closing";

    MenuOpenDropDown(m);
    EXPECT_TRUE(Snapshot() == firstOpening) << "a second opening looks different";
    MenuCloseDropDown(m);
    MenuPaintTitle(m, TitleState::Normal);
    EXPECT_TRUE(Snapshot() == baseline_) << "the screen differs after the second closing";
  }
}

TEST_P(MenuPaintTest, HighlightMovesWithTwoPastesAndClosingRemovesIt) {
  MenuOpenDropDown(2);
  MenuPaintItem(2, 1, ItemState::Highlighted);
  ExpectScreenShows({0, 2, 1}, "item 1 highlighted");
  // The old highlight is undone before the new one is drawn, so only item 3 may show lit.
  MenuPaintItem(2, 1, ItemState::Normal);
  MenuPaintItem(2, 3, ItemState::Highlighted);
  ExpectScreenShows({0, 2, 3}, "item 3 highlighted");
  MenuCloseDropDown(2);
  MenuPaintTitle(2, TitleState::Hover);
  ExpectScreenShows({2, 0, 0}, "closed, title hovered");
}

TEST_P(MenuPaintTest, DisabledItemHighlightedAndLeftShowsItsDisabledImages) {
  // Item (1, 1) has identifier 101, which BuildBar disabled. The item's X and Y are offsets from
  // its title's X and from the panel top.
  const MenuEntry& item = Item(1, 1);
  const int x = Title(1).X + item.X;
  const int y = PanelTop() + item.Y;
  // Without differing images, the checks below could not tell a disabled item from an enabled one.
  ASSERT_TRUE(ImagesDiffer(item.ImgNormal, item.ImgDisabled));
  ASSERT_TRUE(ImagesDiffer(item.ImgHover, item.ImgDisabledHover));

  MenuOpenDropDown(1);
  EXPECT_TRUE(ScreenHolds(item.ImgDisabled, x, y)) << "opened";
  MenuPaintItem(1, 1, ItemState::Highlighted);
  EXPECT_TRUE(ScreenHolds(item.ImgDisabledHover, x, y)) << "highlighted";
  MenuPaintItem(1, 1, ItemState::Normal);
  EXPECT_TRUE(ScreenHolds(item.ImgDisabled, x, y)) << "left";
  ExpectScreenShows({0, 1, 0}, "after leaving the disabled item");
}

TEST_P(MenuPaintTest, SavedAreaIsThePanelAndItsShadow) {
  const MenuEntry& t = Title(1);
  // The saved area covers the panel plus the shadow on both axes. In the "noShadow" build it
  // equals the panel.
  EXPECT_EQ(GetImageWidth(t.ImgUnder), PanelWidth(1) + MenuBarState.Shadow);
  EXPECT_EQ(GetImageHeight(t.ImgUnder), PanelHeight(1) + MenuBarState.Shadow);
}

// The lambda names each instance after its case, so the names must stay valid test-name
// characters. An indent of 700 pushes the titles past an 800-pixel-wide screen.
INSTANTIATE_TEST_SUITE_P(
    Builds, MenuPaintTest,
    ::testing::Values(PaintSettings{"mono15", false, 0, -1, 0},
                      PaintSettings{"builtin", true, 0, -1, 0},
                      PaintSettings{"noShadow", false, 0, 0, 0},
                      PaintSettings{"dropGap", false, 3, 8, 6},
                      // The drop-downs reach past the right edge, the last titles lie beyond it.
                      PaintSettings{"pastRightEdge", false, 700, -1, 0}),
    [](const ::testing::TestParamInfo<PaintSettings>& param) { return param.param.name; });

}  // namespace
