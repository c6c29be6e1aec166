// Start-up as a shop meets it, in a temporary program folder on the test clock with stand-in
// set-up tools: the window, the tool checks, the welcome and disclaimer, the first-run notice and
// every way the settings file can settle the network path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/pictures/picture_data.h"
#include "app/pictures/pictures.h"
#include "app/program_state.h"
#include "app/settings.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/testing.h"
#include "platform/text/text.h"
#include "tests/app/picture_scenes.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using scenes::Scene;
using scenes::SceneRecorder;

namespace {

class StartupTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Half a second past, so whole seconds of waiting show as whole seconds on the clock.
    UseTestClock(2026, 12, 14, 13, 5, 9.5);
    Program = ProgramState{};
    scenes::CopyStandIn("sharedir.exe");
    scenes::CopyStandIn("qlnk.exe");
  }

  void PosFolder(const std::string& folder) const {
    fs::create_directories(folder_.Path() / folder);
    folder_.Write(folder + "/tillhost.exe", "");
  }

  std::string Sizes() const { return scenes_.Sizes(); }

  TempProgramFolder folder_;
  SceneRecorder scenes_;
};

// --- A missing set-up tool --------------------------------------------------------------------

struct MissingToolCase {
  const char* name;
  bool pathTool;
  bool shortcutTool;
  const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MissingToolCase& c, std::ostream* os) { *os << c.name; }

const MissingToolCase kMissingTools[] = {
    {"PathTool", false, true, "sharedir.exe is missing"},
    {"ShortcutTool", true, false, "the file qlnk.exe is missing"},
    {"BothOnlyTheFirstIsReported", false, false, "sharedir.exe is missing"},
};

class MissingToolTest : public StartupTest,
                        public ::testing::WithParamInterface<MissingToolCase> {};

TEST_P(MissingToolTest, SaysSoWaitsTenSecondsAndEnds) {
  const MissingToolCase& c = GetParam();
  if (!c.pathTool) fs::remove("sharedir.exe");
  if (!c.shortcutTool) fs::remove("qlnk.exe");
  scenes_.pressWhen = [](const Scene&) { return false; };
  scenes_.Install();
  const int start = scenes::ClockSeconds();

  EXPECT_THROW(StartUp(), ProgramEnded);
  SetIdleHook({});

  EXPECT_GE(scenes::ClockSeconds() - start, 10);
  EXPECT_LE(scenes::ClockSeconds() - start, 11);
  ASSERT_EQ(scenes_.scenes.size(), 1u) << Sizes();
  EXPECT_TRUE(scenes_.scenes[0].Is(800, 600));
  EXPECT_TRUE(recorder_->errors.empty());

  // The message at the top-left in the built-in font, white on black; nothing else drawn.
  const ImageHandle screen = GetScreenImage();
  const ImageHandle reference = NewImage(800, 600);
  SetDestImage(reference);
  DrawStringAt(0, 0, c.message);
  EXPECT_EQ(scenes::CountDifferences(screen, reference, {{0, 0}, {799, 599}}), 0);
  EXPECT_EQ(GetPixel(screen, 0, 0), MapRgbToColor(0, 0, 0));

  // Nothing touched: no picture file, no tool run.
  std::set<std::string> expected{"sharedir.exe", "qlnk.exe"};
  if (!c.pathTool) expected.erase("sharedir.exe");
  if (!c.shortcutTool) expected.erase("qlnk.exe");
  EXPECT_EQ(scenes::FolderFiles(), expected);
}

INSTANTIATE_TEST_SUITE_P(All, MissingToolTest, ::testing::ValuesIn(kMissingTools), CaseName());

TEST_F(StartupTest, MissingToolEndsAtOnceOnAKey) {
  fs::remove("qlnk.exe");
  scenes_.Install();
  const int start = scenes::ClockSeconds();
  EXPECT_THROW(StartUp(), ProgramEnded);
  EXPECT_LE(scenes::ClockSeconds() - start, 1);
}

