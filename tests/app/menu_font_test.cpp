// The menu font over many arrivals at the main screen: one loaded font however often the bar is
// built, and a damaged cour.ttf reported once with the bar falling back to the built-in font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_screen.h"
#include "menu/menu_state.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMonoFont = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Bytes that are no font at all: a repeating pattern with no font header.
std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

int MappingsOf(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.ends_with(file.string())) ++count;
  return count;
}

// Thrown from the idle hook once the bar is up: the arrival at the main screen is complete.
struct Arrived {};

class MenuFontTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ClearProgramState();
    SetIdleHook([] {
      if (MenuBarState.Shown != 0) throw Arrived{};
    });
  }
  void TearDown() override {
    ClearProgramState();
    PlatformTest::TearDown();
  }

  static void ArriveAtStart() {
    try {
      Start();
    } catch (const Arrived&) {
    }
  }

  // The screen after an arrival, pixel by pixel.
  static std::vector<ColourArgb> Screen() {
    std::vector<ColourArgb> pixels;
    for (int y = 0; y < GetImageHeight(kScreenImage); ++y)
      for (int x = 0; x < GetImageWidth(kScreenImage); ++x)
        pixels.push_back(GetPixel(kScreenImage, x, y));
    return pixels;
  }
  static long PixelsDiffering(const std::vector<ColourArgb>& a, const std::vector<ColourArgb>& b) {
    if (a.size() != b.size()) return -1;
    long count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
  }

  std::vector<int> Errors() const { return recorder_->Numbers(); }
};

TEST_F(MenuFontTest, EveryArrivalSharesOneLoadedMenuFont) {
  TempProgramFolder folder;
  folder.Write("cour.ttf", FileBytes(kMonoFont));
  ArriveAtStart();
  const FontHandle first = MenuBarState.Font;
  ASSERT_NE(first, -1);
  ASSERT_NE(first, kBuiltinFont);
  for (int arrival = 2; arrival <= 50; ++arrival) {
    ArriveAtStart();
    ASSERT_EQ(MenuBarState.Font, first) << "arrival " << arrival;
  }
  EXPECT_EQ(GetFontHeight(first), 15);
  EXPECT_EQ(MappingsOf(fs::canonical(folder.Path() / "cour.ttf")), 1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenuFontTest, DamagedMenuFontIsReportedOnceAndTheBarLooksAsWithoutIt) {
  std::vector<ColourArgb> withoutFont;
  {
    TempProgramFolder folder;
    ArriveAtStart();
    withoutFont = Screen();
  }
  const std::string font = FileBytes(kMonoFont);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"garbage", Garbage(4000)},
      {"truncated, opened by FreeType", font.substr(0, 50000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_->errors.clear();
    TempProgramFolder folder;
    folder.Write("cour.ttf", c.bytes);
    for (int arrival = 1; arrival <= 3; ++arrival) {
      ArriveAtStart();
      EXPECT_EQ(MenuBarState.Font, kBuiltinFont) << "arrival " << arrival;
      EXPECT_EQ(PixelsDiffering(Screen(), withoutFont), 0) << "arrival " << arrival;
    }
    EXPECT_EQ(Errors(), std::vector<int>({kErrInvalidHandle})) << Errors().size() << " errors";
    if (!recorder_->errors.empty()) {
      EXPECT_TRUE(recorder_->errors[0].file.ends_with("app/main_screen.cpp"))
          << recorder_->errors[0].file;
    }
  }
}

// A mended file is taken at the next arrival; damaging it again is a new fault, reported anew.
TEST_F(MenuFontTest, AReplacedMenuFontIsLookedAtAgain) {
  TempProgramFolder folder;
  folder.Write("cour.ttf", "");
  ArriveAtStart();
  EXPECT_EQ(MenuBarState.Font, kBuiltinFont);

  folder.Write("cour.ttf", FileBytes(kMonoFont));
  ArriveAtStart();
  EXPECT_EQ(GetFontHeight(MenuBarState.Font), 15);
  EXPECT_EQ(MenuBarState.Height, 23);

  fs::remove(folder.Path() / "cour.ttf");  // the loaded font keeps the old file open
  folder.Write("cour.ttf", Garbage(300));
  ArriveAtStart();
  EXPECT_EQ(MenuBarState.Font, kBuiltinFont);
  EXPECT_EQ(Errors(), std::vector<int>({kErrInvalidHandle, kErrInvalidHandle}));
}

}  // namespace
