// AVX2 pixel kernels, chosen at run time on processors that have AVX2: the SSE2 kernels'
// arithmetic on eight pixels at a time. Everything here has internal linkage and is compiled
// for AVX2, so that no inline function built for AVX2 can stand in for a shared one.
#include "platform/images/pixel_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <cstring>

#include "platform/images/blend.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#include <immintrin.h>

namespace {

inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
inline __m256i AlphaMask() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }
// Every alpha 255, every alpha 0.
inline bool Opaque(__m256i v) { return _mm256_testc_si256(v, AlphaMask()) != 0; }
inline bool Clear(__m256i v) { return _mm256_testz_si256(v, AlphaMask()) != 0; }

// As in the SSE2 kernels: (t * 257) >> 16 with t = x + 128 is (x + 127) / 255.
inline __m256i Div255(__m256i t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }

// Two pixels per 128-bit half widened to 16-bit lanes, with their alphas `a` in every lane.
inline __m256i Mix(__m256i s, __m256i t, __m256i a) {
  const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, t), a),
                                     _mm256_sub_epi16(_mm256_slli_epi16(t, 8), t));
  return Div255(_mm256_add_epi16(x, _mm256_set1_epi16(128)));
}

// Eight source pixels over eight opaque destination pixels; any source alpha. Unpacking and
// packing both work within 128-bit halves, so the pixels come back in order.
inline __m256i OverOpaque(__m256i s, __m256i t) {
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's alpha byte spread over its four 16-bit lanes, straight from the packed pixels.
  const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                           3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i alphaHi =
      _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                       -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const __m256i lo = Mix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero),
                         _mm256_shuffle_epi8(s, alphaLo));
  const __m256i hi = Mix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero),
                         _mm256_shuffle_epi8(s, alphaHi));
  return _mm256_or_si256(_mm256_packus_epi16(lo, hi), AlphaMask());
}

// Eight source pixels, neither all opaque nor all transparent, over eight destination pixels.
inline __m256i OverMixed(__m256i s, __m256i t) {
  const __m256i zero = _mm256_setzero_si256();
  if (Opaque(t)) return OverOpaque(s, t);
  if (Clear(t)) {
    // Onto transparent pixels the source comes through; alpha 0 leaves the destination.
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(s, AlphaMask()), zero);
    return _mm256_blendv_epi8(s, t, clear);
  }
  alignas(32) uint32_t src[8];
  alignas(32) uint32_t dst[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(src), s);
  _mm256_store_si256(reinterpret_cast<__m256i*>(dst), t);
  for (int k = 0; k < 8; ++k) dst[k] = BlendPixel(dst[k], src[k]);
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(dst));
}

inline __m256i Over(__m256i s, __m256i t) {
  if (Opaque(s)) return s;
  if (Clear(s)) return t;
  return OverMixed(s, t);
}

// Eight pixels in place; the destination is read only when the source needs it.
inline void Over(uint32_t* dst, __m256i s) {
  if (Opaque(s)) {
    Store(dst, s);
    return;
  }
  if (Clear(s)) return;
  Store(dst, OverMixed(s, Load(dst)));
}

// The last 1 to 7 pixels of a row: lanes past the row repeat its first pixel, so that the
// tests of a block see the same alphas as the real pixels, and are neither read nor written.
inline __m256i Lanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
inline __m256i LoadPart(const uint32_t* p, __m256i lanes) {
  return _mm256_blendv_epi8(_mm256_set1_epi32(static_cast<int>(p[0])),
                            _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes), lanes);
}
inline void StorePart(uint32_t* p, __m256i lanes, __m256i v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
}

void BlendRows(uint32_t* dst, std::ptrdiff_t dstStride, const uint32_t* src,
               std::ptrdiff_t srcStride, int width, int rows) {
  for (int y = 0; y < rows; ++y, dst += dstStride, src += srcStride) {
    int x = 0;
    for (; x + 8 <= width; x += 8) Over(dst + x, Load(src + x));
    if (x < width) {
      const __m256i lanes = Lanes(width - x);
      StorePart(dst + x, lanes, Over(LoadPart(src + x, lanes), LoadPart(dst + x, lanes)));
    }
  }
}

void FillRows(uint32_t* dst, std::ptrdiff_t stride, int width, int rows, uint32_t colour) {
  const uint32_t a = colour >> 24;
  if (a == 0) return;
  const __m256i c = _mm256_set1_epi32(static_cast<int>(colour));
  for (int y = 0; y < rows; ++y, dst += stride) {
    int x = 0;
    if (a == 255) {
      for (; x + 8 <= width; x += 8) Store(dst + x, c);
      if (x < width) StorePart(dst + x, Lanes(width - x), c);
    } else {
      for (; x + 8 <= width; x += 8) Store(dst + x, OverMixed(c, Load(dst + x)));
      if (x < width) {
        const __m256i lanes = Lanes(width - x);
        StorePart(dst + x, lanes, OverMixed(c, LoadPart(dst + x, lanes)));
      }
    }
  }
}

