// Keyboard and mouse as the program thread sees them: the key-event queue (read by the menu
// bar), the separate typed-key buffer (read by the pole display), waits, mouse messages.
#pragma once

#include <string>

#include "platform/types.h"

// Key codes of the key-event queue.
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

// The next code of the key-event queue, or 0 when it is empty.
KeyCode NextKeyEvent();

// The next key of the typed-key buffer: "" when none, one byte for a character key, a zero
// byte and the scan code for an extended key. Yields the processor once.
std::string ReadKeyString();

// Ends at a key press made after the wait began, or when the seconds have passed. Takes nothing
// out of either buffer.
void WaitForKeyOrTime(double seconds);
void WaitForKeyOrTime();  // a key only

// -1 when a message was taken and made current, 0 when the queue was empty.
int NextMouseMessage();
double GetMouseX();  // pixels of the screen image, kept within it
double GetMouseY();
int GetMouseButton(int button);  // -1 while down in the current message (1 = left)

void ShowMousePointer();
