// Fixture for the build tests of the menu bar: a fresh platform and zeroed menu records, the
// system's definition, and a program folder holding the 15-pixel monospace font as cour.ttf.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "menu/menu_internal.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

inline constexpr const char* kLiberationMono =
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

inline constexpr ColourArgb kMenuGrey = 0xFFD4D0C8;
inline constexpr ColourArgb kMenuWhite = 0xFFFFFFFF;
inline constexpr ColourArgb kMenuDark = 0xFF6A6864;  // 106, 104, 100
inline constexpr ColourArgb kMenuDeep = 0xFF353432;  // 53, 52, 50
inline constexpr ColourArgb kMenuBlack = 0xFF000000;

class MenuBuildTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    MenuResetState();
    UseSystemMenuDefinition();
  }

  void TearDown() override {
    MenuResetState();
    UseSystemMenuDefinition();
    folder_.reset();
    PlatformTest::TearDown();
  }

  // A program folder (made current) with the monospace font copied in as cour.ttf.
  void MakeFolderWithCourFont() {
    folder_ = std::make_unique<TempProgramFolder>();
    std::ifstream in(kLiberationMono, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    folder_->Write("cour.ttf", bytes.str());
  }

  // What the application does on every build, with the font file at hand.
  void BuildWithCourFont() {
    MakeFolderWithCourFont();
    int16_t size = 15;
    MenuSetFont("cour.ttf", size);
    MenuInit();
  }

  // No MenuSetFont: the screen's built-in 8x16 font.
  void BuildWithBuiltinFont() { MenuInit(); }

  std::vector<int> Errors() const { return recorder_->Numbers(); }

  std::unique_ptr<TempProgramFolder> folder_;
};

// Every pixel of two images, with the first difference in the message.
inline ::testing::AssertionResult SameImage(ImageHandle got, ImageHandle want) {
  int w = GetImageWidth(got);
  int h = GetImageHeight(got);
  if (w != GetImageWidth(want) || h != GetImageHeight(want)) {
    return ::testing::AssertionFailure() << "size " << w << "x" << h << " vs "
                                         << GetImageWidth(want) << "x" << GetImageHeight(want);
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (GetPixel(got, x, y) != GetPixel(want, x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << std::hex << GetPixel(got, x, y)
               << ", expected " << GetPixel(want, x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A pixel run (row or column, both ends included) all in one colour.
inline ::testing::AssertionResult RunIs(ImageHandle image, Point from, Point to,
                                        ColourArgb colour) {
  int dx = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
  int dy = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
  for (Point p = from;; p = {p.x + dx, p.y + dy}) {
    if (GetPixel(image, p.x, p.y) != colour) {
      return ::testing::AssertionFailure() << "pixel (" << p.x << "," << p.y << ") is " << std::hex
                                           << GetPixel(image, p.x, p.y) << ", expected " << colour;
    }
    if (p.x == to.x && p.y == to.y) break;
  }
  return ::testing::AssertionSuccess();
}
