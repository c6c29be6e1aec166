// libFuzzer target for the picture decoding behind LoadImageFile: whatever bytes a picture file
// holds, the decoders give false or an image within the pixel limit whose pixels all exist.
// Built from the decoders' own files: clang 14 cannot compile the rest of the platform
// (std::source_location).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/files/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage image;
  if (!DecodePicture(std::span<const unsigned char>(data, size), image)) return 0;
  if (!AcceptableImageSize(image.width, image.height) ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    std::fprintf(stderr, "image_load_fuzz: a %dx%d image with %zu pixels\n", image.width,
                 image.height, image.pixels.size());
    std::abort();
  }
  return 0;
}
