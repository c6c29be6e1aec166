// Fixture for the run-time tests of the menu bar: a patterned screen, the system's bar built and
// shown on it, and a check of the whole screen against what a given state should show.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "menu/menu_internal.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "tests/support/test_support.h"

inline const char* kMenuTestFont =
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

// What the bar should show: a hovered title, an open menu and its highlighted item (0 = none).
struct MenuView {
  // Menu and item numbers count from 1, as in MenuItems.
  int hover = 0;
  int open = 0;
  int item = 0;
};

// The six shared state fields, compared as one.
struct BarFields {
  int curMenu = 0;
  int prevMenu = 0;
  int open = 0;
  int curItem = 0;
  int prevItem = 0;
  int active = 0;
  // The defaulted comparison compares all six fields, so one EXPECT_EQ checks the whole state.
  bool operator==(const BarFields&) const = default;
};

// Copies the fields in BarFields' declaration order.
inline BarFields CurrentFields() {
  const MenuBarRecord& s = MenuBarState;
  return {s.CurMenu, s.PrevMenu, s.Open, s.CurItem, s.PrevItem, s.Active};
}

// Lets gtest print both sides when an EXPECT_EQ on BarFields fails.
inline std::ostream& operator<<(std::ostream& out, const BarFields& f) {
  return out << "{cur " << f.curMenu << ", prev " << f.prevMenu << ", open " << f.open
             << ", curItem " << f.curItem << ", prevItem " << f.prevItem << ", active " << f.active
             << "}";
}

class MenuRunFixture : public PlatformTest {
 protected:
  // The order matters. background_ is taken after the build but before MenuShow, so hiding can be
  // checked against it. baseline_ is taken with the bar shown and every title normal, which is
  // what ExpectScreenShows draws over.
  void SetUp() override {
    PlatformTest::SetUp();
    MenuResetState();
    UseSystemMenuDefinition();
    PaintBackground();
    BuildBar();
    background_ = Snapshot();
    MenuShow();
    baseline_ = Snapshot();
  }

  void TearDown() override {
    // gtest builds the streamed message only when the check fails, so front() is only read when an
    // error exists.
    EXPECT_TRUE(recorder_->errors.empty())
        << "unexpected error " << recorder_->errors.front().number << " at "
        << recorder_->errors.front().file << ":" << recorder_->errors.front().line;
    // Clearing the menu state here keeps any leftovers from reaching the next test.
    MenuResetState();
    PlatformTest::TearDown();
  }

  // The system's bar in the 15-pixel monospace font, with one disabled item (101).
  virtual void BuildBar() {
    // A local is needed because MenuSetFont takes the size by reference and can write back a
    // limited value.
    int16_t size = 15;
    MenuSetFont(kMenuTestFont, size);
    MenuInit();
    ItemId id = 101;
    int16_t off = 0;
    // Disabling the item only works after MenuInit, because the entry array does not exist before
    // a build.
    MenuSetEnabled(id, off);
  }

  // Stripes and boxes, so that a misplaced save or restore shows.
  static void PaintBackground() {
    SetDestImage(0);
    ClearScreen(PackRgb32(30, 60, 120));
    // Boxes 6 wide every 12 columns, with colours that change with x, so a save or restore shifted
    // sideways leaves visible differences. The sizes assume an 800 by 600 screen.
    for (int x = 0; x < 800; x += 12) {
      DrawLineOrBox(Point{x, 0}, Point{x + 5, 599}, PackRgb32(x / 4, (x * 7) % 256, 180),
                    LineKind::FilledBox);
    }
    // Horizontal lines every 9 rows, with colours that change with y, catch a vertical shift.
    for (int y = 0; y < 600; y += 9) {
      DrawLineOrBox(Point{0, y}, Point{799, y}, PackRgb32(250, y % 256, 40), LineKind::Line);
    }
  }

