// Picture files into images (image_decode.cpp chooses the decoder by content, never by the
// file's name); and images saved as PNG for tests.
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/files/image_decode.h"
#include "platform/images/graphics.h"
#include "platform/images/image_store.h"
#include "platform/images/testing.h"

namespace {

// The whole file, or nothing when it is missing, not a regular file or unreadable.
std::vector<unsigned char> ReadWholeFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  try {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

ImageHandle LoadImageFile(const std::string& fileName, SourceLine /*where*/) {
  const std::vector<unsigned char> bytes = ReadWholeFile(HostPath(fileName));
  DecodedImage decoded;
  if (!DecodePicture(bytes, decoded)) return -1;
  return StoreCreateImage(decoded.width, decoded.height, std::move(decoded.pixels));
}

bool SaveImagePng(ImageHandle image, const std::string& path) {
  const Image* found = StoreFind(image);
  if (found == nullptr) return false;
  const uint32_t* pixels = found->Row(0);  // a new image's pixels are made when first used
  const std::size_t count = found->Count();
  std::vector<unsigned char> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t pixel = pixels[i];
    rgba[4 * i] = static_cast<unsigned char>(pixel >> 16);
    rgba[4 * i + 1] = static_cast<unsigned char>(pixel >> 8);
    rgba[4 * i + 2] = static_cast<unsigned char>(pixel);
    rgba[4 * i + 3] = static_cast<unsigned char>(pixel >> 24);
  }
  return stbi_write_png(path.c_str(), found->width, found->height, 4, rgba.data(),
                        found->width * 4) != 0;
}
