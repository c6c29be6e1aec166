// Images and drawing: 32-bit off-screen images named by handles, the screen (handle 0), lines,
// boxes, pasting with alpha blending and clipping, colours.
#pragma once

#include <string>

#include "platform/base/types.h"

// A new image: every pixel 0, white on opaque black, built-in font, cursor at row 1 column 1,
// text cells drawn with their background. Width or height <= 0 raises error 5 and gives -1.
ImageHandle NewImage(int width, int height, SourceLine where = SourceLine::current());

// Reads a PNG or JPEG file (decoder chosen by content) into a new image; -1 without an error
// when the file is missing or cannot be decoded.
ImageHandle LoadImageFile(const std::string& fileName, SourceLine where = SourceLine::current());

// Target of drawing and printing (0 = the screen). GetDestImage gives the real handle.
void SetDestImage(ImageHandle image, SourceLine where = SourceLine::current());
ImageHandle GetDestImage();

// The real handle of the image that is the screen at present.
ImageHandle GetScreenImage();

int GetImageWidth(ImageHandle image, SourceLine where = SourceLine::current());
int GetImageHeight(ImageHandle image, SourceLine where = SourceLine::current());
void ReleaseImage(ImageHandle image, SourceLine where = SourceLine::current());

// Frees every image but the screen (the application's reset).
void FreeOffscreenImages();

// Fills the whole target with its background colour, or with the colour; cursor home.
void ClearScreen(SourceLine where = SourceLine::current());
void ClearScreen(ColourArgb colour, SourceLine where = SourceLine::current());

enum class LineKind { Line, Box, FilledBox };

// Both ends included, corners in any order, clipped to the target. Opaque colours replace,
// alpha 0 draws nothing, other alphas blend.
void DrawLineOrBox(Point from, Point to, ColourArgb colour, LineKind kind,
                   SourceLine where = SourceLine::current());
// A line continued from the end of the previous line drawn on the target.
void DrawLineOrBox(Point to, ColourArgb colour, SourceLine where = SourceLine::current());

// The three forms of pasting, alpha-blended and clipped to both images without error:
// the whole source, unscaled, with its top-left at a point of the current target;
void PutImageRect(Point at, ImageHandle source, SourceLine where = SourceLine::current());
// a rectangle of the source, unscaled, to a point of the target;
void PutImageRect(Point at, ImageHandle source, ImageHandle target, Rect sourceRect,
                  SourceLine where = SourceLine::current());
// the whole source stretched onto a rectangle of the current target.
void PutImageRect(Rect targetRect, ImageHandle source, SourceLine where = SourceLine::current());

// Opaque colour from components clamped to 0..255.
ColourArgb MapRgbToColor(int red, int green, int blue);
ColourArgb PackRgb32(int red, int green, int blue);
ColourArgb PackRgba32(int red, int green, int blue, int alpha);
int GetRedComponent(ColourArgb colour);
int GetGreenComponent(ColourArgb colour);
int GetBlueComponent(ColourArgb colour);
int GetAlphaComponent(ColourArgb colour);

// One pixel of an image (0 outside it); for tests and figures.
ColourArgb GetPixel(ImageHandle image, int x, int y);