  static std::vector<ColourArgb> Snapshot() {
    const ImageHandle screen = GetScreenImage();
    const int w = GetImageWidth(screen);
    const int h = GetImageHeight(screen);
    // Pixels are stored row by row at y * w + x, the same layout ExpectScreenShows uses, so the
    // vectors compare directly.
    std::vector<ColourArgb> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = GetPixel(screen, x, y);
    }
    return pixels;
  }

  // Geometry of the built bar.
  static MenuEntry& Title(int m) { return MenuItems(m, 0); }
  // Index 0 of a menu is its title, and its items start at 1.
  static MenuEntry& Item(int m, int i) { return MenuItems(m, i); }
  static int Height() { return MenuBarState.Height; }
  // The drop-down panel starts below the bar plus DropGap.
  static int PanelTop() { return MenuBarState.Height + MenuBarState.DropGap; }
  static int PanelWidth(int m) { return GetImageWidth(Title(m).ImgPanel); }
  static int PanelHeight(int m) { return GetImageHeight(Title(m).ImgPanel); }
  // The middle of title m, halfway down the bar. For example, a title at X 40 with Width 50 on a
  // 24-pixel bar gives (65, 12).
  static Point StripPoint(int m) { return {Title(m).X + Title(m).Width / 2, Height() / 2}; }
  // A point 5 pixels into the panel, at the item's Y offset plus half the bar height.
  static Point ItemPoint(int m, int i) {
    return {Title(m).X + 5, PanelTop() + Item(m, i).Y + Height() / 2};
  }
  // One pixel below the panel's top edge, on the frame rather than on any item.
  static Point FramePoint(int m) { return {Title(m).X + 5, PanelTop() + 1}; }
  static Point ElsewherePoint() { return {700, 500}; }

  // Calls MenuHandleMouse directly, bypassing the message queue and the poll. A pressed button is
  // passed as -1.
  static ItemId Mouse(Point at, bool down) {
    int16_t x = static_cast<int16_t>(at.x);
    int16_t y = static_cast<int16_t>(at.y);
    int16_t button = down ? int16_t{-1} : int16_t{0};
    return MenuHandleMouse(x, y, button);
  }

  // Compares every pixel of the screen with what the view should show over the baseline.
  // Pixels of the shadow, and partly transparent image pixels, may differ by 1 per component.
  void ExpectScreenShows(const MenuView& view, const std::string& what = "") const {
    const ImageHandle screen = GetScreenImage();
    const int w = GetImageWidth(screen);
    const int h = GetImageHeight(screen);
    // Expected pixels start from baseline_. Pixels marked in loose may differ by up to 1 in each
    // component.
    std::vector<ColourArgb> expected = baseline_;
    std::vector<bool> loose(expected.size(), false);
    auto at = [&](int x, int y) { return static_cast<size_t>(y * w + x); };
    // An opaque pixel overwrites the expected value and clears its loose mark. A partly
    // transparent pixel keeps what lies under it but becomes loose. A fully transparent pixel
    // changes nothing.
    auto paste = [&](ImageHandle image, int ax, int ay) {
      for (int y = 0; y < GetImageHeight(image); ++y) {
        for (int x = 0; x < GetImageWidth(image); ++x) {
          if (ax + x < 0 || ax + x >= w || ay + y < 0 || ay + y >= h) continue;
          const ColourArgb c = GetPixel(image, x, y);
          const int alpha = GetAlphaComponent(c);
          if (alpha == 255) {
            expected[at(ax + x, ay + y)] = c;
            loose[at(ax + x, ay + y)] = false;
          } else if (alpha != 0) {
            loose[at(ax + x, ay + y)] = true;
          }
        }
      }
    };
    if (view.hover != 0) paste(Title(view.hover).ImgHover, Title(view.hover).X, 0);
    if (view.open != 0) {
      const MenuEntry& t = Title(view.open);
      const int y0 = PanelTop();
      const int shadow = MenuBarState.Shadow;
      const int uw = GetImageWidth(t.ImgUnder);
      const int uh = GetImageHeight(t.ImgUnder);
      // The shadow darkens the saved area except its first shadow rows and columns, scaling each
      // component by 192/255. For example, 120 becomes 23040 / 255 = 90. The loop condition skips
      // the shadow entirely when it is 0.
      for (int y = y0 + shadow; y < y0 + uh && shadow != 0; ++y) {
        for (int x = t.X + shadow; x < t.X + uw; ++x) {
          if (x < 0 || x >= w || y < 0 || y >= h) continue;
          const ColourArgb c = expected[at(x, y)];
          expected[at(x, y)] =
              PackRgb32(GetRedComponent(c) * 192 / 255, GetGreenComponent(c) * 192 / 255,
                        GetBlueComponent(c) * 192 / 255);
          loose[at(x, y)] = true;
        }
      }
      // The shadow is drawn first, so the pressed title, the panel and the items paint over it
      // where they overlap.
      paste(t.ImgPressed, t.X, 0);
      paste(t.ImgPanel, t.X, y0);
      // The title's Id modulo 100 gives the item count. For example, 103 means items 1 to 3.
      const int count = t.Id % 100;
      for (int i = 1; i <= count; ++i) {
        const MenuEntry& e = Item(view.open, i);
        const bool lit = i == view.item;
        // Enabled 0 selects the disabled pair of images, and the highlighted item takes the hover
        // image of its pair.
        ImageHandle image = e.Enabled != 0 ? (lit ? e.ImgHover : e.ImgNormal)
                                           : (lit ? e.ImgDisabledHover : e.ImgDisabled);
        paste(image, t.X + e.X, y0 + e.Y);
      }
    }
    int wrong = 0;
    std::string first;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const ColourArgb want = expected[at(x, y)];
        const ColourArgb got = GetPixel(screen, x, y);
        bool same = want == got;
        if (!same && loose[at(x, y)]) {
          same = std::abs(GetRedComponent(want) - GetRedComponent(got)) <= 1 &&
                 std::abs(GetGreenComponent(want) - GetGreenComponent(got)) <= 1 &&
                 std::abs(GetBlueComponent(want) - GetBlueComponent(got)) <= 1;
        }
        // Every mismatch is counted, but only the first one's coordinates are kept for the
        // message.
        if (!same && wrong++ == 0) {
          first = '(' + std::to_string(x) + ',' + std::to_string(y) + ')';
        }
      }
    }
    EXPECT_EQ(wrong, 0) << what << ": " << wrong << " pixels differ, the first at " << first
                        << " (hover " << view.hover << ", open " << view.open << ", item "
                        << view.item << ")";
  }

  std::vector<ColourArgb> background_;  // before MenuShow
  std::vector<ColourArgb> baseline_;    // the bar shown, every title normal
};
