// Showing, hiding and polling the bar: which handler a poll runs, what stays queued, the wait
// for the button's release and the rounding of the pointer's position.
#include <gtest/gtest.h>

#include <vector>

#include "tests/menu/menu_run_fixture.h"

namespace {

constexpr BarFields kIdle{0, 0, 0, 0, 0, 0};

class MenuPollTest : public MenuRunFixture {
 protected:
  void TearDown() override {
    SetIdleHook({});
    MenuRunFixture::TearDown();
  }

  static ItemId Poll(int16_t keys = -1) { return MenuPoll(keys); }

  static void Move(Point at, bool down = false) { InjectMouse(at.x, at.y, down); }

  // Releases the button at `at` on the given yield point from now on.
  void ReleaseAfter(int yields, Point at) {
    yields_ = 0;
    released_ = false;
    SetIdleHook([this, yields, at] {
      if (++yields_ == yields) {
        InjectMouse(at.x, at.y, false);
        released_ = true;
      }
    });
  }

  // One poll with the button released at `at` a few yield points later.
  ItemId PollReleasingAt(Point at) {
    ReleaseAfter(6, at);  // after the poll has taken what was queued
    const ItemId result = Poll();
    SetIdleHook({});
    return result;
  }

  // A click as a hand makes it: the pointer arrives and rests, then the button goes down.
  ItemId SlowClick(Point at) {
    Move(at);
    const ItemId arrived = Poll();
    Move(at, true);
    const ItemId pressed = PollReleasingAt(at);
    return arrived != 0 ? arrived : pressed;
  }

  // The bar shown anew with nothing hovered or open, no messages queued, the pointer at (0, 0).
  void Restart() {
    SetIdleHook({});
    while (NextMouseMessage() != 0) {
    }
    MenuHide();
    MenuBarState.CurMenu = 0;
    MenuBarState.PrevMenu = 0;
    MenuMouse = MenuMouseRecord{};
    InjectMouse(0, 0, false);
    while (NextMouseMessage() != 0) {
    }
    MenuShow();
    Poll();  // takes what was queued before the bar was shown: nothing
  }

  int yields_ = 0;
  bool released_ = false;
};

TEST_F(MenuPollTest, BeforeTheBarIsShownNothingIsTakenFromTheQueues) {
  MenuHide();
  InjectMouse(100, 100, false);
  InjectKeyPress(kKeyLeftAlt);
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(NextKeyEvent(), kKeyLeftAlt);
  EXPECT_EQ(NextMouseMessage(), -1);
  EXPECT_EQ(CurrentFields(), kIdle);
}

TEST_F(MenuPollTest, ShowAndHideBeforeABuildDoNothing) {
  MenuHide();
  MenuResetState();
  const std::vector<ColourArgb> before = Snapshot();
  MenuShow();
  EXPECT_EQ(MenuBarState.Shown, 0);
  MenuHide();
  EXPECT_TRUE(Snapshot() == before);
  InjectKeyPress(kKeyLeftAlt);
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(NextKeyEvent(), kKeyLeftAlt);
}

TEST_F(MenuPollTest, KeysWaitBehindMouseActivity) {
  Move(ElsewherePoint());
  InjectKeyPress(kKeyLeftAlt);
  InjectKeyRelease(kKeyLeftAlt);
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(MenuBarState.Active, 0) << "the keys ran on a pass with mouse activity";
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(CurrentFields(), (BarFields{1, 1, 0, 0, 0, -1}));
  ExpectScreenShows({1, 0, 0}, "after the Alt tap");
}

TEST_F(MenuPollTest, KeysZeroNeverReachesTheKeyboard) {
  InjectKeyPress(kKeyLeftAlt);
  InjectKeyRelease(kKeyLeftAlt);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Poll(0), 0);
  EXPECT_EQ(MenuBarState.Active, 0);
  EXPECT_EQ(NextKeyEvent(), kKeyLeftAlt);
}

TEST_F(MenuPollTest, RestingPointerRunsTheKeyboardOnEveryPass) {
  Move(ElsewherePoint());
  EXPECT_EQ(Poll(), 0);
  InjectKeyPress(kKeyLeftAlt);
  InjectKeyRelease(kKeyLeftAlt);
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(MenuBarState.Active, -1);
  InjectKeyPress(kKeyLeftCtrl);
  InjectKeyPress('q');
  EXPECT_EQ(Poll(), 103);
}

