// The codes of the key-event queue, one table for every layer: presses positive, releases the
// negative of the press. Letters and other character keys are their character codes.
#pragma once

#include "platform/base/types.h"

constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeyUp = 18432;
constexpr KeyCode kKeyLeft = 19200;
constexpr KeyCode kKeyRight = 19712;
constexpr KeyCode kKeyDown = 20480;
constexpr KeyCode kKeyHome = 18176;
constexpr KeyCode kKeyEnd = 20224;
constexpr KeyCode kKeyPageUp = 18688;
constexpr KeyCode kKeyPageDown = 20736;
constexpr KeyCode kKeyInsert = 20992;
constexpr KeyCode kKeyDelete = 21248;
constexpr KeyCode kKeyF1 = 15104;  // F1..F10 are 15104 + 256 * (n - 1)
constexpr KeyCode kKeyF2 = 15360;
constexpr KeyCode kKeyF3 = 15616;
constexpr KeyCode kKeyF4 = 15872;
constexpr KeyCode kKeyF5 = 16128;
constexpr KeyCode kKeyF6 = 16384;
constexpr KeyCode kKeyF7 = 16640;
constexpr KeyCode kKeyF8 = 16896;
constexpr KeyCode kKeyF9 = 17152;
constexpr KeyCode kKeyF10 = 17408;
constexpr KeyCode kKeyF11 = 34048;
constexpr KeyCode kKeyF12 = 34304;
constexpr KeyCode kKeyNumLock = 100300;
constexpr KeyCode kKeyCapsLock = 100301;
constexpr KeyCode kKeyScrollLock = 100302;
constexpr KeyCode kKeyRightShift = 100303;
constexpr KeyCode kKeyLeftShift = 100304;
constexpr KeyCode kKeyRightCtrl = 100305;
constexpr KeyCode kKeyLeftCtrl = 100306;
constexpr KeyCode kKeyRightAlt = 100307;
constexpr KeyCode kKeyLeftAlt = 100308;

// Not a key: the window lost the keyboard (hidden, or the focus went elsewhere). The keys held
// then are let go where this window never hears of it, so their state is unknown from here on.
constexpr KeyCode kKeyboardLost = 100400;

static_assert(kKeyF10 == kKeyF1 + 256 * 9);
