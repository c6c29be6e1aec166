// Translation of the window system's key events (freeglut's character and special-key
// callbacks with their modifiers) into key codes and typed-key text. Pure: no window needed.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/base/types.h"

// Modifier bits as freeglut reports them (GLUT_ACTIVE_SHIFT, _CTRL, _ALT).
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;
constexpr int kModAlt = 4;

// freeglut's special-key numbers that the translation knows.
namespace glut_keys {
constexpr int kF1 = 1;  // F1..F12 are 1..12
constexpr int kLeft = 100;
constexpr int kUp = 101;
constexpr int kRight = 102;
constexpr int kDown = 103;
constexpr int kPageUp = 104;
constexpr int kPageDown = 105;
constexpr int kHome = 106;
constexpr int kEnd = 107;
constexpr int kInsert = 108;
constexpr int kNumLock = 109;
constexpr int kBegin = 110;
constexpr int kDelete = 111;
constexpr int kShiftL = 112;
constexpr int kShiftR = 113;
constexpr int kCtrlL = 114;
constexpr int kCtrlR = 115;
constexpr int kAltL = 116;
constexpr int kAltR = 117;
// Keys freeglut does not report; the window layer takes them from the X server itself.
constexpr int kCapsLock = 1001;
constexpr int kScrollLock = 1002;
}  // namespace glut_keys

struct WindowKeyEvent {
  bool special = false;  // special-key callback (else character callback)
  int key = 0;           // the character (0..255) or the special-key number
  bool down = true;
  int modifiers = 0;  // kMod* bits of the event (Shift: Shift or Caps Lock, as freeglut has it)
  // The key is a letter key (the window system says so): with Ctrl, the control codes 8, 9
  // and 13 then mean Ctrl+H, I and M instead of Backspace, Tab and Enter.
  bool letterKey = false;
};

// What one window event puts into the queues. A press gives a code and, for keys that type,
// the typed text; a release only a (negative) code. code 0: nothing.
struct TranslatedKey {
  KeyCode code = 0;
  std::optional<std::string> typed;
};

// The press code of a key (independent of what was held), or 0 for keys the platform ignores.
KeyCode KeyCodeForEvent(const WindowKeyEvent& event);

// The typed-key text for a press code: one byte for a character, a zero byte and the scan code
// for an extended key, nothing for modifier and lock keys.
std::optional<std::string> TypedTextForCode(KeyCode code);

// Keeps what each key reported at its press, so that its release is the exact negative even
// when the modifiers changed in between (Shift+a goes down as 'A' and may come up as 'a').
// A press of a key that is already down is an auto-repeat: it repeats the first press's code.
class KeyTranslator {
 public:
  TranslatedKey Translate(const WindowKeyEvent& event);
  bool AnyHeld() const { return !held_.empty(); }

  // The window lost the keyboard (hidden, or focus gone): no key counts as held any more, and
  // their own releases, should they come later, give nothing.
  void ForgetHeldKeys();

 private:
  // A key's identity, the same at press and release whatever the modifiers did.
  using KeyIdentity = std::pair<bool, int>;
  static KeyIdentity Identity(const WindowKeyEvent& event);

  std::map<KeyIdentity, TranslatedKey> held_;
  std::set<KeyIdentity> releasedEarly_;  // forgotten while held, real release not seen yet
  KeyIdentity lastPressed_{false, -1};
};
