// Tests of the stored definition, its reader, the shortcut codes and the two passes of the
// build over the system's definition and over small definitions with edge cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_internal.h"
#include "platform/text/text.h"
#include "tests/menu/menu_build_fixture.h"

namespace {

using MenuDefinitionTest = MenuBuildTest;

// Stored form of a list of entries, as the system keeps its own.
std::string Stored(const std::vector<std::string>& entries) {
  // Wraps each entry in quotes and adds a comma after it, so {"a", "!"} becomes "a","! with each
  // text quoted and a trailing comma.
  std::string s;
  for (const std::string& e : entries) s += "\"" + e + "\",";
  return s;
}

// The stored system definition is 206 characters. Reading it with ReadDataItem gives 18 texts,
// ending with the "!" end mark.
TEST_F(MenuDefinitionTest, SystemDefinitionIsStoredQuotedWithATrailingComma) {
  const std::string& stored = SystemMenuDefinition();
  EXPECT_EQ(stored.size(), 206u);
  EXPECT_EQ(stored.substr(0, 23), "\"&File\",\"Full &Screen\",");
  EXPECT_EQ(stored.substr(stored.size() - 8), "\"*\",\"!\",");
  std::vector<std::string> read;
  // The end mark itself is pushed before the loop stops.
  for (;;) {
    std::string text = ReadDataItem();
    read.push_back(text);
    if (text == "!") break;
  }
  EXPECT_EQ(read, (std::vector<std::string>{
                      "&File", "Full &Screen", "&Window Mode", "-E&xit#CTRL+Q", "*", "&Tools",
                      "&Desktop Shortcut", "&Set Network Path", "-&Check For Update", "*", "&Links",
                      "ZELPA Cha&t", "*", "&Help", "&About...", "&Tallowin Manual", "*", "!"}));
  EXPECT_TRUE(Errors().empty());
  // A read past the end returns "" and records error 4. RestoreDataItems then rewinds, so the next
  // read is the first entry again.
  EXPECT_EQ(ReadDataItem(), "");
  EXPECT_EQ(Errors(), std::vector<int>{4});
  RestoreDataItems();
  EXPECT_EQ(ReadDataItem(), "&File");
}

// Per case: the stored text, what each successive read returns, and the errors that those reads
// record.
struct ReaderCase {
  const char* name;
  std::string stored;
  std::vector<std::string> texts;  // what successive reads give
  std::vector<int> errors;
};

// An empty entry and a read past the end both return "". Only the error list tells them apart:
// "empty entries" records nothing, while "empty data" records error 4 on each of its two reads.
TEST_F(MenuDefinitionTest, ReaderRules) {
  const ReaderCase cases[] = {
      {"commas inside quotes", "\"a,b\",\"c\",", {"a,b", "c", ""}, {4}},
      {"stray character after a closing quote", "\"ab\"x,\"c\",", {"", "c"}, {4}},
      {"quote inside an unquoted entry", "ab\"c,d,", {"ab\"c", "d"}, {}},
      {"no comma at the end", "\"a\",b", {"a", "b", ""}, {4}},
      {"unclosed quote runs to the end", "\"a,b", {"a,b", ""}, {4}},
      {"empty entries", ",\"\",", {"", ""}, {}},
      {"empty data", "", {"", ""}, {4, 4}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The errors are cleared for each case, so its expected list counts only its own reads.
    recorder_->errors.clear();
    SetMenuDefinitionForTests(c.stored);
    std::vector<std::string> read;
    // The test reads exactly as many times as texts are expected, so no extra read adds an error
    // 4.
    for (size_t i = 0; i < c.texts.size(); ++i) read.push_back(ReadDataItem());
    EXPECT_EQ(read, c.texts);
    EXPECT_EQ(Errors(), c.errors);
  }
}

// TextCharCode counts from 1. Position 0, a position past the end, and the first character of ""
// each return 0 and record error 5.
TEST_F(MenuDefinitionTest, TextHelpersRaiseError5AtTheirEdges) {
  EXPECT_EQ(TextCharCode("ab", 2), 'b');
  EXPECT_EQ(TextFirstCharCode("Q"), 'Q');
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(TextCharCode("ab", 3), 0);
  EXPECT_EQ(TextCharCode("ab", 0), 0);
  EXPECT_EQ(TextFirstCharCode(""), 0);
  EXPECT_EQ(Errors(), (std::vector<int>{5, 5, 5}));
  // Only a to z are raised; "{" and "é" stay as they are. TextMid clips the length to the text,
  // TextLeft with a negative count gives "", and TextFind returns the 1-based position of the
  // first match.
  EXPECT_EQ(TextUpper("az{AZ@é"), "AZ{AZ@é");
  EXPECT_EQ(TextMid("abc", 2, 9), "bc");
  EXPECT_EQ(TextLeft("abc", -1), "");
  EXPECT_EQ(TextFind("a&b&", "&"), 2);
}

struct ShortcutCase {
  const char* text;
  int32_t code;
  std::vector<int> errors;
  int16_t modifiers;  // what a shortcut match needs held, without an error ever
};

// A code is the modifier base plus the code of the first character left after the modifiers. For
// example CTRL+Q is 100305 + 81 = 100386, and CTRL plus SHIFT with "s" is 200608 + 83 = 200691. An
// unrecognised prefix such as ALT simply leaves its first letter, 65. Nothing left after the
// modifiers gives the base alone and records error 5.
TEST_F(MenuDefinitionTest, ShortcutCodes) {
  constexpr int16_t ctrl = kShortcutCtrl;
  constexpr int16_t shift = kShortcutShift;
  const ShortcutCase cases[] = {
      {"CTRL+Q", 100386, {}, ctrl},
      {"ctrl + shift + s", 200691, {}, ctrl | shift},
      {"SHIFT+F1", 115407, {}, shift},
      {"CTRL+DEL", 121553, {}, ctrl},
      {"DELETE", 21248, {}, 0},
      {"Pgdn", 20736, {}, 0},
      {"scrolllock", 100302, {}, 0},
      {"ALT+X", 65, {}, 0},
      {"F13", 70, {}, 0},
      {"ESC", 69, {}, 0},
      {"ctrl+ctrl+x", 100305 + 67, {}, ctrl},  // a modifier counts once; the rest starts with C
      {"shift+shift+x", 100303 + 83, {}, shift},
      {"", 0, {5}, 0},
      {"CTRL+", 100305, {5}, ctrl},
      {" + SHIFT ", 100303, {5}, shift},
      {"SHIFTCTRL", 200608, {5}, ctrl | shift},
  };
  for (const ShortcutCase& c : cases) {
    SCOPED_TRACE(c.text);
    recorder_->errors.clear();
    EXPECT_EQ(ShortcutCodeOf(c.text), c.code);
    EXPECT_EQ(Errors(), c.errors);
    recorder_->errors.clear();
    // The modifiers are computed separately and never record an error, even where the code did.
    EXPECT_EQ(ShortcutModifiersOf(c.text), c.modifiers);
    EXPECT_TRUE(Errors().empty());
  }
}

// Each title Id is the menu number * 100 plus its item count, giving 103, 203, 301 and 402.
// UpperEntry is the largest item count, 3.
TEST_F(MenuDefinitionTest, SystemDefinitionInFull) {
  BuildWithCourFont();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(MenuItems.UpperMenu(), 4);
  EXPECT_EQ(MenuItems.UpperEntry(), 3);

  struct Title {
    int id;
    const char* caption;
    int hot;
  };
  const Title titles[] = {
      {103, "File", 'F'}, {203, "Tools", 'T'}, {301, "Links", 'L'}, {402, "Help", 'H'}};
  for (int m = 1; m <= 4; ++m) {
    const MenuEntry& t = MenuItems(m, 0);
    const Title& want = titles[m - 1];
    SCOPED_TRACE(want.caption);
    EXPECT_EQ(t.Id, want.id);
    EXPECT_EQ(t.Caption.Trimmed(), want.caption);
    EXPECT_EQ(t.HotKeyCode, want.hot);
    EXPECT_EQ(t.HotKey, want.hot);
    EXPECT_EQ(t.HotKeyX, 0);
    // The hot letter is first in every title, so HotKeyX is 0 and HotKeyWidth is that letter's
    // width minus 2.
    EXPECT_EQ(t.HotKeyWidth, MeasureStringWidth(std::string(1, want.caption[0])) - 2);
    EXPECT_EQ(t.Enabled, 0);
    EXPECT_EQ(t.ShortcutCode, 0);
  }

  struct Item {
    int m, i;
    const char* caption;
    const char* text;
    int hot;
    int hotIndex;  // position of the hot letter in the text, 0-based
    bool separator;
    const char* shortcut;
    int32_t code;
  };
  // The Caption keeps the "&", "-" and "#" marks. Text drops the marks and the "#" part, and the
  // hot letter is kept in upper case, so "Cha&t" gives 'T'.
  const Item items[] = {
      {1, 1, "Full &Screen", "Full Screen", 'S', 5, false, "", 0},
      {1, 2, "&Window Mode", "Window Mode", 'W', 0, false, "", 0},
      {1, 3, "-E&xit#CTRL+Q", "Exit", 'X', 1, true, "CTRL+Q", 100386},
      {2, 1, "&Desktop Shortcut", "Desktop Shortcut", 'D', 0, false, "", 0},
      {2, 2, "&Set Network Path", "Set Network Path", 'S', 0, false, "", 0},
      {2, 3, "-&Check For Update", "Check For Update", 'C', 0, true, "", 0},
      {3, 1, "ZELPA Cha&t", "ZELPA Chat", 'T', 9, false, "", 0},
      {4, 1, "&About...", "About...", 'A', 0, false, "", 0},
      {4, 2, "&Tallowin Manual", "Tallowin Manual", 'T', 0, false, "", 0},
  };
  for (const Item& want : items) {
    const MenuEntry& e = MenuItems(want.m, want.i);
    SCOPED_TRACE(want.caption);
    // An item Id is its position within its own menu.
    EXPECT_EQ(e.Id, want.i);
    EXPECT_EQ(e.Caption.Trimmed(), want.caption);
    EXPECT_EQ(e.Text.Trimmed(), want.text);
    EXPECT_EQ(e.ShortcutText.Trimmed(), want.shortcut);
    EXPECT_EQ(e.ShortcutCode, want.code);
    EXPECT_EQ(e.HotKeyCode, want.hot);
    EXPECT_EQ(e.HotKey, want.hot);
    std::string text = want.text;
    // HotKeyX is the width of the text before the hot letter, for example "Full " for the S of
    // Full Screen.
    EXPECT_EQ(e.HotKeyX, MeasureStringWidth(text.substr(0, static_cast<size_t>(want.hotIndex))));
    EXPECT_EQ(e.HotKeyWidth,
              MeasureStringWidth(text.substr(static_cast<size_t>(want.hotIndex), 1)) - 2);
    EXPECT_EQ(e.Separator, want.separator ? -1 : 0);
    // Enabled is -1 for every item and 0 for every title, and Separator is likewise -1 or 0.
    EXPECT_EQ(e.Enabled, -1);
  }
  // Entries beyond a menu's own items, and menu row 0, stay zero.
  for (Point p : {Point{0, 0}, Point{0, 2}, Point{3, 2}, Point{3, 3}, Point{4, 3}}) {
    EXPECT_EQ(MenuItems(p.x, p.y).Id, 0) << p.x << "," << p.y;
    EXPECT_EQ(MenuItems(p.x, p.y).ImgNormal, 0) << p.x << "," << p.y;
  }
}

TEST_F(MenuDefinitionTest, OnlyTheEndMarkGivesNoMenus) {
  SetMenuDefinitionForTests(Stored({"!"}));
  BuildWithBuiltinFont();
  EXPECT_EQ(MenuItems.UpperMenu(), 0);
  EXPECT_EQ(MenuItems.UpperEntry(), 0);
  EXPECT_EQ(MenuBarState.TitlesWidth, 0);
  EXPECT_TRUE(Errors().empty());
}

// "&&Copy" makes the second "&" the hot letter, and it stays in the text. A lone "-" is still item
// 2, with empty text and a separator. "-Paste&" has no letter after its "&".
TEST_F(MenuDefinitionTest, MarksInItems) {
  SetMenuDefinitionForTests(
      Stored({"&Edit", "&&Copy", "-", "Zoom Out#CTRL+-", "-Paste&", "*", "Em-pty", "*", "!"}));
  BuildWithBuiltinFont();
  // The trailing "&": error 5 twice, for HotKeyCode and HotKey.
  EXPECT_EQ(Errors(), (std::vector<int>{5, 5}));
  const int cell = 8;  // built-in font

  const MenuEntry& copy = MenuItems(1, 1);
  EXPECT_EQ(copy.Text.Trimmed(), "&Copy");
  EXPECT_EQ(copy.HotKeyCode, '&');
  EXPECT_EQ(copy.HotKeyX, 0);
  EXPECT_EQ(copy.Separator, 0);

  const MenuEntry& dash = MenuItems(1, 2);
  EXPECT_EQ(dash.Id, 2);
  EXPECT_EQ(dash.Text.Trimmed(), "");
  EXPECT_EQ(dash.Separator, -1);
  EXPECT_EQ(dash.HotKeyCode, 0);

  // A "-" inside the shortcut still costs the first character and puts a separator above.
  const MenuEntry& zoom = MenuItems(1, 3);
  EXPECT_EQ(zoom.Text.Trimmed(), "oom Out");
  EXPECT_EQ(zoom.ShortcutText.Trimmed(), "CTRL+-");
  EXPECT_EQ(zoom.ShortcutCode, 100305 + '-');
  EXPECT_EQ(zoom.Separator, -1);

  const MenuEntry& paste = MenuItems(1, 4);
  EXPECT_EQ(paste.Text.Trimmed(), "Paste");
  EXPECT_EQ(paste.HotKeyCode, 0);
  EXPECT_EQ(paste.HotKey, 0);
  // The hot mark falls after "Paste", so HotKeyX is 5 * 8 = 40 and HotKeyWidth is the empty
  // letter's width minus 2, that is -2.
  EXPECT_EQ(paste.HotKeyX, 5 * cell);
  EXPECT_EQ(paste.HotKeyWidth, -2);

  // Titles know no separator: the "-" is shown.
  EXPECT_EQ(MenuItems(2, 0).Caption.Trimmed(), "Em-pty");
  // "Em-pty" has no items, so its Id is 200. The first menu's four items give Id 104.
  EXPECT_EQ(MenuItems(2, 0).Id, 200);
  EXPECT_EQ(MenuItems(1, 0).Id, 104);
}

// The leading "-" is removed, but the first item has nothing above it, so it gets no separator.
TEST_F(MenuDefinitionTest, AFirstItemWrittenWithADashGetsNoSeparator) {
  SetMenuDefinitionForTests(Stored({"T", "-First", "*", "!"}));
  BuildWithBuiltinFont();
  EXPECT_EQ(MenuItems(1, 1).Text.Trimmed(), "First");
  EXPECT_EQ(MenuItems(1, 1).Separator, 0);
}

// A stored caption is cut to 64 characters, yet widths are measured on all 70: 70 * 8 + 20 = 580.
TEST_F(MenuDefinitionTest, LongTextsAreCutWhenStoredButMeasuredWhole) {
  std::string longText(70, 'x');
  SetMenuDefinitionForTests(Stored({longText, longText, "*", "!"}));
  BuildWithBuiltinFont();
  EXPECT_EQ(MenuItems(1, 0).Caption.Str(), std::string(64, 'x'));
  EXPECT_EQ(MenuItems(1, 0).Width, 70 * 8 + 20);
  EXPECT_EQ(MenuItems(1, 1).Width, 70 * 8 + 20);
}

struct UnfinishedCase {
  const char* name;
  std::vector<std::string> entries;
  int menus;
  int itemsOfLast;
};

// Without an end mark, each of the build's two passes reaches the end of the data once, which
// gives error 4 twice. The last menu still gets its Id and a panel image.
TEST_F(MenuDefinitionTest, AnUnfinishedDefinitionEndsEachPassAtTheEndOfTheData) {
  const UnfinishedCase cases[] = {
      {"no end mark", {"&File", "Open", "*"}, 1, 1},
      {"last menu open", {"&File", "Open", "*", "&Edit", "Cut", "Copy"}, 2, 2},
      {"a title only", {"&File"}, 1, 0},
  };
  for (const UnfinishedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is reset for each case, so one case's menus do not carry into the next build.
    MenuResetState();
    recorder_->errors.clear();
    SetMenuDefinitionForTests(Stored(c.entries));
    MenuInit();
    EXPECT_EQ(Errors(), (std::vector<int>{4, 4})) << "one error 4 per pass";
    EXPECT_EQ(MenuItems.UpperMenu(), c.menus);
    EXPECT_EQ(MenuItems(c.menus, 0).Id, c.menus * 100 + c.itemsOfLast);
    EXPECT_GT(MenuItems(c.menus, 0).ImgPanel, 0);
  }
}

// Items 100 and 101 are dropped with a single error 5. The "*" still closes the menu, so "&Next"
// becomes menu 2 with one item (Id 201), and the panel is 99 items tall plus the 4-pixel frame.
TEST_F(MenuDefinitionTest, AMenuOfMoreThan99ItemsIsCutTo99WithOneError5) {
  std::vector<std::string> entries{"&Big"};
  for (int i = 1; i <= 101; ++i) entries.push_back("Item " + std::to_string(i));
  entries.insert(entries.end(), {"*", "&Next", "One", "*", "!"});
  SetMenuDefinitionForTests(Stored(entries));
  BuildWithBuiltinFont();
  EXPECT_EQ(Errors(), std::vector<int>{5});
  EXPECT_EQ(MenuItems.UpperEntry(), 99);
  EXPECT_EQ(MenuItems(1, 0).Id, 199);
  EXPECT_EQ(MenuItems(1, 99).Text.Trimmed(), "Item 99");
  EXPECT_EQ(MenuItems(2, 0).Id, 201) << "the next menu is untouched";
  EXPECT_EQ(MenuItems(2, 1).Text.Trimmed(), "One");
  EXPECT_EQ(GetImageHeight(MenuItems(1, 0).ImgPanel), 99 * MenuBarState.Height + 4);
}

}  // namespace
