// Alpha blending of 0xAARRGGBB pixels, shared by drawing, pasting and text.
//
// Source over destination, colours not premultiplied. With a = source alpha, d = destination
// alpha, ws = a * 255 and wd = d * (255 - a):
//   out.alpha  = (ws + wd + 127) / 255
//   out.colour = (src * ws + dst * wd + (ws + wd) / 2) / (ws + wd)      (integer division)
// a = 0 leaves the destination, a = 255 replaces it. Onto an opaque destination this is exactly
// (src * a + dst * (255 - a) + 127) / 255 with alpha 255, which the fast branch computes; onto a
// transparent one the source comes through unchanged, so a copy into a blank image and back
// restores the original bit for bit.
#pragma once

#include <cstdint>

inline uint32_t BlendPixel(uint32_t dst, uint32_t src) {
  const uint32_t a = src >> 24;
  if (a == 255) return src;
  if (a == 0) return dst;
  const uint32_t d = dst >> 24;
  uint32_t out = 0;
  if (d == 255) {
    out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t s = (src >> shift) & 0xFF;
      const uint32_t t = (dst >> shift) & 0xFF;
      out |= ((s * a + t * (255 - a) + 127) / 255) << shift;
    }
    return out;
  }
  const uint32_t ws = a * 255;
  const uint32_t wd = d * (255 - a);
  const uint32_t sum = ws + wd;
  out = ((sum + 127) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t t = (dst >> shift) & 0xFF;
    out |= ((s * ws + t * wd + sum / 2) / sum) << shift;
  }
  return out;
}

// Pixel by pixel; the reference the fast span is tested against.
inline void BlendSpanGeneric(uint32_t* dst, const uint32_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = BlendPixel(dst[i], src[i]);
}

// BlendPixel onto an opaque destination, two channels at a time; (t + (t >> 8)) >> 8 with
// t = x + 128 equals (x + 127) / 255 for every x up to 255 * 255.
inline uint32_t BlendOntoOpaque(uint32_t dst, uint32_t src, uint32_t a) {
  const uint32_t keep = 255 - a;
  uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * keep + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t g = (src & 0xFF00u) * a + (dst & 0xFF00u) * keep + 0x8000u;
  g = ((g + ((g >> 8) & 0xFF00u)) >> 8) & 0xFF00u;
  return 0xFF000000u | rb | g;
}

// The alpha of a colour drawn through an 8-bit coverage (text edges).
inline uint32_t CoverageAlpha(uint32_t alpha, uint32_t cover) {
  return (alpha * cover + 127) / 255;
}
