// The pole display: set-up on every entry (clock font, backdrop, hint, sale-line image,
// POLE.DAT), then one pass after another that redraws the sale line on a counter change, the
// totals while the file asks for them, and the clock, until Esc.
#include "app/pole_display.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/pictures/pictures.h"
#include "app/program_state.h"
#include "app/settings.h"
#include "platform/base/clock.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/text/text.h"

namespace {

constexpr int kPoleFileNumber = 1;
constexpr int kRecordLength = 20;
constexpr int kClockFontHeight = 40;
// A POLE.DAT that could not be opened or read is tried again this often, and one that reads is
// looked at as often for a new file under its name.
constexpr double kFileCheckSeconds = 1.0;

constexpr Rect kSaleLineArea{{70, 70}, {700, 280}};
constexpr int kSaleLineWidth = kSaleLineArea.second.x - kSaleLineArea.first.x + 1;
constexpr int kSaleLineHeight = kSaleLineArea.second.y - kSaleLineArea.first.y + 1;
constexpr int kLabelRow = 5;
constexpr int kTotalsRow = 11;
constexpr std::array<std::pair<int, std::string_view>, 3> kTotalsCaptions{{
    {6, "  NET SALES"},
    {36, "        TAX"},
    {75, "TOTAL SALES"},
}};
constexpr int kCellWidth = 8;  // of the built-in font
constexpr int kCellHeight = 16;
// Where the clock's two texts land with the 40-pixel font (row 10; columns 25 and 500).
constexpr Point kDatePlace{24, 360};
constexpr Point kTimePlace{499, 360};

ColourArgb White() { return MapRgbToColor(255, 255, 255); }
ColourArgb Grey() { return MapRgbToColor(128, 128, 128); }
ColourArgb Yellow() { return MapRgbToColor(223, 223, 10); }
ColourArgb Green() { return MapRgbToColor(0, 255, 0); }
ColourArgb Purple() { return MapRgbToColor(153, 50, 204); }
ColourArgb Black() { return MapRgbToColor(0, 0, 0); }

PoleDisplayState& Display() { return Program.Display; }

std::string Field(int firstByte, int width) {
  return RecordField(kPoleFileNumber, firstByte, width);
}

void OpenPoleFile() {
  PoleDisplayState& d = Display();
  if (CheckFileExists(kSettingsFile) == -1) {
    ReadPosPath();
    d.PoleFilePath = Program.PosPath + kPoleFile;
  } else {
    d.PoleFilePath = kPoleFile;
  }
  // A failure is reported here, once, with the platform's dialog; the passes then retry
  // quietly instead of failing every record read. The display only reads the file, so where it
  // may not write it opens it for reading.
  d.FileReadable = OpenFileNumbered(d.PoleFilePath, FileAccess::Random, kPoleFileNumber,
                                    kRecordLength, OnWriteRefused::OpenForReading);
  d.NextFileCheck = MonotonicSeconds() + kFileCheckSeconds;
}

// A read that failed was reported by its dialog; the passes go on without the file until it
// opens and reads again, so a share that stops answering brings one dialog, not one per read.
void PoleFileFailed() {
  PoleDisplayState& d = Display();
  d.FileReadable = false;
  d.NextFileCheck = MonotonicSeconds() + kFileCheckSeconds;
}

// About once a second: a file that failed is opened again and must read before it is used; a
// file that reads is followed when the till has put a new one under its name (written beside
// it and renamed over it, or deleted and created again). A new file starts its own count, so
// its line is drawn whatever its counter. A new file that cannot be opened is reported by the
// reopen, and then tried again like any file that failed, never read from the old one.
void CheckPoleFile() {
  PoleDisplayState& d = Display();
  const double now = MonotonicSeconds();
  if (now < d.NextFileCheck) return;
  d.NextFileCheck = now + kFileCheckSeconds;
  if (d.FileReadable) {
    const Reopen reopened = ReopenIfReplaced(kPoleFileNumber);
    if (reopened == Reopen::Switched) d.FileSwitched = true;
    if (reopened == Reopen::Failed) PoleFileFailed();
    return;
  }
  // One quiet open a check. A number that holds a file goes on with whatever the name names
  // now; one whose open failed at entry gets its first file, its counter taken as at entry.
  if (FileNumberIsOpen(kPoleFileNumber)) {
    const Reopen reopened = ReopenQuietly(kPoleFileNumber);
    if (reopened == Reopen::Failed) return;
    if (reopened == Reopen::Switched) d.FileSwitched = true;
  } else if (!OpenFileNumberedQuietly(d.PoleFilePath, FileAccess::Random, kPoleFileNumber,
                                      kRecordLength, OnWriteRefused::OpenForReading)) {
    return;
  }
  d.FileReadable = ReadRecordQuietly(kPoleFileNumber, 3);
}

void RestoreBackdrop(Rect area) {
  PutImageRect(area.first, Display().Backdrop, kScreenImage, area);  // the backdrop is opaque
}

Rect CellsOnRow(int row, int firstColumn, int cells) {
  const int x = (firstColumn - 1) * kCellWidth;
  const int y = (row - 1) * kCellHeight;
  return {{x, y}, {x + cells * kCellWidth - 1, y + kCellHeight - 1}};
}

// The underlay is the sale-line area as the display's own text (label, totals) left it, with no
// sale line: cells printed, or given back to the backdrop, are copied there from the screen
// (the part inside the area; the copy clips the rest).
void KeepCells(int row, int firstColumn, int cells) {
  if (cells <= 0) return;
  const Rect cellArea = CellsOnRow(row, firstColumn, cells);
  const Point at{cellArea.first.x - kSaleLineArea.first.x,
                 cellArea.first.y - kSaleLineArea.first.y};
  PutImageRect(at, kScreenImage, Display().LineUnderlay, cellArea);
}

// The totals rows are printed on every pass while they show, but only a line that reaches below
// its band covers them: their cells are noted here and copied just before the area is put back
// for such a line, so that a pass with nothing new copies nothing.
void NoteTotalsCells(int row, int firstColumn, int cells) {
  auto& noted = Display().TotalsCellsToKeep[static_cast<size_t>(row - kTotalsRow)];
  for (int column = std::max(firstColumn, 1); column < firstColumn + cells; ++column) {
    if (column <= static_cast<int>(noted.size())) noted.set(static_cast<size_t>(column - 1));
  }
}

void KeepNotedTotalsCells() {
  auto& rows = Display().TotalsCellsToKeep;
  for (size_t r = 0; r < rows.size(); ++r) {
    const int columns = static_cast<int>(rows[r].size());
    for (int column = 1; column <= columns;) {
      int end = column;
      while (end <= columns && rows[r].test(static_cast<size_t>(end - 1))) ++end;
      KeepCells(kTotalsRow + static_cast<int>(r), column, end - column);
      column = end + 1;
    }
    rows[r].reset();
  }
}

// Row 5 (y 64 to 79, x 0 to 159) overlaps the top of the enlarged line's first characters,
// and the label is printed after the line, so it wins there.
void DrawLabel() {
  PoleDisplayState& d = Display();
  SetTextCursor(kLabelRow, 1);
  if (d.LineKind == 0) {
    PrintString(std::string(20, ' '), EndLine::Yes);
  } else if (d.LineKind == 1) {
    PrintString(FormatStringField(d.TextFormat, "DISCOUNT / REDUCTION"), EndLine::No);
  } else if (d.LineKind == 2) {
    PrintString(FormatStringField(d.TextFormat, "PRICE CHANGE"), EndLine::No);
  } else {
    return;
  }
  KeepCells(kLabelRow, 1, 20);
}

// False when a read failed (reported by the read); nothing read then is drawn.
bool DrawSaleLineOnChange() {
  PoleDisplayState& d = Display();
  if (!ReadRecord(kPoleFileNumber, 3)) return false;
  d.NewCounter = DecodeInt16(Field(19, 2));
  if (d.NewCounter == d.LastCounter && !d.FileSwitched) return true;
  if (!ReadRecord(kPoleFileNumber, 1)) return false;
  const std::string text1 = Field(1, 20);
  if (!ReadRecord(kPoleFileNumber, 2)) return false;
  d.LastCounter = d.NewCounter;
  d.FileSwitched = false;

  // A CR in a text sends the rest below the first row of the image, and so lower on the
  // screen, where the next line's band does not reach, and leaves part of the first row
  // transparent, where the line before would show through. The image starts transparent on
  // every redraw; when the old line or the new one is such a line, the area first gets back
  // what lies under any line: the backdrop, and the label and totals as last printed. A line
  // of one row covers the one before exactly, so it stays one stretched copy.
  SetDestImage(d.TextImage);
  ClearScreen(0);
  SetDrawColors(Green());
  SetTextCursor(1, 3);
  PrintString(FormatStringField(d.TextFormat, text1), EndLine::No);
  PrintString(FormatStringField(d.TextFormat, Field(1, 20)), EndLine::No);
  const bool belowFirstRow = GetTextCursorRow() > 1;
  SetDestImage(kScreenImage);
  if (d.SaleLineBelowFirstRow || belowFirstRow) {
    KeepNotedTotalsCells();
    PutImageRect(kSaleLineArea.first, d.LineUnderlay);
  }
  d.SaleLineBelowFirstRow = belowFirstRow;
  PutImageRect(kSaleLineArea, d.TextImage);

  const std::string kind = Field(16, 1);
  d.LineKind = kind.empty() ? 0.0f : static_cast<float>(static_cast<uint8_t>(kind[0]));
  DrawLabel();
  return true;
}

void RestoreCells(int row, int firstColumn, int cells) {
  if (cells <= 0) return;
  RestoreBackdrop(CellsOnRow(row, firstColumn, cells));
  NoteTotalsCells(row, firstColumn, cells);
}

// The cells a text of `length` characters printed from a column of row 11 takes on that row and
// on the next: a text that does not fit in what is left of the row is printed whole from
// column 1 of the next row.
struct AmountCells {
  int onRow = 0;
  int below = 0;
};
AmountCells CellsOf(int column, int length) {
  const int onRow = GetImageWidth(kScreenImage) / kCellWidth - column + 1;
  return length > onRow ? AmountCells{0, length} : AmountCells{length, 0};
}

// An amount too wide for its field is printed whole, past the field. So a print gives the cells
// that the field's previous amount took beyond its own back to the backdrop: no digit of an
// earlier amount stays. After the print, not before, so no frame shows the amount missing.
void PrintAmount(int field, int column, int32_t stored) {
  PoleDisplayState& d = Display();
  const long double value = static_cast<long double>(stored) / 100 * d.AmountScale;
  const std::string text = FormatExtendedField(d.AmountFormat, value);
  SetTextCursor(kTotalsRow, column);
  PrintString(text, EndLine::Yes);
  int& last = d.AmountLengths[field];
  const AmountCells before = CellsOf(column, last);
  const AmountCells now = CellsOf(column, static_cast<int>(text.size()));
  NoteTotalsCells(kTotalsRow, column, now.onRow);
  NoteTotalsCells(kTotalsRow + 1, 1, now.below);
  RestoreCells(kTotalsRow, column + now.onRow, before.onRow - now.onRow);
  RestoreCells(kTotalsRow + 1, 1 + now.below, before.below - now.below);
  last = static_cast<int>(text.size());
}

// False when the read failed (reported by the read).
bool DrawTotals() {
  PoleDisplayState& d = Display();
  if (!ReadRecord(kPoleFileNumber, 4)) return false;
  d.AmountScale = DecodeInt16(Field(1, 2));
  d.AmountFormat = d.AmountScale == 100 ? "##########" : "#######.##";
  if (Field(15, 1) != "1") return true;

  SetDrawColors(Purple());
  for (const auto& [column, caption] : kTotalsCaptions) {
    SetTextCursor(kTotalsRow, column);
    PrintString(caption, EndLine::Yes);
    NoteTotalsCells(kTotalsRow, column, static_cast<int>(caption.size()));
  }

  SetDrawColors(Green());
  PrintAmount(0, 17, DecodeInt32(Field(3, 4)));
  PrintAmount(1, 47, DecodeInt32(Field(7, 4)));
  PrintAmount(2, 86, DecodeInt32(Field(11, 4)));
  return true;
}

void DrawClock() {
  PoleDisplayState& d = Display();
  const std::string time = GetTimeString();
  const float hour = static_cast<float>(ParseNumber(time.substr(0, 2)));
  d.ClockHour = hour > 12 ? hour - 12 : hour;
  if (d.ClockHour == 0) d.ClockHour = 12;
  const std::string dateText = ' ' + GetDateString() + ' ';
  d.AmPm = hour > 11 ? " PM" : " AM";
  const std::string timeText =
      FormatSingleField("##", d.ClockHour) + time.substr(2, 6) + d.AmPm + " ";

  if (d.ClockFont == -1) {
    // Without the clock font the clock stays at its pixel places in the built-in font: column
    // 500 does not exist there, and a dialog on every pass would make the display unusable.
    SetDrawColors(White(), Grey());
    DrawStringAt(kDatePlace.x, kDatePlace.y, dateText);
    DrawStringAt(kTimePlace.x, kTimePlace.y, timeText);
  } else {
    SetImageFont(d.ClockFont);
    SetDrawColors(White(), Grey());
    SetTextCursor(10, kDatePlace.x + 1);
    PrintString(dateText, EndLine::Yes);
    SetTextCursor(10, kTimePlace.x + 1);
    PrintString(timeText, EndLine::No);
  }
  SetDrawColors(White(), Black());
  SetImageFont(kBuiltinFont);
}

}  // namespace