TEST_F(MenuPollTest, HeldButtonReturnsOnlyAfterItsRelease) {
  Move(StripPoint(1));
  EXPECT_EQ(Poll(), 0);
  ExpectScreenShows({1, 0, 0}, "hovered");

  Move(StripPoint(1), true);
  ReleaseAfter(5, StripPoint(1));
  EXPECT_EQ(Poll(), 0);
  EXPECT_TRUE(released_);
  EXPECT_EQ(CurrentFields(), (BarFields{1, 1, -1, 0, 0, -1}));
  ExpectScreenShows({0, 1, 0}, "opened by the press");

  SetIdleHook({});
  Move(ItemPoint(1, 3));
  EXPECT_EQ(Poll(), 0);
  ExpectScreenShows({0, 1, 3}, "item 3 highlighted");

  Move(ItemPoint(1, 3), true);
  ReleaseAfter(4, ItemPoint(1, 3));
  EXPECT_EQ(Poll(), 103);
  EXPECT_TRUE(released_) << "the poll returned before the button was released";
  EXPECT_EQ(CurrentFields(), kIdle);
  ExpectScreenShows({}, "closed after the choice");

  // The press is not seen again: the pointer rests, so the keyboard runs instead.
  SetIdleHook({});
  InjectKeyPress(kKeyLeftAlt);
  InjectKeyRelease(kKeyLeftAlt);
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(MenuBarState.Active, -1);
}

TEST_F(MenuPollTest, DragMessagesAreDroppedDuringTheWait) {
  Move(StripPoint(2));
  Poll();
  Move(StripPoint(2), true);
  int yields = 0;
  SetIdleHook([&yields] {
    ++yields;
    if (yields == 3) InjectMouse(300, 200, true);
    if (yields == 4) InjectMouse(400, 300, true);
    if (yields == 6) InjectMouse(700, 500, false);
  });
  EXPECT_EQ(Poll(), 0);
  SetIdleHook({});
  EXPECT_EQ(CurrentFields(), (BarFields{2, 2, -1, 0, 0, -1}));
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(MenuMouse.MouseX, 700);
  EXPECT_EQ(MenuMouse.MouseY, 500);
  EXPECT_EQ(MenuMouse.MouseButton, 0);
  EXPECT_EQ(CurrentFields(), (BarFields{2, 2, -1, 0, 0, -1}));
  ExpectScreenShows({0, 2, 0}, "open after the drag");
}

TEST_F(MenuPollTest, OnlyTheNewestMessageCounts) {
  Move(StripPoint(1));
  Move(StripPoint(3));
  Move(StripPoint(2));
  EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(CurrentFields(), (BarFields{2, 2, 0, 0, 0, -1}));
  ExpectScreenShows({2, 0, 0}, "newest position only");
}

// A touch screen or a fast mouse delivers the move and the press (and often the release) between
// two polls. Such a tap must do exactly what a slower click does, where one poll sees the pointer
// arrive and the next the press: every case is run both ways from the same start and compared on
// the results, the state fields and every pixel of the screen.
TEST_F(MenuPollTest, TapActsAsASlowerClick) {
  enum class Way { Slow, Tap, TapReleased };
  constexpr Point kNowhere{-1, -1};
  struct Case {
    const char* name;
    std::vector<Point> clicks;  // slow clicks, then the pointer resting here, make the start
    Point rest;
    std::vector<Point> taps;
  };
  const Point ownTitle{Title(3).X + 2, 5};  // on title 3, away from its centre
  const std::vector<Case> cases = {
      {"idle, a title", {}, kNowhere, {StripPoint(2)}},
      {"hovered, another title", {}, StripPoint(1), {StripPoint(3)}},
      {"hovered, the same title elsewhere on it", {}, StripPoint(3), {ownTitle}},
      {"open, an item", {StripPoint(1)}, kNowhere, {ItemPoint(1, 3)}},
      {"item highlighted, another item", {StripPoint(2)}, ItemPoint(2, 1), {ItemPoint(2, 2)}},
      {"item highlighted, its title", {StripPoint(1)}, ItemPoint(1, 2), {StripPoint(1)}},
      {"item highlighted, the frame", {StripPoint(1)}, ItemPoint(1, 2), {FramePoint(1)}},
      {"open, the disabled item", {StripPoint(1)}, kNowhere, {ItemPoint(1, 1)}},
      {"open, another title", {StripPoint(2)}, kNowhere, {StripPoint(4)}},
      {"open, its own title elsewhere on it", {StripPoint(3)}, kNowhere, {ownTitle}},
      {"open, elsewhere", {StripPoint(1)}, kNowhere, {ElsewherePoint()}},
      {"a title, then one of its items", {}, kNowhere, {StripPoint(4), ItemPoint(4, 2)}},
      {"three taps on a title", {}, kNowhere, {StripPoint(2), StripPoint(2), StripPoint(2)}},
  };
  for (const Case& c : cases) {
    struct Outcome {
      std::vector<ItemId> results;
      BarFields fields;
      std::vector<ColourArgb> screen;
    };
    auto run = [&](Way way) {
      Restart();
      for (Point at : c.clicks) SlowClick(at);
      if (c.rest.x != kNowhere.x) {
        Move(c.rest);
        Poll();
      }
      Outcome out;
      if (way == Way::TapReleased) {
        // Every tap, release included, queued before one poll.
        for (Point at : c.taps) {
          Move(at);
          Move(at, true);
          Move(at);
        }
        for (size_t i = 0; i < c.taps.size() + 1; ++i) out.results.push_back(Poll());
      } else {
        for (Point at : c.taps) {
          if (way == Way::Slow) {
            out.results.push_back(SlowClick(at));
          } else {
            Move(at);
            Move(at, true);
            out.results.push_back(PollReleasingAt(at));
          }
        }
        out.results.push_back(Poll());
      }
      out.fields = CurrentFields();
      out.screen = Snapshot();
      return out;
    };
    SCOPED_TRACE(c.name);
    const Outcome slow = run(Way::Slow);
    for (Way way : {Way::Tap, Way::TapReleased}) {
      SCOPED_TRACE(way == Way::Tap ? "tap" : "tap released before the poll");
      const Outcome fast = run(way);
      auto chosen = [](const std::vector<ItemId>& results) {
        std::vector<ItemId> nonZero;
        for (ItemId id : results) {
          if (id != 0) nonZero.push_back(id);
        }
        return nonZero;
      };
      EXPECT_EQ(chosen(fast.results), chosen(slow.results));
      EXPECT_EQ(fast.fields, slow.fields);
      EXPECT_TRUE(fast.screen == slow.screen) << "the screens differ";
    }
  }
}

