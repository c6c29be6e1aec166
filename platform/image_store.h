// The image registry shared by the graphics and text files: handles, each image's pixels and
// text state, the screen and the drawing target, and the lock that guards the screen's pixels
// against the window thread's snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/types.h"

// A vector whose growth leaves the new pixels unwritten: they are written once, right after.
template <typename T>
struct UnwrittenAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnwrittenAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    std::construct_at(p, std::forward<Args>(args)...);
  }
};
using PixelBuffer = std::vector<uint32_t, UnwrittenAllocator<uint32_t>>;

struct Image {
  int width = 0;
  int height = 0;
  // 0xAARRGGBB, rows top to bottom. A new image leaves it empty until its pixels are first
  // used, and is transparent black then; a first ClearScreen writes its colour straight in,
  // so that a new image filled with a colour is written once.
  mutable PixelBuffer pixels;
  ColourArgb foreground = 0xFFFFFFFFu;
  ColourArgb background = 0xFF000000u;
  FontHandle font = kBuiltinFont;
  int cursorRow = 1;     // text rows, from 1
  int cursorColumn = 1;  // cells (built-in font) or pixels + 1 (loaded font)
  TextBackground textMode = TextBackground::Fill;
  Point lineEnd{0, 0};  // where a continued line starts

  uint32_t* Row(int y) { return Pixels() + static_cast<std::size_t>(y) * width; }
  const uint32_t* Row(int y) const { return Pixels() + static_cast<std::size_t>(y) * width; }
  std::size_t Count() const { return static_cast<std::size_t>(width) * height; }
  bool Allocated() const { return !pixels.empty(); }
  uint32_t* Pixels() const {
    if (pixels.empty()) pixels.assign(Count(), 0);
    return pixels.data();
  }
};

// Creates an image of a valid size (both > 0) with the settings of a new image.
ImageHandle StoreCreateImage(int width, int height, std::vector<uint32_t> pixels = {});

// The image a handle names (0 = the screen), or nullptr. Program thread only.
Image* StoreFind(ImageHandle handle);

// The image a handle names; raises 258 and gives nullptr when it names none.
Image* StoreFindOrRaise(ImageHandle handle, SourceLine where);

// The current drawing target (never null: the screen always exists).
Image& StoreTarget();
ImageHandle StoreTargetHandle();
void StoreSetTarget(ImageHandle realHandle);

ImageHandle StoreScreenHandle();
void StoreSetScreen(ImageHandle realHandle);

// Frees an image; the target falls back to the screen when it was the target.
void StoreRelease(ImageHandle realHandle);
void StoreReleaseAllBut(ImageHandle keep);
int StoreCount();
ImageHandle StoreResolve(ImageHandle handle);  // 0 -> the screen's real handle

// Held while an image's pixels change: locks the screen's mutex when the image is the screen
// and marks the area (corners in any order, clipped; the whole image when none is given) for
// the next frame to compare; costs nothing for off-screen images.
// Printing marks the text rows from the cursor's row when the guard is made down to its row
// when the guard ends.
struct TextRowsFromCursor {};
class PixelWriteGuard {
 public:
  explicit PixelWriteGuard(const Image* image);
  PixelWriteGuard(const Image* image, Rect area);
  PixelWriteGuard(const Image* image, TextRowsFromCursor);
  ~PixelWriteGuard();
  PixelWriteGuard(const PixelWriteGuard&) = delete;
  PixelWriteGuard& operator=(const PixelWriteGuard&) = delete;

 private:
  bool locked_ = false;
  const Image* printed_ = nullptr;
  int firstRow_ = 0;
};

// A rectangle of coordinates already clipped to an image.
inline Rect AreaOf(long long left, long long top, long long right, long long bottom) {
  return Rect{{static_cast<int>(left), static_cast<int>(top)},
              {static_cast<int>(right), static_cast<int>(bottom)}};
}

// Whole rows from `top` on, `rows` of them, clipped to the image (for text, which may reach
// left of its start).
Rect RowBand(const Image& image, long long top, long long rows);

// Widens what a held guard marked (for writes whose reach shows only as they happen, such as
// a scroll). Nothing for off-screen images.
void MarkPixelsWritten(const Image* image, Rect area);
