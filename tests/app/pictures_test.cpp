// The embedded pictures: each decodes to its format and size, fully opaque; each routine makes its
// picture the screen and deletes its file at its own moment; the invalid-path notice prints the
// path in its field and runs the path tool with the marker standing.
#include "app/pictures/pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/pictures/picture_data.h"
#include "app/program_state.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "tests/app/picture_scenes.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using scenes::Scene;
using scenes::SceneRecorder;

namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

class PicturesTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Half a second past, so whole seconds of waiting show as whole seconds on the clock.
    UseTestClock(2026, 12, 14, 13, 5, 9.5);
  }

  TempProgramFolder folder_;
  SceneRecorder scenes_;
};

// --- The embedded data ------------------------------------------------------------------------

struct EmbeddedCase {
  const char* name;
  const std::string_view* hex;
  const char* artFile;
  int width;
  int height;
  int pngColourType;  // 6 RGBA, 2 RGB, 0 for the JPEG
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EmbeddedCase& c, std::ostream* os) { *os << c.name; }

const EmbeddedCase kEmbedded[] = {
    {"welcome", &kWelcomePictureHex, "welcome.png", 820, 520, 6},
    {"disclaimer", &kDisclaimerPictureHex, "disclaimer.png", 800, 480, 2},
    {"second_disclaimer", &kSecondDisclaimerPictureHex, "second_disclaimer.png", 805, 485, 2},
    {"invalid_path", &kInvalidPathPictureHex, "invalid_path.jpg", 805, 423, 0},
    {"first_page", &kFirstPagePictureHex, "first_page.png", 800, 516, 6},
    {"display_backdrop", &kDisplayBackdropPictureHex, "display_backdrop.png", 800, 600, 6},
    {"about", &kAboutPictureHex, "about.png", 800, 154, 2},
};

class EmbeddedPictureTest : public PicturesTest,
                            public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(EmbeddedPictureTest, UnpacksToItsFormatSizeAndOpaquePixels) {
  const EmbeddedCase& c = GetParam();
  const std::string_view hex = *c.hex;
  ASSERT_EQ(hex.size() % 2, 0u);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string_view::npos);

  UnpackPicture("picture.bin", hex);
  EXPECT_TRUE(recorder_->errors.empty());
  ASSERT_TRUE(folder_.Exists("picture.bin"));  // the caller deletes it, not UnpackPicture
  const std::string bytes = folder_.Read("picture.bin");
  EXPECT_EQ(bytes.size() * 2, hex.size());
  EXPECT_EQ(bytes, ReadBytes(fs::path(TALLOWIN_SOURCE_DIR) / "app/pictures/art" / c.artFile));

  if (c.pngColourType != 0) {
    ASSERT_GE(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(bytes, 16), static_cast<uint32_t>(c.width));
    EXPECT_EQ(BigEndian32(bytes, 20), static_cast<uint32_t>(c.height));
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], c.pngColourType) << "colour type";
    EXPECT_EQ(bytes[28], 0) << "interlace";
  } else {
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    const std::size_t sof0 = bytes.find("\xFF\xC0");
    ASSERT_NE(sof0, std::string::npos) << "baseline frame";
    EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos) << "progressive frame";
    EXPECT_EQ(bytes[sof0 + 4], 8) << "precision";
    EXPECT_EQ((static_cast<unsigned char>(bytes[sof0 + 5]) << 8) |
                  static_cast<unsigned char>(bytes[sof0 + 6]),
              c.height);
    EXPECT_EQ((static_cast<unsigned char>(bytes[sof0 + 7]) << 8) |
                  static_cast<unsigned char>(bytes[sof0 + 8]),
              c.width);
    EXPECT_EQ(bytes[sof0 + 9], 3) << "components";
  }

  // The picture is the screen, at its size, opaque everywhere.
  const ImageHandle screen = GetScreenImage();
  EXPECT_EQ(GetImageWidth(screen), c.width);
  EXPECT_EQ(GetImageHeight(screen), c.height);
  EXPECT_EQ(GetWindowStateForTests().width, c.width);
  EXPECT_EQ(GetWindowStateForTests().height, c.height);
  int translucent = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (GetAlphaComponent(GetPixel(screen, x, y)) != 255) ++translucent;
    }
  }
  EXPECT_EQ(translucent, 0);
}

INSTANTIATE_TEST_SUITE_P(All, EmbeddedPictureTest, ::testing::ValuesIn(kEmbedded), CaseName());

// --- The routines and their files -------------------------------------------------------------

