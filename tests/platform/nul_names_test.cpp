// Names with an embedded NUL byte in every platform call that takes a name: the system would
// see the name cut at the NUL, so such a name names no file, however real the part before it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/files/host_path.h"
#include "platform/files/process.h"
#include "platform/images/graphics.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace {

using ::testing::Each;
using ::testing::Eq;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The real name, then a NUL and more.
std::string Cut(const std::string& real) { return real + std::string(1, '\0') + ".x"; }

// Each test gets its own folder_ for writing, reading and checking files, and the recorder_ member
// inherited from PlatformTest, which collects the error numbers raised.
class NulNameTest : public PlatformTest {
 protected:
  TempProgramFolder folder_;
};

// Six calls with cut names must raise six errors, all kErrBadFileNameOrNumber. The writes and
// reads that follow then show that none of those calls opened a number, created a file or deleted
// one.
TEST_F(NulNameTest, FileCallsRaiseBadFileNameAndTouchNothing) {
  const std::string victim = "0123456789";
  folder_.Write("victim.dat", victim);
  folder_.Write("settings.ini", "line\r\n");

  // The cut names cover a real file opened Random with record length 20 and then Binary, a name
  // that does not exist yet, mode letter "I" on a real file, and deletion by an exact name and by
  // a wildcard.
  OpenFileNumbered(Cut("victim.dat"), FileAccess::Random, 1, 20);
  OpenFileNumbered(Cut("victim.dat"), FileAccess::Binary, 2);
  OpenFileNumbered(Cut("fresh.dat"), FileAccess::Random, 3, 20);
  OpenFileByModeLetter("I", 9, Cut("settings.ini"));
  DeleteMatchingFiles(Cut("victim.dat"));
  DeleteMatchingFiles(Cut("*.dat"));
  EXPECT_THAT(recorder_->Numbers(), SizeIs(6));
  EXPECT_THAT(recorder_->Numbers(), Each(Eq(kErrBadFileNameOrNumber)));

  // Nothing was opened under those numbers, created or deleted.
  WriteStringToFile(2, "XX");
  // The line starts as "old", so the empty result below shows that reading number 9, which was
  // never opened, still clears the line.
  std::string line = "old";
  ReadLineFromFile(9, line);
  EXPECT_EQ(line, "");
  // Writing to number 2 and reading number 9 each raise one more error, bringing the total from
  // six to eight.
  EXPECT_THAT(recorder_->Numbers(), SizeIs(8));
  // Unchanged content shows that neither the Random or Binary open nor either delete touched the
  // real file before the NUL.
  EXPECT_EQ(folder_.Read("victim.dat"), victim);
  EXPECT_FALSE(folder_.Exists("fresh.dat"));
}

// Quiet calls answer as if the file were missing: CheckFileExists gives 0, the quiet open gives
// false and HostPath gives an empty string, and no error is recorded.
TEST_F(NulNameTest, QuietFileCallsAnswerAsForAMissingFile) {
  folder_.Write("tillhost.exe", "");
  folder_.Write("POLE.DAT", "");
  EXPECT_EQ(CheckFileExists(Cut("tillhost.exe")), 0);
  for (const char* name : {"POLE.DAT", "new.dat"}) {
    // This runs once with a name that exists and once with a name that does not, and both must be
    // refused.
    EXPECT_FALSE(OpenFileNumberedQuietly(Cut(name), FileAccess::Random, 1, 20,
                                         OnWriteRefused::OpenForReading))
        << name;
  }
  EXPECT_FALSE(folder_.Exists("new.dat"));
  EXPECT_EQ(HostPath(Cut("C:\\POS\\tillhost.exe")), "");
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

// A real one-pixel PNG is loaded first, so the -1 for its cut name cannot come from a loader that
// fails on every file.
TEST_F(NulNameTest, PicturesAndFontsAreNotLoaded) {
  const std::vector<unsigned char> rgba = {255, 0, 0, 255};
  ASSERT_NE(stbi_write_png("picture.png", 1, 1, 4, rgba.data(), 4), 0);
  ASSERT_GT(LoadImageFile("picture.png"), 0);
  EXPECT_EQ(LoadImageFile(Cut("picture.png")), -1);

  const std::string font = HostPath("C:\\WINDOWS\\Fonts\\cour.TTF");
  // The cut-name checks below mean something only when the uncut name loads, so the test is
  // skipped otherwise.
  if (LoadFontFile(font, 20) == -1) GTEST_SKIP() << "no Courier New stand-in installed";
  EXPECT_EQ(LoadFontFile(Cut(font), 20), -1);
  EXPECT_EQ(LoadFontFile(Cut("C:\\WINDOWS\\Fonts\\cour.TTF"), 20), -1);
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

// The tool touches "ran" whenever it runs. The last call runs it with an uncut name, which shows
// that the earlier absence of "ran" comes from refusing the cut commands and not from a broken
// tool.
TEST_F(NulNameTest, CommandsAreNotRun) {
  std::ofstream("tool.exe") << "#!/bin/sh\ntouch ran\n";
  chmod("tool.exe", 0755);
  folder_.Write("victim.dat", "keep");
  RunShellCommand(Cut("tool.exe"));
  RunShellCommandHidden(Cut("tool.exe") + " argument");
  RunShellCommandHidden("tool.exe " + Cut("argument"));
  RunShellCommandHidden(Cut("Del victim.dat"));
  EXPECT_FALSE(folder_.Exists("ran"));
  EXPECT_TRUE(folder_.Exists("victim.dat"));
  RunShellCommand("tool.exe");  // the tool itself runs
  EXPECT_TRUE(folder_.Exists("ran"));
}

}  // namespace
