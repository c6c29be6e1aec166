// Clipped pixel primitives on one image, used by drawing and text, through the caller's view.
#pragma once

#include <cstdint>

#include "platform/images/image_store.h"

// Blends one pixel; nothing outside the image.
void RasterPlot(const PixelView& view, int x, int y, uint32_t colour);
// Blends a filled box, corners included and in order (x0 <= x1, y0 <= y1), clipped.
void RasterFillBox(const PixelView& view, int x0, int y0, int x1, int y1, uint32_t colour);
