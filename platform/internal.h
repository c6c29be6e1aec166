// Between the files of the platform's core only: the tests' reset of each side, the window
// requests' view of the screen's size, and the program thread's yield point. Not for menu/,
// app/ or a window backend (they have window_backend.h).
#pragma once

// --- provided by the graphics side (image_store.cpp) ---

void ResetGraphicsForTests();

// --- provided by the font side (fonts.cpp, host_path.cpp) ---

// Releases every loaded font and forgets every file met, and the Windows font names resolved.
void ResetFontsForTests();
void ResetFontNameCacheForTests();

// --- the tests' reset of the other sides (files.cpp, clock.cpp, errors.cpp) ---

void ResetFilesForTests();   // every file closed, no read failing on demand
void ResetClockForTests();   // the real clock; the test clock's time from zero
void ResetErrorsForTests();  // the default handler

// --- provided by the window requests (window_requests.cpp) ---

// The screen image changed size (SetScreenMode): the window takes the new size.
void NotifyScreenSize(int width, int height);
// A yield point of the program thread: runs the test idle hook, lets the window thread run.
void ProgramYield();
