// Tests of the menu bar's setters, defaults, MenuSetEnabled and the queries.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu/menu_internal.h"
#include "platform/base/errors.h"
#include "platform/images/graphics.h"
#include "platform/text/text.h"
#include "tests/menu/menu_build_fixture.h"

namespace {

using MenuSettingsTest = MenuBuildTest;

// Describes one setter. It names the record field the setter writes, its bit in SetMask, the value
// passed in, and the value expected both stored and written back.
struct LimitCase {
  const char* name;
  void (*setter)(int16_t&);
  int16_t MenuBarRecord::*field;
  int16_t bit;
  int16_t given;
  int16_t stored;
};

// Heights below 10 become 10. Negative padding, indent and shadow become 0. The text offset,
// underline offset and drop gap keep negative values. Each setter has its own power-of-two bit,
// from 16 up to 1024.
const LimitCase kLimitCases[] = {
    {"height 5", MenuSetBarHeight, &MenuBarRecord::Height, 16, 5, 10},
    {"height 9", MenuSetBarHeight, &MenuBarRecord::Height, 16, 9, 10},
    {"height 10", MenuSetBarHeight, &MenuBarRecord::Height, 16, 10, 10},
    {"height 300", MenuSetBarHeight, &MenuBarRecord::Height, 16, 300, 300},
    {"padding -3", MenuSetPadding, &MenuBarRecord::Padding, 32, -3, 0},
    {"padding 0", MenuSetPadding, &MenuBarRecord::Padding, 32, 0, 0},
    {"indent -3", MenuSetIndent, &MenuBarRecord::Indent, 64, -3, 0},
    {"indent 7", MenuSetIndent, &MenuBarRecord::Indent, 64, 7, 7},
    {"text offset -3", MenuSetTextOffset, &MenuBarRecord::TextAdjust, 128, -3, -3},
    {"underline offset -3", MenuSetUnderlineOffset, &MenuBarRecord::UnderlineAdjust, 256, -3, -3},
    {"drop gap -3", MenuSetDropGap, &MenuBarRecord::DropGap, 512, -3, -3},
    {"shadow -3", MenuSetShadow, &MenuBarRecord::Shadow, 1024, -3, 0},
    {"shadow 5", MenuSetShadow, &MenuBarRecord::Shadow, 1024, 5, 5},
};

TEST_F(MenuSettingsTest, SettersLimitStoreWriteBackAndMarkTheirBitOnce) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset, so SetMask must end up holding exactly this setter's bit.
    MenuResetState();
    int16_t value = c.given;
    c.setter(value);
    EXPECT_EQ(value, c.stored) << "written back";
    EXPECT_EQ(MenuBarState.*c.field, c.stored);
    EXPECT_EQ(MenuBarState.SetMask, c.bit);
    value = c.given;
    // Calling the same setter again must leave the mask unchanged: the bit is set, not added to.
    c.setter(value);
    EXPECT_EQ(MenuBarState.SetMask, c.bit) << "a second call adds nothing";
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenuSettingsTest, ColourAndStyleSettersStoreInArgumentOrder) {
  ColourArgb bar[6] = {1, 2, 3, 4, 5, 6};
  MenuSetBarColors(bar[0], bar[1], bar[2], bar[3], bar[4], bar[5]);
  const MenuBarRecord& s = MenuBarState;
  EXPECT_EQ((std::vector<ColourArgb>{s.TitleText, s.TitleTextHover, s.TitleTextPressed, s.BarBack,
                                     s.TitleBackHover, s.TitleBackPressed}),
            (std::vector<ColourArgb>{1, 2, 3, 4, 5, 6}));
  ColourArgb item[8] = {11, 12, 13, 14, 15, 16, 17, 18};
  MenuSetItemColors(item[0], item[1], item[2], item[3], item[4], item[5], item[6], item[7]);
  EXPECT_EQ(
      (std::vector<ColourArgb>{s.ItemText, s.ItemTextHover, s.DisabledText, s.DisabledTextHover,
                               s.ItemBack, s.ItemBackHover, s.DisabledBack, s.DisabledBackHover}),
      (std::vector<ColourArgb>{11, 12, 13, 14, 15, 16, 17, 18}));
  // The 3D values are stored as given, negatives and 7 included, with no limiting.
  int16_t bar3D = 2, panel3D = -3, title3D = 0, item3D = 7;
  MenuSetStyle3D(bar3D, panel3D, title3D, item3D);
  EXPECT_EQ((std::vector<int>{s.Bar3D, s.Panel3D, s.Title3D, s.Item3D}),
            (std::vector<int>{2, -3, 0, 7}));
  // The three setters above together set the bits 2, 4 and 8.
  EXPECT_EQ(s.SetMask, 2 + 4 + 8);
}

