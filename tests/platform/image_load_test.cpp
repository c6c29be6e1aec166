// Picture files: the decoder is chosen by content, so PNG and JPEG load under each other's
// names; missing or undecodable files give -1 without an error.
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/text.h"
#include "tests/platform/gfx_fixture.h"

namespace {

class ImageLoadTest : public GraphicsTest {
 protected:
  TempProgramFolder folder_;
};

TEST_F(ImageLoadTest, PngUnderAJpegNameLoadsExactly) {
  // 3x2 RGBA: red, green, blue / half-transparent white, transparent, black.
  const std::vector<unsigned char> rgba = {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
                                           255, 255, 255, 128, 0, 0,   0, 0,   0, 0, 0,   255};
  ASSERT_NE(stbi_write_png("picture.jpg", 3, 2, 4, rgba.data(), 12), 0);
  const ImageHandle image = LoadImageFile("picture.jpg");
  ASSERT_GT(image, 0);
  EXPECT_EQ(GetImageWidth(image), 3);
  EXPECT_EQ(GetImageHeight(image), 2);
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
  const ImageHandle image = Filled(7, 5, 0xFF123456u);
  SetDestImage(image);
  DrawLineOrBox({0, 0}, {6, 4}, 0x80FF0000u, LineKind::Line);
  ASSERT_TRUE(SaveImagePng(image, "saved.png"));
  const ImageHandle loaded = LoadImageFile("saved.png");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(GetPixel(loaded, x, y), GetPixel(image, x, y));
  EXPECT_FALSE(SaveImagePng(-1, "never.png"));
  // An image never drawn on saves as the transparent image it is.
  ASSERT_TRUE(SaveImagePng(NewImage(3, 2), "blank.png"));
  const ImageHandle blank = LoadImageFile("blank.png");
  EXPECT_EQ(GetImageWidth(blank), 3);
  EXPECT_EQ(GetPixel(blank, 2, 1), 0u);
}

}  // namespace
