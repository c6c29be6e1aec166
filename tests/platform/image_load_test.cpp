// Picture files: the decoder is chosen by content, so PNG and JPEG load under each other's
// names; missing or undecodable files give -1 without an error; the pixel limit.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/platform/gfx_fixture.h"

namespace {

// Each test writes its pictures by bare name, through folder_ or through stbi_write_*, and then
// loads them by that same bare name.
class ImageLoadTest : public GraphicsTest {
 protected:
  TempProgramFolder folder_;
};

// The small pictures of tests/fuzz/corpus (the fuzzer's seeds): a 4x4 pattern, opaque or with
// these alphas.
constexpr uint32_t kPattern[16] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x804020,
                                   0x0C2238, 0xFAC896, 0x010203, 0x646464, 0xFFFF00, 0x00FFFF,
                                   0xFF00FF, 0x4D5863, 0xC80A78, 0x28A050};
// Alphas for the pattern pixels, by index: with alpha, pixel 1 is expected as 0 << 24 | 0x00FF00 =
// 0x0000FF00. Opaque files expect 255 for every pixel instead.
constexpr uint32_t kPatternAlpha[16] = {255, 0,   128, 1,  254, 255, 64, 200,
                                        255, 255, 0,   10, 30,  255, 90, 255};

std::string Seed(const std::string& name) {
  return std::string(TALLOWIN_SOURCE_DIR) + "/tests/fuzz/corpus/" + name;
}

