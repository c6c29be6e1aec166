// Window-system key events to key codes and typed text: sequences of events as freeglut
// delivers them, with what the key-event queue and the typed-key buffer must receive.
#include "platform/input/key_translation.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace {

using namespace glut_keys;

WindowKeyEvent Special(int key, bool down, int mods = 0) { return {true, key, down, mods}; }
WindowKeyEvent Char(int key, bool down, int mods = 0) { return {false, key, down, mods}; }
// A control code typed by a letter key (the window system says which key it was).
WindowKeyEvent Letter(int key, bool down, int mods) { return {false, key, down, mods, true}; }

struct Expected {
  KeyCode code;
  std::optional<std::string> typed;
};

struct Sequence {
  const char* name;
  std::vector<WindowKeyEvent> events;
  std::vector<Expected> expected;  // one per event
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Sequence& c, std::ostream* os) { *os << c.name; }

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

class KeySequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(KeySequences, GiveTheCodesAndTypedText) {
  KeyTranslator translator;
  const Sequence& s = GetParam();
  ASSERT_EQ(s.events.size(), s.expected.size());
  for (size_t i = 0; i < s.events.size(); ++i) {
    const TranslatedKey got = translator.Translate(s.events[i]);
    EXPECT_EQ(got.code, s.expected[i].code) << "event " << i;
    EXPECT_EQ(got.typed, s.expected[i].typed) << "event " << i;
  }
  EXPECT_FALSE(translator.AnyHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Freeglut, KeySequences,
    ::testing::Values(
        // freeglut gives Ctrl+Q as 17 at the press and 'q' at the release.
        Sequence{
            "LeftCtrlQ",
            {Special(kCtrlL, true, kModCtrl), Char(17, true, kModCtrl), Char('q', false, kModCtrl),
             Special(kCtrlL, false)},
            {{100306, std::nullopt}, {113, "\x11"}, {-113, std::nullopt}, {-100306, std::nullopt}}},
        Sequence{
            "RightCtrlQ",
            {Special(kCtrlR, true, kModCtrl), Char(17, true, kModCtrl), Special(kCtrlR, false),
             Char('q', false)},
            {{100305, std::nullopt}, {113, "\x11"}, {-100305, std::nullopt}, {-113, std::nullopt}}},
        Sequence{"CtrlShiftQ",
                 {Special(kShiftL, true, kModShift), Special(kCtrlL, true, kModShift | kModCtrl),
                  Char(17, true, kModShift | kModCtrl), Char(17, false, kModShift | kModCtrl),
                  Special(kCtrlL, false, kModShift), Special(kShiftL, false)},
                 {{100304, std::nullopt},
                  {100306, std::nullopt},
                  {81, "\x11"},
                  {-81, std::nullopt},
                  {-100306, std::nullopt},
                  {-100304, std::nullopt}}},
        // Alt+F: the plain letter with the Alt modifier; a PC types the Alt scan code.
        Sequence{"LeftAltF",
                 {Special(kAltL, true, kModAlt), Char('f', true, kModAlt),
                  Char('f', false, kModAlt), Special(kAltL, false)},
                 {{100308, std::nullopt},
                  {102, Ext(33)},
                  {-102, std::nullopt},
                  {-100308, std::nullopt}}},
        Sequence{"RightAltTap",
                 {Special(kAltR, true), Special(kAltR, false)},
                 {{100307, std::nullopt}, {-100307, std::nullopt}}},
        // Shift released before the letter: the release still says what the press said.
        Sequence{"LeftShiftA",
                 {Special(kShiftL, true, kModShift), Char('A', true, kModShift),
                  Special(kShiftL, false), Char('a', false)},
                 {{100304, std::nullopt}, {65, "A"}, {-100304, std::nullopt}, {-65, std::nullopt}}},
        Sequence{"RightShiftSymbol",
                 {Special(kShiftR, true, kModShift), Char('!', true, kModShift),
                  Special(kShiftR, false), Char('1', false)},
                 {{100303, std::nullopt}, {33, "!"}, {-100303, std::nullopt}, {-33, std::nullopt}}},
        Sequence{"Arrows",
                 {Special(kUp, true), Special(kUp, false), Special(kDown, true),
                  Special(kDown, false), Special(kLeft, true), Special(kLeft, false),
                  Special(kRight, true), Special(kRight, false)},
                 {{18432, Ext(72)},
                  {-18432, std::nullopt},
                  {20480, Ext(80)},
                  {-20480, std::nullopt},
                  {19200, Ext(75)},
                  {-19200, std::nullopt},
                  {19712, Ext(77)},
                  {-19712, std::nullopt}}},
        Sequence{"FunctionKeys",
                 {Special(1, true), Special(1, false), Special(10, true), Special(10, false),
                  Special(11, true), Special(11, false), Special(12, true), Special(12, false)},
                 {{15104, Ext(59)},
                  {-15104, std::nullopt},
                  {17408, Ext(68)},
                  {-17408, std::nullopt},
                  {34048, Ext(133)},
                  {-34048, std::nullopt},
                  {34304, Ext(134)},
                  {-34304, std::nullopt}}},
        Sequence{
            "NavigationKeys",
            {Special(kHome, true), Special(kHome, false), Special(kEnd, true), Special(kEnd, false),
             Special(kPageUp, true), Special(kPageUp, false), Special(kPageDown, true),
             Special(kPageDown, false), Special(kInsert, true), Special(kInsert, false)},
            {{18176, Ext(71)},
             {-18176, std::nullopt},
             {20224, Ext(79)},
             {-20224, std::nullopt},
             {18688, Ext(73)},
             {-18688, std::nullopt},
             {20736, Ext(81)},
             {-20736, std::nullopt},
             {20992, Ext(82)},
             {-20992, std::nullopt}}},
        // Delete comes as the character 127 or as a special key.
        Sequence{
            "Delete",
            {Char(127, true), Char(127, false), Special(kDelete, true), Special(kDelete, false)},
            {{21248, Ext(83)}, {-21248, std::nullopt}, {21248, Ext(83)}, {-21248, std::nullopt}}},
        Sequence{"CharacterKeys",
                 {Char(13, true), Char(13, false), Char(27, true), Char(27, false),
                  Char(8, true, kModCtrl), Char(8, false), Char(9, true), Char(9, false),
                  Char(' ', true), Char(' ', false)},
                 {{13, "\r"},
                  {-13, std::nullopt},
                  {27, "\x1b"},
                  {-27, std::nullopt},
                  {8, "\b"},
                  {-8, std::nullopt},
                  {9, "\t"},
                  {-9, std::nullopt},
                  {32, " "},
                  {-32, std::nullopt}}},
        // Ctrl+H, I and M type 8, 9 and 13 as Backspace, Tab and Enter do; the letter key
        // tells them apart, at the press and at the release (after Ctrl or before it).
        Sequence{"CtrlHIMAreLetters",
                 {Special(kCtrlL, true, kModCtrl), Letter(8, true, kModCtrl),
                  Letter(8, false, kModCtrl), Letter(9, true, kModCtrl), Letter(9, false, kModCtrl),
                  Letter(13, true, kModCtrl), Special(kCtrlL, false), Char('m', false)},
                 {{100306, std::nullopt},
                  {104, "\b"},
                  {-104, std::nullopt},
                  {105, "\t"},
                  {-105, std::nullopt},
                  {109, "\r"},
                  {-100306, std::nullopt},
                  {-109, std::nullopt}}},
        Sequence{"CtrlBackspaceTabEnterStayKeys",
                 {Special(kCtrlR, true, kModCtrl), Char(8, true, kModCtrl),
                  Char(8, false, kModCtrl), Char(9, true, kModCtrl), Char(9, false, kModCtrl),
                  Char(13, true, kModCtrl), Char(13, false, kModCtrl), Special(kCtrlR, false)},
                 {{100305, std::nullopt},
                  {8, "\b"},
                  {-8, std::nullopt},
                  {9, "\t"},
                  {-9, std::nullopt},
                  {13, "\r"},
                  {-13, std::nullopt},
                  {-100305, std::nullopt}}},
        // The lock keys: codes only, no typed text.
        Sequence{
            "LockKeys",
            {Special(kNumLock, true), Special(kNumLock, false), Special(kCapsLock, true),
             Special(kCapsLock, false), Special(kScrollLock, true), Special(kScrollLock, false)},
            {{100300, std::nullopt},
             {-100300, std::nullopt},
             {100301, std::nullopt},
             {-100301, std::nullopt},
             {100302, std::nullopt},
             {-100302, std::nullopt}}},
        // A held key repeating: its first press's code again, no release between.
        Sequence{"AutoRepeat",
                 {Special(kCtrlL, true, kModCtrl), Special(kCtrlL, true, kModCtrl), Char('a', true),
                  Char('A', true, kModShift), Char('a', false), Special(kCtrlL, false)},
                 {{100306, std::nullopt},
                  {100306, std::nullopt},
                  {97, "a"},
                  {97, "a"},
                  {-97, std::nullopt},
                  {-100306, std::nullopt}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(KeyTranslation, IgnoresKeysWithoutACode) {
  KeyTranslator translator;
  EXPECT_EQ(translator.Translate(Special(0x76, true)).code, 0);  // Super
  EXPECT_EQ(translator.Translate(Char(0, true, kModCtrl)).code, 0);
  EXPECT_FALSE(translator.AnyHeld());
}

// The window lost the keyboard with keys held: none is held any more, and the releases that
// come later from the window system add nothing.
TEST(KeyTranslation, ForgetHeldKeysDropsTheirLaterReleases) {
  KeyTranslator translator;
  translator.Translate(Special(kCtrlL, true, kModCtrl));
  translator.Translate(Char('Y', true, kModShift | kModCtrl));
  translator.Translate(Special(kShiftR, true, kModShift));
  translator.ForgetHeldKeys();
  EXPECT_FALSE(translator.AnyHeld());
  EXPECT_EQ(translator.Translate(Char('y', false)).code, 0);
  EXPECT_EQ(translator.Translate(Special(kShiftR, false)).code, 0);
  // A key pressed again is new: its press and its release count.
  EXPECT_EQ(translator.Translate(Special(kCtrlL, true, kModCtrl)).code, 100306);
  EXPECT_EQ(translator.Translate(Special(kCtrlL, false)).code, -100306);
  // Only the one release a key owed is dropped.
  EXPECT_EQ(translator.Translate(Char('y', false)).code, -121);
}

TEST(KeyTranslation, ReleaseOfAKeyNeverSeenPressedIsItsOwnNegative) {
  KeyTranslator translator;
  EXPECT_EQ(translator.Translate(Char('x', false)).code, -120);
  EXPECT_EQ(translator.Translate(Special(kAltL, false)).code, -100308);
}

}  // namespace
