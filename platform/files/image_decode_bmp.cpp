// BMP through stb_image (built with its BMP reader only). The header is checked first: the size
// must be acceptable and, for uncompressed pixels, the file must hold all of them, so a few bytes
// naming a huge picture are refused before anything is allocated.
#include <stb_image.h>

#include <cstdlib>

#include "platform/files/image_decode.h"

namespace {

long long Little(std::span<const unsigned char> bytes, std::size_t at, int size) {
  unsigned long long value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return static_cast<long long>(value);
}

long long Signed32(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(Little(bytes, at, 4)));
}

bool HeaderIsSound(std::span<const unsigned char> bytes) {
  if (bytes.size() < 26) return false;
  const long long pixelsAt = Little(bytes, 10, 4);
  const long long headerSize = Little(bytes, 14, 4);
  long long width = 0;
  long long height = 0;
  long long bitsPerPixel = 0;
  long long compression = 0;
  if (headerSize == 12) {
    width = Little(bytes, 18, 2);
    height = Little(bytes, 20, 2);
    bitsPerPixel = Little(bytes, 24, 2);
  } else {
    if (bytes.size() < 34) return false;
    width = Signed32(bytes, 18);
    height = std::llabs(Signed32(bytes, 22));  // negative: rows top to bottom
    bitsPerPixel = Little(bytes, 28, 2);
    compression = Little(bytes, 30, 4);
  }
  if (!AcceptableImageSize(width, height) || bitsPerPixel <= 0 || bitsPerPixel > 32) return false;
  constexpr long long kUncompressed = 0;
  constexpr long long kBitFields = 3;
  constexpr long long kAlphaBitFields = 6;
  if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields) {
    return true;  // stb_image refuses what it cannot read
  }
  const long long rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  return pixelsAt + rowBytes * height <= static_cast<long long>(bytes.size());
}

}  // namespace

bool DecodeBmp(std::span<const unsigned char> bytes, DecodedImage& out) {
  if (!HeaderIsSound(bytes)) return false;
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channels, 4);
  if (rgba == nullptr) return false;
  if (!AcceptableImageSize(width, height)) {
    stbi_image_free(rgba);
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    out.pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                    static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return true;
}