TEST_F(MenuSettingsTest, SetFontLoadsAnExistingFileAtALimitedSize) {
  MakeFolderWithCourFont();
  int16_t size = 0;
  MenuSetFont("cour.ttf", size);
  // A size of 0 is limited to 1 and written back to the caller.
  EXPECT_EQ(size, 1);
  ASSERT_GT(MenuBarState.Font, 0);
  EXPECT_NE(MenuBarState.Font, kBuiltinFont);
  EXPECT_EQ(GetFontHeight(MenuBarState.Font), 1);
  EXPECT_EQ(MenuBarState.SetMask, 1);
}

TEST_F(MenuSettingsTest, SetFontFallsBackToTheScreenFontForAMissingFileOrAFolder) {
  MakeFolderWithCourFont();
  std::filesystem::create_directory("folder.ttf");
  for (const char* name : {"missing.ttf", "folder.ttf"}) {
    SCOPED_TRACE(name);
    MenuResetState();
    // Presetting 999 proves the fallback overwrites whatever font was there before.
    MenuBarState.Font = 999;
    int16_t size = 15;
    MenuSetFont(name, size);
    EXPECT_EQ(MenuBarState.Font, GetImageFont(kScreenImage));
    EXPECT_EQ(MenuBarState.Font, kBuiltinFont);
    // The font bit is set even on fallback, and no error is reported.
    EXPECT_EQ(MenuBarState.SetMask, 1);
  }
  EXPECT_TRUE(Errors().empty());
}

// A file that is there but no usable font: one report, at the caller's line, on the first build
// only; every build then takes the screen's font, as for a missing file.
TEST_F(MenuSettingsTest, SetFontReportsAnUnusableFileOnceAndTakesTheScreenFont) {
  MakeFolderWithCourFont();
  folder_->Write("empty.ttf", "");
  // An empty file and a real font at height 2049 are both unusable here.
  for (auto [name, height] : {std::pair{"empty.ttf", 15}, {"cour.ttf", 2049}}) {
    SCOPED_TRACE(name);
    recorder_->errors.clear();
    int line = 0;
    for (int build = 1; build <= 3; ++build) {
      MenuResetState();
      // Each round frees the offscreen images and resets the state, so each of the three rounds is
      // a full fresh build.
      FreeOffscreenImages();
      int16_t size = static_cast<int16_t>(height);
      // Records the line of the MenuSetFont call below, where the single report must point.
      line = __LINE__ + 1;
      MenuSetFont(name, size);
      EXPECT_EQ(MenuBarState.Font, kBuiltinFont);
      EXPECT_EQ(MenuBarState.SetMask, 1);
      MenuInit();
      // The fallback gives the same height, 24, that the builtin font gives by default.
      EXPECT_EQ(MenuBarState.Height, 24);
    }
    // Three builds produce only one report.
    ASSERT_EQ(Errors(), std::vector<int>({kErrInvalidHandle}));
    EXPECT_EQ(recorder_->errors[0].line, line);
    EXPECT_TRUE(recorder_->errors[0].file.ends_with("menu_settings_test.cpp"));
  }
}

