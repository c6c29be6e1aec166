// Pasting one image onto another: whole, a rectangle, or stretched; alpha-blended and clipped to
// both images.
#include <algorithm>
#include <vector>

#include "platform/images/blend.h"
#include "platform/images/graphics.h"
#include "platform/images/image_store.h"
#include "platform/images/pixel_kernels.h"

namespace {

struct Span {
  long long first;
  long long last;  // included
};

// Copies `source` (x0..x1, y0..y1 of it, in order) with its top-left at (atX, atY) of `target`.
void PasteClipped(const Image& source, Image& target, Span xs, Span ys, long long atX,
                  long long atY) {
  // Clip the rectangle to the source; the part cut at its left or top moves the landing point.
  if (xs.first < 0) {
    atX -= xs.first;
    xs.first = 0;
  }
  if (ys.first < 0) {
    atY -= ys.first;
    ys.first = 0;
  }
  xs.last = std::min<long long>(xs.last, source.width - 1);
  ys.last = std::min<long long>(ys.last, source.height - 1);
  // Then to the target.
  if (atX < 0) {
    xs.first -= atX;
    atX = 0;
  }
  if (atY < 0) {
    ys.first -= atY;
    atY = 0;
  }
  const long long width = std::min(xs.last - xs.first + 1, target.width - atX);
  const long long height = std::min(ys.last - ys.first + 1, target.height - atY);
  if (width <= 0 || height <= 0) return;

  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  std::vector<uint32_t> copy;
  const uint32_t* from = source.Row(static_cast<int>(ys.first)) + xs.first;
  std::ptrdiff_t fromStride = source.width;
  if (&source == &target) {
    // Overlapping source and target: read from a copy of the rows taken before writing.
    copy.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row)
      std::copy_n(from + row * fromStride, w, copy.begin() + static_cast<long>(row) * w);
    from = copy.data();
    fromStride = w;
  }
  const PixelView to(target, AreaOf(atX, atY, atX + w - 1, atY + h - 1));
  Kernels().blendRows(to.Row(static_cast<int>(atY)) + atX, target.width, from, fromStride, w, h);
}

// True when none of the pixels has any alpha.
bool Transparent(const uint32_t* pixels, int count) {
  uint32_t any = 0;
  for (int i = 0; i < count; ++i) any |= pixels[i];
  return any >> 24 == 0;
}

// The stretch row by row: a source row is gathered once for all the target rows that show
// it, and only between its first and last pixels that are not fully transparent; a row that
// is transparent throughout is skipped.
template <typename SourceRowOf>
void StretchRows(const Image& from, const PixelView& to, const std::vector<int>& column,
                 long long vx0, long long vy0, long long vy1, SourceRowOf sourceRow) {
  constexpr int kBlock = 16;
  const int visible = static_cast<int>(column.size());
  std::vector<uint32_t> row(column.size());
  int gathered = -1;
  int first = 0;  // target columns, from vx0, that show the row's visible part
  int last = -1;
  for (long long y = vy0; y <= vy1; ++y) {
    const int source = sourceRow(y);
    if (source != gathered) {
      gathered = source;
      const uint32_t* line = from.Row(source);
      int lo = column.front();
      int hi = column.back();
      while (lo + kBlock <= hi && Transparent(line + lo, kBlock)) lo += kBlock;
      while (lo <= hi && line[lo] >> 24 == 0) ++lo;
      while (hi - kBlock >= lo && Transparent(line + hi - kBlock + 1, kBlock)) hi -= kBlock;
      while (hi >= lo && line[hi] >> 24 == 0) --hi;
      first = static_cast<int>(std::lower_bound(column.begin(), column.end(), lo) - column.begin());
      last =
          static_cast<int>(std::upper_bound(column.begin(), column.end(), hi) - column.begin()) - 1;
      for (int i = first; i <= last && i < visible; ++i) row[i] = line[column[i]];
    }
    if (first <= last)
      Kernels().blendRows(to.Row(static_cast<int>(y)) + vx0 + first, 0, row.data() + first, 0,
                          last - first + 1, 1);
  }
}

}  // namespace

void PutImageRect(Point at, ImageHandle source, SourceLine where) {
  const Image* from = StoreFindOrRaise(source, where);
  if (from == nullptr) return;
  PasteClipped(*from, StoreTarget(), {0, from->width - 1}, {0, from->height - 1}, at.x, at.y);
}

void PutImageRect(Point at, ImageHandle source, ImageHandle target, Rect sourceRect,
                  SourceLine where) {
  const Image* from = StoreFindOrRaise(source, where);
  if (from == nullptr) return;
  Image* to = StoreFindOrRaise(target, where);
  if (to == nullptr) return;
  const Span xs{std::min(sourceRect.first.x, sourceRect.second.x),
                std::max(sourceRect.first.x, sourceRect.second.x)};
  const Span ys{std::min(sourceRect.first.y, sourceRect.second.y),
                std::max(sourceRect.first.y, sourceRect.second.y)};
  PasteClipped(*from, *to, xs, ys, at.x, at.y);
}

// Nearest neighbour by pixel centres: target column i of a W-wide rectangle (i from 0) shows
// source column floor((2i + 1) * sourceWidth / (2W)), and rows likewise. The first and last
// target columns show the first and last source columns, and each source column covers an
// equal share. Corners are taken in any order; the picture is never mirrored.
void PutImageRect(Rect targetRect, ImageHandle source, SourceLine where) {
  const Image* found = StoreFindOrRaise(source, where);
  if (found == nullptr) return;
  Image& target = StoreTarget();
  const long long tx0 = std::min(targetRect.first.x, targetRect.second.x);
  const long long tx1 = std::max(targetRect.first.x, targetRect.second.x);
  const long long ty0 = std::min(targetRect.first.y, targetRect.second.y);
  const long long ty1 = std::max(targetRect.first.y, targetRect.second.y);
  const long long tw = tx1 - tx0 + 1;
  const long long th = ty1 - ty0 + 1;
  const long long vx0 = std::max(tx0, 0LL);
  const long long vx1 = std::min<long long>(tx1, target.width - 1);
  const long long vy0 = std::max(ty0, 0LL);
  const long long vy1 = std::min<long long>(ty1, target.height - 1);
  if (vx0 > vx1 || vy0 > vy1) return;

  // A copy when pasting an image onto itself, so that no pixel is read after being written.
  const Image copy = &target == found ? *found : Image(0, 0);
  const Image& from = &target == found ? copy : *found;

  const int visible = static_cast<int>(vx1 - vx0 + 1);
  std::vector<int> column(static_cast<std::size_t>(visible));
  for (int i = 0; i < visible; ++i)
    column[i] = static_cast<int>((2 * (vx0 + i - tx0) + 1) * from.width / (2 * tw));
  auto sourceRow = [&](long long y) {
    return static_cast<int>((2 * (y - ty0) + 1) * from.height / (2 * th));
  };

  const PixelView to(target, AreaOf(vx0, vy0, vx1, vy1));
  if (ReferencePixels()) {
    std::vector<uint32_t> row(static_cast<std::size_t>(visible));
    for (long long y = vy0; y <= vy1; ++y) {
      const uint32_t* line = from.Row(sourceRow(y));
      for (int i = 0; i < visible; ++i) row[i] = line[column[i]];
      BlendSpan(to.Row(static_cast<int>(y)) + vx0, row.data(), visible);
    }
    return;
  }
  StretchRows(from, to, column, vx0, vy0, vy1, sourceRow);
}
