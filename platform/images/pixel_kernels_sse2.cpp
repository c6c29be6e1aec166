// SSE2 pixel kernels (every x86-64 processor has SSE2): four pixels at a time in 16-bit lanes,
// with one test per block for an all-opaque or all-transparent source and for an opaque or
// blank destination; a block that is none of these takes the scalar formula.
#include "platform/images/pixel_kernels.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "platform/images/blend.h"

namespace {

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i AlphaMask() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }
inline bool All(__m128i lanes) { return _mm_movemask_epi8(lanes) == 0xFFFF; }

// (x + 127) / 255 for x <= 255 * 255 in every 16-bit lane, given t = x + 128:
// (t + (t >> 8)) >> 8, which is (t * 257) >> 16.
inline __m128i Div255(__m128i t) { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }

// Two pixels widened to 16-bit lanes: (s * a + t * (255 - a) + 127) / 255 per channel, with
// s * a + t * (255 - a) + 128 formed as (s - t) * a + (t << 8) - t + 128: the sum lies in
// 0..65153, so lanes that wrap on the way still end exact.
inline __m128i Mix(__m128i s, __m128i t) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, t), a),
                                  _mm_sub_epi16(_mm_slli_epi16(t, 8), t));
  return Div255(_mm_add_epi16(x, _mm_set1_epi16(128)));
}

// Four source pixels over four opaque destination pixels; any source alpha.
inline __m128i OverOpaque(__m128i s, __m128i t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = Mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero));
  const __m128i hi = Mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero));
  return _mm_or_si128(_mm_packus_epi16(lo, hi), AlphaMask());
}

// Four source pixels, neither all opaque nor all transparent, over four destination pixels.
inline __m128i OverMixed(__m128i s, __m128i t) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ta = _mm_and_si128(t, AlphaMask());
  if (All(_mm_cmpeq_epi32(ta, AlphaMask()))) return OverOpaque(s, t);
  if (All(_mm_cmpeq_epi32(ta, zero))) {
    // Onto transparent pixels the source comes through; alpha 0 leaves the destination.
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, AlphaMask()), zero);
    return _mm_or_si128(_mm_and_si128(clear, t), _mm_andnot_si128(clear, s));
  }
  alignas(16) uint32_t src[4];
  alignas(16) uint32_t dst[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(src), s);
  _mm_store_si128(reinterpret_cast<__m128i*>(dst), t);
  for (int k = 0; k < 4; ++k) dst[k] = BlendPixel(dst[k], src[k]);
  return _mm_load_si128(reinterpret_cast<const __m128i*>(dst));
}

inline __m128i Over(__m128i s, __m128i t) {
  const __m128i sa = _mm_and_si128(s, AlphaMask());
  if (All(_mm_cmpeq_epi32(sa, AlphaMask()))) return s;
  if (All(_mm_cmpeq_epi32(sa, _mm_setzero_si128()))) return t;
  return OverMixed(s, t);
}

// Four pixels in place; the destination is read only when the source needs it.
inline void Over(uint32_t* dst, __m128i s) {
  const __m128i sa = _mm_and_si128(s, AlphaMask());
  if (All(_mm_cmpeq_epi32(sa, AlphaMask()))) {
    Store(dst, s);
    return;
  }
  if (All(_mm_cmpeq_epi32(sa, _mm_setzero_si128()))) return;
  Store(dst, OverMixed(s, Load(dst)));
}

// The last 1 to 3 pixels of a row: lanes past the row repeat its first pixel, so that the
// tests of a block see the same alphas as the real pixels, and are neither read nor written.
inline __m128i LoadPart(const uint32_t* p, int n) {
  alignas(16) uint32_t v[4] = {p[0], p[0], p[0], p[0]};
  for (int k = 1; k < n; ++k) v[k] = p[k];
  return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
}
inline void StorePart(uint32_t* p, int n, __m128i v) {
  alignas(16) uint32_t out[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(out), v);
  for (int k = 0; k < n; ++k) p[k] = out[k];
}

void BlendRows(uint32_t* dst, std::ptrdiff_t dstStride, const uint32_t* src,
               std::ptrdiff_t srcStride, int width, int rows) {
  for (int y = 0; y < rows; ++y, dst += dstStride, src += srcStride) {
    int x = 0;
    for (; x + 4 <= width; x += 4) Over(dst + x, Load(src + x));
    if (x < width)
      StorePart(dst + x, width - x,
                Over(LoadPart(src + x, width - x), LoadPart(dst + x, width - x)));
  }
}