void SetUpPoleDisplay() {
  PoleDisplayState& d = Display();
  d.WindowsDir = "C:\\WINDOWS";
  d.ClockFontFile = d.WindowsDir + "\\Fonts\\cour.TTF";
  // The platform hands back the font it loaded at an earlier entry.
  d.ClockFont = LoadFontFile(d.ClockFontFile, kClockFontHeight);

  ClearScreen();
  ShowDisplayBackdrop();
  d.Backdrop = NewImage(GetImageWidth(kScreenImage), GetImageHeight(kScreenImage));
  PutImageRect({0, 0}, kScreenImage, d.Backdrop,
               {{0, 0}, {GetImageWidth(kScreenImage) - 1, GetImageHeight(kScreenImage) - 1}});
  d.LineUnderlay = NewImage(kSaleLineWidth, kSaleLineHeight);
  PutImageRect({0, 0}, kScreenImage, d.LineUnderlay, kSaleLineArea);
  SetTextCursor(1, 38);
  SetDrawColors(Yellow(), Grey());
  PrintString("Press <ESC> to exit to main menu", EndLine::Yes);

  d.TextImage = NewImage(350, 99);
  OpenPoleFile();
  DiscardTypedKeys();  // keys typed before the display began (an Esc among them) are not for it
  d.TextFormat = "\\" + std::string(18, ' ') + "\\";
}

bool DisplayPass() {
  PoleDisplayState& d = Display();
  d.KeyText = ReadKeyString();
  if (d.KeyText == "\x1b") {
    CloseFiles();
    return false;
  }
  CheckPoleFile();
  if (d.FileReadable && !(DrawSaleLineOnChange() && DrawTotals())) PoleFileFailed();
  DrawClock();
  return true;
}

Next RunPoleDisplay() {
  SetUpPoleDisplay();
  while (DisplayPass()) {
  }
  return Next::Start;
}
