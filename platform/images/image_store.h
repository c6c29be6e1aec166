// The image registry shared by the graphics and text files: handles, each image's pixels and
// text state, the screen and the drawing target, and the view through which pixels are written,
// which holds the lock that guards the screen's pixels against the window thread's snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/base/types.h"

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

class PixelView;

// An image's settings are open to the platform's files; its pixels are written only through a
// PixelView, which holds the screen's lock, so that drawing cannot race the window thread's
// frames. Reading needs no lock on the program thread: only the program thread writes pixels,
// the screen's included, and the window thread reads the screen only under the lock.
class Image {
 public:
  // Pixels come from `pixels` when it holds all of them; else they are made when first used.
  Image(int imageWidth, int imageHeight, const std::vector<uint32_t>& pixels = {})
      : width(imageWidth), height(imageHeight) {
    if (pixels.size() == Count()) pixels_.assign(pixels.begin(), pixels.end());
  }

  int width = 0;
  int height = 0;
  ColourArgb foreground = 0xFFFFFFFFu;
  ColourArgb background = 0xFF000000u;
  FontHandle font = kBuiltinFont;
  int cursorRow = 1;     // text rows, from 1
  int cursorColumn = 1;  // cells (built-in font) or pixels + 1 (loaded font)
  TextBackground textMode = TextBackground::Fill;
  Point lineEnd{0, 0};  // where a continued line starts

  // Program thread, or the window thread under the screen's lock.
  const uint32_t* Row(int y) const { return Pixels() + static_cast<std::size_t>(y) * width; }
  std::size_t Count() const { return static_cast<std::size_t>(width) * height; }
  // Makes the pixels now if they are not yet (for an image about to become the screen, whose
  // pixels the window thread reads without making them).
  void Allocate() const { Pixels(); }

 private:
  friend class PixelView;

  uint32_t* Pixels() const {
    if (pixels_.empty()) pixels_.assign(Count(), 0);
    return pixels_.data();
  }

  // 0xAARRGGBB, rows top to bottom. A new image leaves it empty until its pixels are first
  // used, and is transparent black then; a first ClearScreen writes its colour straight in,
  // so that a new image filled with a colour is written once.
  mutable PixelBuffer pixels_;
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

// Printing marks the text rows from the cursor's row when the view is made down to its row
// when the view ends; rows are `rowHeight` pixels high (the font's height).
struct TextRowsFromCursor {
  int rowHeight = 0;
};

// The one way to write an image's pixels. While it lives it holds the screen's mutex when the
// image is the screen, and it marks the area it was made for (corners in any order, clipped; the
// whole image when none is given) for the next frame to compare; for off-screen images it costs
// nothing. Row pointers taken from it are not used after it ends.
class PixelView {
 public:
  explicit PixelView(Image& image);
  PixelView(Image& image, Rect area);
  PixelView(Image& image, TextRowsFromCursor);
  ~PixelView();
  PixelView(const PixelView&) = delete;
  PixelView& operator=(const PixelView&) = delete;

  // The image's settings (colours, font, cursor) for the writer that draws with them.
  Image& Target() const { return image_; }
  uint32_t* Row(int y) const {
    return image_.Pixels() + static_cast<std::size_t>(y) * image_.width;
  }
  // Every pixel, for a writer that sets them all: a new image's are not cleared first.
  uint32_t* AllToOverwrite() const {
    if (image_.pixels_.empty()) image_.pixels_.resize(image_.Count());
    return image_.pixels_.data();
  }
  // Widens the marked area, for writes whose reach shows only as they happen (a scroll).
  void MarkWritten(Rect area) const;

 private:
  Image& image_;
  bool locked_ = false;
  bool printing_ = false;
  int firstRow_ = 0;
  int rowHeight_ = 0;
};

// A rectangle of coordinates already clipped to an image.
inline Rect AreaOf(long long left, long long top, long long right, long long bottom) {
  return Rect{{static_cast<int>(left), static_cast<int>(top)},
              {static_cast<int>(right), static_cast<int>(bottom)}};
}

// Whole rows from `top` on, `rows` of them, clipped to the image (for text, which may reach
// left of its start).
Rect RowBand(const Image& image, long long top, long long rows);
