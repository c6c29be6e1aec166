// Running commands: a stand-in tool that records its arguments and working folder, the "Del"
// and "start" built-ins, and commands that must be refused or never reach a shell.
#include "platform/files/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Splits text at each '\n' with getline, keeping any '\r'. Empty text gives no lines, and a
// trailing newline adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ProcessTest : public PlatformTest {
 protected:
  // A tool that writes its working folder and then each argument on a line of `record`.
  void WriteRecordingTool(const std::filesystem::path& path, const std::string& record) {
    // The tool sleeps 0.2 s before writing its record. A caller that waits sees the record
    // complete on return; a caller that does not wait finds no record yet.
    std::ofstream(path)
        << "#!/bin/sh\nsleep 0.2\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" << record
        << "'\n";
    // Without the execute bits the script could not be run as a program.
    chmod(path.c_str(), 0755);
  }

  // Waits (really) for a file that a detached process writes.
  bool AppearsSoon(const std::string& name) {
    // Polls every 10 ms, 500 times, for about 5 s in all. The shell redirection creates the file
    // before the tool writes to it, so an empty file does not count.
    for (int i = 0; i < 500; ++i) {
      if (folder_.Exists(name) && !folder_.Read(name).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TempProgramFolder folder_;
};

TEST_F(ProcessTest, RunsAToolFromTheProgramFolderAndWaitsForIt) {
  WriteRecordingTool(folder_.Path() / "sharedir.exe", (folder_.Path() / "ran.txt").string());
  // Double quotes keep "two words" as one argument, and the double space before "three" adds no
  // empty argument.
  RunShellCommandHidden("sharedir.exe one \"two words\"  three");
  // Waited for: the tool's record is complete on return.
  const auto lines = Lines(folder_.Read("ran.txt"));
  // The first line is the tool's working folder, compared with the canonical form of the program
  // folder.
  EXPECT_THAT(lines, ElementsAre(std::filesystem::canonical(folder_.Path()).string(), "one",
                                 "two words", "three"));
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

TEST_F(ProcessTest, NothingReachesAShell) {
  WriteRecordingTool(folder_.Path() / "qlnk.exe", (folder_.Path() / "ran.txt").string());
  // The record must hold each whitespace-separated word as a literal argument. Nothing may run the
  // substitution, act on ";" or redirect to "out".
  RunShellCommand("qlnk.exe $(touch pwned) ; touch pwned2 > out");
  EXPECT_THAT(Lines(folder_.Read("ran.txt")),
              ElementsAre(::testing::_, "$(touch", "pwned)", ";", "touch", "pwned2", ">", "out"));
  EXPECT_FALSE(folder_.Exists("pwned"));
  EXPECT_FALSE(folder_.Exists("pwned2"));
  EXPECT_FALSE(folder_.Exists("out"));
}

TEST_F(ProcessTest, RefusesAnythingButAToolInTheProgramFolder) {
  std::filesystem::create_directory(folder_.Path() / "sub");
  const std::string record = (folder_.Path() / "ran.txt").string();
  WriteRecordingTool(folder_.Path() / "sub" / "tool.exe", record);
  // None of these may run: a tool in a subfolder with either separator, a parent path, an absolute
  // path, a bare command name that only the search path would find, a missing tool, an empty or
  // blank command, or "echo".
  for (const char* command :
       {"sub/tool.exe", "sub\\tool.exe", "./sub/tool.exe", "../tool.exe", "/bin/touch ran.txt",
        "touch ran.txt", "missing.exe", "", "   ", "echo hello"}) {
    RunShellCommand(command);
    EXPECT_FALSE(folder_.Exists("ran.txt")) << command;
  }
  // The refusals are silent.
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

// Del ignores case and extra spaces and removes only the named file. A second Del of the same
// file, a missing path and a folder name raise no error, and the folder stays in place.
TEST_F(ProcessTest, DelRemovesOneFileAndIsSilentWhenItIsMissing) {
  folder_.Write("newtallow.ini", "X:\\\r\n");
  folder_.Write("other.ini", "");
  RunShellCommandHidden("Del newtallow.ini");
  EXPECT_FALSE(folder_.Exists("newtallow.ini"));
  EXPECT_TRUE(folder_.Exists("other.ini"));
  RunShellCommandHidden("Del newtallow.ini");
  RunShellCommandHidden("DEL  missing\\file.ini");
  std::filesystem::create_directory(folder_.Path() / "folder");
  RunShellCommandHidden("del folder");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "folder"));
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

TEST_F(ProcessTest, StartHandsTheTargetToTheDesktopOpener) {
  // A stand-in opener found first on the search path.
  std::filesystem::create_directory(folder_.Path() / "bin");
  WriteRecordingTool(folder_.Path() / "bin" / "xdg-open", (folder_.Path() / "opened.txt").string());
  // The old PATH is put back at the step below, before any ASSERT can end the test early.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", ((folder_.Path() / "bin").string() + ":" + oldPath).c_str(), 1);

  // Only the target reaches the opener; the ", 1" after it is not passed on.
  RunShellCommand("start TallowinDisplay.docx, 1");
  // The opener sleeps 0.2 s before writing, so a missing record just after return shows that start
  // did not wait for it.
  const bool notWaitedFor = !folder_.Exists("opened.txt");  // the opener takes 0.2 s
  const bool opened = AppearsSoon("opened.txt");
  const std::string first = folder_.Read("opened.txt");
  // The first record is removed, so the wait below can only be satisfied by the URL run.
  std::filesystem::remove(folder_.Path() / "opened.txt");
  RunShellCommandHidden("start https://chat.example.org/zelpa?room=1");
  const bool openedUrl = AppearsSoon("opened.txt");
  const std::string second = folder_.Read("opened.txt");

  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(notWaitedFor);
  ASSERT_TRUE(opened);
  EXPECT_THAT(Lines(first), ElementsAre(::testing::_, "TallowinDisplay.docx"));
  ASSERT_TRUE(openedUrl);
  EXPECT_THAT(Lines(second), ElementsAre(::testing::_, "https://chat.example.org/zelpa?room=1"));
}

}  // namespace
