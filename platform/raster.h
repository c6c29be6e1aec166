// Clipped pixel primitives on one image, used by drawing and text. They take no lock: the
// public operation that calls them holds the image's PixelWriteGuard.
#pragma once

#include <cstdint>

#include "platform/image_store.h"

// Blends one pixel; nothing outside the image.
void RasterPlot(Image& image, int x, int y, uint32_t colour);
// Blends a filled box, corners included and in order (x0 <= x1, y0 <= y1), clipped.
void RasterFillBox(Image& image, int x0, int y0, int x1, int y1, uint32_t colour);