TEST_F(StartupTest, SetsUpTheWindowBeforeAnything) {
  fs::remove("sharedir.exe");
  scenes_.Install();
  EXPECT_THROW(StartUp(), ProgramEnded);
  const WindowStateForTests window = GetWindowStateForTests();
  EXPECT_EQ(window.caption,
            "Tallowin A Customer Pole Display For ZELPA" + std::string(30, ' ') + "Version 2.10");
  EXPECT_TRUE(window.iconSet);
  EXPECT_TRUE(window.centred);
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
}

// --- The pictures and the first run -----------------------------------------------------------

TEST_F(StartupTest, FirstRunShowsTheSecondNoticeForFiveSecondsThenSetsThePath) {
  scenes_.Install();  // keys at every yield point, the pause included
  EXPECT_EQ(StartUp(), Next::SetNetworkPath);

  ASSERT_EQ(Sizes(), "820x520 800x480 805x485 ");
  // The welcome's and the disclaimer's files are gone before their key waits.
  EXPECT_EQ(scenes_.scenes[0].files.count("splash_WELCOME480.PNG"), 0u);
  EXPECT_EQ(scenes_.scenes[1].files.count("splash_DISCLAIM480.PNG"), 0u);
  const Scene& notice = scenes_.scenes[2];
  EXPECT_EQ(notice.files.count("splash_disclaim2.png"), 1u);
  EXPECT_GE(notice.lastSecond - notice.firstSecond, 4);
  EXPECT_GE(scenes::ClockSeconds() - notice.firstSecond, 5);

  // Start-up itself runs no tool and leaves only the tools in the folder.
  EXPECT_TRUE(scenes::ToolRuns().empty());
  EXPECT_EQ(scenes::FolderFiles(), (std::set<std::string>{"sharedir.exe", "qlnk.exe"}));
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_EQ(GetWindowStateForTests().width, 805);
}

TEST_F(StartupTest, PosProgramHereDeletesTheSettingsFileWithoutTheSecondNotice) {
  folder_.Write("tillhost.exe", "");
  folder_.Write("newtallow.ini", "Q:\\POS\\\r\n");
  scenes_.Install();
  EXPECT_EQ(StartUp(), Next::Start);
  EXPECT_EQ(Sizes(), "820x520 800x480 ");
  EXPECT_FALSE(folder_.Exists("newtallow.ini"));
  EXPECT_TRUE(folder_.Exists("tillhost.exe"));
  EXPECT_EQ(Program.PosPath, "");
  EXPECT_TRUE(scenes::ToolRuns().empty());
  EXPECT_TRUE(recorder_->errors.empty());
}

TEST_F(StartupTest, PosProgramHereWithoutSettingsFileGoesStraightToStart) {
  folder_.Write("tillhost.exe", "");
  scenes_.Install();
  EXPECT_EQ(StartUp(), Next::Start);
  EXPECT_EQ(Sizes(), "820x520 800x480 ");
  EXPECT_TRUE(recorder_->errors.empty());
}

// --- The settings file ------------------------------------------------------------------------

struct SettingsCase {
  const char* name;
  std::string settings;   // newtallow.ini's bytes
  const char* posFolder;  // a folder given a tillhost.exe, or nullptr
  std::string posPath;    // PosPath afterwards
  bool notice;            // the invalid-path notice shows and the path tool runs
  std::vector<int> errors;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

const SettingsCase kSettings[] = {
    {"FolderWithPosProgram", "pos/\r\n", "pos", "pos/", false, {}},
    {"NoLineEnd", "pos/", "pos", "pos/", false, {}},
    {"BackslashSeparator", "pos\\\n", "pos", "pos\\", false, {}},
    {"OnlyTheFirstLineCounts", "pos/\nelsewhere/\n", "pos", "pos/", false, {}},
    {"FirstLineWrongSecondRight", "nowhere/\npos/\n", "pos", "nowhere/", true, {}},
    {"FolderWithoutPosProgram", "empty/\n", nullptr, "empty/", true, {}},
    {"FolderThatDoesNotExist",
     "Z:\\NO\\SUCH\\SHARE\\\n",
     nullptr,
     "Z:\\NO\\SUCH\\SHARE\\",
     true,
     {}},
    {"NoTrailingSeparator", "pos\n", "pos", "pos", true, {}},
    {"TrailingBlanksKept", "pos/  \n", "pos", "pos/  ", true, {}},
    {"Empty", "", nullptr, "", true, {kErrInputPastEnd}},
};

class SettingsFileTest : public StartupTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsFileTest, SettlesTheNetworkPath) {
  const SettingsCase& c = GetParam();
  folder_.Write("newtallow.ini", c.settings);
  fs::create_directories(folder_.Path() / "empty");
  if (c.posFolder != nullptr) PosFolder(c.posFolder);
  scenes_.Install();

