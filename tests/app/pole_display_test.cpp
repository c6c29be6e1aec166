// The pole display, pass by pass: what POLE.DAT puts on the screen (sale line, label, totals),
// the clock, Esc and the pending key, and a POLE.DAT or a clock font that cannot be had.
#include "app/pole_display.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "tests/app/pole_display_fixture.h"

namespace {

using namespace pole;
namespace fs = std::filesystem;

const std::string kHint = "Press <ESC> to exit to main menu";
const std::string kDiscount = "DISCOUNT / REDUCTION";
const std::string kPriceChange = "PRICE CHANGE        ";
const std::string kBlankLabel(20, ' ');

bool OutsideHintAndClock(int x, int y) { return kHintCells.Holds(x, y) || kClockRow.Holds(x, y); }

// With no POLE.DAT and no settings file, the display creates an empty POLE.DAT and draws only the
// hint and the clock. SameIn is given OutsideHintAndClock as its skip, so the whole 800x600 screen
// outside those two areas must still equal the backdrop.
TEST_F(PoleDisplayTest, NewFileIsCreatedEmptyAndOnlyTheHintAndClockAreDrawn) {
  const Capture backdrop = Backdrop();
  Run(2);
  EXPECT_TRUE(folder_->Exists("POLE.DAT"));
  EXPECT_EQ(folder_->Read("POLE.DAT"), "");
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_EQ(GetWindowStateForTests().width, 800);
  EXPECT_EQ(GetWindowStateForTests().height, 600);
  for (int pass : {1, 2}) {
    const Capture& screen = after_[pass];
    EXPECT_TRUE(ShowsText(screen, 296, 0, kHint, Yellow(), Grey()));
    EXPECT_TRUE(SameIn(screen, backdrop, {0, 0, 799, 599}, OutsideHintAndClock));
    EXPECT_FALSE(SameIn(screen, backdrop, kClockRow)) << "the clock is drawn";
  }
}

// A write made in before(n) shows in after_[n]. The sale line is redrawn when the counter differs
// from the last one seen, not when the text does. In pass 3 the text changes but the counter stays
// 7, so MILK stays. In pass 4 the counter becomes -3, which counts as a change even though it is
// negative, so BREAD appears.
TEST_F(PoleDisplayTest, SaleLineIsRedrawnOnlyWhenTheCounterChanges) {
  const Capture backdrop = Backdrop();
  PoleRecords r{.text1 = "MILK 2L", .text2 = "          2.19"};
  WritePole(r);
  Run(4, [&](int pass) {
    if (pass == 2) r.counter = 7;
    if (pass == 3) r.text1 = "BREAD", r.text2 = "          2.89";  // the counter stays
    if (pass == 4) r.counter = -3;
    WritePole(r);
  });
  // Counter 0 is the reset's last counter: nothing to draw yet.
  EXPECT_TRUE(SameIn(after_[1], backdrop, {0, 16, 799, 359}));
  EXPECT_TRUE(ShowsSaleLine(after_[2], backdrop, "MILK 2L", "          2.19"));
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, "MILK 2L", "          2.19"));
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, "BREAD", "          2.89"));
  EXPECT_TRUE(recorder_->errors.empty());
}

// One kind byte and the label the display is expected to print for it.
struct KindCase {
  uint8_t kind;
  std::string label;  // empty: the previous label stays
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << int{c.kind}; }

class PoleDisplayKindTest : public PoleDisplayTest,
                            public ::testing::WithParamInterface<KindCase> {};

