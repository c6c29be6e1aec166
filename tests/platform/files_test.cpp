// Numbered files in a temporary program folder: text lines, records and fields, raw writes,
// sharing with another writer, a file replaced under its name, reads that fail, deleting,
// existence, failures and host path mapping.
#include "platform/files/files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/files/testing.h"
#include "tests/support/test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class FilesTest : public PlatformTest {
 protected:
  void TearDown() override {
    FailFileReadsForTests(0);
    FailFileOpensForTests(0);
    PlatformTest::TearDown();
  }
  std::vector<std::string> ReadAllLines(const std::string& name) {
    OpenFileByModeLetter("I", 9, name);
    std::vector<std::string> lines;
    for (;;) {
      std::string line = "junk";
      const size_t before = recorder_->errors.size();
      ReadLineFromFile(9, line);
      if (recorder_->errors.size() != before) {
        EXPECT_EQ(line, "");
        break;
      }
      lines.push_back(line);
    }
    CloseFiles(9);
    return lines;
  }
  // Four records of 20 bytes: all 'A', all 'B', all 'C', all 'D'.
  void PoleFileBytes() {
    folder_.Write("POLE.DAT", std::string(20, 'A') + std::string(20, 'B') + std::string(20, 'C') +
                                  std::string(20, 'D'));
  }
  TempProgramFolder folder_;
};

TEST_F(FilesTest, EveryLineEndFormAndTheEndOfTheFile) {
  folder_.Write("t.txt", "cr\rlf\ncrlf\r\nlfcr\n\r  blanks kept \r\n\n\rlast");
  EXPECT_THAT(ReadAllLines("t.txt"),
              ElementsAre("cr", "lf", "crlf", "lfcr", "  blanks kept ", "", "last"));
  EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrInputPastEnd));
}

TEST_F(FilesTest, LongLinesAcrossReadBlocks) {
  const std::string longLine(10000, 'x');
  folder_.Write("t.txt", longLine + "\r\n" + "b\n");
  EXPECT_THAT(ReadAllLines("t.txt"), ElementsAre(longLine, "b"));
}

// Line ends that fall on the boundary of two reads, and a line many reads long.
TEST_F(FilesTest, LineEndsAcrossReadBoundaries) {
  for (const size_t chunk : {size_t{4096}, size_t{65536}}) {
    const std::string a(chunk - 1, 'a');
    const std::string b(chunk - 2, 'b');
    const std::string c(5 * chunk + 7, 'c');
    folder_.Write("t.txt", a + "\r\n" + b + "\n\r" + c + "\r" + "last");
    EXPECT_THAT(ReadAllLines("t.txt"), ElementsAre(a, b, c, "last")) << chunk;
  }
}

// Lines of lengths about the sizes the line-end search works in, each line end form in turn, and
// short CR lines before a distant LF: every line ends at its own first CR or LF.
TEST_F(FilesTest, LineEndsAtEveryDistanceFromTheLineStart) {
  const char* const ends[] = {"\r", "\n", "\r\n", "\n\r"};
  std::string file;
  std::vector<std::string> expected;
  size_t turn = 0;
  for (const size_t length :
       {1, 63, 64, 65, 191, 192, 193, 447, 448, 449, 65535, 65536, 65537, 131071, 131072, 200003}) {
    for (int i = 0; i < 4; ++i) {
      expected.push_back(std::string(length, static_cast<char>('a' + turn % 26)));
      file += expected.back() + ends[turn++ % 4];
    }
  }
  for (int i = 0; i < 100; ++i) {
    expected.push_back("cr" + std::to_string(i));
    file += expected.back() + "\r";
  }
  expected.push_back(std::string(100000, 'z'));
  file += expected.back() + "\n";
  folder_.Write("t.txt", file);
  EXPECT_EQ(ReadAllLines("t.txt"), expected);
}

TEST_F(FilesTest, EmptyFileGivesInputPastEndAtOnce) {
  folder_.Write("empty.ini", "");
  EXPECT_THAT(ReadAllLines("empty.ini"), IsEmpty());
  EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrInputPastEnd));
}

