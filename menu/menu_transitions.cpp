// The moves of the bar between its states (a title lit, a drop-down open, an item highlighted,
// the bar closed), drawn and recorded in one place: the mouse and the keyboard handlers work out
// what their input means and then call these.
#include "menu/menu_internal.h"

namespace {

void ClearBar() {
  MenuBarRecord& s = MenuBarState;
  s.CurMenu = 0;
  s.PrevMenu = 0;
  s.CurItem = 0;
  s.PrevItem = 0;
  s.Active = 0;
  s.Open = 0;
}

}  // namespace

void MenuLeaveTitle(int16_t menu, bool open) {
  if (open) MenuCloseDropDown(menu);
  if (menu != 0) MenuPaintTitle(menu, TitleState::Normal);
}

void MenuCloseBar(int16_t menu, bool open) {
  MenuLeaveTitle(menu, open);
  ClearBar();
}

void MenuOpenTitle(int16_t menu, OpenedFrom from) {
  MenuBarRecord& s = MenuBarState;
  if (menu != 0) {
    // From the keyboard the title goes pressed before anything else of the opening is drawn.
    if (from == OpenedFrom::Keyboard) MenuPaintTitle(menu, TitleState::Pressed);
    MenuOpenDropDown(menu);
  }
  s.CurItem = 0;
  s.PrevItem = 0;
  s.Open = -1;
}

void MenuMoveToTitle(int16_t menu, OpenedFrom from) {
  MenuBarRecord& s = MenuBarState;
  s.CurMenu = menu;
  if (s.PrevMenu != 0) MenuLeaveTitle(s.PrevMenu, s.Open != 0);
  if (s.Open == 0) {
    if (menu != 0) MenuPaintTitle(menu, TitleState::Hover);
  } else {
    MenuOpenTitle(menu, from);
  }
  s.PrevMenu = menu;
}

void MenuMoveToItem(int16_t menu, int16_t item) {
  MenuBarRecord& s = MenuBarState;
  s.CurItem = item;
  if (s.PrevItem != 0) MenuPaintItem(menu, s.PrevItem, ItemState::Normal);
  if (item != 0) MenuPaintItem(menu, item, ItemState::Highlighted);
  s.PrevItem = item;
}

ItemId MenuChooseItem(int16_t menu, int16_t item) {
  const ItemId chosen = MenuItemIdOf(menu, item);
  MenuCloseBar(menu, true);
  return chosen;
}
