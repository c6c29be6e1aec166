// Run-time drawing of the menu bar: pasting the prepared title, panel and item images, saving
// and restoring the screen under a drop-down, and the drop-down's translucent shadow.
#include "menu/menu_internal.h"
#include "platform/images/graphics.h"

namespace {

int PanelTop() { return MenuBarState.Height + MenuBarState.DropGap; }

}  // namespace

void MenuPaintTitle(int16_t menu, TitleState state) {
  const MenuEntry& title = MenuItems(menu, 0);
  ImageHandle image = title.ImgNormal;
  if (state == TitleState::Hover) image = title.ImgHover;
  if (state == TitleState::Pressed) image = title.ImgPressed;
  PutImageRect(Point{title.X, 0}, image);
}

void MenuOpenDropDown(int16_t menu) {
  const MenuEntry& title = MenuItems(menu, 0);
  const int x = title.X;
  const int y0 = PanelTop();
  const int underWidth = GetImageWidth(title.ImgUnder);
  const int underHeight = GetImageHeight(title.ImgUnder);

  // Keep what the panel and its shadow will cover, so that closing puts it back.
  PutImageRect(Point{0, 0}, GetDestImage(), title.ImgUnder,
               Rect{Point{x, y0}, Point{x + underWidth - 1, y0 + underHeight - 1}});

  const int shadow = MenuBarState.Shadow;
  if (shadow != 0) {
    DrawLineOrBox(Point{x + shadow, y0 + shadow}, Point{x + underWidth - 1, y0 + underHeight - 1},
                  PackRgba32(0, 0, 0, 63), LineKind::FilledBox);
  }

  MenuPaintTitle(menu, TitleState::Pressed);
  PutImageRect(Point{x, y0}, title.ImgPanel);

  // The panel shows every item enabled; grey out the others.
  const int count = MenuItemCount(title);
  for (int i = 1; i <= count; ++i) {
    const MenuEntry& item = MenuItems(menu, i);
    if (item.Enabled == 0) PutImageRect(Point{x + item.X, y0 + item.Y}, item.ImgDisabled);
  }
}

void MenuCloseDropDown(int16_t menu) {
  const MenuEntry& title = MenuItems(menu, 0);
  PutImageRect(Point{title.X, PanelTop()}, title.ImgUnder);
}

void MenuPaintItem(int16_t menu, int16_t item, ItemState state) {
  const MenuEntry& title = MenuItems(menu, 0);
  const MenuEntry& entry = MenuItems(menu, item);
  const bool highlighted = state == ItemState::Highlighted;
  ImageHandle image;
  if (entry.Enabled != 0) {
    image = highlighted ? entry.ImgHover : entry.ImgNormal;
  } else {
    image = highlighted ? entry.ImgDisabledHover : entry.ImgDisabled;
  }
  PutImageRect(Point{title.X + entry.X, PanelTop() + entry.Y}, image);
}
