// The loops that pasting, filling and text end in, in several implementations of the same
// arithmetic (blend.h): the reference, pixel by pixel through BlendPixel; a portable scalar one
// for any processor; SSE2 and AVX2. One set is chosen at start, the best the processor has,
// unless the environment variable TALLOWIN_PIXELS names another ("reference", "portable",
// "sse2", "avx2"); every set gives the same pixels bit for bit, which the tests check against
// the reference. Strides are in pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class PixelPath { Reference, Portable, Sse2, Avx2 };

struct PixelKernels {
  // Source over destination, `width` x `rows`.
  void (*blendRows)(uint32_t* dst, std::ptrdiff_t dstStride, const uint32_t* src,
                    std::ptrdiff_t srcStride, int width, int rows);
  // One colour over the destination.
  void (*fillRows)(uint32_t* dst, std::ptrdiff_t stride, int width, int rows, uint32_t colour);
  // The colour with its alpha scaled by an 8-bit coverage, (alpha * cover + 127) / 255, over
  // the destination.
  void (*maskRows)(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                   std::ptrdiff_t maskStride, int width, int rows, uint32_t colour);
  // The same over an opaque `background` instead of the destination, which is only written:
  // a text cell filled and its glyph blended in one pass.
  void (*maskOverRows)(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                       std::ptrdiff_t maskStride, int width, int rows, uint32_t colour,
                       uint32_t background);
  // Cells of the built-in font, 8 pixels wide and `rows` high, side by side: a set bit of a
  // glyph row (0x80 leftmost) gives `foreground`, a clear one `background`, or leaves the
  // destination when `keep`. Both colours opaque.
  void (*bitCells)(uint32_t* dst, std::ptrdiff_t stride, const unsigned char* const* glyphs,
                   int cells, int rows, uint32_t foreground, uint32_t background, bool keep);
};

// The kernels in use.
const PixelKernels& Kernels();
PixelPath ActivePixelPath();
inline bool ReferencePixels() { return ActivePixelPath() == PixelPath::Reference; }
// The same result as BlendSpanGeneric (blend.h), through the kernels in use.
inline void BlendSpan(uint32_t* dst, const uint32_t* src, int count) {
  Kernels().blendRows(dst, 0, src, 0, count, 1);
}
// Switches the kernels (tests and figures); false, and nothing changed, when this processor
// lacks that set.
bool UsePixelPath(PixelPath path);
// The sets this processor can run, the reference first.
std::vector<PixelPath> AvailablePixelPaths();
const char* PixelPathName(PixelPath path);

// Each byte's bits spread over 8 pixels as all-ones or all-zero masks, leftmost bit first: the
// built-in font's rows become whole 8-pixel rows.
struct BitMasks {
  alignas(32) uint32_t of[256][8];
};
extern const BitMasks kBitMasks;

// The sets, for the selection; null where the processor or the build lacks them.
const PixelKernels* Sse2Kernels();
const PixelKernels* Avx2Kernels();
