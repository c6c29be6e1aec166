// The pointer's state machine: every transition from Idle, Hover, Open and Highlight, the edges
// of the title strip and of the open panel, each checked on the state fields and on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menu/menu_run_fixture.h"

namespace {

// Closed: highlighted item j, then closed by a click on its title (the item numbers stay).
enum class From { Idle, Hover, Open, Highlight, Closed };
// Chooses the kind of point that PointOf computes. Strip is a title, Panel an item row of the open
// panel, Frame the panel's border, Elsewhere off both. BarRight is inside the bar but past the
// last title, and BarTop is in the top rows of the bar above a title.
enum class Where { Strip, Panel, Frame, Elsewhere, BarRight, BarTop };

// One row of the transition table. Reach builds the start state from `from`, `k` and `j`, then a
// single pointer event goes to the point picked by `where` and `arg`. The case is checked on the
// returned id, the six state fields and the picture.
struct MouseCase {
  const char* name;
  From from;
  int k;  // hovered or open menu
  int j;  // highlighted item
  Where where;
  // Only Strip and Panel read it; the other places ignore it.
  int arg;  // title of Strip, item of Panel
  bool down;
  BarFields want;
  // 0 when the event chooses nothing. Chosen ids follow menu times 100 plus item, as in 103 for
  // item 1.3 and 202 for 2.2.
  ItemId result;
  MenuView view;
};

// The button state handed to Mouse: kUp is a move with the button released, kDown an event with it
// pressed.
constexpr bool kUp = false;
constexpr bool kDown = true;
constexpr BarFields kIdle{0, 0, 0, 0, 0, 0};

// Differs from OpenOf only in the third field, 0 here and -1 there. `item` fills the fourth and
// fifth fields, so a menu closed by its title can be matched with its item numbers kept.
BarFields HoverOf(int k, int item = 0) { return {k, k, 0, item, item, -1}; }
BarFields OpenOf(int k, int item = 0) { return {k, k, -1, item, item, -1}; }

class MenuMouseTest : public MenuRunFixture {
 protected:
  // Back to the bar with nothing hovered, through hiding and showing it again.
  void BackToIdle() {
    // CurMenu and PrevMenu are cleared while the bar is hidden, so MenuShow draws it with no title
    // hovered and no panel open.
    MenuHide();
    MenuBarState.CurMenu = 0;
    MenuBarState.PrevMenu = 0;
    MenuShow();
  }

  // Each stage adds one pointer event to the previous one and returns at the requested state. A
  // move onto title k gives Hover, a press there gives Open, and a move onto item j gives
  // Highlight. A second press on the title gives Closed, which keeps item j in the fields.
  void Reach(From from, int k, int j) {
    if (from == From::Idle) return;
    Mouse(StripPoint(k), kUp);
    if (from == From::Hover) return;
    Mouse(StripPoint(k), kDown);
    if (from == From::Open) return;
    Mouse(ItemPoint(k, j), kUp);
    if (from == From::Highlight) return;
    Mouse(StripPoint(k), kDown);
  }

