// Basic types shared by every layer: handles, colours, pixel points, the text background mode and
// the source line that failing platform operations report.
#pragma once

#include <cstdint>
#include <source_location>

using ImageHandle = int32_t;  // 0 names the visible screen
using FontHandle = int32_t;   // 16 names the built-in 8x16 font
using ColourArgb = uint32_t;  // 0xAARRGGBB
using KeyCode = int32_t;      // press positive, release negative
using ItemId = int16_t;       // menu * 100 + item; 0 = nothing chosen

// The caller's line, so that an error dialog names the line in app/ or menu/ that failed.
using SourceLine = std::source_location;

constexpr ImageHandle kScreenImage = 0;
constexpr FontHandle kBuiltinFont = 16;

// Truth values of the program: -1 true, 0 false.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

struct Point {
  int x = 0;
  int y = 0;
};

// Two corners, both included, in any order.
struct Rect {
  Point first;
  Point second;
};

// How an image's text is drawn. Keep: only the glyphs' pixels are drawn (blended at their edges
// for a loaded font); Fill: each character's cell takes the background first.
enum class TextBackground { Fill, Keep };
