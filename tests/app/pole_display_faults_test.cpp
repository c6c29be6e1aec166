// The pole display when POLE.DAT or the settings file misbehave: the file replaced under the
// display, reads that fail and the retries that follow, amounts too wide for their field, a CR in
// a sale text, and a NUL in the settings line.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/pole_display.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/files/testing.h"
#include "tests/app/pole_display_fixture.h"

namespace {

using namespace pole;
namespace fs = std::filesystem;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

bool ClockRow(int x, int y) { return kClockRow.Holds(x, y); }

struct ReplaceCase {
  std::string name;
  std::function<void(const TempProgramFolder&, const std::string&)> replace;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class PoleDisplayReplacedTest : public PoleDisplayTest,
                                public ::testing::WithParamInterface<ReplaceCase> {};

// The till writes a new file in one of the usual ways; the display reads the new one within
// about a second, and the sale that follows in it shows.
TEST_P(PoleDisplayReplacedTest, NewFileUnderTheNameIsRead) {
  const Capture backdrop = Backdrop();
  WritePole({.text1 = "FIRST", .text2 = "          1.00", .counter = 1});
  Run(4, [&](int pass) {
    if (pass == 2) {
      GetParam().replace(*folder_, PoleRecords{.text1 = "SECOND", .counter = 2}.Bytes());
    }
    if (pass == 3) AdvanceTestClock(1.0);
    if (pass == 4) {
      WritePole({.text1 = "THIRD", .counter = 3});  // in place, in whatever file is there now
    }
  });
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_TRUE(ShowsSaleLine(after_[1], backdrop, "FIRST", "          1.00"));
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, "SECOND", ""));
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, "THIRD", ""));
}

INSTANTIATE_TEST_SUITE_P(
    Replaced, PoleDisplayReplacedTest,
    ::testing::Values(ReplaceCase{"RenamedOver",
                                  [](const TempProgramFolder& f, const std::string& bytes) {
                                    f.Write("POLE.NEW", bytes);
                                    fs::rename(f.Path() / "POLE.NEW", f.Path() / "POLE.DAT");
                                  }},
                      ReplaceCase{"DeletedAndCreated",
                                  [](const TempProgramFolder& f, const std::string& bytes) {
                                    fs::remove(f.Path() / "POLE.DAT");
                                    f.Write("POLE.DAT", bytes);
                                  }},
                      ReplaceCase{
                          "TruncatedAndRewritten",  // the same file: shown at once, as before
                          [](const TempProgramFolder& f, const std::string& bytes) {
                            f.Write("POLE.DAT", bytes);
                          }}),
    [](const ::testing::TestParamInfo<ReplaceCase>& p) { return p.param.name; });

// Between a delete and the new file the name names nothing: the display keeps what it has.
TEST_F(PoleDisplayTest, DeletedFileIsKeptUntilANewOneAppears) {
  const Capture backdrop = Backdrop();
  WritePole({.text1 = "KEPT", .counter = 1});
  Run(3, [&](int pass) {
    if (pass == 2) fs::remove(folder_->Path() / "POLE.DAT"), AdvanceTestClock(1.0);
    if (pass == 3) AdvanceTestClock(1.0);
  });
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_FALSE(folder_->Exists("POLE.DAT")) << "the display never creates it again by itself";
  EXPECT_TRUE(SameIn(after_[3], after_[1], {0, 0, 799, 599}, ClockRow));
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, "KEPT", ""));
}

// A share that stops answering: one dialog, then nothing drawn from a failed read, quiet
// retries about once a second, and the display carries on as soon as reads work again.
TEST_F(PoleDisplayTest, FailingReadsAreReportedOnceAndNeverDrawn) {
  const Capture backdrop = Backdrop();
  PoleRecords r{.text1 = "BEFORE",
                .text2 = "          1.00",
                .counter = 5,
                .net = 100,
                .tax = 7,
                .total = 107,
                .show = '1'};
  WritePole(r);
  Run(7, [&](int pass) {
    if (pass == 2) FailFileReadsForTests(EIO);
    if (pass == 3 || pass == 4) AdvanceTestClock(1.0);  // retried, still failing
    if (pass == 5) {
      FailFileReadsForTests(0);
      r.text1 = "AFTER", r.counter = 6, r.net = 200, r.tax = 14, r.total = 214;
      WritePole(r);
    }
    if (pass == 6) AdvanceTestClock(1.0);
  });
  ASSERT_EQ(recorder_->Numbers(), std::vector<int>{kErrDeviceUnavailable});
  EXPECT_NE(recorder_->errors[0].file.find("pole_display.cpp"), std::string::npos);
  for (int pass : {2, 3, 4, 5}) {
    EXPECT_TRUE(SameIn(after_[pass], after_[1], {0, 0, 799, 599}, ClockRow)) << "pass " << pass;
  }
  EXPECT_FALSE(SameIn(after_[4], after_[2], kClockRow)) << "the clock goes on";
  EXPECT_TRUE(ShowsSaleLine(after_[6], backdrop, "AFTER", "          1.00"));
  EXPECT_TRUE(ShowsText(after_[6], 128, 160, "      2.00", Green(), Black()));
  EXPECT_TRUE(ShowsText(after_[6], 680, 160, "      2.14", Green(), Black()));
}