// The colour's alpha scaled by eight coverage bytes, as eight pixels. The products fit the low
// 16 bits of each 32-bit lane, whose high half stays 0.
inline __m256i Coverage8(uint64_t cover8, __m256i rgb, __m256i alpha, bool opaqueColour) {
  __m256i a = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(cover8)));
  if (!opaqueColour)
    a = _mm256_and_si256(
        Div255(_mm256_add_epi16(_mm256_mullo_epi16(a, alpha), _mm256_set1_epi32(128))),
        _mm256_set1_epi32(0xFF));
  return _mm256_or_si256(rgb, _mm256_slli_epi32(a, 24));
}

inline uint64_t Cover8(const uint8_t* mask) {
  uint64_t cover8 = 0;
  std::memcpy(&cover8, mask, sizeof cover8);
  return cover8;
}

// The last 1 to 7 coverage bytes of a row, the first repeated past the row; read in pieces of
// fixed size, which compile to plain loads.
inline uint64_t CoverPart(const uint8_t* mask, int n) {
  uint64_t cover8 = 0;
  int k = 0;
  if ((n & 4) != 0) {
    uint32_t four = 0;
    std::memcpy(&four, mask, sizeof four);
    cover8 = four;
    k = 4;
  }
  if ((n & 2) != 0) {
    uint16_t two = 0;
    std::memcpy(&two, mask + k, sizeof two);
    cover8 |= static_cast<uint64_t>(two) << (8 * k);
    k += 2;
  }
  if ((n & 1) != 0) {
    cover8 |= static_cast<uint64_t>(mask[k]) << (8 * k);
    k += 1;
  }
  return cover8 | ((0x0101010101010101ull * mask[0]) & (~0ull << (8 * k)));
}

void MaskRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask, std::ptrdiff_t maskStride,
              int width, int rows, uint32_t colour) {
  const uint32_t alpha = colour >> 24;
  if (alpha == 0) return;
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m256i alpha32 = _mm256_set1_epi32(static_cast<int>(alpha));
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      const uint64_t cover8 = Cover8(mask + x);
      if (cover8 != 0) Over(dst + x, Coverage8(cover8, rgb, alpha32, alpha == 255));
    }
    if (x < width) {
      const uint64_t cover8 = CoverPart(mask + x, width - x);
      if (cover8 == 0) continue;
      const __m256i lanes = Lanes(width - x);
      StorePart(dst + x, lanes,
                Over(Coverage8(cover8, rgb, alpha32, alpha == 255), LoadPart(dst + x, lanes)));
    }
  }
}

void MaskOverRows(uint32_t* dst, std::ptrdiff_t stride, const uint8_t* mask,
                  std::ptrdiff_t maskStride, int width, int rows, uint32_t colour,
                  uint32_t background) {
  const uint32_t alpha = colour >> 24;
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(colour & 0xFFFFFFu));
  const __m256i alpha32 = _mm256_set1_epi32(static_cast<int>(alpha));
  const __m256i under = _mm256_set1_epi32(static_cast<int>(background));
  for (int y = 0; y < rows; ++y, dst += stride, mask += maskStride) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      const uint64_t cover8 = Cover8(mask + x);
      Store(dst + x,
            cover8 == 0 ? under : OverOpaque(Coverage8(cover8, rgb, alpha32, alpha == 255), under));
    }
    if (x < width) {
      const uint64_t cover8 = CoverPart(mask + x, width - x);
      StorePart(
          dst + x, Lanes(width - x),
          cover8 == 0 ? under : OverOpaque(Coverage8(cover8, rgb, alpha32, alpha == 255), under));
    }
  }
}

inline __m256i Masks(unsigned bits) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kBitMasks.of[bits]));
}

// Cell by cell, so that each glyph's rows are read from one place.
void BitCells(uint32_t* dst, std::ptrdiff_t stride, const unsigned char* const* glyphs, int cells,
              int rows, uint32_t foreground, uint32_t background, bool keep) {
  const __m256i fg = _mm256_set1_epi32(static_cast<int>(foreground));
  const __m256i bg = _mm256_set1_epi32(static_cast<int>(background));
  const __m256i flip = _mm256_xor_si256(fg, bg);
  for (int cell = 0; cell < cells; ++cell, dst += 8) {
    const unsigned char* glyph = glyphs[cell];
    uint32_t* out = dst;
    if (!keep) {
#pragma GCC unroll 16
      for (int y = 0; y < rows; ++y, out += stride)
        Store(out, _mm256_xor_si256(bg, _mm256_and_si256(Masks(glyph[y]), flip)));
      continue;
    }
    for (int y = 0; y < rows; ++y, out += stride)
      if (glyph[y] != 0) {
        const __m256i t = Load(out);
        Store(out, _mm256_xor_si256(t, _mm256_and_si256(Masks(glyph[y]), _mm256_xor_si256(fg, t))));
      }
  }
}

constexpr PixelKernels kAvx2{BlendRows, FillRows, MaskRows, MaskOverRows, BitCells};

}  // namespace

#pragma GCC pop_options

const PixelKernels* Avx2Kernels() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &kAvx2 : nullptr;
}

#else

const PixelKernels* Avx2Kernels() { return nullptr; }

#endif
