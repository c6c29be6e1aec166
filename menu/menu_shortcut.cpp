// Shortcut texts ("CTRL+Q", "shift + F1") turned into the sum of the key codes that must be
// held down together, as the key-event queue reports them.
#include <string>

#include "menu/menu_internal.h"
#include "platform/input/key_codes.h"

namespace {

struct KeyName {
  const char* name;
  int32_t code;
};

// Shortcut codes are built from the right-hand Ctrl and Shift.
constexpr int32_t kCtrlCode = kKeyRightCtrl;
constexpr int32_t kShiftCode = kKeyRightShift;

constexpr KeyName kKeyNames[] = {
    {"F1", kKeyF1},
    {"F2", kKeyF2},
    {"F3", kKeyF3},
    {"F4", kKeyF4},
    {"F5", kKeyF5},
    {"F6", kKeyF6},
    {"F7", kKeyF7},
    {"F8", kKeyF8},
    {"F9", kKeyF9},
    {"F10", kKeyF10},
    {"F11", kKeyF11},
    {"F12", kKeyF12},
    {"DEL", kKeyDelete},
    {"DELETE", kKeyDelete},
    {"INS", kKeyInsert},
    {"INSERT", kKeyInsert},
    {"HOME", kKeyHome},
    {"END", kKeyEnd},
    {"PGUP", kKeyPageUp},
    {"PAGEUP", kKeyPageUp},
    {"PGDN", kKeyPageDown},
    {"PAGEDOWN", kKeyPageDown},
    {"RIGHT", kKeyRight},
    {"RIGHTARROW", kKeyRight},
    {"LEFT", kKeyLeft},
    {"LEFTARROW", kKeyLeft},
    {"UP", kKeyUp},
    {"UPARROW", kKeyUp},
    {"DOWN", kKeyDown},
    {"DOWNARROW", kKeyDown},
    {"CLOCK", kKeyCapsLock},
    {"CAPS", kKeyCapsLock},
    {"CAPSLOCK", kKeyCapsLock},
    {"NLOCK", kKeyNumLock},
    {"NUM", kKeyNumLock},
    {"NUMLOCK", kKeyNumLock},
    {"SLOCK", kKeyScrollLock},
    {"SCROLL", kKeyScrollLock},
    {"SCROLLLOCK", kKeyScrollLock},
};

// Removes the first occurrence of what; true when there was one.
bool RemoveFirst(std::string& text, const std::string& what) {
  int at = TextFind(text, what);
  if (at == 0) return false;
  text = TextLeft(text, at - 1) + TextMid(text, at + static_cast<int>(what.size()));
  return true;
}

// As the entry stores it (at most 64 characters), upper-cased, every "+" and blank gone.
std::string Normalised(const std::string& shortcutText) {
  std::string k = TextUpper(TextTrimRight(TextLeft(shortcutText, 64)));
  while (TextFind(k, "+") != 0 || TextFind(k, " ") != 0) {
    RemoveFirst(k, "+");
    RemoveFirst(k, " ");
  }
  return k;
}

// Takes the modifier names out of k; each counts once.
int16_t TakeModifiers(std::string& k) {
  int16_t named = 0;
  if (RemoveFirst(k, "CTRL")) named |= kShortcutCtrl;
  if (RemoveFirst(k, "SHIFT")) named |= kShortcutShift;
  return named;
}

}  // namespace

int32_t ShortcutCodeOf(const std::string& shortcutText) {
  std::string k = Normalised(shortcutText);
  const int16_t named = TakeModifiers(k);
  int32_t code = 0;
  if ((named & kShortcutCtrl) != 0) code += kCtrlCode;
  if ((named & kShortcutShift) != 0) code += kShiftCode;
  for (const KeyName& key : kKeyNames) {
    if (k == key.name) return code + key.code;
  }
  // A single character stands for the key that types it; nothing left is error 5.
  return code + TextFirstCharCode(k);
}

int16_t ShortcutModifiersOf(const std::string& shortcutText) {
  std::string k = Normalised(shortcutText);
  return TakeModifiers(k);
}
