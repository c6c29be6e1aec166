// The pole display when the till changes what POLE.DAT is: a new file under the name (with its
// counter starting again), the till's folder made again, a share or a file the display may only
// read, a new file it cannot open at all, and something under the name that is no file.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/pole_display.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/testing.h"
#include "tests/app/pole_display_fixture.h"

namespace {

using namespace pole;
namespace fs = std::filesystem;

bool ClockRow(int x, int y) { return kClockRow.Holds(x, y); }

const std::string kDiscount = "DISCOUNT / REDUCTION";
const std::string kPriceChange = "PRICE CHANGE        ";

// Both sales have counter 1, as a till that starts a new file counts from 1 again.
const PoleRecords kFirst = PoleRecords{.text1 = "    FIRST SALE",
                                       .text2 = "          1.00",
                                       .counter = 1,
                                       .net = 100,
                                       .tax = 7,
                                       .total = 107,
                                       .show = '1'}
                               .Kind(1);
const PoleRecords kSecond = PoleRecords{.text1 = "    SECOND SALE",
                                        .text2 = "          2.00",
                                        .counter = 1,
                                        .net = 200,
                                        .tax = 14,
                                        .total = 214,
                                        .show = '1'}
                                .Kind(2);

struct SwitchCase {
  std::string name;
  // What the till does to till/POLE.DAT at pass 2, putting `bytes` there.
  std::function<void(const fs::path& till, const std::string& bytes)> change;
  bool outage;   // reads fail from pass 2 (one report) until pass 3
  bool newFile;  // the name leads to another file from then on
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void RenameOver(const fs::path& till, const std::string& bytes) {
  WriteFile(till / "POLE.NEW", bytes);
  fs::rename(till / "POLE.NEW", till / "POLE.DAT");
}

class PoleDisplaySwitchTest : public PoleDisplayTest,
                              public ::testing::WithParamInterface<SwitchCase> {};

// Once the display reads another file, that file's sale line shows, whatever its counter; within
// one file the counter alone decides, across an outage too. The totals follow either way.
TEST_P(PoleDisplaySwitchTest, AnotherFileShowsItsLineWhateverItsCounter) {
  const SwitchCase& c = GetParam();
  const Capture backdrop = Backdrop();
  const fs::path till = folder_->Path() / "till";
  fs::create_directory(till);
  folder_->Write("newtallow.ini", "till/\r\n");
  WritePole(kFirst, "till/POLE.DAT");
  Run(4, [&](int pass) {
    if (pass == 2) {
      if (c.outage) FailFileReadsForTests(EIO);
      c.change(till, kSecond.Bytes());
    }
    if (pass == 3) FailFileReadsForTests(0), AdvanceTestClock(1.0);
  });
  EXPECT_EQ(recorder_->Numbers(),
            c.outage ? std::vector<int>{kErrDeviceUnavailable} : std::vector<int>{});
  EXPECT_TRUE(ShowsSaleLine(after_[1], backdrop, kFirst.text1, kFirst.text2));
  const PoleRecords& shown = c.newFile ? kSecond : kFirst;
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, shown.text1, shown.text2));
  if (c.newFile) {
    EXPECT_TRUE(ShowsText(after_[4], 0, 64, kPriceChange, White(), Black()));
  } else {
    EXPECT_TRUE(ShowsText(after_[4], 0, 64, kDiscount, Yellow(), Grey()));  // from pass 1
  }
  EXPECT_TRUE(ShowsText(after_[4], 128, 160, "      2.00", Green(), Black()));
  EXPECT_TRUE(ShowsText(after_[4], 680, 160, "      2.14", Green(), Black()));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PoleDisplaySwitchTest,
    ::testing::Values(SwitchCase{"RenamedOver", RenameOver, false, true},
                      SwitchCase{"DeletedAndCreated",
                                 [](const fs::path& till, const std::string& bytes) {
                                   fs::remove(till / "POLE.DAT");
                                   WriteFile(till / "POLE.DAT", bytes);
                                 },
                                 false, true},
                      SwitchCase{"FolderRemovedAndCreated",
                                 [](const fs::path& till, const std::string& bytes) {
                                   fs::remove_all(till);
                                   fs::create_directory(till);
                                   WriteFile(till / "POLE.DAT", bytes);
                                 },
                                 false, true},
                      SwitchCase{"RewrittenInPlace",  // the same file: the counter did not change
                                 [](const fs::path& till, const std::string& bytes) {
                                   WriteFile(till / "POLE.DAT", bytes);
                                 },
                                 false, false},
                      SwitchCase{"AnotherFileAfterFailingReads", RenameOver, true, true},
                      SwitchCase{"TheSameFileAfterFailingReads",
                                 [](const fs::path& till, const std::string& bytes) {
                                   WriteFile(till / "POLE.DAT", bytes);
                                 },
                                 true, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) { return p.param.name; });

// A file first opened after the till's folder came back is the display's first file: its
// counter 0 draws no line, as at entry; the line shows once the counter moves.
TEST_F(PoleDisplayTest, FirstFileOpenedLateKeepsTheEntryRule) {
  const Capture backdrop = Backdrop();
  folder_->Write("newtallow.ini", "share/\r\n");
  PoleRecords r{.text1 = "    NOT YET", .counter = 0};
  Run(4, [&](int pass) {
    if (pass == 2) fs::create_directory(folder_->Path() / "share"), WritePole(r, "share/POLE.DAT");
    if (pass == 3) AdvanceTestClock(1.0);
    if (pass == 4) r.counter = 1, WritePole(r, "share/POLE.DAT");
  });
  EXPECT_EQ(recorder_->errors.size(), 1u);  // the folder at entry
  EXPECT_TRUE(SameIn(after_[3], backdrop, {0, 16, 799, 359}));
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, "    NOT YET", ""));
}