// Pass 1 shows a discount (on the hint's grey); pass 2 changes the kind (on black).
TEST_P(PoleDisplayKindTest, KindByteChoosesTheLabelAndPrintsInTheSecondText) {
  const KindCase& c = GetParam();
  const Capture backdrop = Backdrop();
  PoleRecords r{.text1 = "COFFEE 1KG", .text2 = "         -3.00", .counter = 1};
  // Kind pads text2 to 20 bytes and stores the kind at index 15. It changes r itself, so that byte
  // is part of the text the sale line draws.
  WritePole(r.Kind(1));
  Run(2, [&](int pass) {
    if (pass == 2) r.counter = 2, WritePole(r.Kind(c.kind));
  });
  // The first label stands on the hint's grey; a label printed in a later pass stands on black.
  EXPECT_TRUE(ShowsText(after_[1], 0, 64, kDiscount, Yellow(), Grey()));
  // r now carries c.kind. A copy rebuilt with kind 1 gives the pass-1 text, which must not touch
  // r.
  PoleRecords first = r;
  EXPECT_TRUE(ShowsSaleLine(after_[1], backdrop, "COFFEE 1KG", first.Kind(1).text2));
  EXPECT_TRUE(ShowsSaleLine(after_[2], backdrop, "COFFEE 1KG", r.text2));
  if (!c.label.empty()) {
    EXPECT_TRUE(ShowsText(after_[2], 0, 64, c.label, White(), Black()));
  } else {
    // Nothing printed: the old label stays where the new band did not cover it.
    const Capture band = SaleLineReference("COFFEE 1KG", r.text2);
    // Pixels that the new band's reference covers are skipped, because the sale line is drawn over
    // part of the label's cells.
    EXPECT_TRUE(SameIn(after_[2], after_[1], kLabelCells,
                       [&](int x, int y) { return GetAlphaComponent(band.At(x, y)) != 0; }));
  }
}

// Kinds 0, 1 and 2 print a label; kind 0 prints 20 blanks, which erases the old label. Kinds 3 and
// 255 print nothing.
INSTANTIATE_TEST_SUITE_P(Kinds, PoleDisplayKindTest,
                         ::testing::Values(KindCase{0, kBlankLabel}, KindCase{1, kDiscount},
                                           KindCase{2, kPriceChange}, KindCase{3, ""},
                                           KindCase{255, ""}));

// Totals are printed only when the show byte is '1'. Pass 1 prints on grey, passes 2 ('0') and 3
// ('X') leave the row as it was, and pass 4 prints on black. At pass 4, 1070 × 4 = 4280 hundredths
// shows as 42.80.
TEST_F(PoleDisplayTest, TotalsFollowTheShowFlagAndStandOnGreyThenBlack) {
  PoleRecords r{.counter = 0, .net = 1000, .tax = 70, .total = 1070, .show = '1'};
  WritePole(r);
  Run(4, [&](int pass) {
    r.net = 1000 * pass, r.tax = 70 * pass, r.total = 1070 * pass;
    r.show = pass == 2 ? '0' : pass == 3 ? 'X' : '1';
    WritePole(r);
  });
  // Labels stand at x 40, 280 and 592 and amounts at x 128, 368 and 680, all on the row at y 160.
  // Amounts are right-aligned in 10 characters.
  auto expectRow = [](const Capture& s, ColourArgb bg, const std::vector<std::string>& amounts) {
    EXPECT_TRUE(ShowsText(s, 40, 160, "  NET SALES", Purple(), bg));
    EXPECT_TRUE(ShowsText(s, 280, 160, "        TAX", Purple(), bg));
    EXPECT_TRUE(ShowsText(s, 592, 160, "TOTAL SALES", Purple(), bg));
    EXPECT_TRUE(ShowsText(s, 128, 160, amounts[0], Green(), bg));
    EXPECT_TRUE(ShowsText(s, 368, 160, amounts[1], Green(), bg));
    EXPECT_TRUE(ShowsText(s, 680, 160, amounts[2], Green(), bg));
  };
  expectRow(after_[1], Grey(), {"     10.00", "      0.70", "     10.70"});
  EXPECT_TRUE(SameIn(after_[2], after_[1], kTotalsRow)) << "show flag 0 keeps the totals";
  EXPECT_TRUE(SameIn(after_[3], after_[1], kTotalsRow)) << "show flag X keeps the totals";
  expectRow(after_[4], Black(), {"     40.00", "      2.80", "     42.80"});
}

// A stored amount, its scale, and the 10-character text expected in the totals row.
struct AmountCase {
  int16_t scale;
  int32_t stored;
  std::string shown;
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.stored << " at scale " << c.scale; }