// Failing from the first read on: the same single report, and nothing but hint and clock.
TEST_F(PoleDisplayTest, ReadsFailingFromTheStartAreReportedOnce) {
  const Capture backdrop = Backdrop();
  WritePole({.text1 = "NEVER SEEN", .counter = 5, .show = '1'});
  Run(4, [&](int pass) {
    if (pass == 1) FailFileReadsForTests(EIO);
    if (pass > 1) AdvanceTestClock(1.0);
  });
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrDeviceUnavailable});
  for (int pass = 1; pass <= 4; ++pass) {
    EXPECT_TRUE(SameIn(after_[pass], backdrop, {0, 16, 799, 359})) << "pass " << pass;
  }
}

struct RetryCase {
  std::string name;
  std::function<void(TempProgramFolder&)> atEntry;  // the file as the display starts
  std::function<void(TempProgramFolder&)> atPass4;  // what changes before the last check
  int reported;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class PoleDisplayRetryTest : public PoleDisplayTest,
                             public ::testing::WithParamInterface<RetryCase> {};

const PoleRecords kRetried{.text1 = "RETRIED", .counter = 4};

// While the file fails, each check about once a second opens it once, without a dialog (the one
// report is the first failure's), and nothing is opened between checks; the sale shows as soon
// as the file reads.
TEST_P(PoleDisplayRetryTest, EachCheckOpensTheFileOnceAndQuietly) {
  const RetryCase& c = GetParam();
  const Capture backdrop = Backdrop();
  c.atEntry(*folder_);
  std::vector<int> opens;  // at the start of each pass
  Run(5, [&](int pass) {
    opens.push_back(FileOpensForTests());
    if (pass == 1) FailFileReadsForTests(EIO);
    if (pass == 4) FailFileReadsForTests(0), c.atPass4(*folder_);
    if (pass >= 2) AdvanceTestClock(1.0);
  });
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{c.reported});
  ASSERT_EQ(opens.size(), 5u);
  for (size_t pass = 1; pass < 5; ++pass) {
    EXPECT_EQ(opens[pass] - opens[pass - 1], pass == 1 ? 0 : 1) << "opens in pass " << pass;
  }
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, "RETRIED", ""));
}

INSTANTIATE_TEST_SUITE_P(
    Retries, PoleDisplayRetryTest,
    ::testing::Values(
        RetryCase{"ReadsFailing",  // opened at entry, read failing from the first pass
                  [](TempProgramFolder&) { WritePole(kRetried); }, [](TempProgramFolder&) {},
                  kErrDeviceUnavailable},
        RetryCase{"FolderAwayAtEntry",  // never opened until the folder is back
                  [](TempProgramFolder& f) { f.Write("newtallow.ini", "share/\r\n"); },
                  [](TempProgramFolder& f) {
                    fs::create_directory(f.Path() / "share");
                    WritePole(kRetried, "share/POLE.DAT");
                  },
                  kErrPathNotFound}),
    [](const ::testing::TestParamInfo<RetryCase>& p) { return p.param.name; });

struct WideCase {
  int16_t scale;
  int32_t net, tax, total;
};

void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.net << " " << c.tax << " " << c.total << " at scale " << c.scale;
}

class PoleDisplayWideAmountTest : public PoleDisplayTest,
                                  public ::testing::WithParamInterface<WideCase> {};