class PoleDisplayReadOnlyShareTest : public PoleDisplayTest,
                                     public ::testing::WithParamInterface<int> {
 protected:
  // The settings file names the till's folder; POLE.DAT's name there.
  std::string TillShare() {
    fs::create_directory(folder_->Path() / "till");
    folder_->Write("newtallow.ini", "till/\r\n");
    return "till/POLE.DAT";
  }
};

// A share the display may only read (mounted read-only, or POLE.DAT not writable for it): the
// display only reads the file, so it opens it for reading and shows the till's sales.
TEST_P(PoleDisplayReadOnlyShareTest, SalesShowFromAFileTheDisplayMayOnlyRead) {
  const Capture backdrop = Backdrop();
  PoleRecords r = kFirst;
  WritePole(r, TillShare());
  FailFileOpensForTests(GetParam(), FailingOpens::Writing, "till/");
  Run(2, [&](int pass) {
    if (pass == 2) r.text1 = "    NEXT SALE", r.counter = 2, WritePole(r, TillShare());
  });
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_TRUE(ShowsSaleLine(after_[1], backdrop, kFirst.text1, kFirst.text2));
  EXPECT_TRUE(ShowsSaleLine(after_[2], backdrop, "    NEXT SALE", kFirst.text2));
  EXPECT_TRUE(ShowsText(after_[2], 680, 160, "      1.07", Green(), Black()));
}

// Nothing there yet and nothing may be created: one report, then the file the till writes
// later shows within about a second.
TEST_P(PoleDisplayReadOnlyShareTest, AFileTheTillWritesLaterShows) {
  const Capture backdrop = Backdrop();
  const std::string pole = TillShare();
  FailFileOpensForTests(GetParam(), FailingOpens::Writing, "till/");
  Run(3, [&](int pass) {
    if (pass == 2) WritePole(kFirst, pole);
    if (pass == 3) AdvanceTestClock(1.0);
  });
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrPermissionDenied});
  EXPECT_TRUE(SameIn(after_[2], backdrop, {0, 16, 799, 359}));
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, kFirst.text1, kFirst.text2));
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, PoleDisplayReadOnlyShareTest, ::testing::Values(EROFS, EACCES),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return p.param == EROFS ? std::string("ReadOnlyMount")
                                                   : std::string("NotWritableForTheDisplay");
                         });

struct NoFileCase {
  std::string name;
  std::function<void(const fs::path&)> make;  // what stands under the name at entry
  int writesRefused;                          // as on a read-only share, or 0
};

void PrintTo(const NoFileCase& c, std::ostream* os) { *os << c.name; }

