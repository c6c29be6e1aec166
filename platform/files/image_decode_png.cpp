// PNG through libpng: every colour type and bit depth becomes 8-bit BGRA words without gamma
// or colour-space changes, so an 8-bit RGB or RGBA file gives exactly the bytes it holds.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/files/image_decode.h"

namespace {

struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->at) png_error(png, "truncated");
  std::memcpy(into, source->data + source->at, count);
  source->at += count;
}

// Undecodable data gives -1 quietly: no messages on the standard error.
[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

}  // namespace

// No object with a destructor lives in this frame: libpng leaves it by longjmp on bad data.
bool DecodePng(std::span<const unsigned char> bytes, DecodedImage& out) {
  PngSource source{bytes.data(), bytes.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.pixels.clear();
    return false;
  }
  png_set_read_fn(png, &source, ReadFromMemory);
  png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide),
                      static_cast<png_uint_32>(kMaxImageSide));
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!AcceptableImageSize(width, height)) png_error(png, "too many pixels");

  png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // B G R A in memory: 0xAARRGGBB words
  } else {
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);  // A R G B in memory
  }
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unexpected row layout");

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  bool allocated = true;
  try {
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) png_error(png, "out of memory");
  // Row by row, once per interlace pass: no row table to free when libpng jumps out.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(out.pixels.data() + std::size_t{y} * width),
                   nullptr);
    }
  }
  // The chunks after the pixels are not read: a file cut short after them still loads.
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