  // `k` locates the panel for Panel and Frame and the title column for BarTop. `arg` is the title
  // or item number.
  Point PointOf(Where where, int k, int arg) {
    switch (where) {
      case Where::Strip:
        return StripPoint(arg);
      case Where::Panel:
        return ItemPoint(k, arg);
      case Where::Frame:
        return FramePoint(k);
      case Where::Elsewhere:
        return ElsewherePoint();
      case Where::BarRight:
        // 20 pixels past Indent + TitlesWidth, at mid-height. TitleStripEdgesAreStrict shows the
        // strip already ends at Indent + TitlesWidth.
        return {MenuBarState.Indent + MenuBarState.TitlesWidth + 20, Height() / 2};
      case Where::BarTop:
        // Row 1 lies above row 3, where the edge test finds the strip starting, so this point is
        // in the bar but outside the strip.
        return {StripPoint(k).x, 1};
    }
    // Reached only for a value outside the enumerators.
    return {};
  }
};

TEST_F(MenuMouseTest, EveryTransitionGivesItsStateResultAndPicture) {
  const std::vector<MouseCase> cases = {
      {"idle, strip 2, up", From::Idle, 0, 0, Where::Strip, 2, kUp, HoverOf(2), 0, {2, 0, 0}},
      {"idle, strip 2, down", From::Idle, 0, 0, Where::Strip, 2, kDown, HoverOf(2), 0, {2, 0, 0}},
      {"idle, elsewhere, up", From::Idle, 0, 0, Where::Elsewhere, 0, kUp, kIdle, 0, {}},
      {"idle, elsewhere, down", From::Idle, 0, 0, Where::Elsewhere, 0, kDown, kIdle, 0, {}},
      {"hover 1, strip 2, up", From::Hover, 1, 0, Where::Strip, 2, kUp, HoverOf(2), 0, {2, 0, 0}},
      {"hover 1, strip 2, down",
       From::Hover,
       1,
       0,
       Where::Strip,
       2,
       kDown,
       HoverOf(2),
       0,
       {2, 0, 0}},
      {"hover 1, strip 1, up", From::Hover, 1, 0, Where::Strip, 1, kUp, HoverOf(1), 0, {1, 0, 0}},
      {"hover 1, strip 1, down",
       From::Hover,
       1,
       0,
       Where::Strip,
       1,
       kDown,
       OpenOf(1),
       0,
       {0, 1, 0}},
      {"hover 1, elsewhere, up", From::Hover, 1, 0, Where::Elsewhere, 0, kUp, kIdle, 0, {}},
      {"hover 1, elsewhere, down", From::Hover, 1, 0, Where::Elsewhere, 0, kDown, kIdle, 0, {}},
      {"hover 1, top rows of the bar", From::Hover, 1, 0, Where::BarTop, 0, kUp, kIdle, 0, {}},
      {"hover 1, bar right of the titles",
       From::Hover,
       1,
       0,
       Where::BarRight,
       0,
       kUp,
       kIdle,
       0,
       {}},
      {"open 1, strip 2, up", From::Open, 1, 0, Where::Strip, 2, kUp, OpenOf(2), 0, {0, 2, 0}},
      {"highlight 1.3, strip 2, down",
       From::Highlight,
       1,
       3,
       Where::Strip,
       2,
       kDown,
       OpenOf(2),
       0,
       {0, 2, 0}},
      {"open 1, strip 1, up", From::Open, 1, 0, Where::Strip, 1, kUp, OpenOf(1), 0, {0, 1, 0}},
      {"highlight 1.3, strip 1, up",
       From::Highlight,
       1,
       3,
       Where::Strip,
       1,
       kUp,
       OpenOf(1),
       0,
       {0, 1, 0}},
      {"open 1, strip 1, down", From::Open, 1, 0, Where::Strip, 1, kDown, HoverOf(1), 0, {1, 0, 0}},
      // Closing by its title keeps the item numbers; the next opening clears them.
      {"highlight 1.3, strip 1, down",
       From::Highlight,
       1,
       3,
       Where::Strip,
       1,
       kDown,
       HoverOf(1, 3),
       0,
       {1, 0, 0}},
      {"closed with item 3, strip 1, down",
       From::Closed,
       1,
       3,
       Where::Strip,
       1,
       kDown,
       OpenOf(1),
       0,
       {0, 1, 0}},
      {"open 1, panel 2, up", From::Open, 1, 0, Where::Panel, 2, kUp, OpenOf(1, 2), 0, {0, 1, 2}},
      {"open 1, panel 2, down",
       From::Open,
       1,
       0,
       Where::Panel,
       2,
       kDown,
       OpenOf(1, 2),
       0,
       {0, 1, 2}},
      {"highlight 1.3, panel 2",
       From::Highlight,
       1,
       3,
       Where::Panel,
       2,
       kUp,
       OpenOf(1, 2),
       0,
       {0, 1, 2}},
      {"highlight 1.3, panel 3, up",
       From::Highlight,
       1,
       3,
       Where::Panel,
       3,
       kUp,
       OpenOf(1, 3),
       0,
       {0, 1, 3}},
      {"highlight 1.3, frame, up",
       From::Highlight,
       1,
       3,
       Where::Frame,
       0,
       kUp,
       OpenOf(1, 3),
       0,
       {0, 1, 3}},
      {"highlight 1.3, panel 3, down",
       From::Highlight,
       1,
       3,
       Where::Panel,
       3,
       kDown,
       kIdle,
       103,
       {}},
      {"highlight 1.3, frame, down", From::Highlight, 1, 3, Where::Frame, 0, kDown, kIdle, 103, {}},
      {"highlight 2.2, panel 2, down",
       From::Highlight,
       2,
       2,
       Where::Panel,
       2,
       kDown,
       kIdle,
       202,
       {}},
      {"highlight 1.1 disabled, panel 1, down",
       From::Highlight,
       1,
       1,
       Where::Panel,
       1,
       kDown,
       OpenOf(1, 1),
       0,
       {0, 1, 1}},
      {"open 1, frame, up", From::Open, 1, 0, Where::Frame, 0, kUp, OpenOf(1), 0, {0, 1, 0}},
      {"open 1, frame, down", From::Open, 1, 0, Where::Frame, 0, kDown, OpenOf(1), 0, {0, 1, 0}},
      {"open 1, elsewhere, up",
       From::Open,
       1,
       0,
       Where::Elsewhere,
       0,
       kUp,
       OpenOf(1),
       0,
       {0, 1, 0}},
      {"open 1, bar right of the titles, up",
       From::Open,
       1,
       0,
       Where::BarRight,
       0,
       kUp,
       OpenOf(1),
       0,
       {0, 1, 0}},
      {"highlight 1.3, elsewhere, up",
       From::Highlight,
       1,
       3,
       Where::Elsewhere,
       0,
       kUp,
       OpenOf(1),
       0,
       {0, 1, 0}},
      {"open 1, elsewhere, down", From::Open, 1, 0, Where::Elsewhere, 0, kDown, kIdle, 0, {}},
      {"highlight 1.3, elsewhere, down",
       From::Highlight,
       1,
       3,
       Where::Elsewhere,
       0,
       kDown,
       kIdle,
       0,
       {}},
      {"highlight 4.2, strip 3, up",
       From::Highlight,
       4,
       2,
       Where::Strip,
       3,
       kUp,
       OpenOf(3),
       0,
       {0, 3, 0}},
  };

  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from idle and checks that picture first, so no case inherits the state
    // left by the one before.
    BackToIdle();
    ExpectScreenShows({}, "before");
    Reach(c.from, c.k, c.j);
    // The whole transition is this single event; its return value is the only place a chosen item
    // shows.
    const ItemId result = Mouse(PointOf(c.where, c.k, c.arg), c.down);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(CurrentFields(), c.want);
    ExpectScreenShows(c.view, c.name);
  }
}