// Clicks made while the bar was not shown (on the pole display, say) are old: the first poll
// after MenuShow takes only the newest message, as it always did, and replays none of them.
TEST_F(MenuPollTest, ClicksQueuedBeforeTheBarWasShownAreDropped) {
  MenuHide();
  for (Point at : {StripPoint(1), ItemPoint(1, 3)}) {
    Move(at);
    Move(at, true);
    Move(at);
  }
  Move(ElsewherePoint());
  MenuShow();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Poll(), 0);
  EXPECT_EQ(CurrentFields(), kIdle);
  ExpectScreenShows({}, "nothing replayed");

  // A button still down when the bar appears is a press, as before.
  MenuHide();
  Move(StripPoint(2), true);
  MenuShow();
  EXPECT_EQ(PollReleasingAt(StripPoint(2)), 0);
  EXPECT_EQ(CurrentFields(), (BarFields{2, 2, -1, 0, 0, -1}));

  // Once the bar is up, a tap is taken whenever the poll comes.
  Move(ItemPoint(2, 3));
  Move(ItemPoint(2, 3), true);
  Move(ItemPoint(2, 3));
  EXPECT_EQ(Poll(), 203);
}

// What the table above compares against, spelled out for two cases.
TEST_F(MenuPollTest, SlowerClicksOnTitleAndItem) {
  EXPECT_EQ(SlowClick(StripPoint(1)), 0);
  EXPECT_EQ(CurrentFields(), (BarFields{1, 1, -1, 0, 0, -1}));
  ExpectScreenShows({0, 1, 0}, "File opened");
  EXPECT_EQ(SlowClick(ItemPoint(1, 3)), 103);
  EXPECT_EQ(CurrentFields(), kIdle);
  ExpectScreenShows({}, "Exit chosen");
}

TEST_F(MenuPollTest, PositionsRoundHalfToEven) {
  struct Case {
    double x, y;
    int wantX, wantY;
  };
  const std::vector<Case> cases = {
      {10.5, 3.5, 10, 4},   {11.5, 2.5, 12, 2},       {10.4999, 7.5001, 10, 8},
      {0.5, 598.5, 0, 598}, {799.4, 599.0, 799, 599}, {123.5, 124.5, 124, 124},
  };
  for (const Case& c : cases) {
    InjectMouse(c.x, c.y, false);
    Poll();
    EXPECT_EQ(MenuMouse.MouseX, c.wantX) << c.x;
    EXPECT_EQ(MenuMouse.MouseY, c.wantY) << c.y;
  }
}

TEST_F(MenuPollTest, HideWithADropDownOpenRestoresTheScreen) {
  Mouse(StripPoint(2), false);
  Mouse(StripPoint(2), true);
  Mouse(ItemPoint(2, 2), false);
  MenuHide();
  EXPECT_TRUE(Snapshot() == background_) << "hiding left traces on the screen";
  EXPECT_EQ(CurrentFields(), (BarFields{2, 2, 0, 0, 0, 0}));
  EXPECT_EQ(MenuBarState.Shown, 0);

  // Shown again, the pointer on the same title changes nothing until it leaves the title.
  MenuShow();
  Mouse({StripPoint(2).x + 2, StripPoint(2).y}, false);
  ExpectScreenShows({}, "same title after showing again");
  Mouse(StripPoint(3), false);
  ExpectScreenShows({3, 0, 0}, "next title");
}

TEST_F(MenuPollTest, ShowTwiceKeepsTheBarWhenHidden) {
  MenuShow();
  MenuHide();
  EXPECT_TRUE(Snapshot() == baseline_);
}

}  // namespace
