// Renders the bar image, the two title templates, every title's three state images (cut from
// them) and the frame of each drop-down panel. Runs only inside MenuInit.
#include <cstdlib>
#include <string>

#include "menu/menu_internal.h"
#include "menu/menu_shades.h"
#include "platform/images/graphics.h"
#include "platform/text/text.h"

namespace {

// Clears a full-width image to the bar colour with a highlight band, and bevels it for Bar3D.
void PaintBarImage(ImageHandle image, ColourArgb band, bool withBand) {
  // With a band, rows 2 to h-3 are filled across the full width; for h = 20 that is rows 2 to 17,
  // leaving two BarBack rows at the top and bottom. The bevel then takes the band colour.
  const MenuBarRecord& s = MenuBarState;
  SetDestImage(image);
  int w = GetImageWidth(image);
  int h = GetImageHeight(image);
  ClearScreen(s.BarBack);
  ColourArgb bevel = s.BarBack;
  if (withBand) {
    DrawLineOrBox({0, 2}, {w - 1, h - 3}, band, LineKind::FilledBox);
    bevel = band;
  }
  if (s.Bar3D != 0) MenuDrawRaisedBevel(0, 0, w - 1, h - 1, bevel);
}

// The title's text and hot-letter underline on the current target, moved by shift.
void DrawTitleText(const MenuEntry& title, ColourArgb colour, int shift) {
  const MenuBarRecord& s = MenuBarState;
  SetDrawColors(colour);
  int x = title.X + s.Padding + shift;
  int y = s.TextTop + s.TextAdjust + shift;
  DrawStringAt(x, y, title.Caption.Trimmed());
  if (title.HotKeyCode != 0) {
    int u = s.TextTop + GetFontHeight(s.Font) + s.UnderlineAdjust + s.TextAdjust + shift;
    int from = title.X + s.Padding + title.HotKeyX + shift;
    DrawLineOrBox({from, u}, {from + title.HotKeyWidth, u}, colour, LineKind::Line);
  }
}

}  // namespace

void MenuDrawBar() {
  // The plain bar has no band, so the band colour passed here is never drawn.
  PaintBarImage(MenuBarState.ImgBar, 0, false);
  PaintBarImage(MenuBarState.ImgBarHover, MenuBarState.TitleBackHover, true);
  PaintBarImage(MenuBarState.ImgBarPressed, MenuBarState.TitleBackPressed, true);
}

// Each title's text is drawn onto the shared full-width bar images at its own X. The span X to
// X+Width-1 over the full height is then cut into the title's own image. MenuDrawBar must have
// painted the three bar images first.
void MenuDrawTitle(int16_t& menu) {
  const MenuBarRecord& s = MenuBarState;
  MenuEntry& title = MenuItems(menu, 0);
  int x = title.X;
  int r = title.X + title.Width - 1;
  int h = s.Height;
  // Pressed text moves right and down by the size of Title3D, so a negative setting shifts as far
  // as a positive one.
  int press = std::abs(static_cast<int>(s.Title3D));
  Rect cut{{x, 0}, {r, h - 1}};

  SetDestImage(s.ImgBar);
  DrawTitleText(title, s.TitleText, 0);
  PutImageRect({0, 0}, s.ImgBar, title.ImgNormal, cut);

  SetDestImage(s.ImgBarHover);
  DrawTitleText(title, s.TitleTextHover, 0);
  // The title bevel spans rows 1 to h-2, inside the bar's own bevel.
  if (s.Title3D != 0) MenuDrawRaisedBevel(x, 1, r, h - 2, s.TitleBackHover);
  PutImageRect({0, 0}, s.ImgBarHover, title.ImgHover, cut);

  SetDestImage(s.ImgBarPressed);
  DrawTitleText(title, s.TitleTextPressed, press);
  if (s.Title3D != 0) MenuDrawSunkenBevel(x, 1, r, h - 2, s.TitleBackPressed);
  PutImageRect({0, 0}, s.ImgBarPressed, title.ImgPressed, cut);
}

void MenuDrawPanelFrame(int16_t& menu) {
  const MenuBarRecord& s = MenuBarState;
  ImageHandle panel = MenuItems(menu, 0).ImgPanel;
  SetDestImage(panel);
  int w = GetImageWidth(panel);
  int h = GetImageHeight(panel);
  ClearScreen(s.ItemBack);
  // Raised panel: light lines along the left and top, the deep shade on the outermost bottom row
  // and right column, the dark shade one pixel inside them.
  if (s.Panel3D != 0) {
    DrawLineOrBox({1, h - 3}, {1, 1}, MenuLightShade(s.ItemBack), LineKind::Line);
    DrawLineOrBox({w - 3, 1}, MenuLightShade(s.ItemBack));
    DrawLineOrBox({0, h - 1}, {w - 1, h - 1}, MenuDeepShade(s.ItemBack), LineKind::Line);
    DrawLineOrBox({w - 1, 0}, MenuDeepShade(s.ItemBack));
    DrawLineOrBox({1, h - 2}, {w - 2, h - 2}, MenuDarkShade(s.ItemBack), LineKind::Line);
    DrawLineOrBox({w - 2, 1}, MenuDarkShade(s.ItemBack));
  } else {
    DrawLineOrBox({0, 0}, {w - 1, h - 1}, MenuDarkShade(s.ItemBack), LineKind::Box);
    DrawLineOrBox({1, 1}, {w - 2, h - 2}, MenuDarkShade(s.ItemBack), LineKind::Box);
  }
}
