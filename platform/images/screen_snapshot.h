// The window thread's copy of the screen image, brought up to date from what drawing wrote
// since the last take. Part of what window_backend.h gives a backend.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/types.h"

// The backend's copy of the screen image as last presented.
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
// Backend thread, at each frame: brings the copy up to date, comparing only the rows and
// columns written since the last take and copying only the pixels that differ. Blocks only on
// the screen's lock, which a drawing operation holds while it writes. False: nothing changed.
bool TakeScreenSnapshot(ScreenSnapshot& snapshot);