void FillRows(uint32_t* dst, std::ptrdiff_t stride, int width, int rows, uint32_t colour) {
  const uint32_t a = colour >> 24;
  if (a == 0) return;
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
  for (int y = 0; y < rows; ++y, dst += stride) {
    int x = 0;
    if (a == 255) {
      for (; x + 4 <= width; x += 4) Store(dst + x, c);
      if (x < width) StorePart(dst + x, width - x, c);
    } else {
      for (; x + 4 <= width; x += 4) Store(dst + x, OverMixed(c, Load(dst + x)));
      if (x < width) StorePart(dst + x, width - x, OverMixed(c, LoadPart(dst + x, width - x)));
    }
  }
}

// The colour's alpha scaled by four coverage bytes, as four pixels.
inline __m128i Coverage4(uint32_t cover4, __m128i rgb, __m128i alpha16, bool opaqueColour) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(cover4)), zero);
  if (!opaqueColour) a = Div255(_mm_add_epi16(_mm_mullo_epi16(a, alpha16), _mm_set1_epi16(128)));
  return _mm_or_si128(rgb, _mm_slli_epi32(_mm_unpacklo_epi16(a, zero), 24));
}

inline uint32_t Cover4(const uint8_t* mask) {
  uint32_t cover4 = 0;
  std::memcpy(&cover4, mask, sizeof cover4);
  return cover4;
}

// The last 1 to 3 coverage bytes of a row, the first repeated past the row.
inline uint32_t CoverPart(const uint8_t* mask, int n) {
  uint32_t cover4 = 0x01010101u * mask[0];
  for (int k = 1; k < n; ++k)
    cover4 = (cover4 & ~(0xFFu << (8 * k))) | static_cast<uint32_t>(mask[k]) << (8 * k);
  return cover4;
}

void MaskRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask, std::ptrdiff_t maskStride,
              int width, int rows, uint32_t colour) {
  const uint32_t alpha = colour >> 24;
  if (alpha == 0) return;
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      const uint32_t cover4 = Cover4(mask + x);
      if (cover4 != 0) Over(dst + x, Coverage4(cover4, rgb, alpha16, alpha == 255));
    }
    if (x < width) {
      const uint32_t cover4 = CoverPart(mask + x, width - x);
      if (cover4 != 0)
        StorePart(
            dst + x, width - x,
            Over(Coverage4(cover4, rgb, alpha16, alpha == 255), LoadPart(dst + x, width - x)));
    }
  }
}

void MaskOverRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                  std::ptrdiff_t maskStride, int width, int rows, uint32_t colour,
                  uint32_t background) {
  const uint32_t alpha = colour >> 24;
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i under = _mm_set1_epi32(static_cast<int>(background));
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      const uint32_t cover4 = Cover4(mask + x);
      Store(dst + x,
            cover4 == 0 ? under : OverOpaque(Coverage4(cover4, rgb, alpha16, alpha == 255), under));
    }
    if (x < width) {
      const uint32_t cover4 = CoverPart(mask + x, width - x);
      StorePart(
          dst + x, width - x,
          cover4 == 0 ? under : OverOpaque(Coverage4(cover4, rgb, alpha16, alpha == 255), under));
    }
  }
}

// Cell by cell, so that each glyph's rows are read from one place.
void BitCells(uint32_t* dst, std::ptrdiff_t stride, const unsigned char* const* glyphs, int cells,
              int rows, uint32_t foreground, uint32_t background, bool keep) {
  const __m128i fg = _mm_set1_epi32(static_cast<int>(foreground));
  const __m128i bg = _mm_set1_epi32(static_cast<int>(background));
  const __m128i flip = _mm_xor_si128(fg, bg);
  for (int cell = 0; cell < cells; ++cell, dst += 8) {
    const unsigned char* glyph = glyphs[cell];
    uint32_t* out = dst;
    for (int y = 0; y < rows; ++y, out += stride) {
      const uint32_t* masks = kBitMasks.of[glyph[y]];
      const __m128i m0 = _mm_load_si128(reinterpret_cast<const __m128i*>(masks));
      const __m128i m1 = _mm_load_si128(reinterpret_cast<const __m128i*>(masks + 4));
      if (!keep) {
        Store(out, _mm_xor_si128(bg, _mm_and_si128(m0, flip)));
        Store(out + 4, _mm_xor_si128(bg, _mm_and_si128(m1, flip)));
      } else if (glyph[y] != 0) {
        const __m128i t0 = Load(out);
        const __m128i t1 = Load(out + 4);
        Store(out, _mm_xor_si128(t0, _mm_and_si128(m0, _mm_xor_si128(fg, t0))));
        Store(out + 4, _mm_xor_si128(t1, _mm_and_si128(m1, _mm_xor_si128(fg, t1))));
      }
    }
  }
}

constexpr PixelKernels kSse2{BlendRows, FillRows, MaskRows, MaskOverRows, BitCells};

}  // namespace

const PixelKernels* Sse2Kernels() { return &kSse2; }

#else

const PixelKernels* Sse2Kernels() { return nullptr; }

#endif