class PoleDisplayAmountTest : public PoleDisplayTest,
                              public ::testing::WithParamInterface<AmountCase> {};

// The cases show the value as stored × scale / 100 with two decimals, except at scale 100, which
// prints whole units. For example 995 × 10 / 100 is 99.50 and 995 × -2 / 100 is -19.90, while
// scale 0 gives 0.00.
TEST_P(PoleDisplayAmountTest, AmountIsStoredOverHundredTimesScale) {
  const AmountCase& c = GetParam();
  WritePole({.scale = c.scale, .net = c.stored, .tax = 0, .total = c.stored, .show = '1'});
  Run(1);
  EXPECT_TRUE(ShowsText(after_[1], 128, 160, c.shown, Green(), Grey()));
  // Tax is 0, which prints as a bare 0 at scale 100 and as 0.00 at any other scale.
  EXPECT_TRUE(ShowsText(after_[1], 368, 160, c.scale == 100 ? "         0" : "      0.00", Green(),
                        Grey()));
  EXPECT_TRUE(ShowsText(after_[1], 680, 160, c.shown, Green(), Grey()));
}

// The last two cases are too wide for 10 characters and come out with a leading %, the full value
// following.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PoleDisplayAmountTest,
    ::testing::Values(AmountCase{1, 995, "      9.95"}, AmountCase{100, 995, "       995"},
                      AmountCase{10, 995, "     99.50"}, AmountCase{0, 995, "      0.00"},
                      AmountCase{1, -995, "     -9.95"}, AmountCase{100, -995, "      -995"},
                      AmountCase{-2, 995, "    -19.90"}, AmountCase{1, 5, "      0.05"},
                      AmountCase{1, std::numeric_limits<int32_t>::max(), "%21474836.47"},
                      AmountCase{100, std::numeric_limits<int32_t>::min(), "%-2147483648"}));

struct ClockCase {
  int year, month, day, hour, minute, second;
  std::string date;
  std::string time;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.date << c.time; }

class PoleDisplayClockTest : public PoleDisplayTest,
                             public ::testing::WithParamInterface<ClockCase> {};

// The date is drawn at (24, 360) and the time at (499, 360) in the 40-pixel clock font, white on
// grey. AmPm holds characters 8 to 10 of the time text; for "12:30:00 AM " that is " AM".
TEST_P(PoleDisplayClockTest, ClockRowShowsTheDateAndTwelveHourTime) {
  const ClockCase& c = GetParam();
  UseTestClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
  Run(1);
  const FontHandle clockFont = LoadFontFile(kClockFontName, 40);
  ASSERT_NE(clockFont, -1);
  EXPECT_TRUE(ShowsText(after_[1], 24, 360, c.date, White(), Grey(), clockFont));
  EXPECT_TRUE(ShowsText(after_[1], 499, 360, c.time, White(), Grey(), clockFont));
  EXPECT_EQ(Program.Display.AmPm, c.time.substr(8, 3));
  EXPECT_TRUE(recorder_->errors.empty());
}

// Hour 0 reads 12 AM, hour 12 reads 12 PM, and hour 13 reads 1 with a leading space. Month and day
// are zero-padded.
INSTANTIATE_TEST_SUITE_P(
    Clock, PoleDisplayClockTest,
    ::testing::Values(ClockCase{2026, 12, 14, 0, 30, 0, " 12-14-2026 ", "12:30:00 AM "},
                      ClockCase{2026, 12, 14, 12, 0, 0, " 12-14-2026 ", "12:00:00 PM "},
                      ClockCase{2026, 12, 14, 13, 5, 9, " 12-14-2026 ", " 1:05:09 PM "},
                      ClockCase{2027, 1, 5, 23, 59, 59, " 01-05-2027 ", "11:59:59 PM "},
                      ClockCase{2027, 1, 5, 11, 59, 59, " 01-05-2027 ", "11:59:59 AM "}));