// Amounts too wide for their field, then a normal sale: the row is the one a fresh display of
// the normal sale shows, with no digit of the wide amounts left.
TEST_P(PoleDisplayWideAmountTest, RowShowsExactlyTheCurrentAmounts) {
  const WideCase& c = GetParam();
  const PoleRecords normal{.scale = 1, .net = 499, .tax = 35, .total = 534, .show = '1'};
  PoleRecords wide = normal;
  wide.scale = c.scale, wide.net = c.net, wide.tax = c.tax, wide.total = c.total;
  WritePole(wide);
  Run(3, [&](int pass) {
    if (pass == 3) WritePole(normal);
  });
  const Capture afterWide = after_[3];
  EXPECT_TRUE(recorder_->errors.empty());

  Program = ProgramState{};
  CloseFiles();
  WritePole(normal);
  Run(3);
  EXPECT_TRUE(ShowsText(after_[3], 128, 160, "      4.99", Green(), Black()));
  EXPECT_TRUE(SameIn(afterWide, after_[3], {0, 160, 799, 191}));
}

INSTANTIATE_TEST_SUITE_P(
    WideAmounts, PoleDisplayWideAmountTest,
    ::testing::Values(WideCase{1, kMax, kMin, kMax}, WideCase{100, kMin, kMin, kMin},
                      WideCase{10, kMin, kMax, kMin}, WideCase{-2, kMin, kMin, kMin},
                      WideCase{32767, kMin, kMax, kMin}, WideCase{-32768, kMax, kMin, kMin}));

struct CarriageReturnCase {
  std::string name;
  std::string text1, text2;
};

void PrintTo(const CarriageReturnCase& c, std::ostream* os) { *os << c.name; }

class PoleDisplayCarriageReturnTest : public PoleDisplayTest,
                                      public ::testing::WithParamInterface<CarriageReturnCase> {};

// A CR ends the line inside the sale-line image, and what follows lands lower on the screen;
// the next sale replaces all of it, and so does the one after.
TEST_P(PoleDisplayCarriageReturnTest, NextSaleShowsAlone) {
  const CarriageReturnCase& c = GetParam();
  const Capture backdrop = Backdrop();
  Run(3, [&](int pass) {
    if (pass == 1) WritePole({.text1 = c.text1, .text2 = c.text2, .counter = 1});
    if (pass == 2) WritePole({.text1 = "MILK 2L", .text2 = "          2.19", .counter = 2});
    if (pass == 3) WritePole({.text1 = "BREAD", .text2 = "          2.89", .counter = 3});
  });
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_FALSE(SameIn(after_[1], backdrop, {70, 110, 700, 150})) << "drawn below the band";
  EXPECT_TRUE(ShowsSaleLine(after_[2], backdrop, "MILK 2L", "          2.19"));
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, "BREAD", "          2.89"));
}

INSTANTIATE_TEST_SUITE_P(
    CarriageReturns, PoleDisplayCarriageReturnTest,
    ::testing::Values(CarriageReturnCase{"OneInTheFirstText", "    LINE1\rLINE2", "          1.00"},
                      CarriageReturnCase{"InBothTexts", "    LINE1\rLINE2", "ROW\r3"},
                      CarriageReturnCase{"ScrollingTheImage", "1\r2\r3\r4\r5\r6\r7\r8\r9\rA",
                                         "B\rC\rD\rE\rF\rG\rH"}),
    [](const ::testing::TestParamInfo<CarriageReturnCase>& p) { return p.param.name; });

struct LineBreakHistoryCase {
  std::string name;
  std::vector<PoleRecords> passes;  // the till's file at each pass; a line with breaks among them
  std::vector<PoleRecords> fresh;   // as many passes that never show that line
};

void PrintTo(const LineBreakHistoryCase& c, std::ostream* os) { *os << c.name; }

class PoleDisplayLineBreakHistoryTest : public PoleDisplayTest,
                                        public ::testing::WithParamInterface<LineBreakHistoryCase> {
 protected:
  Capture ScreenAfter(const std::vector<PoleRecords>& passes) {
    Program = ProgramState{};
    CloseFiles();
    fs::remove(folder_->Path() / "POLE.DAT");
    Run(static_cast<int>(passes.size()), [&](int pass) { WritePole(passes[pass - 1]); });
    return after_[passes.size()];
  }
};

// A line with breaks reaches into the label's and the totals' rows. The line that follows it, and
// the line it follows, leave a screen that equals, pixel for pixel, one that never showed it: the
// label and totals as last printed (kept ones included), the backdrop elsewhere.
TEST_P(PoleDisplayLineBreakHistoryTest, ScreenIsAsIfTheLineWithBreaksNeverShowed) {
  const LineBreakHistoryCase& c = GetParam();
  const Capture shown = ScreenAfter(c.passes);
  const Capture fresh = ScreenAfter(c.fresh);
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_TRUE(SameIn(shown, fresh, {0, 0, 799, 599}));
}