TEST_F(MenuSettingsTest, DefaultsWithTheBuiltinFont) {
  BuildWithBuiltinFont();
  const MenuBarRecord& s = MenuBarState;
  EXPECT_EQ(s.Font, kBuiltinFont);
  EXPECT_EQ(s.Height, 24);
  EXPECT_EQ(s.TextTop, 3);
  // 2046 is every bit from 2 through 1024, that is 2047 without the font's bit 1.
  EXPECT_EQ(s.SetMask, 2046) << "the font's bit stays clear";
  EXPECT_EQ(
      (std::vector<int>{s.Padding, s.Indent, s.TextAdjust, s.UnderlineAdjust, s.DropGap, s.Shadow}),
      (std::vector<int>{10, 0, 1, -1, 0, 5}));
  EXPECT_EQ((std::vector<int>{s.Bar3D, s.Panel3D, s.Title3D, s.Item3D}),
            (std::vector<int>{0, -1, -1, 0}));
  EXPECT_EQ((std::vector<ColourArgb>{s.TitleText, s.TitleTextHover, s.TitleTextPressed, s.BarBack,
                                     s.TitleBackHover, s.TitleBackPressed}),
            (std::vector<ColourArgb>{kMenuBlack, kMenuBlack, kMenuBlack, kMenuGrey, kMenuGrey,
                                     kMenuGrey}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenuSettingsTest, DefaultsWithTheFifteenPixelFont) {
  BuildWithCourFont();
  EXPECT_EQ(GetFontHeight(MenuBarState.Font), 15);
  // The 15-pixel font gives a bar one pixel shorter than the builtin font's 24. The mask is 2047
  // because the font's bit is set too.
  EXPECT_EQ(MenuBarState.Height, 23);
  EXPECT_EQ(MenuBarState.TextTop, 3);
  EXPECT_EQ(MenuBarState.SetMask, 2047);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenuSettingsTest, OnePixelFontGetsTheHeightLimit) {
  MakeFolderWithCourFont();
  int16_t size = 1;
  MenuSetFont("cour.ttf", size);
  MenuApplyDefaults();
  // Even a one-pixel font gets a bar height of at least 10, the same limit MenuSetBarHeight
  // applies.
  EXPECT_EQ(MenuBarState.Height, 10);
}

TEST_F(MenuSettingsTest, FontBitClearTakesTheScreenFontAgainOnTheNextBuild) {
  BuildWithBuiltinFont();
  // With the font bit clear, MenuApplyDefaults must replace this bogus handle with the builtin
  // font.
  MenuBarState.Font = 12345;
  int16_t padding = 4;
  MenuSetPadding(padding);
  MenuApplyDefaults();
  EXPECT_EQ(MenuBarState.Font, kBuiltinFont);
  EXPECT_EQ(MenuBarState.Padding, 4) << "a made setting survives";
}

struct ColourSetCase {
  const char* name;
  bool setStyle;
  bool setItemColours;
  ColourArgb itemTextHover;
  ColourArgb itemBackHover;
  ColourArgb disabledBackHover;
};

// The hover defaults depend on whether the style sets Item3D on (-1). Colours given through
// MenuSetItemColors are never replaced.
TEST_F(MenuSettingsTest, ItemColourDefaultsFollowItem3D) {
  const ColourSetCase cases[] = {
      {"no style: flat set", false, false, 0xFFFFFFFF, 0xFF0A246A, 0xFF0A246A},
      {"Item3D on: button set", true, false, 0xFF000000, 0xFFD4D0C8, 0xFFD4D0C8},
      {"given colours kept", true, true, 21, 25, 27},
  };
  for (const ColourSetCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuResetState();
    if (c.setStyle) {
      int16_t bar = 0, panel = -1, title = -1, item = -1;
      MenuSetStyle3D(bar, panel, title, item);
    }
    if (c.setItemColours) {
      ColourArgb v[8] = {20, 21, 22, 23, 24, 25, 26, 27};
      MenuSetItemColors(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    }
    MenuApplyDefaults();
    const MenuBarRecord& s = MenuBarState;
    EXPECT_EQ(s.ItemTextHover, c.itemTextHover);
    EXPECT_EQ(s.ItemBackHover, c.itemBackHover);
    EXPECT_EQ(s.DisabledBackHover, c.disabledBackHover);
    // The non-hover defaults are the same whether or not a style was set.
    if (!c.setItemColours) {
      EXPECT_EQ(
          (std::vector<ColourArgb>{s.ItemText, s.DisabledText, s.DisabledTextHover, s.ItemBack,
                                   s.DisabledBack}),
          (std::vector<ColourArgb>{kMenuBlack, 0xFF808080, 0xFF808080, kMenuGrey, kMenuGrey}));
    }
  }
}

TEST_F(MenuSettingsTest, SetEnabledChangesOneItemAndRefusesIdentifiersOutsideTheArray) {
  BuildWithBuiltinFont();
  ItemId id = 102;
  int16_t off = 0;
  // Only the item's Enabled changes. The identifier passed by reference comes back unchanged.
  MenuSetEnabled(id, off);
  EXPECT_EQ(MenuItems(1, 2).Enabled, 0);
  EXPECT_EQ(id, 102);

  id = 402;
  int16_t on = -1;
  MenuSetEnabled(id, on);
  EXPECT_EQ(MenuItems(4, 2).Enabled, -1);
  EXPECT_TRUE(Errors().empty());

  // 105 is past menu 1's items, -101 is negative, and 501 is past the four menus. Each one reports
  // error 9.
  for (ItemId bad : {ItemId{105}, ItemId{-101}, ItemId{501}}) {
    SCOPED_TRACE(bad);
    recorder_->errors.clear();
    id = bad;
    MenuSetEnabled(id, off);
    EXPECT_EQ(Errors(), std::vector<int>{9});
  }
  // Nothing else changed.
  for (int m = 1; m <= 4; ++m) {
    for (int i = 1; i <= MenuItems(m, 0).Id % 100; ++i) {
      EXPECT_EQ(MenuItems(m, i).Enabled, m == 1 && i == 2 ? 0 : -1) << m << "," << i;
    }
  }
}

TEST_F(MenuSettingsTest, SetEnabledBeforeAnyBuildIsASubscriptError) {
  ItemId id = 101;
  int16_t off = 0;
  // Before any build the entry array has no dimensions, so the lookup fails with error 9.
  MenuSetEnabled(id, off);
  EXPECT_EQ(Errors(), std::vector<int>{9});
}

TEST_F(MenuSettingsTest, QueriesReadTheRecord) {
  EXPECT_EQ((std::vector<int>{MenuIsActive(), MenuIsShown(), MenuBarHeight(), MenuCurrentCode()}),
            (std::vector<int>{0, 0, 0, 0}));
  MenuBarState.CurMenu = 2;
  MenuBarState.CurItem = 3;
  // The current code is CurMenu * 100 + CurItem: menu 2 with item 3 gives 203, and with no item
  // gives 200.
  EXPECT_EQ(MenuCurrentCode(), 203);
  MenuBarState.CurItem = 0;
  EXPECT_EQ(MenuCurrentCode(), 200);
  MenuBarState.Active = -1;
  MenuBarState.Shown = -1;
  MenuBarState.Height = 23;
  EXPECT_EQ((std::vector<int>{MenuIsActive(), MenuIsShown(), MenuBarHeight()}),
            (std::vector<int>{-1, -1, 23}));
}

TEST_F(MenuSettingsTest, EntryArrayChecksBothIndices) {
  // After Dim(2, 3), both indices run from 0 up to their bound inclusive, and (2, 3) is valid.
  MenuItems.Dim(2, 3);
  MenuItems(2, 3).Id = 7;
  EXPECT_EQ(MenuItems(2, 3).Id, 7);
  EXPECT_TRUE(Errors().empty());
  // (3, 0) is past the first bound, (0, 4) past the second, and (-1, 0) negative, giving three
  // errors. A bad subscript returns a zeroed entry, and the write to bad.Id does not carry over to
  // the next bad lookup.
  MenuEntry& bad = MenuItems(3, 0);
  bad.Id = 5;
  EXPECT_EQ(MenuItems(0, 4).Id, 0) << "a bad subscript gives a zeroed entry";
  EXPECT_EQ(MenuItems(-1, 0).Id, 0);
  EXPECT_EQ(Errors(), (std::vector<int>{9, 9, 9}));
  MenuResetState();
  // After a reset UpperMenu is -1, so even (0, 0) is a subscript error.
  EXPECT_EQ(MenuItems.UpperMenu(), -1);
  recorder_->errors.clear();
  MenuItems(0, 0);
  EXPECT_EQ(Errors(), std::vector<int>{9});
}

}  // namespace
