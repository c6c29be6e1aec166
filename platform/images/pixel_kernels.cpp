// Choosing the pixel kernels, and the two scalar sets: the reference, pixel by pixel through
// BlendPixel, and the portable one with the shortcuts that need no vector instructions.
#include "platform/images/pixel_kernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/images/blend.h"

namespace {

// --- the reference ---

void RefBlendRows(uint32_t* dst, std::ptrdiff_t dstStride, const uint32_t* src,
                  std::ptrdiff_t srcStride, int width, int rows) {
  // Each row goes through BlendSpanGeneric on its own; a stride of 0 with one row, as BlendSpan
  // passes, blends a single span.
  for (int y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
    BlendSpanGeneric(dst, src, width);
}

// No shortcuts for alpha 0 or 255: every pixel goes through BlendPixel, the arithmetic that the
// other sets must match bit for bit.
void RefFillRows(uint32_t* dst, std::ptrdiff_t stride, int width, int rows, uint32_t colour) {
  for (int y = 0; y < rows; ++y, dst += stride)
    for (int x = 0; x < width; ++x) dst[x] = BlendPixel(dst[x], colour);
}

void RefMaskRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                 std::ptrdiff_t maskStride, int width, int rows, uint32_t colour) {
  // Each pixel's alpha is the colour's alpha scaled by its coverage byte; with alpha 255 and
  // coverage 128, CoverageAlpha gives (255 * 128 + 127) / 255 = 128.
  const uint32_t rgb = colour & 0xFFFFFFu;
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride)
    for (int x = 0; x < width; ++x)
      dst[x] = BlendPixel(dst[x], rgb | CoverageAlpha(colour >> 24, mask[x]) << 24);
}

// The destination is never read: each pixel is the coloured coverage blended onto `background`, so
// what was there before is lost.
void RefMaskOverRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                     std::ptrdiff_t maskStride, int width, int rows, uint32_t colour,
                     uint32_t background) {
  const uint32_t rgb = colour & 0xFFFFFFu;
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride)
    for (int x = 0; x < width; ++x)
      dst[x] = BlendPixel(background, rgb | CoverageAlpha(colour >> 24, mask[x]) << 24);
}

void RefBitCells(uint32_t* dst, std::ptrdiff_t stride, const unsigned char* const* glyphs,
                 int cells, int rows, uint32_t foreground, uint32_t background, bool keep) {
  // With `keep` false the background is blended in first and the foreground over it where the bit
  // is set; 0x80u >> x tests bit 0x80 at x = 0 and bit 0x01 at x = 7.
  for (int y = 0; y < rows; ++y, dst += stride)
    for (int cell = 0; cell < cells; ++cell)
      for (int x = 0; x < 8; ++x) {
        uint32_t& pixel = dst[cell * 8 + x];
        if (!keep) pixel = BlendPixel(pixel, background);
        if ((glyphs[cell][y] & (0x80u >> x)) != 0) pixel = BlendPixel(pixel, foreground);
      }
}

// --- portable ---

// One pixel with the shortcuts of the common cases.
inline uint32_t Over(uint32_t dst, uint32_t src) {
  // Opaque source replaces the pixel and alpha 0 leaves it; only partial alphas cost arithmetic,
  // and an opaque destination takes the cheaper BlendOntoOpaque.
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  return dst >> 24 == 255 ? BlendOntoOpaque(dst, src, a) : BlendPixel(dst, src);
}

// True when the next 8 source pixels are all opaque.
inline bool OpaqueBlock(const uint32_t* src) {
  // The AND keeps an alpha byte of 255 only when all eight pixels have alpha 255.
  uint32_t all = 0xFFFFFFFFu;
  for (int k = 0; k < 8; ++k) all &= src[k];
  return (all >> 24) == 255;
}

// Runs of fully opaque 8-pixel blocks are copied with one memcpy; otherwise up to 8 pixels are
// blended one by one before a run is looked for again. With 20 pixels whose first 16 are opaque,
// 16 are copied, then 16 + 8 > 20 ends the run test and pixels 16 to 19 go through Over.
void PortableBlendSpan(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
  while (i < count) {
    int end = i;
    while (end + 8 <= count && OpaqueBlock(src + end)) end += 8;
    if (end > i) {
      std::memcpy(dst + i, src + i, static_cast<std::size_t>(end - i) * sizeof(uint32_t));
      i = end;
      continue;
    }
    // The stop is capped at `count`, so a last group shorter than 8 ends at the span's end.
    for (const int stop = count < i + 8 ? count : i + 8; i < stop; ++i)
      dst[i] = Over(dst[i], src[i]);
  }
}

void PortableBlendRows(uint32_t* dst, std::ptrdiff_t dstStride, const uint32_t* src,
                       std::ptrdiff_t srcStride, int width, int rows) {
  for (int y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
    PortableBlendSpan(dst, src, width);
}

void PortableFillRows(uint32_t* dst, std::ptrdiff_t stride, int width, int rows, uint32_t colour) {
  const uint32_t a = colour >> 24;
  // A fully transparent colour writes nothing; an opaque one is stored straight into every pixel.
  if (a == 0) return;
  for (int y = 0; y < rows; ++y, dst += stride) {
    if (a == 255)
      for (int x = 0; x < width; ++x) dst[x] = colour;
    else
      for (int x = 0; x < width; ++x) dst[x] = Over(dst[x], colour);
  }
}

void PortableMaskRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                      std::ptrdiff_t maskStride, int width, int rows, uint32_t colour) {
  const uint32_t rgb = colour & 0xFFFFFFu;
  const uint32_t alpha = colour >> 24;
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride)
    for (int x = 0; x < width; ++x)
      if (mask[x] != 0) dst[x] = Over(dst[x], rgb | CoverageAlpha(alpha, mask[x]) << 24);
}

void PortableMaskOverRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                          std::ptrdiff_t maskStride, int width, int rows, uint32_t colour,
                          uint32_t background) {
  const uint32_t alpha = colour >> 24;
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride)
    for (int x = 0; x < width; ++x)
      dst[x] = BlendOntoOpaque(background, colour, CoverageAlpha(alpha, mask[x]));
}

void PortableBitCells(uint32_t* dst, std::ptrdiff_t stride, const unsigned char* const* glyphs,
                      int cells, int rows, uint32_t foreground, uint32_t background, bool keep) {
  // With flip = foreground ^ background, background ^ (mask & flip) is the foreground under an
  // all-ones mask and the background under a zero mask; in `keep` mode out ^ (mask & (foreground ^
  // out)) gives the foreground or leaves `out`. No blending is needed since both colours are
  // opaque.
  const uint32_t flip = foreground ^ background;
  for (int y = 0; y < rows; ++y, dst += stride)
    for (int cell = 0; cell < cells; ++cell) {
      const uint32_t* masks = kBitMasks.of[glyphs[cell][y]];
      uint32_t* out = dst + cell * 8;
      if (!keep)
        for (int x = 0; x < 8; ++x) out[x] = background ^ (masks[x] & flip);
      else
        for (int x = 0; x < 8; ++x) out[x] ^= masks[x] & (foreground ^ out[x]);
    }
}

constexpr BitMasks MakeBitMasks() {
  BitMasks masks{};
  // For bits 0xA0 the row is all-ones, zero, all-ones, then five zeros.
  for (unsigned bits = 0; bits < 256; ++bits)
    for (unsigned x = 0; x < 8; ++x) masks.of[bits][x] = (bits & (0x80u >> x)) != 0 ? ~0u : 0u;
  return masks;
}

// Functions are listed in the order of PixelKernels' fields.
constexpr PixelKernels kReference{RefBlendRows, RefFillRows, RefMaskRows, RefMaskOverRows,
                                  RefBitCells};
constexpr PixelKernels kPortable{PortableBlendRows, PortableFillRows, PortableMaskRows,
                                 PortableMaskOverRows, PortableBitCells};

// Null where the SIMD set is missing on this processor or build, and for a value outside the enum.
const PixelKernels* KernelsOf(PixelPath path) {
  switch (path) {
    case PixelPath::Reference:
      return &kReference;
    case PixelPath::Portable:
      return &kPortable;
    case PixelPath::Sse2:
      return Sse2Kernels();
    case PixelPath::Avx2:
      return Avx2Kernels();
  }
  return nullptr;
}

// The environment value must equal a name from PixelPathName of an available set; an unknown or
// unavailable name falls back to the last available set, the highest of Reference, Portable, Sse2,
// Avx2 that runs here.
PixelPath BestPath() {
  if (const char* named = std::getenv("TALLOWIN_PIXELS"); named != nullptr)
    for (const PixelPath path : AvailablePixelPaths())
      if (std::string_view(named) == PixelPathName(path)) return path;
  return AvailablePixelPaths().back();
}

struct Selection {
  std::atomic<const PixelKernels*> kernels;
  std::atomic<PixelPath> path;
  // `path` is set by its initializer before the body, so the kernels are looked up from the chosen
  // path; Reference is always available, so they are never null.
  Selection() : kernels(nullptr), path(BestPath()) { kernels = KernelsOf(path); }
};

// The process's choice (by environment, or a figure's or test's switch), not the program's
// state: the tests' reset keeps it.
Selection& Selected() {
  // Built on the first call, from whichever thread makes it, once per process.
  static Selection selection;
  return selection;
}

}  // namespace

constexpr BitMasks kBitMasks = MakeBitMasks();

const PixelKernels& Kernels() { return *Selected().kernels.load(std::memory_order_relaxed); }

PixelPath ActivePixelPath() { return Selected().path.load(std::memory_order_relaxed); }

// The path and kernels are two separate atomics, stored one after the other.
bool UsePixelPath(PixelPath path) {
  const PixelKernels* kernels = KernelsOf(path);
  if (kernels == nullptr) return false;
  Selected().path = path;
  Selected().kernels = kernels;
  return true;
}

// Reference and Portable are always listed; the fixed order puts the fastest available set last,
// which BestPath relies on.
std::vector<PixelPath> AvailablePixelPaths() {
  std::vector<PixelPath> paths;
  for (const PixelPath path :
       {PixelPath::Reference, PixelPath::Portable, PixelPath::Sse2, PixelPath::Avx2})
    if (KernelsOf(path) != nullptr) paths.push_back(path);
  return paths;
}

const char* PixelPathName(PixelPath path) {
  switch (path) {
    case PixelPath::Reference:
      return "reference";
    case PixelPath::Portable:
      return "portable";
    case PixelPath::Sse2:
      return "sse2";
    case PixelPath::Avx2:
      return "avx2";
  }
  return "";
}
