// Test seams of the window: the headless backend's input, what the window was asked to do, and
// the reset of those requests.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/window/window.h"

// Input as the window backend would deliver it. A press puts the code into the key-event queue,
// the typed text (derived from the code unless given) into the typed-key buffer, and ends
// waits; a release puts -code into the key-event queue only.
void InjectKeyPress(KeyCode code);
void InjectKeyPress(KeyCode code, const std::string& typed);
void InjectKeyRelease(KeyCode code);
void InjectMouse(double x, double y, bool leftDown);
void InjectKeyboardLost();  // as when the window hides or loses the focus

struct WindowStateForTests {
  std::string caption;
  bool iconSet = false;
  bool centred = false;
  WindowMode mode = WindowMode::Window;
  bool hidden = false;
  bool pointerShown = false;
  int width = 0;  // the screen image's size, which the window takes
  int height = 0;
};
WindowStateForTests GetWindowStateForTests();

// Nothing asked of the window yet, none queued; the window and the mouse take the size of the
// screen as it is now (so after the images' and the input's resets).
void ResetWindowForTests();
