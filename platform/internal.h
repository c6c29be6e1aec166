// Between the parts of the platform only: what the graphics side and the window side ask of
// each other. Not for menu/ or app/.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// --- provided by the graphics side (image_store.cpp) ---

// A copy of the screen image for presentation, taken under the screen's lock.
struct ScreenSnapshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
  uint64_t generation = 0;       // changes whenever the screen's pixels or size may have changed
};
// Fills the snapshot unless its generation is current; false when nothing changed.
bool TakeScreenSnapshot(ScreenSnapshot& snapshot);
void ResetGraphicsForTests();

// --- provided by the font side (fonts.cpp, host_path.cpp) ---

// Releases every loaded font and forgets every file met, and the Windows font names resolved.
void ResetFontsForTests();
void ResetFontNameCacheForTests();

// --- provided by the window side (window_requests.cpp) ---

// The screen image changed size (SetScreenMode): the window takes the new size.
void NotifyScreenSize(int width, int height);
// A yield point of the program thread: runs the test idle hook, lets the window thread run.
void ProgramYield();