TEST_F(FilesTest, OpeningForInputFailsByCause) {
  std::filesystem::create_directory(folder_.Path() / "dir");
  folder_.Write("locked.ini", "x");
  chmod((folder_.Path() / "locked.ini").c_str(), 0);
  const bool root = geteuid() == 0;
  OpenFileByModeLetter("I", 9, "missing.ini");
  OpenFileByModeLetter("I", 9, "nofolder/x.ini");
  OpenFileByModeLetter("I", 9, "dir");
  OpenFileByModeLetter("I", 9, "locked.ini");
  CloseFiles(9);
  std::vector<int> expected = {kErrFileNotFound, kErrPathNotFound, kErrPermissionDenied};
  if (!root) expected.push_back(kErrPermissionDenied);
  EXPECT_EQ(recorder_->Numbers(), expected);
  // Reading from a number that failed to open.
  std::string text = "old";
  ReadLineFromFile(8, text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(recorder_->Numbers().back(), kErrBadFileNameOrNumber);
}

TEST_F(FilesTest, RecordsFieldsAndBytesBeyondTheEnd) {
  // 30 bytes: record 1 whole, record 2 half, record 3 beyond the end.
  std::string bytes;
  for (int i = 0; i < 30; ++i) bytes += static_cast<char>('A' + i % 26);
  bytes[18] = '\x34';
  bytes[19] = '\x12';
  folder_.Write("POLE.DAT", bytes);
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), bytes.substr(0, 20));
  EXPECT_EQ(DecodeInt16(RecordField(1, 19, 2)), 0x1234);
  ReadRecord(1, 2);
  EXPECT_EQ(RecordField(1, 1, 20), bytes.substr(20) + std::string(10, '\0'));
  ReadRecord(1, 3);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '\0'));
  EXPECT_THAT(recorder_->errors, IsEmpty());
  // The file stays as it was.
  EXPECT_EQ(folder_.Read("POLE.DAT"), bytes);
}

// A device that stops answering: each failed read is reported once, as 68, and leaves nothing of
// an earlier read to be taken for its own bytes.
TEST_F(FilesTest, FailedReadsLeaveNoEarlierBytes) {
  PoleFileBytes();
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20);
  EXPECT_TRUE(ReadRecord(1, 4));
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, 'D'));
  FailFileReadsForTests(EIO);
  EXPECT_FALSE(ReadRecord(1, 3));
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '\0'));
  EXPECT_FALSE(ReadRecordQuietly(1, 1));
  EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrDeviceUnavailable));
  FailFileReadsForTests(0);
  EXPECT_TRUE(ReadRecordQuietly(1, 3));
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, 'C'));
  EXPECT_FALSE(ReadRecordQuietly(2, 1));  // not open
  EXPECT_THAT(recorder_->errors, SizeIs(1));
}

TEST_F(FilesTest, FailedLineReadGivesNoPartOfTheLine) {
  const std::string longLine(100000, 'x');  // two reads at least
  for (const int readsFirst : {0, 1}) {
    folder_.Write("newtallow.ini", longLine + "\r\nsecond\r\n");
    OpenFileByModeLetter("I", 9, "newtallow.ini");
    FailFileReadsForTests(EIO, readsFirst);
    std::string line = "old";
    ReadLineFromFile(9, line);
    EXPECT_EQ(line, "") << readsFirst;
    FailFileReadsForTests(0);
    CloseFiles(9);
  }
  EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrDeviceUnavailable, kErrDeviceUnavailable));
}

// The till writes a new file and renames it over the old, or deletes and creates it: the
// number goes on with the file that has the name now. In place and truncated it is the same.
TEST_F(FilesTest, ReplacedFileIsFollowedByDeviceAndInode) {
  folder_.Write("POLE.DAT", std::string(20, '1'));
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20);
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Kept);

  folder_.Write("POLE.DAT", std::string(20, '2'));  // truncated and rewritten
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Kept);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '2'));

  folder_.Write("POLE.NEW", std::string(20, '3'));
  std::filesystem::rename(folder_.Path() / "POLE.NEW", folder_.Path() / "POLE.DAT");
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '2')) << "the old file until asked";
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Switched);
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Kept);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '3'));

  std::filesystem::remove(folder_.Path() / "POLE.DAT");
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Kept) << "no file under the name: nothing to follow";
  EXPECT_FALSE(folder_.Exists("POLE.DAT"));
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '3'));
  folder_.Write("POLE.DAT", std::string(20, '4'));
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Switched);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '4'));

  std::filesystem::remove(folder_.Path() / "POLE.DAT");
  std::filesystem::create_directory(folder_.Path() / "POLE.DAT");
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Kept) << "a folder is no file to follow";
  EXPECT_EQ(ReopenIfReplaced(2), Reopen::Kept);  // not open
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

