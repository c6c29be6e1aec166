// The menu bar's setters (each limits its value, writes it back and marks its bit in SetMask),
// the defaults MenuInit applies to every setting not made, enabling items, and the queries.
#include "menu/menu_internal.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/text/text.h"

namespace {

enum SetBit : int16_t {
  kBitFont = 1,
  kBitBarColors = 2,
  kBitItemColors = 4,
  kBitStyle3D = 8,
  kBitBarHeight = 16,
  kBitPadding = 32,
  kBitIndent = 64,
  kBitTextOffset = 128,
  kBitUnderlineOffset = 256,
  kBitDropGap = 512,
  kBitShadow = 1024,
};

void MarkSet(int16_t bit) {
  if ((MenuBarState.SetMask & bit) == 0) {
    MenuBarState.SetMask = static_cast<int16_t>(MenuBarState.SetMask + bit);
  }
}

bool IsSet(int16_t bit) { return (MenuBarState.SetMask & bit) != 0; }

void LimitBelow(int16_t& value, int16_t limit) {
  if (value < limit) value = limit;
}

constexpr ColourArgb kBlack = 0xFF000000;
constexpr ColourArgb kWhite = 0xFFFFFFFF;
constexpr ColourArgb kGrey = 0xFF808080;
constexpr ColourArgb kLightGrey = 0xFFD4D0C8;
constexpr ColourArgb kDarkBlue = 0xFF0A246A;

}  // namespace

void MenuSetFont(const std::string& fileName, int16_t& size, SourceLine where) {
  LimitBelow(size, 1);
  FontHandle font = -1;
  if (CheckFileExists(fileName) != 0) {
    font = LoadFontFile(fileName, size);
    // A file that is there but is no usable font is reported at its first build only; the bar
    // then reads in the screen's font, as when there is no file. Left to its first use, the
    // failed font raised one dialog per image at every build.
    if (font == -1 && NoteFontLoadFailure(fileName, size)) RaiseError(kErrInvalidHandle, where);
  }
  MenuBarState.Font = font != -1 ? font : GetImageFont(kScreenImage);
  MarkSet(kBitFont);
}

void MenuSetBarColors(ColourArgb& titleText, ColourArgb& titleTextHover,
                      ColourArgb& titleTextPressed, ColourArgb& barBack, ColourArgb& titleBackHover,
                      ColourArgb& titleBackPressed) {
  MenuBarState.TitleText = titleText;
  MenuBarState.TitleTextHover = titleTextHover;
  MenuBarState.TitleTextPressed = titleTextPressed;
  MenuBarState.BarBack = barBack;
  MenuBarState.TitleBackHover = titleBackHover;
  MenuBarState.TitleBackPressed = titleBackPressed;
  MarkSet(kBitBarColors);
}

void MenuSetItemColors(ColourArgb& itemText, ColourArgb& itemTextHover, ColourArgb& disabledText,
                       ColourArgb& disabledTextHover, ColourArgb& itemBack,
                       ColourArgb& itemBackHover, ColourArgb& disabledBack,
                       ColourArgb& disabledBackHover) {
  MenuBarState.ItemText = itemText;
  MenuBarState.ItemTextHover = itemTextHover;
  MenuBarState.DisabledText = disabledText;
  MenuBarState.DisabledTextHover = disabledTextHover;
  MenuBarState.ItemBack = itemBack;
  MenuBarState.ItemBackHover = itemBackHover;
  MenuBarState.DisabledBack = disabledBack;
  MenuBarState.DisabledBackHover = disabledBackHover;
  MarkSet(kBitItemColors);
}

void MenuSetStyle3D(int16_t& bar3D, int16_t& panel3D, int16_t& title3D, int16_t& item3D) {
  MenuBarState.Bar3D = bar3D;
  MenuBarState.Panel3D = panel3D;
  MenuBarState.Title3D = title3D;
  MenuBarState.Item3D = item3D;
  MarkSet(kBitStyle3D);
}

void MenuSetBarHeight(int16_t& height) {
  LimitBelow(height, 10);
  MenuBarState.Height = height;
  MarkSet(kBitBarHeight);
}

