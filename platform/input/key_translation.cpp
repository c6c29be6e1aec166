// Window-system key events to key codes and typed text, with press/release pairing.
#include "platform/input/key_translation.h"

#include <array>
#include <cctype>

#include "platform/input/key_codes.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCarriageReturn = 13;
constexpr int kDeleteChar = 127;

// Ctrl+letter reaches the character callback as a control code. Backspace, Tab and Enter type
// the same codes as Ctrl+H, Ctrl+I and Ctrl+M: those three are letters only when the window
// system says the key is a letter key.
bool IsCtrlLetter(const WindowKeyEvent& e) {
  if (e.special || (e.modifiers & kModCtrl) == 0 || e.key < 1 || e.key > 26) return false;
  const bool sharedCode = e.key == kBackspace || e.key == kTab || e.key == kCarriageReturn;
  return !sharedCode || e.letterKey;
}

bool UpperCase(const WindowKeyEvent& e) { return (e.modifiers & kModShift) != 0; }

// Shifted symbols of the US layout and their unshifted keys, so that a key pressed with Shift
// and released without it (or the reverse) is still one key.
char UnshiftedSymbol(int c) {
  static constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
  static constexpr std::string_view kPlain = "1234567890-=[]\\;',./`";
  const auto at = kShifted.find(static_cast<char>(c));
  return at == std::string_view::npos ? static_cast<char>(c) : kPlain[at];
}

// PC scan codes of the letters, for the extended text that Alt+letter types.
int LetterScanCode(int lowerLetter) {
  static constexpr std::array<int, 26> kScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  return kScan[static_cast<size_t>(lowerLetter - 'a')];
}

KeyCode SpecialKeyCode(int key) {
  using namespace glut_keys;
  if (key >= kF1 && key <= kF1 + 9) return kKeyF1 + 256 * (key - kF1);
  switch (key) {
    case kF1 + 10:
      return kKeyF11;
    case kF1 + 11:
      return kKeyF12;
    case kLeft:
      return kKeyLeft;
    case kUp:
      return kKeyUp;
    case kRight:
      return kKeyRight;
    case kDown:
      return kKeyDown;
    case kPageUp:
      return kKeyPageUp;
    case kPageDown:
      return kKeyPageDown;
    case kHome:
      return kKeyHome;
    case kEnd:
      return kKeyEnd;
    case kInsert:
      return kKeyInsert;
    case kDelete:
      return kKeyDelete;
    case kBegin:
      return 76 * 256;  // the keypad's middle key
    case kNumLock:
      return kKeyNumLock;
    case kCapsLock:
      return kKeyCapsLock;
    case kScrollLock:
      return kKeyScrollLock;
    case kShiftL:
      return kKeyLeftShift;
    case kShiftR:
      return kKeyRightShift;
    case kCtrlL:
      return kKeyLeftCtrl;
    case kCtrlR:
      return kKeyRightCtrl;
    case kAltL:
      return kKeyLeftAlt;
    case kAltR:
      return kKeyRightAlt;
    default:
      return 0;
  }
}

}  // namespace

KeyCode KeyCodeForEvent(const WindowKeyEvent& e) {
  if (e.special) return SpecialKeyCode(e.key);
  if (e.key <= 0 || e.key > 255) return 0;
  if (e.key == kDeleteChar) return kKeyDelete;
  if (IsCtrlLetter(e)) return (UpperCase(e) ? 'A' : 'a') + e.key - 1;
  return e.key;
}

std::optional<std::string> TypedTextForCode(KeyCode code) {
  if (code >= 1 && code <= 255) return std::string(1, static_cast<char>(code));
  if (code > 255 && code < kKeyNumLock && code % 256 == 0 && code / 256 <= 255) {
    return std::string{'\0', static_cast<char>(code / 256)};
  }
  return std::nullopt;
}

KeyTranslator::KeyIdentity KeyTranslator::Identity(const WindowKeyEvent& e) {
  if (e.special) return {true, e.key};
  if (e.key == kDeleteChar) return {true, glut_keys::kDelete};
  if (IsCtrlLetter(e)) return {false, 'a' + e.key - 1};
  if (e.key < 128 && std::isalpha(e.key)) return {false, std::tolower(e.key)};
  return {false, static_cast<unsigned char>(UnshiftedSymbol(e.key))};
}

TranslatedKey KeyTranslator::Translate(const WindowKeyEvent& e) {
  const KeyIdentity id = Identity(e);
  if (e.down) {
    // Auto-repeat: the key is still down, so it repeats what its first press reported.
    if (const auto it = held_.find(id); it != held_.end()) return it->second;
    releasedEarly_.erase(id);
    TranslatedKey result;
    result.code = KeyCodeForEvent(e);
    if (result.code == 0) return {};
    if (IsCtrlLetter(e)) {
      result.typed = std::string(1, static_cast<char>(e.key));  // the control code, as a PC types
    } else if (!e.special && (e.modifiers & kModAlt) != 0 && e.key < 128 && std::isalpha(e.key)) {
      result.typed = std::string{'\0', static_cast<char>(LetterScanCode(std::tolower(e.key)))};
    } else {
      result.typed = TypedTextForCode(result.code);
    }
    held_[id] = result;
    lastPressed_ = id;
    return result;
  }
  // Already released when the window lost the keyboard.
  if (releasedEarly_.erase(id) != 0) return {};
  auto it = held_.find(id);
  // A character whose release reports something the press did not (a layout's shifted symbol
  // we do not know): it belongs to the last character key pressed, if that is still down.
  if (it == held_.end() && !e.special && !lastPressed_.first) it = held_.find(lastPressed_);
  if (it == held_.end()) {
    const KeyCode code = KeyCodeForEvent(e);
    return TranslatedKey{-code, std::nullopt};
  }
  const KeyCode code = it->second.code;
  held_.erase(it);
  return TranslatedKey{-code, std::nullopt};
}

void KeyTranslator::ForgetHeldKeys() {
  for (const auto& entry : held_) releasedEarly_.insert(entry.first);
  held_.clear();
}
