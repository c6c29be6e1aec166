// The menu bar's keyboard: Alt taps, arrows, Enter and Esc, hot letters and shortcut keys, each
// case checked on its results, the state fields, the screen and what stays queued.
#include <gtest/gtest.h>

#include <vector>

#include "tests/menu/menu_run_fixture.h"

namespace {

constexpr KeyCode kAlt = kKeyLeftAlt;
constexpr KeyCode kCtrl = kKeyLeftCtrl;
constexpr BarFields kIdle{0, 0, 0, 0, 0, 0};

BarFields HoverOf(int k) { return {k, k, 0, 0, 0, -1}; }
BarFields OpenOf(int k, int item = 0) { return {k, k, -1, item, item, -1}; }

struct KeyCase {
  const char* name;
  std::vector<ItemId> disable;
  std::vector<KeyCode> keys;    // presses positive, releases negative
  std::vector<ItemId> results;  // one call of MenuHandleKeys each
  BarFields want;
  MenuView view;
  KeyCode next = 0;    // what stays at the head of the queue
  int32_t combo = -1;  // the shortcut sum afterwards; -1 not checked
};

class MenuKeysTest : public MenuRunFixture {
 protected:
  void Fresh(const std::vector<ItemId>& disable) {
    while (NextKeyEvent() != 0) {
    }
    MenuHide();
    MenuBarState.CurMenu = 0;
    MenuBarState.PrevMenu = 0;
    MenuKeys = MenuKeyboardRecord{};
    for (ItemId id : disable) SetEnabled(id, 0);
    MenuShow();
  }

  static void SetEnabled(ItemId id, int16_t state) { MenuSetEnabled(id, state); }

  static void Inject(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) {
      if (key > 0) InjectKeyPress(key);
      if (key < 0) InjectKeyRelease(-key);
    }
  }
};

