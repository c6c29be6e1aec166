// The picture decoders behind LoadImageFile, one per format, and the size limit they share.
// Each gives 32-bit 0xAARRGGBB pixels, rows top to bottom, or false for data it cannot decode.
// Nothing here touches the image store, so the fuzz target can build these files on their own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// A picture may have at most a 4K screen's worth of pixels (32 MB at 32 bits), so that a few
// bytes of header cannot make the program allocate hundreds of megabytes; no side is longer than
// kMaxImageSide.
inline constexpr long long kMaxImagePixels = 1LL << 23;
inline constexpr long long kMaxImageSide = 16384;

constexpr bool AcceptableImageSize(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// Chooses the decoder by the bytes' content.
bool DecodePicture(std::span<const unsigned char> bytes, DecodedImage& out);

bool DecodePng(std::span<const unsigned char> bytes, DecodedImage& out);   // libpng
bool DecodeJpeg(std::span<const unsigned char> bytes, DecodedImage& out);  // libjpeg-turbo
bool DecodeBmp(std::span<const unsigned char> bytes, DecodedImage& out);   // stb_image, BMP only
