// The decoder for a picture is chosen by its content (PNG signature, JPEG start-of-image marker,
// BMP header), never by its file's name.
#include "platform/files/image_decode.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

bool StartsWith(std::span<const unsigned char> bytes, std::initializer_list<unsigned char> head) {
  return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

}  // namespace

bool DecodePicture(std::span<const unsigned char> bytes, DecodedImage& out) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
    return DecodePng(bytes, out);
  if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(bytes, out);
  if (StartsWith(bytes, {'B', 'M'})) return DecodeBmp(bytes, out);
  return false;
}
