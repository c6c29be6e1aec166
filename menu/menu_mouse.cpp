// The menu bar's reaction to the pointer: one step of the hover / open / highlight state
// machine per call, shared with the keyboard through MenuBarState.
#include "menu/menu_internal.h"
#include "platform/images/graphics.h"

namespace {

bool InTitleStrip(int x, int y) {
  const MenuBarRecord& s = MenuBarState;
  return s.Indent < x && x < s.Indent + s.TitlesWidth && 2 < y && y < s.Height - 2;
}

bool InOpenPanel(int x, int y) {
  const MenuBarRecord& s = MenuBarState;
  if (s.Open != -1) return false;
  const MenuEntry& title = MenuItems(s.CurMenu, 0);
  const int y0 = s.Height + s.DropGap;
  return title.X <= x && x < title.X + GetImageWidth(title.ImgPanel) && y0 <= y &&
         y < y0 + GetImageHeight(title.ImgPanel);
}

// Case A: the pointer is on the titles.
void OnTitleStrip(int x, bool down) {
  MenuBarRecord& s = MenuBarState;
  s.Active = -1;
  s.CurMenu = 0;
  const int menus = MenuItems.UpperMenu();
  for (int m = 1; m <= menus; ++m) {
    const MenuEntry& title = MenuItems(m, 0);
    if (title.X <= x && x < title.X + title.Width) s.CurMenu = static_cast<int16_t>(m);
  }

  if (s.CurMenu != s.PrevMenu) {
    // Onto another title: the hover or the open drop-down follows, whatever the button does.
    MenuMoveToTitle(s.CurMenu, OpenedFrom::Mouse);
    return;
  }

  if (down) {
    s.Open = static_cast<int16_t>(~s.Open);
    if (s.Open == -1) {
      MenuOpenTitle(s.CurMenu, OpenedFrom::Mouse);
    } else if (s.Open == 0) {
      // A click on the open title closes it and leaves it hovered.
      MenuCloseDropDown(s.PrevMenu);
      MenuPaintTitle(s.PrevMenu, TitleState::Hover);
    }
  } else if (s.Open == -1) {
    MenuMoveToItem(s.PrevMenu, 0);
  }
}

// Case B: the pointer is on the open drop-down.
ItemId OnOpenPanel(int y, bool down) {
  MenuBarRecord& s = MenuBarState;
  const int16_t k = s.CurMenu;
  const MenuEntry& title = MenuItems(k, 0);
  const int y0 = s.Height + s.DropGap;
  const int count = MenuItemCount(title);
  for (int i = 1; i <= count; ++i) {
    const int top = y0 + MenuItems(k, i).Y;
    if (top <= y && y < top + s.Height) {
      s.CurItem = static_cast<int16_t>(i);
      break;
    }
  }

  if (s.CurItem != s.PrevItem) {
    MenuMoveToItem(k, s.CurItem);
    return 0;
  }
  // With no item highlighted this reads the title entry, which is never enabled.
  if (down && MenuItems(k, s.CurItem).Enabled != 0) return MenuChooseItem(k, s.CurItem);
  return 0;
}

// Case C: anywhere else.
void Elsewhere(bool down) {
  MenuBarRecord& s = MenuBarState;
  if (s.Open == -1) MenuMoveToItem(s.PrevMenu, 0);
  if (s.Open == 0 && s.PrevMenu != 0) {
    MenuPaintTitle(s.PrevMenu, TitleState::Normal);
    s.CurMenu = 0;
    s.PrevMenu = 0;
    s.Active = 0;
  }
  if (down) MenuCloseBar(s.PrevMenu, s.Open == -1);
}

}  // namespace

ItemId MenuHandleMouse(int16_t& x, int16_t& y, int16_t& button) {
  const bool down = button != 0;
  if (InTitleStrip(x, y)) {
    OnTitleStrip(x, down);
    return 0;
  }
  if (InOpenPanel(x, y)) return OnOpenPanel(y, down);
  Elsewhere(down);
  return 0;
}
