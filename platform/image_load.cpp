// Picture files into images: the decoder is chosen by the file's content (PNG signature, JPEG
// start-of-image marker, BMP header), never by its name; and images saved as PNG for tests.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/image_store.h"
#include "platform/testing.h"

namespace {

bool StartsWith(const std::vector<unsigned char>& bytes,
                std::initializer_list<unsigned char> head) {
  return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

bool KnownFormat(const std::vector<unsigned char>& bytes) {
  return StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||
         StartsWith(bytes, {0xFF, 0xD8, 0xFF}) || StartsWith(bytes, {'B', 'M'});
}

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
  if (!KnownFormat(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return -1;
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channels, 4);
  if (rgba == nullptr) return -1;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    pixels[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return StoreCreateImage(width, height, std::move(pixels));
}

bool SaveImagePng(ImageHandle image, const std::string& path) {
  const Image* found = StoreFind(image);
  if (found == nullptr) return false;
  found->Pixels();  // a new image's pixels are made when first used
  std::vector<unsigned char> rgba(found->pixels.size() * 4);
  for (std::size_t i = 0; i < found->pixels.size(); ++i) {
    const uint32_t pixel = found->pixels[i];
    rgba[4 * i] = static_cast<unsigned char>(pixel >> 16);
    rgba[4 * i + 1] = static_cast<unsigned char>(pixel >> 8);
    rgba[4 * i + 2] = static_cast<unsigned char>(pixel);
    rgba[4 * i + 3] = static_cast<unsigned char>(pixel >> 24);
  }
  return stbi_write_png(path.c_str(), found->width, found->height, 4, rgba.data(),
                        found->width * 4) != 0;
}