// Opened again on purpose (after reads failed): the new file is opened before the old one is
// let go, so a file deleted and created again is told from the same file coming back.
TEST_F(FilesTest, ReopeningTellsTheSameFileFromANewOne) {
  folder_.Write("POLE.DAT", std::string(20, '1'));
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20);
  EXPECT_EQ(ReopenQuietly(1), Reopen::Kept);
  std::filesystem::remove(folder_.Path() / "POLE.DAT");
  folder_.Write("POLE.DAT", std::string(20, '2'));
  EXPECT_EQ(ReopenQuietly(1), Reopen::Switched);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '2'));
  std::filesystem::remove(folder_.Path() / "POLE.DAT");
  EXPECT_EQ(ReopenQuietly(1), Reopen::Switched) << "created again, like the open";
  EXPECT_EQ(folder_.Read("POLE.DAT"), "");
  EXPECT_EQ(ReopenQuietly(2), Reopen::Failed);  // not open
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

// A share the program may only read, or a file it may read but not write: a file only read, that
// asks for it, opens for reading, reads work, and a write through the number is refused (70)
// without touching the file. A file that cannot be created there is refused as well. Shown with
// the file modes (without root's rights) and with opens for writing failing as on a read-only
// mount.
TEST_F(FilesTest, AFileThatMayOnlyBeReadOpensForReading) {
  std::filesystem::create_directory(folder_.Path() / "ro");
  const std::string bytes = std::string(20, 'A') + std::string(20, 'B');
  folder_.Write("ro/POLE.DAT", bytes);
  constexpr auto kReading = OnWriteRefused::OpenForReading;
  auto checks = [&] {
    recorder_->errors.clear();
    EXPECT_TRUE(OpenFileNumberedQuietly("ro\\POLE.DAT", FileAccess::Random, 1, 20, kReading));
    CloseFiles(1);
    EXPECT_TRUE(OpenFileNumbered("ro\\POLE.DAT", FileAccess::Random, 1, 20, kReading));
    EXPECT_TRUE(ReadRecord(1, 2));
    EXPECT_EQ(RecordField(1, 1, 20), std::string(20, 'B'));
    WriteStringToFile(1, "XX");
    CloseFiles(1);
    EXPECT_EQ(folder_.Read("ro/POLE.DAT"), bytes);
    EXPECT_FALSE(OpenFileNumberedQuietly("ro\\NEW.DAT", FileAccess::Random, 1, 20, kReading));
    EXPECT_FALSE(OpenFileNumbered("ro\\NEW.DAT", FileAccess::Random, 1, 20, kReading));
    EXPECT_FALSE(folder_.Exists("ro/NEW.DAT"));
    EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrPermissionDenied, kErrPermissionDenied));
  };
  chmod((folder_.Path() / "ro/POLE.DAT").c_str(), 0444);
  chmod((folder_.Path() / "ro").c_str(), 0555);
  chmod(folder_.Path().c_str(), 0755);
  RunWithoutRootRights(checks);
  chmod((folder_.Path() / "ro").c_str(), 0755);
  for (const int error : {EROFS, EACCES}) {
    FailFileOpensForTests(error, FailingOpens::Writing, "ro/");
    checks();
    FailFileOpensForTests(0);
  }
}

