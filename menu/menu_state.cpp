// The menu bar's shared records and the bounds-checked entry array.
#include "menu/menu_state.h"

#include "platform/base/errors.h"

MenuEntryArray MenuItems;
MenuBarRecord MenuBarState;
MenuMouseRecord MenuMouse;
MenuKeyboardRecord MenuKeys;

void MenuEntryArray::Dim(int upperMenu, int upperEntry) {
  if (upperMenu < 0 || upperEntry < 0) {
    Discard();
    return;
  }
  upperMenu_ = upperMenu;
  upperEntry_ = upperEntry;
  entries_.assign(static_cast<size_t>(upperMenu + 1) * static_cast<size_t>(upperEntry + 1),
                  MenuEntry{});
}

void MenuEntryArray::Discard() {
  upperMenu_ = -1;
  upperEntry_ = -1;
  entries_.clear();
}

MenuEntry& MenuEntryArray::operator()(int menu, int entry, SourceLine where) {
  if (!InBounds(menu, entry)) {
    RaiseError(kErrSubscriptOutOfRange, where);
    // Writes through a bad subscript land here and are forgotten; reads see a zeroed entry.
    scratch_ = MenuEntry{};
    return scratch_;
  }
  return entries_[static_cast<size_t>(menu) * static_cast<size_t>(upperEntry_ + 1) +
                  static_cast<size_t>(entry)];
}