PoleRecords With(PoleRecords r, int16_t counter, char show, uint8_t kind) {
  r.counter = counter;
  r.show = show;
  return r.Kind(kind);
}

const PoleRecords kCoffee{
    .text1 = "    COFFEE 250G", .text2 = "          4.99", .net = 499, .tax = 35, .total = 534};
const PoleRecords kTwoBreaks{.text1 = "    LINE1\rLINE2\rLINE3",
                             .text2 = "          1.00",
                             .net = 100,
                             .tax = 7,
                             .total = 107};
const PoleRecords kScrolling{.text1 = "1\r2\r3\r4\r5\r6\r7\r8\r9\rA",
                             .text2 = "B\rC\rD\rE\rF\rG\rH"};
const PoleRecords kMilk{
    .text1 = "    MILK 2L", .text2 = "          2.19", .net = 219, .tax = 15, .total = 234};
// The total wraps to row 12 (y 176 to 191), inside the sale line's area.
const PoleRecords kWideTotal{
    .text1 = "    CRATE", .text2 = "      99999.99", .scale = 32767, .net = 1, .total = kMax};

INSTANTIATE_TEST_SUITE_P(
    LineBreakHistories, PoleDisplayLineBreakHistoryTest,
    ::testing::Values(
        LineBreakHistoryCase{
            "LabelAndTotalsKept",
            {With(kCoffee, 1, '1', 1), With(kTwoBreaks, 2, '0', 3), With(kMilk, 3, '0', 3)},
            {With(kCoffee, 1, '1', 1), With(kCoffee, 1, '0', 1), With(kMilk, 3, '0', 3)}},
        LineBreakHistoryCase{
            "LabelKeptTotalsShown",
            {With(kCoffee, 1, '1', 1), With(kTwoBreaks, 2, '1', 3), With(kMilk, 3, '1', 3)},
            {With(kCoffee, 1, '1', 1), With(kCoffee, 1, '1', 1), With(kMilk, 3, '1', 3)}},
        LineBreakHistoryCase{
            "LabelAndTotalsPrintedAgain",
            {With(kCoffee, 1, '1', 1), With(kTwoBreaks, 2, '1', 3), With(kMilk, 3, '1', 0)},
            {With(kMilk, 0, '1', 0), With(kMilk, 0, '1', 0), With(kMilk, 3, '1', 0)}},
        LineBreakHistoryCase{
            "WrappedTotalKept",
            {With(kWideTotal, 1, '1', 2), With(kScrolling, 2, '0', 3), With(kMilk, 3, '0', 3)},
            {With(kWideTotal, 1, '1', 2), With(kWideTotal, 1, '0', 2), With(kMilk, 3, '0', 3)}},
        LineBreakHistoryCase{
            "ScrollingLineWithTotalsKept",
            {With(kCoffee, 1, '1', 1), With(kScrolling, 2, '0', 3), With(kMilk, 3, '0', 3)},
            {With(kCoffee, 1, '1', 1), With(kCoffee, 1, '0', 1), With(kMilk, 3, '0', 3)}},
        // The line with breaks is the last: nothing of the line before it shows beside it.
        LineBreakHistoryCase{"AfterANormalLine",
                             {With(kCoffee, 1, '1', 2), With(kTwoBreaks, 2, '1', 1)},
                             {With(kTwoBreaks, 0, '1', 1), With(kTwoBreaks, 2, '1', 1)}}),
    [](const ::testing::TestParamInfo<LineBreakHistoryCase>& p) { return p.param.name; });

// A NUL in the settings line would cut the name at the system; no file is opened by such a name.
TEST_F(PoleDisplayTest, SettingsLineWithANulOpensNoFile) {
  const Capture backdrop = Backdrop();
  const std::string victim = PoleRecords{.text1 = "NOT A SALE", .counter = 3}.Bytes();
  folder_->Write("victim.dat", victim);
  fs::create_directory(folder_->Path() / "pos");
  const std::string line = (folder_->Path() / "victim.dat").string() + std::string(1, '\0') +
                           (folder_->Path() / "pos").string() + "/";
  folder_->Write("newtallow.ini", line + "\r\n");
  Run(3, [](int pass) {
    if (pass > 1) AdvanceTestClock(1.0);
  });
  EXPECT_EQ(Program.PosPath, line);
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrBadFileNameOrNumber});
  EXPECT_TRUE(SameIn(after_[3], backdrop, {0, 16, 799, 359}));
  EXPECT_EQ(folder_->Read("victim.dat"), victim);
  EXPECT_FALSE(folder_->Exists("pos/POLE.DAT"));
}

}  // namespace