// A file the program writes (a picture, the marker) that it may not write: the open fails with 70
// and leaves the number free, so a write through it gives 52; the file stays as it was.
TEST_F(FilesTest, AFileThatMayNotBeWrittenIsRefusedAtTheOpen) {
  std::filesystem::create_directory(folder_.Path() / "ro");
  folder_.Write("ro/pic.png", "0123456789");
  auto checks = [&] {
    recorder_->errors.clear();
    OpenFileNumbered("ro\\pic.png", FileAccess::Binary, 1);
    WriteStringToFile(1, "ab");
    CloseFiles(1);
    EXPECT_EQ(folder_.Read("ro/pic.png"), "0123456789");
    EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrPermissionDenied, kErrBadFileNameOrNumber));
  };
  chmod((folder_.Path() / "ro/pic.png").c_str(), 0444);
  chmod(folder_.Path().c_str(), 0755);
  RunWithoutRootRights(checks);
  for (const int error : {EROFS, EACCES}) {
    FailFileOpensForTests(error, FailingOpens::Writing, "ro/");
    checks();
    FailFileOpensForTests(0);
  }
}

// Only a regular file is opened: a FIFO or a folder under the name is refused (70) by every open,
// the quiet ones included, without being opened, so nothing waits on it and no one waiting on it
// is woken. A number whose name comes to name a FIFO keeps its file.
TEST_F(FilesTest, ANameThatIsNoRegularFileIsNeverOpened) {
  ASSERT_EQ(mkfifo((folder_.Path() / "fifo.dat").c_str(), 0666), 0);
  std::filesystem::create_directory(folder_.Path() / "dir.dat");
  // The read-write open, and the read-only one of a file only read where writes are refused.
  const std::pair<int, OnWriteRefused> paths[] = {{0, OnWriteRefused::Fail},
                                                  {EROFS, OnWriteRefused::OpenForReading}};
  for (const char* name : {"fifo.dat", "dir.dat"}) {
    for (const auto& [refusal, onRefused] : paths) {
      FailFileOpensForTests(refusal);
      const int opens = FileOpensForTests();
      EXPECT_FALSE(OpenFileNumberedQuietly(name, FileAccess::Random, 1, 20, onRefused));
      EXPECT_FALSE(OpenFileNumbered(name, FileAccess::Random, 1, 20, onRefused));
      EXPECT_EQ(FileOpensForTests(), opens) << name << ", writes refused: " << refusal;
      CloseFiles(1);
    }
  }
  FailFileOpensForTests(0);
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>(4, kErrPermissionDenied));

  folder_.Write("POLE.DAT", std::string(20, '1'));
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20, OnWriteRefused::OpenForReading);
  std::filesystem::remove(folder_.Path() / "POLE.DAT");
  ASSERT_EQ(mkfifo((folder_.Path() / "POLE.DAT").c_str(), 0666), 0);
  const int opens = FileOpensForTests();
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Kept);
  EXPECT_EQ(ReopenQuietly(1), Reopen::Failed);
  EXPECT_EQ(FileOpensForTests(), opens);
  EXPECT_TRUE(ReadRecord(1, 1));
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '1'));
  EXPECT_THAT(recorder_->errors, SizeIs(4));
}

// A number of a file only read: the new file under the name that may only be read is followed
// all the same. One that cannot be opened at all is reported, and the number keeps its file until
// asked again.
TEST_F(FilesTest, ReplacedByAFileThatMayOnlyBeReadOrNotAtAll) {
  folder_.Write("POLE.DAT", std::string(20, '1'));
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20, OnWriteRefused::OpenForReading);
  auto replace = [&](char c) {
    folder_.Write("POLE.NEW", std::string(20, c));
    std::filesystem::rename(folder_.Path() / "POLE.NEW", folder_.Path() / "POLE.DAT");
  };
  replace('2');
  FailFileOpensForTests(EACCES);
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Switched);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '2'));
  WriteStringToFile(1, "XX");
  EXPECT_EQ(folder_.Read("POLE.DAT"), std::string(20, '2'));
  EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrPermissionDenied));

  replace('3');
  FailFileOpensForTests(EACCES, FailingOpens::All);
  EXPECT_EQ(ReopenIfReplaced(1), Reopen::Failed);
  EXPECT_EQ(ReopenQuietly(1), Reopen::Failed);
  EXPECT_THAT(recorder_->Numbers(), ElementsAre(kErrPermissionDenied, kErrPermissionDenied));
  FailFileOpensForTests(0);
  EXPECT_EQ(ReopenQuietly(1), Reopen::Switched);
  ReadRecord(1, 1);
  EXPECT_EQ(RecordField(1, 1, 20), std::string(20, '3'));
  WriteStringToFile(1, "XX");  // writable again
  EXPECT_EQ(folder_.Read("POLE.DAT"), "XX" + std::string(18, '3'));
  EXPECT_THAT(recorder_->errors, SizeIs(2));
}

