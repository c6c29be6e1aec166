// Renders one drop-down item into its four state images (normal, highlighted, disabled,
// disabled highlighted), draws its separator across it and the item above, and pastes the
// normal image into the menu's panel. Runs only inside MenuInit.
#include <cstdlib>
#include <string>

#include "menu/menu_internal.h"
#include "menu/menu_shades.h"
#include "platform/images/graphics.h"
#include "platform/text/text.h"

namespace {

enum class Element { Text, Shortcut, Underline };

// One element of the item on the current target, moved shift pixels right and down. The colour
// is the target's foreground for texts and the line colour for the underline.
void DrawElement(const MenuEntry& item, Element element, ColourArgb colour, int shift, int xr) {
  const MenuBarRecord& s = MenuBarState;
  int y = s.TextTop + s.TextAdjust + shift;
  switch (element) {
    case Element::Text:
      SetDrawColors(colour);
      DrawStringAt(s.Padding + shift, y, item.Text.Trimmed());
      break;
    case Element::Shortcut: {
      SetDrawColors(colour);
      std::string shortcut = item.ShortcutText.Trimmed();
      int w = MeasureStringWidth(shortcut);
      DrawStringAt(xr - w - s.Padding + shift, y, shortcut);
      break;
    }
    case Element::Underline: {
      int u = s.TextTop + GetFontHeight(s.Font) + s.UnderlineAdjust + s.TextAdjust + shift;
      int from = s.Padding + item.HotKeyX + shift;
      DrawLineOrBox({from, u}, {from + item.HotKeyWidth, u}, colour, LineKind::Line);
      break;
    }
  }
}

// Text, shortcut and underline in one colour.
void DrawAllElements(const MenuEntry& item, ColourArgb colour, int shift, int xr) {
  DrawElement(item, Element::Text, colour, shift, xr);
  if (item.ShortcutCode != 0) DrawElement(item, Element::Shortcut, colour, shift, xr);
  if (item.HotKeyCode != 0) DrawElement(item, Element::Underline, colour, shift, xr);
}

// The separator's two rows: the top row of this item's image (already the target) and the
// bottom row of the image of the same state of the item above.
void DrawSeparatorRows(ImageHandle above, int xr, int yb) {
  const MenuBarRecord& s = MenuBarState;
  ColourArgb top = s.Panel3D != 0 ? MenuLightShade(s.ItemBack) : MenuDarkShade(s.ItemBack);
  DrawLineOrBox({1, 0}, {xr - 1, 0}, top, LineKind::Line);
  SetDestImage(above);
  DrawLineOrBox({1, yb}, {xr - 1, yb}, MenuDarkShade(s.ItemBack), LineKind::Line);
}

// Clears the target to ItemBack and fills the inner box, leaving a 1-pixel ItemBack border.
void ClearWithBox(ImageHandle image, ColourArgb box, int xr, int yb) {
  SetDestImage(image);
  ClearScreen(MenuBarState.ItemBack);
  DrawLineOrBox({1, 1}, {xr - 1, yb - 1}, box, LineKind::FilledBox);
}

}  // namespace

void MenuDrawItem(int16_t& menu, int16_t& item) {
  const MenuBarRecord& s = MenuBarState;
  const MenuEntry& e = MenuItems(menu, item);
  // The first item never carries a separator: there is no item above it to draw into.
  bool separator = s.Item3D == 0 && e.Separator != 0 && item >= 2;
  MenuEntry above = separator ? MenuItems(menu, item - 1) : MenuEntry{};
  ImageHandle panel = MenuItems(menu, 0).ImgPanel;

  int xr = GetImageWidth(e.ImgNormal) - 1;
  int yb = GetImageHeight(e.ImgNormal) - 1;
  int pressShift = std::abs(static_cast<int>(s.Item3D));
  int disabledShift = std::abs(static_cast<int>(s.Panel3D));

  // Normal: the only state that goes into the panel.
  SetDestImage(e.ImgNormal);
  ClearScreen(s.ItemBack);
  DrawAllElements(e, s.ItemText, 0, xr);
  if (s.Item3D != 0) {
    MenuDrawRaisedBevel(0, 0, xr, yb, s.ItemBack);
  } else if (separator) {
    DrawSeparatorRows(above.ImgNormal, xr, yb);
    SetDestImage(panel);
    PutImageRect(Point{above.X, above.Y}, above.ImgNormal);
  }
  SetDestImage(panel);
  PutImageRect(Point{e.X, e.Y}, e.ImgNormal);

  // Highlighted.
  ClearWithBox(e.ImgHover, s.ItemBackHover, xr, yb);
  DrawAllElements(e, s.ItemTextHover, pressShift, xr);
  if (s.Item3D != 0) {
    MenuDrawSunkenBevel(0, 0, xr, yb, s.ItemBackHover);
  } else if (separator) {
    DrawSeparatorRows(above.ImgHover, xr, yb);
  }

  // Disabled: with Panel3D a light copy 2 pixels down-right shows under the grey text.
  ClearWithBox(e.ImgDisabled, s.DisabledBack, xr, yb);
  ColourArgb emboss = MenuLightShade(s.DisabledBack);
  bool embossed = s.Panel3D != 0;
  if (embossed) DrawElement(e, Element::Text, emboss, 2, xr);
  DrawElement(e, Element::Text, s.DisabledText, disabledShift, xr);
  if (e.ShortcutCode != 0) {
    if (embossed) DrawElement(e, Element::Shortcut, emboss, 2, xr);
    DrawElement(e, Element::Shortcut, s.DisabledText, disabledShift, xr);
  }
  if (e.HotKeyCode != 0) {
    if (embossed) DrawElement(e, Element::Underline, emboss, 2, xr);
    DrawElement(e, Element::Underline, s.DisabledText, disabledShift, xr);
  }
  if (s.Item3D != 0) {
    MenuDrawSunkenBevel(0, 0, xr, yb, s.DisabledBack);
  } else if (separator) {
    DrawSeparatorRows(above.ImgDisabled, xr, yb);
  }

  // Disabled and highlighted: no embossed copy.
  ClearWithBox(e.ImgDisabledHover, s.DisabledBackHover, xr, yb);
  DrawAllElements(e, s.DisabledTextHover, disabledShift, xr);
  if (s.Item3D != 0) {
    MenuDrawSunkenBevel(0, 0, xr, yb, s.DisabledBackHover);
  } else if (separator) {
    DrawSeparatorRows(above.ImgDisabledHover, xr, yb);
  }
}
