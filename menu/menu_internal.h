// The menu bar's own building blocks, beneath what menu.h offers the application: reading the
// definition, the build's text operations and shortcut codes, the images, the run-time paint
// operations and the mouse and keyboard handlers. Declared here so that each file can be tested
// on its own; the application does not include this header.
#pragma once

#include <string>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/base/types.h"

// --- settings (menu_settings.cpp) ---
void MenuApplyDefaults();  // first step of MenuInit

// --- definition (menu_definition.cpp) ---
// The stored definition, read entry by entry; error 4 past its end.
std::string ReadDataItem(SourceLine where = SourceLine::current());
void RestoreDataItems();  // read position back to the start
// Replaces the stored definition (tests); the system's own is the default.
void SetMenuDefinitionForTests(const std::string& storedForm);
void UseSystemMenuDefinition();
// The system's stored definition: every entry quoted and followed by a comma.
const std::string& SystemMenuDefinition();
// True when the last ReadDataItem started at the end of the data (error 4, empty text): a
// build stops its pass there rather than reading on for ever.
bool DataItemsExhausted();

// Text operations of the build, with the platform's behaviour at their edges; positions are
// 1-based and counts are clamped to the text.
int TextFind(const std::string& text, const std::string& what);  // 0 when absent
std::string TextLeft(const std::string& text, int count);
std::string TextMid(const std::string& text, int start);  // from start to the end
std::string TextMid(const std::string& text, int start, int count);
std::string TextUpper(std::string text);  // only a to z change
std::string TextTrimRight(const std::string& text);
// Code of the character at a position; outside the text: error 5 and 0.
int TextCharCode(const std::string& text, int position, SourceLine where = SourceLine::current());
// Code of the first character; an empty text: error 5 and 0.
int TextFirstCharCode(const std::string& text, SourceLine where = SourceLine::current());
// The shortcut code of a shortcut text (sum of key codes), as the build computes it.
int32_t ShortcutCodeOf(const std::string& shortcutText);
// The modifiers a shortcut text names, as kShortcut* bits; never an error.
constexpr int16_t kShortcutCtrl = 1;
constexpr int16_t kShortcutShift = 2;
int16_t ShortcutModifiersOf(const std::string& shortcutText);

// A title entry's Id is its menu number times 100 plus the menu's item count.
inline int MenuItemCount(const MenuEntry& title) { return title.Id - (title.Id / 100) * 100; }
// The ItemId of item `item` of menu `menu`: the title's hundreds plus the item entry's Id.
inline ItemId MenuItemIdOf(int menu, int item) {
  return static_cast<ItemId>((MenuItems(menu, 0).Id / 100) * 100 + MenuItems(menu, item).Id);
}

// --- images (menu_draw_bar.cpp, menu_draw_item.cpp) ---
void MenuDrawBar();
void MenuDrawTitle(int16_t& menu);
void MenuDrawPanelFrame(int16_t& menu);
void MenuDrawItem(int16_t& menu, int16_t& item);

// --- run time (menu_paint.cpp) ---
enum class TitleState { Normal, Hover, Pressed };
enum class ItemState { Normal, Highlighted };
void MenuPaintTitle(int16_t menu, TitleState state);
void MenuOpenDropDown(int16_t menu);
void MenuCloseDropDown(int16_t menu);
void MenuPaintItem(int16_t menu, int16_t item, ItemState state);

// --- transitions shared by the mouse and the keyboard (menu_transitions.cpp) ---
// How a drop-down was opened: from the keyboard the title is painted pressed first.
enum class OpenedFrom { Mouse, Keyboard };
// The title of `menu` (0: none) goes back to normal, its drop-down closed first when `open`.
void MenuLeaveTitle(int16_t menu, bool open);
// MenuLeaveTitle, then every run-time field of MenuBarState is 0: nothing lit, open or active.
void MenuCloseBar(int16_t menu, bool open);
// Opens the drop-down of `menu` (0: draws nothing) with no item highlighted.
void MenuOpenTitle(int16_t menu, OpenedFrom from);
// The lit title moves to `menu`: hovered on a closed bar; on an open one its drop-down replaces
// the open drop-down, with no item highlighted.
void MenuMoveToTitle(int16_t menu, OpenedFrom from);
// The highlight in the open drop-down of `menu` moves to `item` (0: none).
void MenuMoveToItem(int16_t menu, int16_t item);
// Item `item` of the open drop-down of `menu` is chosen: the bar closes; returns its ItemId.
ItemId MenuChooseItem(int16_t menu, int16_t item);

// --- the handlers MenuPoll calls (menu_mouse.cpp, menu_keys.cpp) ---
ItemId MenuHandleMouse(int16_t& x, int16_t& y, int16_t& button);
ItemId MenuHandleKeys();