// One pointer position and the fields expected after a move there with the button up.
struct EdgeCase {
  const char* name;
  Point at;
  BarFields want;
};

// Horizontally the strip runs from Indent + 1 through Indent + TitlesWidth - 1, and a title's own
// X belongs to it. Vertically it runs from row 3 through Height - 3, which is 3 through 20 with a
// height of 23.
TEST_F(MenuMouseTest, TitleStripEdgesAreStrict) {
  const int indent = MenuBarState.Indent;
  const int width = MenuBarState.TitlesWidth;
  const int h = Height();
  const int x2 = Title(2).X;
  const std::vector<EdgeCase> cases = {
      {"x = Indent", {indent, h / 2}, kIdle},
      {"x = Indent + 1", {indent + 1, h / 2}, HoverOf(1)},
      {"last column of title 1", {x2 - 1, h / 2}, HoverOf(1)},
      {"first column of title 2", {x2, h / 2}, HoverOf(2)},
      {"x = Indent + TitlesWidth - 1", {indent + width - 1, h / 2}, HoverOf(4)},
      {"x = Indent + TitlesWidth", {indent + width, h / 2}, kIdle},
      {"y = 2", {x2 + 3, 2}, kIdle},
      {"y = 3", {x2 + 3, 3}, HoverOf(2)},
      {"y = Height - 3", {x2 + 3, h - 3}, HoverOf(2)},
      {"y = Height - 2", {x2 + 3, h - 2}, kIdle},
  };
  // The y rows of the cases are tied to this height, and ASSERT stops the test before any of them
  // are tried if it differs.
  ASSERT_EQ(h, 23);
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    BackToIdle();
    Mouse(c.at, kUp);
    EXPECT_EQ(CurrentFields(), c.want);
    // Only the hovered title is drawn, with no panel, so the view takes curMenu alone.
    ExpectScreenShows({c.want.curMenu, 0, 0}, c.name);
  }
}

