// The X server's own record of the window's key events and keyboard focus, in arrival order.
// freeglut loses some of what the server says (the lock keys, which key typed a control code,
// the loss of the keyboard focus); this record keeps it beside freeglut's callbacks. Each event
// read gets a number in that order (left-button presses too), so that what was pressed before
// something showed on the screen can be told from what was pressed after, however the window
// first heard of it. Window thread only.
#pragma once

#include <vector>

// One key event or one loss of the keyboard, as the server sent it to the window.
struct ServerKeyEvent {
  enum class Kind { Press, Release, FocusLost };
  enum class Lock { NoLock, CapsLock, ScrollLock };
  Kind kind = Kind::Press;
  int text = -1;           // the first byte the key types, -1 when it types nothing
  bool letterKey = false;  // the key's unshifted symbol is a letter
  Lock lock = Lock::NoLock;
  // The number of the press that began this key's hold: a held key's repeats keep it. 0 when
  // the key went down while the window did not have the keyboard.
  unsigned long long pressedAt = 0;
};

// For keys and clicks the record cannot place: they count as pressed after anything.
constexpr unsigned long long kPressedAtUnknown = ~0ULL;

// Starts the record for the current GL context's window (also asks for its focus changes).
void XWatchKeyEvents();

// For freeglut's key callback that is running: the event it reports into `match`, and before
// it every event freeglut passed over into `passedOver`. False, taking nothing, when no
// recorded event fits (the record then tells nothing about this key).
bool XTakeKeyEventFor(bool press, bool special, int key, std::vector<ServerKeyEvent>& passedOver,
                      ServerKeyEvent& match);

// For freeglut's left-button press callback that is running: the number of its press.
unsigned long long XTakeLeftButtonPress();

// After a frame was swapped: waits until the server has drawn it, and gives in `lastBefore`
// the number of the last event read before then (0 without a record). False when the window
// is not viewable, so the frame was not seen.
bool XFrameSeen(unsigned long long& lastBefore);

// After freeglut handled the events it has read: the recorded events it did not report. Takes
// nothing while events read from the connection still wait for freeglut.
void XTakeUnreportedKeyEvents(std::vector<ServerKeyEvent>& unreported);