TEST_F(FilesTest, DecodesLittleEndianSignedNumbers) {
  EXPECT_EQ(DecodeInt16(std::string("\xff\xff", 2)), -1);
  EXPECT_EQ(DecodeInt16(std::string("\x00\x80", 2)), -32768);
  EXPECT_EQ(DecodeInt16("\x05"), 5);  // a missing byte is 0
  EXPECT_EQ(DecodeInt32(std::string("\x78\x56\x34\x12", 4)), 0x12345678);
  EXPECT_EQ(DecodeInt32(std::string("\xfe\xff\xff\xff", 4)), -2);
  EXPECT_EQ(DecodeInt32(""), 0);
}

TEST_F(FilesTest, OpeningCreatesAMissingFileAndNeverShortensOne) {
  OpenFileNumbered("new.dat", FileAccess::Random, 1, 20);
  CloseFiles(1);
  EXPECT_TRUE(folder_.Exists("new.dat"));
  EXPECT_EQ(folder_.Read("new.dat"), "");

  folder_.Write("pic.png", "0123456789");
  OpenFileNumbered("pic.png", FileAccess::Binary, 1);
  WriteStringToFile(1, "ab");
  WriteStringToFile(1, "cd");  // goes on where the last write ended
  CloseFiles(1);
  EXPECT_EQ(folder_.Read("pic.png"), "abcd456789");
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

TEST_F(FilesTest, ASharedFileShowsAnotherWritersChanges) {
  OpenFileNumbered("POLE.DAT", FileAccess::Random, 1, 20);
  ReadRecord(1, 3);
  EXPECT_EQ(DecodeInt16(RecordField(1, 19, 2)), 0);

  // Another process writes record 3 while the file stays open here.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open("POLE.DAT", O_RDWR);
    const char counter[2] = {7, 0};
    const bool ok = fd >= 0 && pwrite(fd, counter, 2, 2 * 20 + 18) == 2;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ReadRecord(1, 3);
  EXPECT_EQ(DecodeInt16(RecordField(1, 19, 2)), 7);
  EXPECT_EQ(folder_.Read("POLE.DAT").size(), 60u);
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

TEST_F(FilesTest, BadFileNumbers) {
  OpenFileNumbered("a.dat", FileAccess::Random, 1, 20);
  OpenFileNumbered("b.dat", FileAccess::Random, 1, 20);  // already open
  OpenFileNumbered("c.dat", FileAccess::Random, 0, 20);
  OpenFileNumbered("d.dat", FileAccess::Random, 256, 20);
  ReadRecord(2, 1);
  EXPECT_EQ(RecordField(2, 1, 20), "");
  WriteStringToFile(2, "x");
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>(6, kErrBadFileNameOrNumber));
  EXPECT_FALSE(folder_.Exists("b.dat"));
  CloseFiles(2);  // not open: no error
  CloseFiles(300);
  CloseFiles();
  EXPECT_EQ(recorder_->errors.size(), 6u);
}

TEST_F(FilesTest, OpeningFailsByCause) {
  std::filesystem::create_directory(folder_.Path() / "dir");
  OpenFileNumbered("nofolder/POLE.DAT", FileAccess::Random, 1, 20);
  OpenFileNumbered("dir", FileAccess::Random, 1, 20);
  EXPECT_EQ(recorder_->Numbers(), (std::vector<int>{kErrPathNotFound, kErrPermissionDenied}));
  std::filesystem::create_directory(folder_.Path() / "ro");
  chmod((folder_.Path() / "ro").c_str(), 0555);
  chmod(folder_.Path().c_str(), 0755);
  RunWithoutRootRights([&] {
    EXPECT_FALSE(OpenFileNumberedQuietly("ro\\POLE.DAT", FileAccess::Random, 1, 20));
    EXPECT_THAT(recorder_->errors, SizeIs(2));
    OpenFileNumbered("ro\\POLE.DAT", FileAccess::Random, 1, 20);
    EXPECT_EQ(recorder_->Numbers().back(), kErrPermissionDenied);
  });
  // Going on after the failure: the number is still free, reads fail with 52.
  ReadRecord(1, 1);
  EXPECT_EQ(recorder_->Numbers().back(), kErrBadFileNameOrNumber);
}

// The display's quiet open fails where the open fails, without a dialog and leaving the number
// free, and creates a missing file like the open.
TEST_F(FilesTest, TheQuietOpenAnswersWithoutAnError) {
  constexpr auto kReading = OnWriteRefused::OpenForReading;
  std::filesystem::create_directory(folder_.Path() / "dir");
  for (const char* name : {"nofolder/POLE.DAT", "dir", ""}) {
    EXPECT_FALSE(OpenFileNumberedQuietly(name, FileAccess::Random, 1, 20, kReading)) << name;
    EXPECT_FALSE(FileNumberIsOpen(1)) << name;
  }
  EXPECT_THAT(recorder_->errors, IsEmpty());
  EXPECT_TRUE(OpenFileNumberedQuietly("dir\\POLE.DAT", FileAccess::Random, 1, 20, kReading));
  EXPECT_TRUE(folder_.Exists("dir/POLE.DAT"));
}

TEST_F(FilesTest, BackslashesSeparateFolders) {
  std::filesystem::create_directory(folder_.Path() / "pos");
  folder_.Write("pos/tillhost.exe", "");
  EXPECT_EQ(CheckFileExists("pos\\tillhost.exe"), -1);
  EXPECT_EQ(CheckFileExists("pos\\"), 0);  // a folder
  EXPECT_EQ(CheckFileExists("pos"), 0);
  EXPECT_EQ(CheckFileExists("nowhere\\x.exe"), 0);  // unreachable
  EXPECT_EQ(CheckFileExists(""), 0);
  EXPECT_EQ(HostPath("\\\\server\\share\\"), "//server/share/");
  EXPECT_EQ(HostPath("D:\\POS\\POLE.DAT"), "/POS/POLE.DAT");
  EXPECT_THAT(recorder_->errors, IsEmpty());
}

TEST_F(FilesTest, ExistsFollowsLinksToFiles) {
  folder_.Write("real.exe", "");
  std::filesystem::create_symlink("real.exe", folder_.Path() / "link.exe");
  std::filesystem::create_symlink("gone.exe", folder_.Path() / "dangling.exe");
  EXPECT_EQ(CheckFileExists("link.exe"), -1);
  EXPECT_EQ(CheckFileExists("dangling.exe"), 0);
}

TEST_F(FilesTest, DeletesOneFileOrEveryMatch) {
  folder_.Write("splash_about.png", "x");
  folder_.Write("a1.tmp", "");
  folder_.Write("a2.tmp", "");
  folder_.Write("keep.txt", "");
  DeleteMatchingFiles("splash_about.png");
  EXPECT_FALSE(folder_.Exists("splash_about.png"));
  DeleteMatchingFiles("a?.tmp");
  EXPECT_FALSE(folder_.Exists("a1.tmp"));
  EXPECT_FALSE(folder_.Exists("a2.tmp"));
  EXPECT_TRUE(folder_.Exists("keep.txt"));
  EXPECT_THAT(recorder_->errors, IsEmpty());

  DeleteMatchingFiles("splash_about.png");
  DeleteMatchingFiles("*.tmp");
  DeleteMatchingFiles("nofolder\\x.png");
  EXPECT_THAT(recorder_->Numbers(),
              ElementsAre(kErrFileNotFound, kErrFileNotFound, kErrPathNotFound));
}

TEST_F(FilesTest, WindowsFontFolderResolvesToAnInstalledCourierNew) {
  const std::string path = HostPath("C:\\WINDOWS\\Fonts\\cour.TTF");
  if (path == "/WINDOWS/Fonts/cour.TTF") GTEST_SKIP() << "no Courier New stand-in installed";
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  EXPECT_NE(path.find("Mono"), std::string::npos) << path;
  EXPECT_EQ(HostPath("c:\\windows\\FONTS\\COUR.ttf"), path);
  // A font of another family is not put in its place.
  EXPECT_EQ(HostPath("C:\\WINDOWS\\Fonts\\nosuch.TTF"), "/WINDOWS/Fonts/nosuch.TTF");
}

}  // namespace