class PoleDisplayNoFileTest : public PoleDisplayTest,
                              public ::testing::WithParamInterface<NoFileCase> {};

// Something that is no file under the name (a FIFO, a folder): reported once (70), never opened,
// so nothing waits on it and whatever reads it is not disturbed; the file the till puts there
// instead shows within about a second.
TEST_P(PoleDisplayNoFileTest, IsNeverOpenedAndTheFileThatReplacesItShows) {
  const NoFileCase& c = GetParam();
  const Capture backdrop = Backdrop();
  const fs::path till = folder_->Path() / "till";
  fs::create_directory(till);
  folder_->Write("newtallow.ini", "till/\r\n");
  c.make(till / "POLE.DAT");
  FailFileOpensForTests(c.writesRefused, FailingOpens::Writing, "till/");
  int opens = 0;
  Run(4, [&](int pass) {
    if (pass == 1) opens = FileOpensForTests();
    if (pass == 4) {
      EXPECT_EQ(FileOpensForTests(), opens) << "opened in passes 1 to 3";
      fs::remove(till / "POLE.DAT");
      WritePole(kFirst, "till/POLE.DAT");
    }
    if (pass >= 2) AdvanceTestClock(1.0);
  });
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrPermissionDenied});
  EXPECT_TRUE(SameIn(after_[3], backdrop, {0, 16, 799, 359}));
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, kFirst.text1, kFirst.text2));
}

INSTANTIATE_TEST_SUITE_P(
    NoFile, PoleDisplayNoFileTest,
    ::testing::Values(
        NoFileCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, 0},
        NoFileCase{"FifoOnAReadOnlyShare",
                   [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, EROFS},
        NoFileCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, 0}),
    [](const ::testing::TestParamInfo<NoFileCase>& p) { return p.param.name; });

// The till puts a file there that the display may read but not write: it is read like any.
TEST_F(PoleDisplayTest, NewFileTheDisplayMayOnlyReadIsFollowed) {
  const Capture backdrop = Backdrop();
  WritePole(kFirst);
  PoleRecords second = kSecond;
  second.counter = 2;
  Run(3, [&](int pass) {
    if (pass == 2) FailFileOpensForTests(EACCES), RenameOver(folder_->Path(), second.Bytes());
    if (pass == 3) AdvanceTestClock(1.0);
  });
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, kSecond.text1, kSecond.text2));
}

// A new file the display cannot open at all: one report, the screen left as it was (no more
// reads of the old, replaced file), quiet retries of two opens each (for reading and writing,
// refused, then for reading), and the new file's sale as soon as it opens.
TEST_F(PoleDisplayTest, NewFileThatCannotBeOpenedIsReportedOnceAndTriedAgain) {
  const Capture backdrop = Backdrop();
  WritePole(kFirst);
  PoleRecords second = kSecond;
  second.counter = 2;
  std::vector<int> opens;  // at the start of passes 3 to 5, and after the last
  Run(5, [&](int pass) {
    if (pass >= 3) opens.push_back(FileOpensForTests());
    if (pass == 2) {
      FailFileOpensForTests(EACCES, FailingOpens::All);
      RenameOver(folder_->Path(), second.Bytes());
    }
    if (pass == 3 || pass == 4) AdvanceTestClock(1.0);
    if (pass == 5) FailFileOpensForTests(0), AdvanceTestClock(1.0);
  });
  opens.push_back(FileOpensForTests());
  ASSERT_EQ(recorder_->Numbers(), std::vector<int>{kErrPermissionDenied});
  EXPECT_NE(recorder_->errors[0].file.find("pole_display.cpp"), std::string::npos);
  EXPECT_EQ(opens, (std::vector<int>{opens[0], opens[0] + 2, opens[0] + 4, opens[0] + 5}));
  for (int pass : {3, 4}) {
    EXPECT_TRUE(SameIn(after_[pass], after_[2], {0, 0, 799, 599}, ClockRow)) << "pass " << pass;
  }
  EXPECT_TRUE(ShowsSaleLine(after_[5], backdrop, kSecond.text1, kSecond.text2));
  EXPECT_TRUE(ShowsText(after_[5], 680, 160, "      2.14", Green(), Black()));
}

}  // namespace