void MenuSetPadding(int16_t& padding) {
  LimitBelow(padding, 0);
  MenuBarState.Padding = padding;
  MarkSet(kBitPadding);
}

void MenuSetIndent(int16_t& indent) {
  LimitBelow(indent, 0);
  MenuBarState.Indent = indent;
  MarkSet(kBitIndent);
}

void MenuSetTextOffset(int16_t& textAdjust) {
  MenuBarState.TextAdjust = textAdjust;
  MarkSet(kBitTextOffset);
}

void MenuSetUnderlineOffset(int16_t& underlineAdjust) {
  MenuBarState.UnderlineAdjust = underlineAdjust;
  MarkSet(kBitUnderlineOffset);
}

void MenuSetDropGap(int16_t& dropGap) {
  MenuBarState.DropGap = dropGap;
  MarkSet(kBitDropGap);
}

void MenuSetShadow(int16_t& shadow) {
  LimitBelow(shadow, 0);
  MenuBarState.Shadow = shadow;
  MarkSet(kBitShadow);
}

void MenuApplyDefaults() {
  // The font default is stored directly: its bit stays clear, so the next build takes the
  // screen's font again.
  if (!IsSet(kBitFont)) MenuBarState.Font = GetImageFont(kScreenImage);
  if (!IsSet(kBitBarColors)) {
    ColourArgb text = kBlack, textHover = kBlack, textPressed = kBlack;
    ColourArgb back = kLightGrey, backHover = kLightGrey, backPressed = kLightGrey;
    MenuSetBarColors(text, textHover, textPressed, back, backHover, backPressed);
  }
  if (!IsSet(kBitItemColors)) {
    // Flat items highlight in dark blue; button items only move their text.
    bool buttons = MenuBarState.Item3D != 0;
    ColourArgb text = kBlack, textHover = buttons ? kBlack : kWhite;
    ColourArgb disabled = kGrey, disabledHover = kGrey;
    ColourArgb back = kLightGrey, backHover = buttons ? kLightGrey : kDarkBlue;
    ColourArgb disabledBack = kLightGrey, disabledBackHover = buttons ? kLightGrey : kDarkBlue;
    MenuSetItemColors(text, textHover, disabled, disabledHover, back, backHover, disabledBack,
                      disabledBackHover);
  }
  if (!IsSet(kBitStyle3D)) {
    int16_t bar = 0, panel = -1, title = -1, item = 0;
    MenuSetStyle3D(bar, panel, title, item);
  }
  if (!IsSet(kBitBarHeight)) {
    int16_t height = static_cast<int16_t>(GetFontHeight(MenuBarState.Font) + 8);
    MenuSetBarHeight(height);
  }
  if (!IsSet(kBitPadding)) {
    int16_t padding = 10;
    MenuSetPadding(padding);
  }
  if (!IsSet(kBitIndent)) {
    int16_t indent = 0;
    MenuSetIndent(indent);
  }
  if (!IsSet(kBitTextOffset)) {
    int16_t textAdjust = 1;
    MenuSetTextOffset(textAdjust);
  }
  if (!IsSet(kBitUnderlineOffset)) {
    int16_t underlineAdjust = -1;
    MenuSetUnderlineOffset(underlineAdjust);
  }
  if (!IsSet(kBitDropGap)) {
    int16_t dropGap = 0;
    MenuSetDropGap(dropGap);
  }
  if (!IsSet(kBitShadow)) {
    int16_t shadow = 5;
    MenuSetShadow(shadow);
  }
}

void MenuSetEnabled(ItemId& identifier, int16_t& state, SourceLine where) {
  int menu = identifier / 100;  // toward zero: the item keeps the identifier's sign
  int item = identifier - 100 * menu;
  if (!MenuItems.InBounds(menu, item)) {
    RaiseError(kErrSubscriptOutOfRange, where);
    return;
  }
  MenuItems(menu, item, where).Enabled = state;
}

int16_t MenuIsActive() { return MenuBarState.Active; }

int16_t MenuIsShown() { return MenuBarState.Shown; }

int16_t MenuBarHeight() { return MenuBarState.Height; }

int16_t MenuCurrentCode() {
  return static_cast<int16_t>(MenuBarState.CurMenu * 100 + MenuBarState.CurItem);
}
