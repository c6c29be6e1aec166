// What a window backend puts into the program thread's input: keys, mouse, a wake-up, and the
// end of the program. Part of what window_backend.h gives a backend.
#pragma once

#include <string>

#include "platform/base/types.h"

// Any thread, at each key press: the code into the key-event queue, the typed text (if any)
// into the typed-key buffer; counts as a press for the waits. Waits only for the queues' lock.
void FeedKeyPress(KeyCode code, const std::string* typed);
// Any thread, at each key release: the code (either sign) into the key-event queue, negative.
void FeedKeyRelease(KeyCode code);
// Any thread, when the window loses the keyboard (hidden, focus gone) with keys held:
// kKeyboardLost into the key-event queue, in place of releases that the window never gets.
void FeedKeyboardLost();
// Any thread, at each move or left-button change: position in pixels of the screen image,
// clamped here to the screen's size.
void FeedMouse(double x, double y, bool leftDown);

// Any thread, for a window event that is not input: the program's next yield point returns at
// once instead of sleeping. Waits only for the queues' lock.
void WakeProgramThread();
// Any thread, when the window was closed (or the program must end otherwise): the program
// thread's next yield, wait or queue read throws ProgramEnded{0}. Waits only for the queues' lock.
void RequestProgramEnd();
// Any thread: whether the end was requested (an error dialog then answers End at once).
bool ProgramEndRequested();
