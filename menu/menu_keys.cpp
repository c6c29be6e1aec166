// The menu bar's keyboard: Alt taps, arrows, Enter and Esc, title and item hot letters and
// shortcut keys, read from the key-event queue until it is empty or a key ends the call.
#include <cstdlib>
#include <limits>

#include "menu/menu_internal.h"
#include "platform/input/input.h"

namespace {

bool IsAlt(KeyCode code) {
  const KeyCode a = std::abs(code);
  return a == kKeyRightAlt || a == kKeyLeftAlt;
}

void HandleAlt() {
  MenuBarRecord& s = MenuBarState;
  MenuKeyboardRecord& k = MenuKeys;
  k.AltState = static_cast<int16_t>(~k.AltState);
  // A bar without menus has no title to highlight: a tap does nothing there.
  const bool tap = k.AltState == 0 && k.PrevAlt == -1 && k.KeyUsed == 0;
  if (tap && MenuItems.UpperMenu() >= 1) {
    s.Active = static_cast<int16_t>(~s.Active);
    if (s.Active == -1) {
      s.CurMenu = 1;
      s.PrevMenu = 1;
      MenuPaintTitle(1, TitleState::Hover);
    } else {
      // The bar goes off, but the title keeps its place for the next tap.
      MenuLeaveTitle(s.CurMenu, s.Open != 0);
      s.CurItem = 0;
      s.PrevItem = 0;
      s.Open = 0;
    }
  }
  k.PrevAlt = k.AltState;
  k.KeyUsed = 0;
}

// One step forward or back through 1 to count, wrapping at both ends.
int WrapStep(int value, int count, bool forward) {
  if (forward) return value + 1 > count ? 1 : value + 1;
  return value - 1 < 1 ? count : value - 1;
}

void HandleLeftRight(KeyCode key) {
  const int next = WrapStep(MenuBarState.CurMenu, MenuItems.UpperMenu(), key == kKeyRight);
  MenuMoveToTitle(static_cast<int16_t>(next), OpenedFrom::Keyboard);
  MenuKeys.KeyUsed = -1;
}

// Moves the highlight to the next (Down) or previous (Up) enabled item, wrapping; at most one
// round, so a menu without an enabled item keeps its highlight as it was.
void MoveHighlight(KeyCode key) {
  MenuBarRecord& s = MenuBarState;
  const int16_t menu = s.CurMenu;
  const int count = MenuItemCount(MenuItems(menu, 0));
  MenuKeys.SearchStart = s.CurItem;
  int item = s.CurItem;
  for (int steps = 0; steps < count; ++steps) {
    item = WrapStep(item, count, key == kKeyDown);
    if (item == MenuKeys.SearchStart || MenuItems(menu, item).Enabled != 0) break;
    if (steps == count - 1) item = MenuKeys.SearchStart;
  }
  MenuMoveToItem(menu, static_cast<int16_t>(item));
  MenuKeys.KeyUsed = -1;
}

// Down, Up, Enter and Esc on an active bar. True when the call must return at once.
bool HandleVertical(KeyCode key, ItemId& result) {
  MenuBarRecord& s = MenuBarState;
  if (s.Open == 0 && key != kKeyEsc) {
    MenuOpenTitle(s.CurMenu, OpenedFrom::Keyboard);
    MenuKeys.KeyUsed = -1;
    return false;
  }
  if (key == kKeyDown || key == kKeyUp) {
    MoveHighlight(key);
    return false;
  }
  if (key == kKeyEnter && s.CurItem > 0 && MenuItems(s.CurMenu, s.CurItem).Enabled != 0) {
    result = MenuChooseItem(s.CurMenu, s.CurItem);
  } else {
    MenuCloseBar(s.CurMenu, s.Open != 0);
  }
  return true;
}

bool TryTitleHotLetter() {
  MenuBarRecord& s = MenuBarState;
  const int menus = MenuItems.UpperMenu();
  for (int m = 1; m <= menus; ++m) {
    if (MenuItems(m, 0).HotKey != MenuKeys.CurKey) continue;
    // The bar is closed here: the lit title, if any, goes normal and menu m opens.
    MenuLeaveTitle(s.PrevMenu, false);
    s.CurMenu = static_cast<int16_t>(m);
    s.PrevMenu = s.CurMenu;
    s.Active = -1;
    MenuOpenTitle(s.CurMenu, OpenedFrom::Keyboard);
    return true;
  }
  return false;
}

bool TryItemHotLetter(ItemId& result) {
  const int16_t menu = MenuBarState.CurMenu;
  const int count = MenuItemCount(MenuItems(menu, 0));
  for (int i = 1; i <= count; ++i) {
    const MenuEntry& item = MenuItems(menu, i);
    if (item.Enabled == 0 || item.HotKey != MenuKeys.CurKey) continue;
    result = MenuChooseItem(menu, static_cast<int16_t>(i));
    return true;
  }
  return false;
}

// Follows the Shift, Ctrl and Alt keys whatever branch their events take. False for an event
// that changes nothing: the press of a key already down (a repeat), or the release of one whose
// press was not seen since the last reset (it went down on another screen, or before the
// window lost the keyboard).
bool NoteModifier(KeyCode code) {
  int16_t bit = 0;
  switch (std::abs(code)) {
    case kKeyRightShift:
      bit = kHeldRightShift;
      break;
    case kKeyLeftShift:
      bit = kHeldLeftShift;
      break;
    case kKeyRightCtrl:
      bit = kHeldRightCtrl;
      break;
    case kKeyLeftCtrl:
      bit = kHeldLeftCtrl;
      break;
    case kKeyRightAlt:
      bit = kHeldRightAlt;
      break;
    case kKeyLeftAlt:
      bit = kHeldLeftAlt;
      break;
    default:
      return true;
  }
  int16_t& held = MenuKeys.ModifiersHeld;
  const bool wasDown = (held & bit) != 0;
  held = static_cast<int16_t>(code > 0 ? held | bit : held & ~bit);
  return code > 0 ? !wasDown : wasDown;
}

// The window lost the keyboard: whatever was held was let go where the bar never hears of it.
// Nothing counts as held any more, Alt included; the bar itself stays as it is, since no key
// was tapped.
void ForgetTheKeyboard() {
  MenuKeyboardRecord& k = MenuKeys;
  k.AltState = 0;
  k.PrevAlt = 0;
  k.KeyUsed = 0;
  k.LastKey = 0;
  k.KeyCombo = 0;
  k.ModifiersHeld = 0;
  k.SummedCount = 0;
}

// The sum matched; the item fires only when the modifiers down are exactly those its text names,
// so that Shift+S or Num Lock+V, whose codes add up to Ctrl+Q's, choose nothing.
bool HeldModifiersAre(const MenuEntry& item) {
  const int16_t held = MenuKeys.ModifiersHeld;
  int16_t down = 0;
  if ((held & (kHeldRightCtrl | kHeldLeftCtrl)) != 0) down |= kShortcutCtrl;
  if ((held & (kHeldRightShift | kHeldLeftShift)) != 0) down |= kShortcutShift;
  return down == ShortcutModifiersOf(item.ShortcutText.Str());
}

// The running sum of the keys held: a press goes in once while its key is down (a held key
// repeats its press), and a release takes out only a press that went in. Keys let go whose
// presses the sum never saw (pressed in a drop-down, with Alt held, on another screen) leave it
// as it is.
void AddToSum() {
  MenuKeyboardRecord& k = MenuKeys;
  // Left Ctrl and Shift count as the right-hand keys that shortcut codes are built from.
  if (std::abs(k.CurKey) == kKeyLeftCtrl || std::abs(k.CurKey) == kKeyLeftShift) {
    k.CurKey += k.CurKey > 0 ? -1 : 1;
  }
  k.LastKey = k.CurKey;
  const int64_t code = std::abs(static_cast<int64_t>(k.CurKey));
  int at = 0;
  while (at < k.SummedCount && k.Summed[at] != code) ++at;
  const bool summed = at < k.SummedCount;
  if (k.CurKey > 0 && !summed && k.SummedCount < kMaxSummed) {
    k.Summed[k.SummedCount++] = k.CurKey;
  } else if (k.CurKey < 0 && summed) {
    k.Summed[at] = k.Summed[--k.SummedCount];
  } else {
    return;
  }
  int64_t sum = 0;
  for (int i = 0; i < k.SummedCount; ++i) sum += k.Summed[i];
  k.KeyCombo = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

bool TryShortcut(ItemId& result) {
  const MenuKeyboardRecord& k = MenuKeys;
  AddToSum();
  if (k.KeyCombo <= 0) return false;

  const int menus = MenuItems.UpperMenu();
  for (int m = 1; m <= menus; ++m) {
    const int count = MenuItemCount(MenuItems(m, 0));
    for (int i = 1; i <= count; ++i) {
      const MenuEntry& item = MenuItems(m, i);
      if (item.Enabled != 0 && item.ShortcutCode == k.KeyCombo && HeldModifiersAre(item)) {
        result = MenuItemIdOf(m, i);
        return true;
      }
    }
  }
  return false;
}

// Every code but Alt, the arrows' and Enter's and Esc's presses. True when the call must
// return at once.
bool HandleOther(ItemId& result) {
  MenuKeyboardRecord& k = MenuKeys;
  const KeyCode a = std::abs(k.CurKey);
  if (a >= 97 && a <= 122) k.CurKey -= k.CurKey > 0 ? 32 : -32;

  if (MenuBarState.Open == 0 && k.AltState == 0) {
    if (TryShortcut(result)) return true;
  } else {
    if (MenuBarState.Open == 0) {
      TryTitleHotLetter();
    } else if (TryItemHotLetter(result)) {
      return true;
    }
    // Hot letters take only presses, and a release still leaves the sum when its press went in:
    // a key let go while a drop-down was open or Alt held would otherwise stay in it and spoil
    // every shortcut.
    if (k.CurKey < 0) AddToSum();
  }
  k.KeyUsed = -1;
  return false;
}

}  // namespace

ItemId MenuHandleKeys() {
  ItemId result = 0;
  MenuKeys.CurKey = NextKeyEvent();
  while (MenuKeys.CurKey != 0) {
    const KeyCode key = MenuKeys.CurKey;
    const bool counts = NoteModifier(key);
    const bool usable = MenuBarState.Active != 0 && MenuItems.UpperMenu() >= 1;
    if (key == kKeyboardLost) {
      ForgetTheKeyboard();
    } else if (IsAlt(key)) {
      if (counts) HandleAlt();
    } else if (key == kKeyRight || key == kKeyLeft) {
      if (usable) HandleLeftRight(key);
    } else if (key == kKeyDown || key == kKeyUp || key == kKeyEnter || key == kKeyEsc) {
      if (usable && HandleVertical(key, result)) return result;
    } else if (HandleOther(result)) {
      return result;
    }
    MenuKeys.CurKey = NextKeyEvent();
  }
  return result;
}
