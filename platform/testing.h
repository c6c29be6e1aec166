// Seams for tests and figures: the headless backend's input, a test clock, a hook called at the
// program thread's yield points, what the window was asked to do, and image inspection.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"
#include "platform/window.h"

// Back to the state of a fresh start: every image freed, a new 800x600 screen, files closed,
// queues emptied, default error handler, real clock, no hook, window state cleared.
void ResetPlatformForTests();

// Test clock: time stands still until advanced; waits advance it instead of sleeping.
void UseTestClock(int year, int month, int day, int hour, int minute, double second);
void AdvanceTestClock(double seconds);
void UseRealClock();

// Called on the program thread at every yield point: ReadKeyString, NextMouseMessage and each
// step of a wait. Tests inject input from it.
void SetIdleHook(std::function<void()> hook);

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

int CountLiveImages();  // off-screen images and the screen
bool SaveImagePng(ImageHandle image, const std::string& path);
