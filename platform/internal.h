// Between the parts of the platform only: what the graphics side and the window side ask of
// each other. Not for menu/ or app/.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/types.h"

// --- provided by the graphics side (image_store.cpp) ---

// The window thread's copy of the screen image as last presented.
struct ScreenSnapshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
  uint64_t screenSerial = 0;     // which screen image it follows
  // What the last take that returned true changed: the whole image after a new size
  // (`resized`), else the tight rectangle of the pixels that differ, corners included.
  bool resized = false;
  Rect changed;
};
// Brings the copy up to date under the screen's lock, comparing only the rows and columns
// written since the last take, and copying only the pixels that differ. False when no pixel
// changed.
bool TakeScreenSnapshot(ScreenSnapshot& snapshot);
void ResetGraphicsForTests();

// --- provided by the font side (fonts.cpp, host_path.cpp) ---

// Releases every loaded font and forgets every file met, and the Windows font names resolved.
void ResetFontsForTests();
void ResetFontNameCacheForTests();

// --- the tests' reset of the other sides (files.cpp, clock.cpp, errors.cpp) ---

void ResetFilesForTests();   // every file closed, no read failing on demand
void ResetClockForTests();   // the real clock; the test clock's time from zero
void ResetErrorsForTests();  // the default handler

// --- provided by the window side (window_requests.cpp) ---

// The screen image changed size (SetScreenMode): the window takes the new size.
void NotifyScreenSize(int width, int height);
// A yield point of the program thread: runs the test idle hook, lets the window thread run.
void ProgramYield();
