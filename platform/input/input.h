// Keyboard and mouse as the program thread sees them: the key-event queue (read by the menu
// bar), the separate typed-key buffer (read by the pole display), waits and delays, mouse
// messages.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/input/key_codes.h"

// The next code of the key-event queue, or 0 when it is empty.
KeyCode NextKeyEvent();

// The next key of the typed-key buffer: "" when none, one byte for a character key, a zero
// byte and the scan code for an extended key. Yields the processor once.
std::string ReadKeyString();

// Drop every key event queued so far, and every typed key: a screen that begins takes only
// the keys pressed on it.
void DiscardKeyEvents();
void DiscardTypedKeys();

// Ends at a key press made after the wait began, or when the seconds have passed. Takes nothing
// out of either buffer.
void WaitForKeyOrTime(double seconds);
void WaitForKeyOrTime();            // a key only
void DelaySeconds(double seconds);  // keys do not shorten it

// -1 when a message was taken and made current, 0 when the queue was empty.
int NextMouseMessage();
double GetMouseX();  // pixels of the screen image, kept within it
double GetMouseY();
int GetMouseButton(int button);  // -1 while down in the current message (1 = left)

void ShowMousePointer();