  EXPECT_EQ(StartUp(), Next::Start);
  EXPECT_EQ(Program.PosPath, c.posPath);
  EXPECT_EQ(recorder_->Numbers(), c.errors);
  EXPECT_TRUE(folder_.Exists("newtallow.ini"));  // only the path tool writes it

  if (c.notice) {
    ASSERT_EQ(Sizes(), "820x520 800x480 805x423 ");
    EXPECT_EQ(scenes::ToolRuns(), std::vector<std::string>{scenes::ToolRun("sharedir.exe", true)});
    EXPECT_EQ(GetWindowStateForTests().width, 805);
    EXPECT_EQ(GetWindowStateForTests().height, 423);
    EXPECT_FALSE(GetWindowStateForTests().hidden);
  } else {
    EXPECT_EQ(Sizes(), "820x520 800x480 ");
    EXPECT_TRUE(scenes::ToolRuns().empty());
  }
  EXPECT_FALSE(folder_.Exists("test.txt"));

  // File number 9 was closed again: reading it now finds no open file.
  recorder_->errors.clear();
  std::string line;
  ReadLineFromFile(9, line);
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrBadFileNameOrNumber});
}

INSTANTIATE_TEST_SUITE_P(All, SettingsFileTest, ::testing::ValuesIn(kSettings), CaseName());

TEST_F(StartupTest, EmptySettingsFileShowsTheNoticeWithoutPath) {
  folder_.Write("newtallow.ini", "");
  scenes_.Install();
  EXPECT_EQ(StartUp(), Next::Start);
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrInputPastEnd});

  // No grey cells: the field is the picture's own.
  const ImageHandle screen = GetScreenImage();
  UnpackPicture("reference.jpg", kInvalidPathPictureHex);
  const ImageHandle reference = GetScreenImage();
  EXPECT_EQ(scenes::CountDifferences(screen, reference, {{0, 0}, {804, 422}}), 0);
}

TEST_F(StartupTest, UnreadableSettingsFileGoesOnAsIfEmpty) {
  folder_.Write("newtallow.ini", "pos/\n");
  PosFolder("pos");
  fs::permissions(folder_.Path() / "newtallow.ini", fs::perms::none);
  fs::permissions(folder_.Path(), fs::perms::all);
  RunWithoutRootRights([&] {
    scenes_.Install();
    EXPECT_EQ(StartUp(), Next::Start);
    EXPECT_EQ(recorder_->Numbers(),
              (std::vector<int>{kErrPermissionDenied, kErrBadFileNameOrNumber}));
    EXPECT_EQ(Program.PosPath, "");
    EXPECT_EQ(Sizes(), "820x520 800x480 805x423 ");
    EXPECT_EQ(scenes::ToolRuns(), std::vector<std::string>{scenes::ToolRun("sharedir.exe", true)});
  });
}

TEST_F(StartupTest, InvalidPathNoticeFileStandsOnlyDuringItsKeyWait) {
  folder_.Write("newtallow.ini", "nowhere/\n");
  scenes_.Install();
  EXPECT_EQ(StartUp(), Next::Start);
  ASSERT_EQ(Sizes(), "820x520 800x480 805x423 ");
  EXPECT_EQ(scenes_.scenes[2].files.count("splash_Invalid.png"), 1u);
  EXPECT_EQ(scenes_.scenes[2].files.count("test.txt"), 0u);
  EXPECT_EQ(scenes::FolderFiles(),
            (std::set<std::string>{"sharedir.exe", "qlnk.exe", "newtallow.ini", "tools.log"}));
}

}  // namespace