TEST_F(MenuKeysTest, KeyTable) {
  const KeyCode down = kKeyDown;
  const KeyCode up = kKeyUp;
  const KeyCode left = kKeyLeft;
  const KeyCode right = kKeyRight;
  const KeyCode enter = kKeyEnter;
  const KeyCode esc = kKeyEsc;
  const std::vector<KeyCase> cases = {
      {"Alt tap turns the bar on", {}, {kAlt, -kAlt}, {0}, HoverOf(1), {1, 0, 0}},
      {"a second Alt tap turns it off",
       {},
       {kAlt, -kAlt, kAlt, -kAlt},
       {0},
       {1, 1, 0, 0, 0, 0},
       {}},
      {"Alt tap closes an open drop-down",
       {},
       {kAlt, -kAlt, down, down, kAlt, -kAlt},
       {0},
       {1, 1, 0, 0, 0, 0},
       {}},
      {"Alt held, F, Alt up opens File", {}, {kAlt, 'f', -'f', -kAlt}, {0}, OpenOf(1), {0, 1, 0}},
      {"Alt held with a letter of no title", {}, {kAlt, 'x', -'x', -kAlt}, {0}, kIdle, {}},
      {"Alt, Down, Alt up is a tap", {}, {kAlt, down, -kAlt}, {0}, HoverOf(1), {1, 0, 0}},
      {"the second Alt key makes a tap", {}, {kAlt, kKeyRightAlt}, {0}, HoverOf(1), {1, 0, 0}},
      {"F after a tap goes to shortcuts",
       {},
       {kAlt, -kAlt, 'f'},
       {0},
       HoverOf(1),
       {1, 0, 0},
       0,
       70},
      {"Left wraps to the last title", {}, {kAlt, -kAlt, left}, {0}, HoverOf(4), {4, 0, 0}},
      {"Right wraps to the first title",
       {},
       {kAlt, -kAlt, right, right, right, right},
       {0},
       HoverOf(1),
       {1, 0, 0}},
      {"Right with a drop-down open opens the next",
       {},
       {kAlt, -kAlt, down, down, right},
       {0},
       OpenOf(2),
       {0, 2, 0}},
      {"Left with a drop-down open wraps",
       {},
       {kAlt, -kAlt, down, left},
       {0},
       OpenOf(4),
       {0, 4, 0}},
      {"Enter opens", {}, {kAlt, -kAlt, enter}, {0}, OpenOf(1), {0, 1, 0}},
      {"a second Enter closes everything", {}, {kAlt, -kAlt, enter, enter}, {0}, kIdle, {}},
      {"Down skips the disabled item", {}, {kAlt, -kAlt, down, down}, {0}, OpenOf(1, 2), {0, 1, 2}},
      {"Down wraps past the disabled item",
       {},
       {kAlt, -kAlt, down, down, down, down},
       {0},
       OpenOf(1, 2),
       {0, 1, 2}},
      {"Up from no highlight takes the last enabled",
       {},
       {kAlt, -kAlt, down, up},
       {0},
       OpenOf(1, 3),
       {0, 1, 3}},
      {"Up wraps past the disabled item",
       {},
       {kAlt, -kAlt, down, up, up, up},
       {0},
       OpenOf(1, 3),
       {0, 1, 3}},
      {"Down with no enabled item highlights nothing",
       {301},
       {kAlt, -kAlt, right, right, down, down, up},
       {0},
       OpenOf(3),
       {0, 3, 0}},
      {"Esc on a highlighted title", {}, {kAlt, -kAlt, esc}, {0}, kIdle, {}},
      {"Esc with an item highlighted", {}, {kAlt, -kAlt, down, down, esc}, {0}, kIdle, {}},
      {"Enter chooses the highlighted item", {}, {kAlt, -kAlt, down, up, enter}, {103}, kIdle, {}},
      {"item hot letter in lower case", {}, {kAlt, -kAlt, down, 'x'}, {103}, kIdle, {}},
      {"item hot letter in upper case", {}, {kAlt, -kAlt, down, 'X'}, {103}, kIdle, {}},
      {"item hot letter with Alt held", {}, {kAlt, 'f', 'x'}, {103}, kIdle, {}},
      {"hot letter of a disabled item", {}, {kAlt, -kAlt, down, 's'}, {0}, OpenOf(1), {0, 1, 0}},
      {"Ctrl+Q with the left Ctrl", {}, {kCtrl, 'q'}, {103}, kIdle, {}, 0, 100386},
      {"Ctrl+Q with the right Ctrl", {}, {kKeyRightCtrl, 'q'}, {103}, kIdle, {}},
      {"Ctrl+Q leaves a highlighted title",
       {},
       {kAlt, -kAlt, kCtrl, 'q'},
       {103},
       HoverOf(1),
       {1, 0, 0}},
      {"Ctrl+Q on a disabled item", {103}, {kCtrl, 'q'}, {0}, kIdle, {}},
      {"Ctrl pressed in an open drop-down is not summed",
       {},
       {kAlt, -kAlt, down, kCtrl, esc, 'q'},
       {0, 0},
       kIdle,
       {}},
      {"Ctrl pressed with Alt held is not summed", {}, {kAlt, kCtrl, -kAlt, 'q'}, {0}, kIdle, {}},
      {"a held key repeating counts once", {}, {kCtrl, kCtrl, kCtrl, 'q'}, {103}, kIdle, {}},
      {"a release below zero leaves 0", {}, {-down, kCtrl, 'q'}, {103}, kIdle, {}},
      // A release leaves the sum only when its press went into it.
      {"an arrow's release with Ctrl held leaves Ctrl+Q working",
       {},
       {kCtrl, down, -down, 'q'},
       {103},
       kIdle,
       {},
       0,
       100386},
      {"the release of the Esc that closed the bar leaves Ctrl in the sum",
       {},
       {kCtrl, kAlt, -kAlt, esc, -esc, 'q'},
       {0, 103},
       kIdle,
       {},
       0,
       100386},
      {"a letter let go in a drop-down leaves Ctrl in the sum",
       {},
       {kCtrl, kAlt, -kAlt, down, 'z', -'z', esc, 'q'},
       {0, 103},
       kIdle,
       {}},
      // Alt acts only on the events of a press it saw.
      {"an Alt release without its press is no Alt held", {}, {-kAlt, 'f'}, {0}, kIdle, {}, 0, 70},
      {"an Alt release without its press leaves Ctrl+Q working",
       {},
       {-kAlt, kCtrl, 'q'},
       {103},
       kIdle,
       {}},
      {"a second Alt release is no Alt held",
       {},
       {kAlt, -kAlt, -kAlt, 'f'},
       {0},
       HoverOf(1),
       {1, 0, 0},
       0,
       70},
      {"a held Alt repeating its press stays held",
       {},
       {kAlt, kAlt, 'f'},
       {0},
       OpenOf(1),
       {0, 1, 0}},
      {"Ctrl and Q released bring the sum back to 0",
       {},
       {kCtrl, 'q', -'q', -kCtrl},
       {103, 0},
       kIdle,
       {},
       0,
       0},
      // Releases are upper-cased and folded like presses.
      {"releasing Q after Ctrl+Q leaves Ctrl",
       {},
       {kCtrl, 'q', -'q'},
       {103, 0},
       kIdle,
       {},
       0,
       100305},
      {"releasing Ctrl after Ctrl+Q leaves Q",
       {},
       {kCtrl, 'q', -kCtrl},
       {103, 0},
       kIdle,
       {},
       0,
       81},
      // The window lost the keyboard: the keys held then went up elsewhere.
      {"a lost keyboard is no Alt tap", {}, {kAlt, kKeyboardLost}, {0}, kIdle, {}},
      {"Alt let go after a lost keyboard is no Alt held",
       {},
       {kAlt, kKeyboardLost, -kAlt, 'f'},
       {0},
       kIdle,
       {},
       0,
       70},
      {"a lost keyboard leaves the bar as it is",
       {},
       {kAlt, -kAlt, kAlt, kKeyboardLost},
       {0},
       HoverOf(1),
       {1, 0, 0}},
      {"a lost keyboard empties the sum",
       {},
       {kCtrl, 'a', kKeyboardLost, -'a', -kCtrl, kCtrl, 'q'},
       {103},
       kIdle,
       {},
       0,
       100386},
      {"Ctrl held across a lost keyboard is not held",
       {},
       {kCtrl, kKeyboardLost, 'q'},
       {0},
       kIdle,
       {},
       0,
       81},
      {"keys behind a shortcut stay queued",
       {},
       {kCtrl, 'q', -'q', -kCtrl},
       {103},
       kIdle,
       {},
       -'q'},
      {"keys behind Enter stay queued",
       {},
       {kAlt, -kAlt, down, down, enter, kAlt, -kAlt},
       {102},
       kIdle,
       {},
       kAlt},
      {"keys behind Esc stay queued", {}, {kAlt, -kAlt, esc, right}, {0}, kIdle, {}, right},
      {"keys behind an item hot letter stay queued",
       {},
       {kAlt, -kAlt, kKeyDown, 'w', esc},
       {102},
       kIdle,
       {},
       esc},
      {"arrows, Enter and Esc on an idle bar are ignored",
       {},
       {right, down, enter, esc},
       {0},
       kIdle,
       {}},
  };

  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.disable);
    Inject(c.keys);
    for (size_t call = 0; call < c.results.size(); ++call) {
      EXPECT_EQ(MenuHandleKeys(), c.results[call]) << "call " << call + 1;
    }
    EXPECT_EQ(CurrentFields(), c.want);
    if (c.combo >= 0) {
      EXPECT_EQ(MenuKeys.KeyCombo, c.combo);
    }
    ExpectScreenShows(c.view, c.name);
    EXPECT_EQ(NextKeyEvent(), c.next);
    for (ItemId id : c.disable) SetEnabled(id, -1);
  }
}

