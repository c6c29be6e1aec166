// The settings line at start-up when it holds a NUL byte: the system would see every name built
// from it cut at the NUL, so an existing file before the NUL must not count as the till found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_state.h"
#include "tests/app/picture_scenes.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

class SettingsLineTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Program = ProgramState{};
    scenes::CopyStandIn("sharedir.exe");
    scenes::CopyStandIn("qlnk.exe");
  }
  TempProgramFolder folder_;
  scenes::SceneRecorder scenes_;
};

TEST_F(SettingsLineTest, NulInTheLineShowsTheInvalidPathNotice) {
  fs::create_directories(folder_.Path() / "pos");
  folder_.Write("pos/tillhost.exe", "");
  const std::string line = std::string("pos/tillhost.exe") + '\0' + "/pos/";
  folder_.Write("newtallow.ini", line + "\r\n");
  scenes_.Install();

  EXPECT_EQ(StartUp(), Next::Start);
  EXPECT_EQ(Program.PosPath, line);
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_EQ(scenes_.Sizes(), "820x520 800x480 805x423 ") << "welcome, disclaimer, notice";
  EXPECT_EQ(scenes::ToolRuns(), std::vector<std::string>{scenes::ToolRun("sharedir.exe", true)});
}

}  // namespace
