// Shortcut texts ("CTRL+Q", "shift + F1") turned into the sum of the key codes that must be
// held down together, as the key-event queue reports them.
#include <string>

#include "menu/menu.h"

namespace {

struct KeyName {
  const char* name;
  int32_t code;
};

constexpr int32_t kCtrlCode = 100305;   // right Ctrl
constexpr int32_t kShiftCode = 100303;  // right Shift

constexpr KeyName kKeyNames[] = {
    {"F1", 15104},        {"F2", 15360},        {"F3", 15616},          {"F4", 15872},
    {"F5", 16128},        {"F6", 16384},        {"F7", 16640},          {"F8", 16896},
    {"F9", 17152},        {"F10", 17408},       {"F11", 34048},         {"F12", 34304},
    {"DEL", 21248},       {"DELETE", 21248},    {"INS", 20992},         {"INSERT", 20992},
    {"HOME", 18176},      {"END", 20224},       {"PGUP", 18688},        {"PAGEUP", 18688},
    {"PGDN", 20736},      {"PAGEDOWN", 20736},  {"RIGHT", 19712},       {"RIGHTARROW", 19712},
    {"LEFT", 19200},      {"LEFTARROW", 19200}, {"UP", 18432},          {"UPARROW", 18432},
    {"DOWN", 20480},      {"DOWNARROW", 20480}, {"CLOCK", 100301},      {"CAPS", 100301},
    {"CAPSLOCK", 100301}, {"NLOCK", 100300},    {"NUM", 100300},        {"NUMLOCK", 100300},
    {"SLOCK", 100302},    {"SCROLL", 100302},   {"SCROLLLOCK", 100302},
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
