// Images and drawing: creating, selecting and freeing images, the screen, clearing, lines and
// boxes, and the colour helpers.
#include "platform/images/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/errors.h"
#include "platform/images/blend.h"
#include "platform/images/image_store.h"
#include "platform/images/pixel_kernels.h"
#include "platform/images/raster.h"

namespace {

// Larger images are refused with error 5 rather than exhausting memory.
constexpr long long kMaxPixels = 1LL << 28;

int Clamp255(int component) { return std::clamp(component, 0, 255); }

// Both ends included; pixels outside the image are skipped.
void RasterLine(const PixelView& view, Point from, Point to, uint32_t colour) {
  const Image& image = view.Target();
  // Straight horizontal and vertical lines go through the box fill, which clips once and fills the
  // run in one call instead of stepping pixel by pixel.
  if (from.y == to.y) {
    RasterFillBox(view, std::min(from.x, to.x), from.y, std::max(from.x, to.x), from.y, colour);
    return;
  }
  if (from.x == to.x) {
    RasterFillBox(view, from.x, std::min(from.y, to.y), from.x, std::max(from.y, to.y), colour);
    return;
  }
  // Integer line stepping with the error term kept in long long, so distances between far-apart
  // int endpoints cannot overflow; dy is kept negative, so one error term serves both axes.
  long long x = from.x;
  long long y = from.y;
  const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
  const long long dy = -std::llabs(static_cast<long long>(to.y) - from.y);
  const int stepX = from.x < to.x ? 1 : -1;
  const int stepY = from.y < to.y ? 1 : -1;
  // Traced for (0,0) to (3,1): dx 3, dy -1, error 2; the pixels drawn are (0,0), (1,0), (2,1),
  // (3,1).
  long long error = dx + dy;
  while (true) {
    // Points off the image are skipped, but the walk still passes through them, so a clipped line
    // keeps the same pixels it would have unclipped.
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
      RasterPlot(view, static_cast<int>(x), static_cast<int>(y), colour);
    // Checked after plotting, so both ends are drawn.
    if (x == to.x && y == to.y) break;
    const long long twice = 2 * error;
    // When both branches run, x and y both move and the step is diagonal.
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

// Outline with every pixel drawn once, so that a translucent box has even edges.
void RasterBoxOutline(const PixelView& view, int x0, int y0, int x1, int y1, uint32_t colour) {
  // Top and bottom rows first, then the sides only over the rows between them. A box two rows high
  // has no sides, and a one-pixel-wide box draws its single column once.
  RasterFillBox(view, x0, y0, x1, y0, colour);
  if (y1 != y0) RasterFillBox(view, x0, y1, x1, y1, colour);
  if (y1 - y0 >= 2) {
    RasterFillBox(view, x0, y0 + 1, x0, y1 - 1, colour);
    if (x1 != x0) RasterFillBox(view, x1, y0 + 1, x1, y1 - 1, colour);
  }
}

// Every pixel replaced by the colour; a new image's pixels are written here for the first time.
void FillImage(const PixelView& view, uint32_t colour) {
  std::fill_n(view.AllToOverwrite(), view.Target().Count(), colour);
}

}  // namespace

void RasterPlot(const PixelView& view, int x, int y, uint32_t colour) {
  const Image& image = view.Target();
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  uint32_t& pixel = view.Row(y)[x];
  pixel = BlendPixel(pixel, colour);
}

void RasterFillBox(const PixelView& view, int x0, int y0, int x1, int y1, uint32_t colour) {
  const Image& image = view.Target();
  // Corners are clipped to the image; a box wholly outside it becomes inside out and draws
  // nothing.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, image.width - 1);
  y1 = std::min(y1, image.height - 1);
  if (x0 > x1 || y0 > y1) return;
  // Starts at the clipped top-left pixel, with a row stride of image.width, x1 - x0 + 1 pixels per
  // row and y1 - y0 + 1 rows.
  Kernels().fillRows(view.Row(y0) + x0, image.width, x1 - x0 + 1, y1 - y0 + 1, colour);
}

ImageHandle NewImage(int width, int height, SourceLine where) {
  // The product is taken in long long so that two large ints cannot overflow before the comparison
  // with kMaxPixels.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
    RaiseError(kErrIllegalFunctionCall, where);
    return -1;
  }
  return StoreCreateImage(width, height);
}

void SetDestImage(ImageHandle image, SourceLine where) {
  if (StoreFindOrRaise(image, where) == nullptr) return;
  // The target is kept as a real handle, because StoreTarget looks it up in the registry, whose
  // handles start at 1.
  StoreSetTarget(StoreResolve(image));
}

ImageHandle GetDestImage() { return StoreTargetHandle(); }

ImageHandle GetScreenImage() { return StoreScreenHandle(); }

int GetImageWidth(ImageHandle image, SourceLine where) {
  const Image* found = StoreFindOrRaise(image, where);
  return found == nullptr ? 0 : found->width;
}

int GetImageHeight(ImageHandle image, SourceLine where) {
  const Image* found = StoreFindOrRaise(image, where);
  return found == nullptr ? 0 : found->height;
}

void ReleaseImage(ImageHandle image, SourceLine where) {
  if (StoreFindOrRaise(image, where) == nullptr) return;
  // The screen cannot be freed while it is shown.
  if (StoreResolve(image) == StoreScreenHandle()) {
    RaiseError(kErrIllegalFunctionCall, where);
    return;
  }
  StoreRelease(image);
}

void FreeOffscreenImages() { StoreReleaseAllBut(StoreScreenHandle()); }

void ClearScreen(SourceLine where) { ClearScreen(StoreTarget().background, where); }

void ClearScreen(ColourArgb colour, SourceLine /*where*/) {
  Image& target = StoreTarget();
  {
    // The view locks the screen only for the fill and marks the whole image as written; the block
    // releases it before the cursor moves.
    const PixelView view(target);
    FillImage(view, colour);
  }
  target.cursorRow = 1;
  target.cursorColumn = 1;
}

void DrawLineOrBox(Point from, Point to, ColourArgb colour, LineKind kind, SourceLine /*where*/) {
  Image& target = StoreTarget();
  {
    // Marks the rectangle between the two ends; the marking orders the corners and clips them
    // itself.
    const PixelView view(target, Rect{from, to});
    const int x0 = std::min(from.x, to.x);
    const int x1 = std::max(from.x, to.x);
    const int y0 = std::min(from.y, to.y);
    const int y1 = std::max(from.y, to.y);
    switch (kind) {
      case LineKind::Line:
        RasterLine(view, from, to, colour);
        break;
      case LineKind::Box:
        RasterBoxOutline(view, x0, y0, x1, y1, colour);
        break;
      case LineKind::FilledBox:
        RasterFillBox(view, x0, y0, x1, y1, colour);
        break;
    }
  }
  // Set for boxes as well as lines, so a continued line starts from the last corner given.
  target.lineEnd = to;
}

void DrawLineOrBox(Point to, ColourArgb colour, SourceLine where) {
  // On a target that has drawn nothing yet, the line starts from lineEnd's starting value.
  DrawLineOrBox(StoreTarget().lineEnd, to, colour, LineKind::Line, where);
}

ColourArgb MapRgbToColor(int red, int green, int blue) { return PackRgb32(red, green, blue); }

ColourArgb PackRgb32(int red, int green, int blue) { return PackRgba32(red, green, blue, 255); }

ColourArgb PackRgba32(int red, int green, int blue, int alpha) {
  // Each component is clamped on its own: PackRgba32(300, -5, 128, 255) gives 0xFFFF0080.
  return static_cast<ColourArgb>(Clamp255(alpha)) << 24 |
         static_cast<ColourArgb>(Clamp255(red)) << 16 |
         static_cast<ColourArgb>(Clamp255(green)) << 8 | static_cast<ColourArgb>(Clamp255(blue));
}

int GetRedComponent(ColourArgb colour) { return static_cast<int>((colour >> 16) & 0xFF); }
int GetGreenComponent(ColourArgb colour) { return static_cast<int>((colour >> 8) & 0xFF); }
int GetBlueComponent(ColourArgb colour) { return static_cast<int>(colour & 0xFF); }
int GetAlphaComponent(ColourArgb colour) { return static_cast<int>(colour >> 24); }

ColourArgb GetPixel(ImageHandle image, int x, int y) {
  const Image* found = StoreFind(image);
  // Uses StoreFind rather than StoreFindOrRaise, so an unknown handle gives 0 without raising an
  // error.
  if (found == nullptr || x < 0 || y < 0 || x >= found->width || y >= found->height) return 0;
  return found->Row(y)[x];
}