struct RoutineCase {
  const char* name;
  std::function<void()> show;
  const char* file;
  int width;
  int height;
  bool waits;             // a key wait or a pause follows the picture
  bool fileStandsInWait;  // the file is still there during it
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

const RoutineCase kRoutines[] = {
    {"ShowWelcome", ShowWelcome, "splash_WELCOME480.PNG", 820, 520, true, false},
    {"ShowSecondDisclaimer", ShowSecondDisclaimer, "splash_disclaim2.png", 805, 485, true, true},
    {"ShowInvalidPathNotice", [] { ShowInvalidPathNotice("x/"); }, "splash_Invalid.png", 805, 423,
     true, true},
    {"ShowFirstPage", ShowFirstPage, "splash_FIRSTPAGE480.PNG", 800, 516, false, false},
    {"ShowDisplayBackdrop", ShowDisplayBackdrop, "splash_splash1280x1024.png", 800, 600, false,
     false},
    {"AboutBox", [] { EXPECT_EQ(AboutBox(), Next::Start); }, "splash_about.png", 800, 154, true,
     false},
};

class PictureRoutineTest : public PicturesTest, public ::testing::WithParamInterface<RoutineCase> {
 protected:
  void SetUp() override {
    PicturesTest::SetUp();
    scenes::CopyStandIn("sharedir.exe");
  }
};

TEST_P(PictureRoutineTest, ShowsItsPictureAndDeletesItsFileInTime) {
  const RoutineCase& c = GetParam();
  // A file of the same name left behind, longer than the picture: written over, not shortened.
  folder_.Write(c.file, std::string(400000, 'x'));
  scenes_.Install();
  c.show();

  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_FALSE(folder_.Exists(c.file));
  EXPECT_EQ(GetWindowStateForTests().width, c.width);
  EXPECT_EQ(GetWindowStateForTests().height, c.height);
  EXPECT_EQ(GetImageWidth(GetScreenImage()), c.width);
  // The screen has the settings of a new image (the notice leaves its own colours and row 10).
  if (std::string(c.name) != "ShowInvalidPathNotice") {
    EXPECT_EQ(GetImageFont(GetScreenImage()), kBuiltinFont);
    EXPECT_EQ(GetTextCursorRow(), 1);
    EXPECT_EQ(GetTextCursorColumn(), 1);
  }

  if (c.waits) {
    ASSERT_FALSE(scenes_.scenes.empty());
    const Scene& wait = scenes_.scenes.front();
    EXPECT_TRUE(wait.Is(c.width, c.height)) << scenes_.Sizes();
    EXPECT_EQ(wait.files.count(c.file) == 1, c.fileStandsInWait);
  } else {
    EXPECT_TRUE(scenes_.scenes.empty()) << "no wait expected";
  }
}

INSTANTIATE_TEST_SUITE_P(All, PictureRoutineTest, ::testing::ValuesIn(kRoutines), CaseName());

TEST_F(PicturesTest, AboutKeepsItsWorkingValuesWithTheProgramState) {
  scenes_.Install();
  EXPECT_EQ(AboutBox(), Next::Start);
  EXPECT_EQ(Program.About.HexText, std::string(kAboutPictureHex));
  EXPECT_EQ(Program.About.ImageBytes.size() * 2, kAboutPictureHex.size());
  EXPECT_EQ(Program.About.ImageBytes.substr(1, 3), "PNG");
  EXPECT_EQ(Program.About.Image, GetScreenImage());
}

TEST_F(PicturesTest, SecondNoticeStaysFiveSecondsWhateverKeysArrive) {
  // Keys pressed at every yield point of the pause.
  scenes_.Install();
  const int start = scenes::ClockSeconds();
  ShowSecondDisclaimer();
  ASSERT_EQ(scenes_.scenes.size(), 1u);
  EXPECT_GE(scenes_.scenes[0].lastSecond - start, 4);
  EXPECT_GE(scenes::ClockSeconds() - start, 5);
}

TEST_F(PicturesTest, KeyPressedBeforeTheWaitDoesNotEndIt) {
  long yields = 0;
  SetIdleHook([&yields] {
    if (++yields == 5) InjectKeyPress('k');
    if (yields > 100000) throw ProgramEnded{-77};
  });
  InjectKeyPress('a');
  InjectKeyRelease('a');
  ShowWelcome();
  EXPECT_EQ(yields, 5);
  // The wait took nothing out of the key buffers.
  EXPECT_EQ(ReadKeyString(), "a");
  EXPECT_EQ(ReadKeyString(), "k");
}

TEST_F(PicturesTest, UnwritableFolderLeavesTheScreenAndGoesOn) {
  // Others may look into the folder (so that the child without root's rights gets in) but no
  // one may write there.
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  RunWithoutRootRights([&] {
    ShowFirstPage();
    EXPECT_EQ(recorder_->Numbers(), (std::vector<int>{kErrPermissionDenied, kErrBadFileNameOrNumber,
                                                      kErrInvalidHandle, kErrFileNotFound}));
    EXPECT_EQ(GetWindowStateForTests().width, 800);
    EXPECT_EQ(GetWindowStateForTests().height, 600);
  });
}

// A picture's file left in the folder that the program may not write: opening it fails with 70
// and writing with 52, as in a folder that cannot be written, and the old file is not taken for
// the picture; it is deleted as usual.
TEST_F(PicturesTest, PictureFileThatMayNotBeWrittenIsRefusedAtTheOpen) {
  folder_.Write("splash_FIRSTPAGE480.PNG", "not a picture");
  fs::permissions(folder_.Path() / "splash_FIRSTPAGE480.PNG",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder_.Path(), fs::perms::all);
  RunWithoutRootRights([&] {
    ShowFirstPage();
    EXPECT_EQ(recorder_->Numbers(),
              (std::vector<int>{kErrPermissionDenied, kErrBadFileNameOrNumber, kErrInvalidHandle}));
    EXPECT_FALSE(folder_.Exists("splash_FIRSTPAGE480.PNG"));
    EXPECT_EQ(GetWindowStateForTests().width, 800);
    EXPECT_EQ(GetWindowStateForTests().height, 600);
  });
}

// --- The invalid-path notice ------------------------------------------------------------------

struct NoticeCase {
  const char* name;
  std::string path;
  std::string shown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

const NoticeCase kNotices[] = {
    {"Empty", "", ""},
    {"Short", "Q:\\POS\\", "Q:\\POS\\"},
    {"Exactly35", std::string(34, 'a') + "/", std::string(34, 'a') + "/"},
    {"Is36", std::string(36, 'b'), std::string(35, 'b') + "..."},
    {"Long", std::string(90, 'c'), std::string(35, 'c') + "..."},
};

class InvalidPathNoticeTest : public PicturesTest,
                              public ::testing::WithParamInterface<NoticeCase> {
 protected:
  void SetUp() override {
    PicturesTest::SetUp();
    scenes::CopyStandIn("sharedir.exe");
  }
};

TEST_P(InvalidPathNoticeTest, PrintsThePathInItsFieldAndRunsThePathTool) {
  const NoticeCase& c = GetParam();
  std::string path = c.path;
  scenes_.Install();
  ShowInvalidPathNotice(path);
  EXPECT_EQ(path, c.path);
  EXPECT_TRUE(recorder_->errors.empty());

  // The notice waited for a key with its file standing and no marker yet.
  ASSERT_EQ(scenes_.scenes.size(), 1u) << scenes_.Sizes();
  EXPECT_TRUE(scenes_.scenes[0].Is(805, 423));
  EXPECT_EQ(scenes_.scenes[0].files.count("splash_Invalid.png"), 1u);
  EXPECT_EQ(scenes_.scenes[0].files.count("test.txt"), 0u);

  // The tool ran with the marker present; afterwards both files are gone, the window is back.
  EXPECT_EQ(scenes::ToolRuns(), std::vector<std::string>{scenes::ToolRun("sharedir.exe", true)});
  EXPECT_FALSE(folder_.Exists("test.txt"));
  EXPECT_FALSE(folder_.Exists("splash_Invalid.png"));
  EXPECT_FALSE(GetWindowStateForTests().hidden);
  EXPECT_EQ(GetTextCursorRow(), 10);
  EXPECT_EQ(GetTextCursorColumn(), 1);

  // The screen equals the picture with the shown text drawn at (392, 128), orange on grey.
  const ImageHandle screen = GetScreenImage();
  UnpackPicture("reference.jpg", kInvalidPathPictureHex);
  const ImageHandle reference = LoadImageFile("reference.jpg");
  SetScreenMode(screen);
  SetDestImage(reference);
  SetDrawColors(MapRgbToColor(255, 165, 0), MapRgbToColor(88, 88, 88));
  DrawStringAt(392, 128, c.shown);
  EXPECT_EQ(scenes::CountDifferences(screen, reference, {{0, 0}, {804, 422}}), 0);
  if (!c.shown.empty()) {
    const int right = 392 + 8 * static_cast<int>(c.shown.size()) - 1;
    EXPECT_LE(right, 695);
    EXPECT_EQ(GetPixel(screen, right, 143), MapRgbToColor(88, 88, 88));
  }
}

INSTANTIATE_TEST_SUITE_P(All, InvalidPathNoticeTest, ::testing::ValuesIn(kNotices), CaseName());

}  // namespace