// Reads the whole file into a string. A file that cannot be opened gives an empty string, which
// the damaged-picture test asserts against.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the lowest byte first (little-endian): value 54 with size 4 appends 0x36, 0, 0, 0.
void PutLittle(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A BMP with a 40-byte header and `dataBytes` zero bytes of pixels after it.
std::string Bmp(int32_t width, int32_t height, int bitsPerPixel, int compression,
                std::size_t dataBytes) {
  // A 14-byte file header ("BM", total size, a reserved zero, pixel offset) comes first, then the
  // 40-byte info header, so the pixels start at 14 + 40 = 54.
  std::string bytes = "BM";
  PutLittle(bytes, static_cast<uint32_t>(54 + dataBytes), 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, 54, 4);
  PutLittle(bytes, 40, 4);
  PutLittle(bytes, static_cast<uint32_t>(width), 4);
  PutLittle(bytes, static_cast<uint32_t>(height), 4);
  PutLittle(bytes, 1, 2);
  PutLittle(bytes, static_cast<uint32_t>(bitsPerPixel), 2);
  PutLittle(bytes, static_cast<uint32_t>(compression), 4);
  // The info header so far is 4+4+4+2+2+4 = 20 bytes. These 20 zeros fill it to 40 and give image
  // size, resolutions and colour counts as zero.
  bytes.append(20, '\0');
  bytes.append(dataBytes, '\0');
  return bytes;
}

TEST_F(ImageLoadTest, LosslessPicturesOfEveryKindLoadTheirExactPixels) {
  struct Case {
    const char* file;
    bool alpha;
  };
  const Case cases[] = {
      {"rgb8.png", false},     {"rgb8_gamma_chunks.png", false},
      {"palette.png", false},  {"interlaced.png", false},
      {"rgb16.png", false},    {"rgba8.png", true},
      {"rgba16.png", true},    {"rgb24.bmp", false},
      {"palette8.bmp", false}, {"os2_rgb24.bmp", false},
      {"rgba32.bmp", true},
  };
  for (const Case& c : cases) {
    const ImageHandle image = LoadImageFile(Seed(c.file));
    ASSERT_GT(image, 0) << c.file;
    ASSERT_EQ(GetImageWidth(image), 4) << c.file;
    ASSERT_EQ(GetImageHeight(image), 4) << c.file;
    // The pixels run row-major over the 4x4 pattern: i = 6 reads x = 2, y = 1.
    for (int i = 0; i < 16; ++i) {
      const uint32_t alpha = c.alpha ? kPatternAlpha[i] : 255;
      EXPECT_EQ(GetPixel(image, i % 4, i / 4), alpha << 24 | kPattern[i]) << c.file << " " << i;
    }
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ImageLoadTest, JpegVariantsLoadOpaque) {
  // JPEG is lossy, so only opacity, and for grey.jpg equal red, green and blue, is checked rather
  // than exact colours.
  for (const char* file : {"baseline.jpg", "progressive.jpg", "grey.jpg"}) {
    const ImageHandle image = LoadImageFile(Seed(file));
    ASSERT_GT(image, 0) << file;
    EXPECT_EQ(GetImageWidth(image), 4) << file;
    for (int i = 0; i < 16; ++i) {
      const ColourArgb pixel = GetPixel(image, i % 4, i / 4);
      EXPECT_EQ(GetAlphaComponent(pixel), 255) << file;
      if (std::string(file) == "grey.jpg") {
        EXPECT_EQ(GetRedComponent(pixel), GetGreenComponent(pixel)) << i;
        EXPECT_EQ(GetRedComponent(pixel), GetBlueComponent(pixel)) << i;
      }
    }
  }
}

// 137 bytes that name a 16384x13568 picture once made the program allocate 889 MB twice over.
// A picture may have at most 2^23 pixels (4096x2048) and no side over 16384.
TEST_F(ImageLoadTest, PicturesOverThePixelLimitAreRefused) {
  // 54 header bytes + 83 pixel bytes = 137, the size the comment above gives.
  EXPECT_EQ(Bmp(16384, 13568, 32, 0, 83).size(), 137u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // 16384x13568 is 222,298,112 pixels, far over 2^23 = 8,388,608, though the file holds only 83
  // pixel bytes. The negative height is the top-down form of the same picture. 4097x2048 =
  // 8,390,656 pixels comes with full data: 8-bit rows pad 4097 to 4100 bytes. 16385x1 breaks only
  // the side limit, and its row pads to 16388.
  const Case cases[] = {
      {"tiny.bmp", Bmp(16384, 13568, 32, 0, 83)},
      {"tiny_top_down.bmp", Bmp(16384, -13568, 32, 0, 83)},
      {"full_but_over.bmp", Bmp(4097, 2048, 8, 0, 4100 * 2048)},
      {"long_side.bmp", Bmp(16385, 1, 8, 0, 16388)},
  };
  // Taken before the refused loads, to show that none of them leaves an image alive.
  const int live = CountLiveImages();
  for (const Case& c : cases) {
    folder_.Write(c.name, c.bytes);
    EXPECT_EQ(LoadImageFile(c.name), -1) << c.name;
  }
  // The limit itself, through the PNG and JPEG decoders: grey pictures just over and at it.
  const std::vector<unsigned char> grey(4096 * 2049, 90);
  ASSERT_NE(stbi_write_png("over.png", 4096, 2049, 1, grey.data(), 4096), 0);
  EXPECT_EQ(LoadImageFile("over.png"), -1);
  ASSERT_NE(stbi_write_jpg("over.jpg", 2049, 4096, 1, grey.data(), 50), 0);
  EXPECT_EQ(LoadImageFile("over.jpg"), -1);
  EXPECT_EQ(CountLiveImages(), live);
  // Uses only the first 4096*2048 = 2^23 bytes, exactly the limit, so this load must succeed. Grey
  // 90 comes back as opaque 0xFF5A5A5A.
  ASSERT_NE(stbi_write_png("at.png", 4096, 2048, 1, grey.data(), 4096), 0);
  const ImageHandle at = LoadImageFile("at.png");
  ASSERT_GT(at, 0);
  EXPECT_EQ(GetPixel(at, 4095, 2047), 0xFF5A5A5Au);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ImageLoadTest, DamagedOrCraftedPicturesGiveMinusOneQuietly) {
  const std::string png = Bytes(Seed("rgb8.png"));
  const std::string jpeg = Bytes(Seed("baseline.jpg"));
  const std::string bmp = Bytes(Seed("rgb24.bmp"));
  ASSERT_FALSE(png.empty());
  std::string badCrc = png;
  // The PNG signature (8), IHDR length (4), type (4) and data (13) put the checksum's first byte
  // at 8+4+4+13 = 29.
  badCrc[29] = static_cast<char>(badCrc[29] ^ 1);  // IHDR's checksum
  std::string jpegStop = jpeg;
  jpegStop.resize(jpeg.find("\xFF\xDA"));  // the tables, but no scan
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each file starts like a real PNG, JPEG, BMP or GIF, but is cut short, garbage after the
  // signature, a bad checksum, RLE-compressed (compression 1), zero width or depth, or a bare GIF
  // header. None may load.
  const Case cases[] = {
      {"png_garbage.png", png.substr(0, 8) + std::string(200, '\x5A')},
      {"png_cut.png", png.substr(0, png.size() / 2)},
      {"png_bad_crc.png", badCrc},
      {"jpeg_garbage.jpg", "\xFF\xD8\xFF" + std::string(200, '\x5A')},
      {"jpeg_no_scan.jpg", jpegStop},
      {"bmp_cut.bmp", bmp.substr(0, bmp.size() - 10)},
      {"bmp_header_only.bmp", bmp.substr(0, 30)},
      {"bmp_rle.bmp", Bmp(4, 4, 8, 1, 64)},
      {"bmp_no_width.bmp", Bmp(0, 4, 24, 0, 64)},
      {"bmp_no_depth.bmp", Bmp(4, 4, 0, 0, 64)},
      {"gif.gif", "GIF89a\x04\x00\x04\x00"},
  };
  const int live = CountLiveImages();
  for (const Case& c : cases) {
    folder_.Write(c.name, c.bytes);
    EXPECT_EQ(LoadImageFile(c.name), -1) << c.name;
  }
  EXPECT_EQ(CountLiveImages(), live);
  EXPECT_TRUE(Errors().empty());
}

// A PNG saved under a .jpg name must still decode exactly, since the decoder follows the content.
// 12 is the row stride: 3 pixels * 4 bytes.
TEST_F(ImageLoadTest, PngUnderAJpegNameLoadsExactly) {
  // 3x2 RGBA: red, green, blue / half-transparent white, transparent, black.
  const std::vector<unsigned char> rgba = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                           255, 255, 255, 128, 0, 0,   0, 0,   0, 0, 0,   255};
  ASSERT_NE(stbi_write_png("picture.jpg", 3, 2, 4, rgba.data(), 12), 0);
  const ImageHandle image = LoadImageFile("picture.jpg");
  ASSERT_GT(image, 0);
  EXPECT_EQ(GetImageWidth(image), 3);
  EXPECT_EQ(GetImageHeight(image), 2);
  // The RGBA bytes read back as ARGB: half-transparent white (255,255,255,128) becomes 0x80FFFFFF.
  const std::vector<ColourArgb> expected = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                            0x80FFFFFFu, 0x00000000u, 0xFF000000u};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetPixel(image, i % 3, i / 3), expected[i]) << i;
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ImageLoadTest, JpegUnderAPngNameLoadsOpaque) {
  std::vector<unsigned char> rgb(805 * 423 * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 60;
    rgb[i + 2] = 20;
  }
  // A JPEG under a .png name at quality 95. The centre pixel is checked within 4 of each channel,
  // since JPEG does not keep exact colours.
  ASSERT_NE(stbi_write_jpg("splash_Invalid.png", 805, 423, 3, rgb.data(), 95), 0);
  const ImageHandle image = LoadImageFile("splash_Invalid.png");
  ASSERT_GT(image, 0);
  EXPECT_EQ(GetImageWidth(image), 805);
  EXPECT_EQ(GetImageHeight(image), 423);
  const ColourArgb pixel = GetPixel(image, 400, 200);
  EXPECT_EQ(GetAlphaComponent(pixel), 255);
  EXPECT_NEAR(GetRedComponent(pixel), 200, 4);
  EXPECT_NEAR(GetGreenComponent(pixel), 60, 4);
  EXPECT_NEAR(GetBlueComponent(pixel), 20, 4);
  // A loaded picture has the settings of a new image.
  SetScreenMode(image);
  EXPECT_EQ(GetImageFont(0), kBuiltinFont);
  EXPECT_EQ(GetTextCursorRow(), 1);
  ClearScreen();
  EXPECT_EQ(GetPixel(0, 0, 0), 0xFF000000u);
}