TEST_F(MenuKeysTest, EnterOnADisabledItemHighlightedByTheMouseChoosesNothing) {
  Mouse(StripPoint(1), false);
  Mouse(StripPoint(1), true);
  Mouse(ItemPoint(1, 1), false);
  ASSERT_EQ(CurrentFields(), OpenOf(1, 1));
  ExpectScreenShows({0, 1, 1}, "disabled item highlighted");
  InjectKeyPress(kKeyEnter);
  EXPECT_EQ(MenuHandleKeys(), 0);
  EXPECT_EQ(CurrentFields(), kIdle);
  ExpectScreenShows({}, "closed");
}

TEST_F(MenuKeysTest, KeysQueuedWhileNotPolledActOnTheResetState) {
  // A whole tap waiting in the queue when the state is reset: it activates the bar.
  InjectKeyPress(kAlt);
  InjectKeyRelease(kAlt);
  MenuResetState();
  UseSystemMenuDefinition();
  int16_t size = 15;
  MenuSetFont(kMenuTestFont, size);
  MenuInit();
  MenuShow();
  EXPECT_EQ(MenuHandleKeys(), 0);
  EXPECT_EQ(CurrentFields(), HoverOf(1));
}

// Shortcut codes are sums, and other keys held together can reach the same sum: Shift (100303)
// with S (83) makes 100386, Ctrl+Q's code. Every modifier or lock key with the key that completes
// one of the bar's shortcut codes, pressed in either order and in either case, must choose
// nothing unless the modifiers held are the shortcut's own.
TEST_F(MenuKeysTest, ShortcutFiresOnlyWithItsOwnModifiers) {
  struct Holder {
    KeyCode press;   // as the queue reports it
    KeyCode summed;  // as shortcut mode counts it
    bool ctrl, shift;
  };
  const Holder holders[] = {
      {kKeyNumLock, kKeyNumLock, false, false},       {kKeyCapsLock, kKeyCapsLock, false, false},
      {kKeyScrollLock, kKeyScrollLock, false, false}, {kKeyRightShift, kKeyRightShift, false, true},
      {kKeyLeftShift, kKeyRightShift, false, true},   {kKeyRightCtrl, kKeyRightCtrl, true, false},
      {kKeyLeftCtrl, kKeyRightCtrl, true, false},     {kKeyRightAlt, kKeyRightAlt, false, false},
      {kKeyLeftAlt, kKeyLeftAlt, false, false},
  };
  int collisions = 0;
  for (int m = 1; m <= MenuItems.UpperMenu(); ++m) {
    for (int i = 1; i <= MenuItems(m, 0).Id % 100; ++i) {
      const int32_t code = MenuItems(m, i).ShortcutCode;
      if (code == 0) continue;
      const std::string text = MenuItems(m, i).ShortcutText.Trimmed();
      const bool wantsCtrl = text.find("CTRL") != std::string::npos;
      const bool wantsShift = text.find("SHIFT") != std::string::npos;
      const auto id = static_cast<ItemId>(m * 100 + i);
      for (const Holder& h : holders) {
        const KeyCode key = code - h.summed;
        if (key < 33 || key > 126) continue;  // no key types that code
        const bool own = h.ctrl == wantsCtrl && h.shift == wantsShift;
        std::vector<KeyCode> typed = {key};
        if (key >= 'A' && key <= 'Z') typed.push_back(key + 32);
        for (KeyCode k : typed) {
          const std::vector<std::vector<KeyCode>> orders = {{h.press, k, -k, -h.press},
                                                            {k, h.press, -h.press, -k}};
          for (const auto& keys : orders) {
            SCOPED_TRACE(testing::Message() << "holding " << h.press << " with " << k
                                            << (keys[0] == k ? ", the key first" : ""));
            ++collisions;
            Fresh({});
            Inject(keys);
            EXPECT_EQ(MenuHandleKeys(), own ? id : 0);
            while (MenuHandleKeys() != 0) {
            }
            EXPECT_EQ(MenuKeys.KeyCombo, 0);
          }
        }
      }
    }
  }
  // Shift+S, Ctrl+Q and the lock keys at least, in both cases and orders.
  EXPECT_GE(collisions, 5 * 4);
}