TEST_F(MenuMouseTest, PanelEdgesSeparateItemsFrameAndElsewhere) {
  // Menu 2 has a title left of it, so the column left of its panel is a real position.
  const int x = Title(2).X;
  const int y0 = PanelTop();
  const int pw = PanelWidth(2);
  const int ph = PanelHeight(2);
  const int row2 = ItemPoint(2, 2).y;
  // The panel is three item rows plus two frame rows above and two below. With Height 23 that is
  // 73 rows: items at Y0+2..24, 25..47 and 48..70, and frame at 0, 1, 71 and 72. So Y0 + PH - 3,
  // which is Y0 + 70, still lands on item 3.
  ASSERT_EQ(ph, 3 * Height() + 4);
  // From item 2 highlighted: an item row moves the highlight, the frame keeps it, elsewhere
  // drops it.
  const std::vector<EdgeCase> cases = {
      {"x = X", {x, row2}, OpenOf(2, 2)},
      {"x = X - 1", {x - 1, row2}, OpenOf(2)},
      {"x = X + PW - 1", {x + pw - 1, row2}, OpenOf(2, 2)},
      {"x = X + PW", {x + pw, row2}, OpenOf(2)},
      {"y = Y0", {x + 5, y0}, OpenOf(2, 2)},
      {"y = Y0 + 1", {x + 5, y0 + 1}, OpenOf(2, 2)},
      {"y = Y0 + 2", {x + 5, y0 + 2}, OpenOf(2, 1)},
      {"last row of item 1", {x + 5, y0 + 2 + Height() - 1}, OpenOf(2, 1)},
      {"y = Y0 + PH - 3", {x + 5, y0 + ph - 3}, OpenOf(2, 3)},
      {"y = Y0 + PH - 2", {x + 5, y0 + ph - 2}, OpenOf(2, 2)},
      {"y = Y0 + PH - 1", {x + 5, y0 + ph - 1}, OpenOf(2, 2)},
      {"y = Y0 + PH", {x + 5, y0 + ph}, OpenOf(2)},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    BackToIdle();
    // Each position is tried from item 2 highlighted. Because of this, a frame point keeps 2, an
    // item row moves the highlight, and a point off the panel drops it to 0.
    Reach(From::Highlight, 2, 2);
    Mouse(c.at, kUp);
    EXPECT_EQ(CurrentFields(), c.want);
    ExpectScreenShows({0, 2, c.want.curItem}, c.name);
  }
}

// The frame keeps the highlight of item 3. A press on the bottom frame row, PanelTop + PanelHeight
// - 1, then chooses 103 and closes everything.
TEST_F(MenuMouseTest, ItemHighlightedFromTheFrameIsChosenThere) {
  Reach(From::Open, 1, 0);
  Mouse(ItemPoint(1, 3), kUp);
  Mouse({FramePoint(1).x, PanelTop() + PanelHeight(1) - 1}, kUp);
  EXPECT_EQ(CurrentFields(), OpenOf(1, 3));
  EXPECT_EQ(Mouse({FramePoint(1).x, PanelTop() + PanelHeight(1) - 1}, kDown), 103);
  ExpectScreenShows({}, "after choosing from the frame");
}

TEST_F(MenuMouseTest, MouseTakesOverADropDownOpenedFromTheKeyboard) {
  // Opened and highlighted as the keyboard leaves it.
  InjectKeyPress(kKeyLeftAlt);
  // Alt tapped, then the first Down opens File and the second moves to item 2, past the disabled
  // item 1.
  InjectKeyRelease(kKeyLeftAlt);
  InjectKeyPress(kKeyDown);
  InjectKeyPress(kKeyDown);
  EXPECT_EQ(MenuHandleKeys(), 0);
  ASSERT_EQ(CurrentFields(), OpenOf(1, 2));

  // Moving off the panel drops a keyboard-made highlight just as it drops one made by the pointer,
  // and the menu stays open.
  Mouse(ElsewherePoint(), kUp);
  EXPECT_EQ(CurrentFields(), OpenOf(1));
  ExpectScreenShows({0, 1, 0}, "pointer moved off");
  Mouse(StripPoint(1), kUp);
  // Pressing on the open menu's own title closes it to a hover on that title.
  Mouse(StripPoint(1), kDown);
  EXPECT_EQ(CurrentFields(), HoverOf(1));
  ExpectScreenShows({1, 0, 0}, "closed by its title");
  // A further press reopens File with no item highlighted.
  Mouse(StripPoint(1), kDown);
  EXPECT_EQ(CurrentFields(), OpenOf(1));
  ExpectScreenShows({0, 1, 0}, "opened again");
}

}  // namespace
