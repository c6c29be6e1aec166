// Shades of a colour and the raised and sunken bevels the menu bar draws with them.
#pragma once

#include <algorithm>

#include "platform/base/types.h"
#include "platform/images/graphics.h"

// Each component doubled, capped at 255.
inline ColourArgb MenuLightShade(ColourArgb colour) {
  return PackRgb32(std::min(255, GetRedComponent(colour) * 2),
                   std::min(255, GetGreenComponent(colour) * 2),
                   std::min(255, GetBlueComponent(colour) * 2));
}

// Each component halved, the remainder dropped.
inline ColourArgb MenuDarkShade(ColourArgb colour) {
  return PackRgb32(GetRedComponent(colour) / 2, GetGreenComponent(colour) / 2,
                   GetBlueComponent(colour) / 2);
}

// Each component divided by 4, the remainder dropped.
inline ColourArgb MenuDeepShade(ColourArgb colour) {
  return PackRgb32(GetRedComponent(colour) / 4, GetGreenComponent(colour) / 4,
                   GetBlueComponent(colour) / 4);
}

// On the current target: the upper-left lines stop one pixel short of the bottom-left and
// top-right corners, which belong to the lower-right lines.
inline void MenuDrawBevelLines(int left, int top, int right, int bottom, ColourArgb upperLeft,
                               ColourArgb lowerRight) {
  DrawLineOrBox({left, bottom - 1}, {left, top}, upperLeft, LineKind::Line);
  DrawLineOrBox({right - 1, top}, upperLeft);
  DrawLineOrBox({left, bottom}, {right, bottom}, lowerRight, LineKind::Line);
  DrawLineOrBox({right, top}, lowerRight);
}

inline void MenuDrawRaisedBevel(int left, int top, int right, int bottom, ColourArgb colour) {
  MenuDrawBevelLines(left, top, right, bottom, MenuLightShade(colour), MenuDarkShade(colour));
}

inline void MenuDrawSunkenBevel(int left, int top, int right, int bottom, ColourArgb colour) {
  MenuDrawBevelLines(left, top, right, bottom, MenuDarkShade(colour), MenuLightShade(colour));
}