// Covers a missing file, text with a picture name, a PNG signature plus two bytes, an empty file
// and "." (a directory). Each must give -1, create no image and raise no error.
TEST_F(ImageLoadTest, MissingOrUndecodableFilesGiveMinusOneQuietly) {
  folder_.Write("text.png", "not a picture at all");
  folder_.Write("cut.png", "\x89PNG\r\n\x1a\n\x00\x00");
  folder_.Write("empty.jpg", "");
  const int live = CountLiveImages();
  for (const char* name : {"missing.png", "text.png", "cut.png", "empty.jpg", "."})
    EXPECT_EQ(LoadImageFile(name), -1) << name;
  EXPECT_EQ(CountLiveImages(), live);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ImageLoadTest, SavedPngReadsBackTheSamePixels) {
  // A 7x5 fill crossed by a half-transparent red line. Reading back every pixel equal to the
  // in-memory image shows that PNG keeps the blended pixels exactly.
  const ImageHandle image = Filled(7, 5, 0xFF123456u);
  SetDestImage(image);
  DrawLineOrBox({0, 0}, {6, 4}, 0x80FF0000u, LineKind::Line);
  ASSERT_TRUE(SaveImagePng(image, "saved.png"));
  const ImageHandle loaded = LoadImageFile("saved.png");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(GetPixel(loaded, x, y), GetPixel(image, x, y));
  // -1 is the handle a failed load returns; saving it reports false rather than writing a file.
  EXPECT_FALSE(SaveImagePng(-1, "never.png"));
  // An image never drawn on saves as the transparent image it is.
  ASSERT_TRUE(SaveImagePng(NewImage(3, 2), "blank.png"));
  const ImageHandle blank = LoadImageFile("blank.png");
  EXPECT_EQ(GetImageWidth(blank), 3);
  EXPECT_EQ(GetPixel(blank, 2, 1), 0u);
}

}  // namespace