// An Esc read at pass 3 ends the display at that pass, and nothing is drawn after it. The screen
// therefore still equals after_[2] even though the clock moved a second.
TEST_F(PoleDisplayTest, EscEndsAtTheFirstPassThatReadsItWithFilesClosed) {
  Run(5, [](int pass) {
    if (pass == 3) AdvanceTestClock(1), InjectKeyPress(kKeyEsc);
  });
  EXPECT_EQ(PassesRun(), 3);
  // The ending pass drew nothing, not even the clock a second later.
  EXPECT_TRUE(SameIn(CaptureImage(GetScreenImage()), after_[2], {0, 0, 799, 599}));
  // The display has closed its file, so reading record 1 of file 1 reports a bad file name or
  // number.
  ReadRecord(1, 1);
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrBadFileNameOrNumber});
}

// Key codes with the text each one types, queued before Run starts.
struct PendingCase {
  std::vector<std::pair<KeyCode, std::string>> keys;  // pending before the display starts
};

void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.keys.size() << " keys pending"; }

class PoleDisplayPendingTest : public PoleDisplayTest,
                               public ::testing::WithParamInterface<PendingCase> {};

// Keys typed before the display began (the pictures' keys, those of the main screen, an Esc
// among them) are not for it: it runs until an Esc typed in it.
TEST_P(PoleDisplayPendingTest, KeysPendingBeforeTheSetUpAreDropped) {
  // These keys are queued before the set-up, which drops them. Only the Esc that Run's hook types
  // after pass 2 ends the display, which makes the pass count exactly 3.
  for (const auto& [code, typed] : GetParam().keys) InjectKeyPress(code, typed);
  Run(2);  // then Esc is typed at pass 3
  EXPECT_EQ(PassesRun(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Pending, PoleDisplayPendingTest,
    ::testing::Values(PendingCase{{{kKeyEsc, "\x1b"}}},
                      PendingCase{{{'a', "a"}, {kKeyEsc, "\x1b"}}},  // welcome key, then Esc
                      PendingCase{
                          {{'a', "a"}, {kKeyRight, std::string("\0M", 2)}, {kKeyEsc, "\x1b"}}}));

// Keeping 59 bytes keeps text1, text2 and byte 58, the counter's low byte, so the counter reads 5.
// The scale at 60 and the show byte at 74 read as zero, so the totals row stays the backdrop. Kind
// 2 still prints the price-change label.
TEST_F(PoleDisplayTest, ShortFileReadsMissingBytesAsZero) {
  const Capture backdrop = Backdrop();
  PoleRecords r{.text1 = "SHORT", .text2 = "          1.00", .counter = 5, .show = '1'};
  r.Kind(2);
  folder_->Write("POLE.DAT", r.Bytes().substr(0, 59));  // counter's high byte and record 4 gone
  Run(1);
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_EQ(Program.Display.LastCounter, 5);
  EXPECT_EQ(Program.Display.AmountScale, 0);
  EXPECT_TRUE(ShowsSaleLine(after_[1], backdrop, "SHORT", r.text2));
  EXPECT_TRUE(ShowsText(after_[1], 0, 64, kPriceChange, Yellow(), Grey()));
  EXPECT_TRUE(SameIn(after_[1], backdrop, kTotalsRow));
  EXPECT_EQ(folder_->Read("POLE.DAT").size(), 59u) << "the display never writes the file";
}

// The first line of newtallow.ini is put before POLE.DAT and later lines are ignored. The display
// therefore reads till/POLE.DAT and creates nothing in the program folder.
TEST_F(PoleDisplayTest, PoleFileIsReadAtThePathOfTheSettingsFile) {
  const Capture backdrop = Backdrop();
  fs::create_directory(folder_->Path() / "till");
  folder_->Write("newtallow.ini", "till/\r\nignored/\r\n");
  WritePole({.text1 = "AT THE TILL", .counter = 9}, "till/POLE.DAT");
  Run(1);
  EXPECT_TRUE(recorder_->errors.empty());
  EXPECT_EQ(Program.PosPath, "till/");
  EXPECT_TRUE(ShowsSaleLine(after_[1], backdrop, "AT THE TILL", ""));
  EXPECT_FALSE(folder_->Exists("POLE.DAT"));
}

// An empty settings file reports reading past its end; the display then goes on and creates
// POLE.DAT in the program folder.
TEST_F(PoleDisplayTest, EmptySettingsFileLeadsToThePoleFileOfTheProgramFolder) {
  folder_->Write("newtallow.ini", "");
  Run(1);
  EXPECT_EQ(recorder_->Numbers(), std::vector<int>{kErrInputPastEnd});
  EXPECT_TRUE(folder_->Exists("POLE.DAT"));
}

// The clock font is cleared after the set-up, so the clock falls back to the built-in font. Its 12
// characters at 8 pixels each give 96-pixel-wide and 16-pixel-high areas, which the skip leaves
// out; the rest of the clock row must be backdrop.
TEST_F(PoleDisplayTest, WithoutTheClockFontTheClockIsBuiltInAtTheSamePlaces) {
  const Capture backdrop = Backdrop();
  Run(2, {}, [] { Program.Display.ClockFont = -1; });
  EXPECT_TRUE(recorder_->errors.empty());
  for (int pass : {1, 2}) {
    EXPECT_TRUE(ShowsText(after_[pass], 24, 360, " 12-14-2026 ", White(), Grey()));
    EXPECT_TRUE(ShowsText(after_[pass], 499, 360, " 1:05:09 PM ", White(), Grey()));
    EXPECT_TRUE(SameIn(after_[pass], backdrop, kClockRow, [](int x, int y) {
      return y < 376 && ((x >= 24 && x < 24 + 96) || (x >= 499 && x < 499 + 96));
    }));
  }
}

// Program is reset between the two runs, yet the second entry still holds the first font handle,
// 40 pixels high.
TEST_F(PoleDisplayTest, EveryEntryDrawsInTheOneClockFontLoadedOnce) {
  Run(1);
  const FontHandle first = Program.Display.ClockFont;
  Program = ProgramState{};
  Run(1);
  EXPECT_NE(first, -1);
  EXPECT_EQ(Program.Display.ClockFont, first);
  EXPECT_EQ(GetFontHeight(first), 40);
}

// How the file is made unreachable, how it is made reachable again, and the path the display reads
// once it can.
struct UnreachableCase {
  std::string name;
  std::function<void(const TempProgramFolder&)> block;
  std::function<void(const TempProgramFolder&)> unblock;
  std::string poleFile;  // where the display finds it once reachable
};

void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }

class PoleDisplayUnreachableTest : public PoleDisplayTest,
                                   public ::testing::WithParamInterface<UnreachableCase> {};

// One dialog on entry; then the key check and the clock go on, the file is tried again about
// once a second without a dialog, and the display carries on once it opens.
TEST_P(PoleDisplayUnreachableTest, FailureIsReportedOnceAndTheFileIsTriedAgain) {
  const UnreachableCase& c = GetParam();
  const Capture backdrop = Backdrop();
  c.block(*folder_);
  PoleRecords r{.text1 = "BACK ONLINE", .text2 = "          0.99", .counter = 4, .show = '1'};
  Run(5, [&](int pass) {
    if (pass == 2) AdvanceTestClock(1.0);  // a quiet retry while still unreachable
    if (pass == 3) c.unblock(*folder_), WritePole(r, c.poleFile);  // within the second
    if (pass == 4) AdvanceTestClock(1.0);
  });
  ASSERT_EQ(recorder_->errors.size(), 1u);
  const PlatformError& e = recorder_->errors[0];
  // The accepted error number depends on how the platform maps the failure, so any of these four
  // passes.
  EXPECT_TRUE(e.number == kErrPathNotFound || e.number == kErrPermissionDenied ||
              e.number == kErrDeviceUnavailable || e.number == kErrFileNotFound)
      << e.number;
  EXPECT_NE(e.file.find("pole_display.cpp"), std::string::npos);
  for (int pass : {1, 2, 3}) {
    EXPECT_TRUE(SameIn(after_[pass], backdrop, {0, 0, 799, 599}, OutsideHintAndClock));
    EXPECT_FALSE(SameIn(after_[pass], backdrop, kClockRow)) << "clock at pass " << pass;
  }
  EXPECT_TRUE(ShowsSaleLine(after_[4], backdrop, "BACK ONLINE", "          0.99"));
  // Net 0 at scale 1 prints as 0.00, here on black rather than the hint's grey.
  EXPECT_TRUE(ShowsText(after_[4], 128, 160, "      0.00", Green(), Black()));
}

INSTANTIATE_TEST_SUITE_P(
    Unreachable, PoleDisplayUnreachableTest,
    ::testing::Values(
        UnreachableCase{
            "NetworkFolderDown",
            [](const TempProgramFolder& f) { f.Write("newtallow.ini", "share/\r\n"); },
            [](const TempProgramFolder& f) { fs::create_directory(f.Path() / "share"); },
            "share/POLE.DAT"},
        UnreachableCase{
            "AccessRefused",
            [](const TempProgramFolder& f) { fs::create_directory(f.Path() / "POLE.DAT"); },
            [](const TempProgramFolder& f) { fs::remove(f.Path() / "POLE.DAT"); }, "POLE.DAT"}),
    [](const ::testing::TestParamInfo<UnreachableCase>& p) { return p.param.name; });

TEST_F(PoleDisplayTest, PointOfSaleStandInWritesWhatTheDisplayReads) {
  const Capture backdrop = Backdrop();
  const std::string tool =
      "python3 '" + std::string(TALLOWIN_SOURCE_DIR) + "/scripts/pos-standin.py' ";
  std::vector<int> status;
  Run(3, [&](int pass) {  // the display holds the file open meanwhile
    if (pass == 2) {
      status.push_back(
          std::system((tool + "set --file POLE.DAT --text1 'BREAD' --text2 '           2.49' "
                              "--kind 2 --scale 1 --net 995 --tax 70 --total 1065 --show 1 "
                              ">/dev/null")
                          .c_str()));
    }
    if (pass == 3) {
      // The first sale up to its discount line.
      status.push_back(std::system((tool + "demo --file POLE.DAT --interval 0 --count 6").c_str()));
    }
  });
  // Both commands must exit with status 0, or the screen checks below would test stale data.
  ASSERT_EQ(status, (std::vector<int>{0, 0}));
  PoleRecords want{.text1 = "BREAD", .text2 = "           2.49"};
  EXPECT_TRUE(ShowsSaleLine(after_[2], backdrop, "BREAD", want.Kind(2).text2));
  EXPECT_TRUE(ShowsText(after_[2], 0, 64, kPriceChange, White(), Black()));
  EXPECT_TRUE(ShowsText(after_[2], 128, 160, "      9.95", Green(), Black()));
  EXPECT_TRUE(ShowsText(after_[2], 368, 160, "      0.70", Green(), Black()));
  EXPECT_TRUE(ShowsText(after_[2], 680, 160, "     10.65", Green(), Black()));

  // This text is 15 characters, so Kind pads it to 20 and puts kind 1 at index 15, as the script
  // does.
  PoleRecords discount{.text2 = "         -0.74 "};
  EXPECT_TRUE(ShowsSaleLine(after_[3], backdrop, "    MEMBER DISC 5%", discount.Kind(1).text2));
  EXPECT_TRUE(ShowsText(after_[3], 0, 64, kDiscount, White(), Black()));
  EXPECT_TRUE(ShowsText(after_[3], 128, 160, "     14.09", Green(), Black()));
  EXPECT_TRUE(ShowsText(after_[3], 368, 160, "      0.99", Green(), Black()));
  EXPECT_TRUE(ShowsText(after_[3], 680, 160, "     15.08", Green(), Black()));
  // The file stays 80 bytes: 20 for each text and 40 for the numbers and flags.
  EXPECT_EQ(folder_->Read("POLE.DAT").size(), 80u);
  // For people to look at: the display as a customer sees it.
  SaveImagePng(GetScreenImage(), std::string(TALLOWIN_BINARY_DIR) + "/pole_display_standin.png");
}

}  // namespace
