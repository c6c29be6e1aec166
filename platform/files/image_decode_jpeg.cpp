// JPEG through libjpeg-turbo, decoded straight into 0xAARRGGBB words (opaque). Colour or grey
// files load; CMYK ones do not. The decoder's working memory and its number of progressive scans
// are bounded, as the pixel count is, so a small crafted file cannot make it work for long.
// clang-format off
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t without including them
#include <jpeglib.h>
// clang-format on

#include <bit>
#include <csetjmp>
#include <new>

#include "platform/files/image_decode.h"

namespace {

constexpr long kMaxWorkingMemory = 64L << 20;
constexpr int kMaxScans = 500;

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
void Quiet(j_common_ptr /*info*/) {}

void LimitScans(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    OnError(info);
  }
}

constexpr J_COLOR_SPACE kArgbWords =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

}  // namespace

// No object with a destructor lives in this frame: the error handler leaves it by longjmp.
bool DecodeJpeg(std::span<const unsigned char> bytes, DecodedImage& out) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  jpeg_progress_mgr progress{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnError;
  errors.manager.output_message = Quiet;
  progress.progress_monitor = LimitScans;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    out.pixels.clear();
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxWorkingMemory;
  info.progress = &progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
    OnError(reinterpret_cast<j_common_ptr>(&info));
  if (!AcceptableImageSize(info.image_width, info.image_height)) {
    OnError(reinterpret_cast<j_common_ptr>(&info));
  }
  info.out_color_space = kArgbWords;
  jpeg_start_decompress(&info);

  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  bool allocated = true;
  try {
    out.pixels.assign(static_cast<std::size_t>(out.width) * info.output_height, 0);
  } catch (const std::bad_alloc&) {
    allocated = false;
  }
  if (!allocated) OnError(reinterpret_cast<j_common_ptr>(&info));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        out.pixels.data() + std::size_t{info.output_scanline} * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}