// A Ctrl pressed before a drop-down opened and released in it is no longer held: Q alone
// afterwards chooses nothing, and the sum holds Q alone.
TEST_F(MenuKeysTest, ShortcutNeedsItsModifierStillHeld) {
  Inject({kCtrl, kAlt, -kAlt, kKeyDown, -kCtrl, kKeyEsc});
  EXPECT_EQ(MenuHandleKeys(), 0);
  EXPECT_EQ(CurrentFields(), kIdle);
  Inject({'q'});
  EXPECT_EQ(MenuHandleKeys(), 0) << "Q alone chose Exit";
  EXPECT_EQ(MenuKeys.KeyCombo, 81);
}

// Every release leaves the running sum, wherever it arrives: a Ctrl let go while a drop-down was
// open or while Alt was held, followed by any other keystroke, must not leave Ctrl+Q broken.
TEST_F(MenuKeysTest, KeyReleasedOutsideShortcutModeLeavesTheSum) {
  struct Case {
    const char* name;
    std::vector<KeyCode> before;  // Ctrl goes down here
    bool mouseOpens;              // a click on File between the two key runs
    std::vector<KeyCode> after;   // Ctrl comes up here
  };
  const Case cases[] = {
      {"in a drop-down opened from the keyboard",
       {kCtrl, kAlt, -kAlt, kKeyDown},
       false,
       {-kCtrl, kKeyEsc, -kKeyEsc}},
      {"in a drop-down opened by the mouse", {kCtrl}, true, {-kCtrl, kKeyEsc, -kKeyEsc}},
      {"with Alt held", {kCtrl, kAlt, -kCtrl, -kAlt, 'a', -'a'}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh({});
    Inject(c.before);
    while (MenuHandleKeys() != 0) {
    }
    if (c.mouseOpens) {
      Mouse(StripPoint(1), false);
      Mouse(StripPoint(1), true);
      ASSERT_EQ(CurrentFields(), OpenOf(1));
    }
    Inject(c.after);
    for (int call = 0; call < 3; ++call) MenuHandleKeys();
    ASSERT_EQ(NextKeyEvent(), 0);
    EXPECT_EQ(MenuKeys.KeyCombo, 0) << "nothing is held";

    Inject({kCtrl, 'q'});
    EXPECT_EQ(MenuHandleKeys(), 103) << "Ctrl+Q";
    Inject({-'q', -kCtrl});
    EXPECT_EQ(MenuHandleKeys(), 0);
    EXPECT_EQ(MenuKeys.KeyCombo, 0);
  }
}

// Ctrl held down on the bar, File opened with a click, a letter pressed and let go in the
// drop-down, the drop-down closed: Q with Ctrl still held is Ctrl+Q. The letter's release and the
// Esc's never entered the sum, so they take nothing out of it.
TEST_F(MenuKeysTest, KeysOfADropDownLeaveAModifierHeldAroundItInTheSum) {
  struct Case {
    const char* name;
    bool closeWithEsc;  // else a click beside the drop-down
  };
  for (const Case& c : {Case{"closed by a click elsewhere", false}, Case{"closed by Esc", true}}) {
    SCOPED_TRACE(c.name);
    Fresh({});
    Inject({kCtrl});
    EXPECT_EQ(MenuHandleKeys(), 0);
    Mouse(StripPoint(1), false);
    Mouse(StripPoint(1), true);
    ASSERT_EQ(CurrentFields(), OpenOf(1));
    Inject({'z', -'z'});
    EXPECT_EQ(MenuHandleKeys(), 0);
    if (c.closeWithEsc) {
      Inject({kKeyEsc, -kKeyEsc});
      EXPECT_EQ(MenuHandleKeys(), 0);
      EXPECT_EQ(MenuHandleKeys(), 0);
    } else {
      Mouse({400, 300}, true);
      Mouse({400, 300}, false);
    }
    ASSERT_EQ(CurrentFields().open, 0);
    EXPECT_EQ(MenuKeys.KeyCombo, 100305);
    Inject({'q'});
    EXPECT_EQ(MenuHandleKeys(), 103) << "Ctrl+Q";
  }
}

class MenuWithoutMenusTest : public MenuRunFixture {
 protected:
  void BuildBar() override {
    SetMenuDefinitionForTests("\"!\",");
    MenuInit();
  }
};

TEST_F(MenuWithoutMenusTest, KeysAndMouseDoNothing) {
  ASSERT_EQ(MenuItems.UpperMenu(), 0);
  for (KeyCode key : {kAlt, -kAlt, kKeyRight, kKeyLeft, kKeyDown, kKeyEnter, kKeyEsc, kCtrl,
                      KeyCode{'q'}, -KeyCode{'q'}, -kCtrl, kAlt, KeyCode{'f'}}) {
    if (key > 0) InjectKeyPress(key);
    if (key < 0) InjectKeyRelease(-key);
  }
  EXPECT_EQ(MenuHandleKeys(), 0);
  for (Point at : {Point{0, 10}, Point{1, 10}, Point{50, 10}, Point{50, 50}}) {
    EXPECT_EQ(Mouse(at, false), 0);
    EXPECT_EQ(Mouse(at, true), 0);
  }
  EXPECT_EQ(CurrentFields(), kIdle);
  ExpectScreenShows({}, "no menus");
}

}  // namespace
