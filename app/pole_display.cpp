// The pole display: set-up on every entry (clock font, backdrop, hint, sale-line image,
// POLE.DAT), then one pass after another that redraws the sale line on a counter change, the
// totals while the file asks for them, and the clock, until Esc.
#include "app/pole_display.h"

#include <cstdint>
#include <string>

#include "app/pictures/pictures.h"
#include "app/program_state.h"
#include "app/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

constexpr int kPoleFileNumber = 1;
constexpr int kRecordLength = 20;
constexpr int kClockFontHeight = 40;
// A POLE.DAT that could not be opened is tried again this often.
constexpr double kReopenSeconds = 1.0;

constexpr Rect kSaleLineArea{{70, 70}, {700, 280}};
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
  // quietly instead of failing every record read. Asked before the open, not after it: the
  // folder may come back while the dialog waits for its answer.
  d.FileOpen = FileCanBeOpened(d.PoleFilePath);
  OpenFileNumbered(d.PoleFilePath, FileAccess::Random, kPoleFileNumber, kRecordLength);
  d.NextOpenAttempt = MonotonicSeconds() + kReopenSeconds;
}

// The network folder may come back, or access be granted, while the display runs.
void RetryOpenPoleFile() {
  PoleDisplayState& d = Display();
  const double now = MonotonicSeconds();
  if (now < d.NextOpenAttempt) return;
  d.NextOpenAttempt = now + kReopenSeconds;
  if (!FileCanBeOpened(d.PoleFilePath)) return;
  CloseFiles(kPoleFileNumber);
  OpenFileNumbered(d.PoleFilePath, FileAccess::Random, kPoleFileNumber, kRecordLength);
  d.FileOpen = true;
}

// Row 5 (y 64 to 79, x 0 to 159) overlaps the top of the enlarged line's first characters,
// and the label is printed after the line, so it wins there.
void DrawLabel() {
  PoleDisplayState& d = Display();
  SetTextCursor(5, 1);
  if (d.LineKind == 0) {
    PrintString(std::string(20, ' '), EndLine::Yes);
  } else if (d.LineKind == 1) {
    PrintString(FormatStringField(d.TextFormat, "DISCOUNT / REDUCTION"), EndLine::No);
  } else if (d.LineKind == 2) {
    PrintString(FormatStringField(d.TextFormat, "PRICE CHANGE"), EndLine::No);
  }
}

void DrawSaleLineOnChange() {
  PoleDisplayState& d = Display();
  ReadRecord(kPoleFileNumber, 3);
  d.NewCounter = DecodeInt16(Field(19, 2));
  if (d.NewCounter == d.LastCounter) return;
  d.LastCounter = d.NewCounter;

  SetDestImage(d.TextImage);
  SetDrawColors(Green());
  ReadRecord(kPoleFileNumber, 1);
  SetTextCursor(1, 3);
  PrintString(FormatStringField(d.TextFormat, Field(1, 20)), EndLine::No);
  ReadRecord(kPoleFileNumber, 2);
  PrintString(FormatStringField(d.TextFormat, Field(1, 20)), EndLine::No);
  SetDestImage(kScreenImage);
  PutImageRect(kSaleLineArea, d.TextImage);

  const std::string kind = Field(16, 1);
  d.LineKind = kind.empty() ? 0.0f : static_cast<float>(static_cast<uint8_t>(kind[0]));
  DrawLabel();
}

void PrintAmount(int column, int32_t stored) {
  PoleDisplayState& d = Display();
  const long double value = static_cast<long double>(stored) / 100 * d.AmountScale;
  SetTextCursor(11, column);
  PrintString(FormatExtendedField(d.AmountFormat, value), EndLine::Yes);
}

void DrawTotals() {
  PoleDisplayState& d = Display();
  ReadRecord(kPoleFileNumber, 4);
  d.AmountScale = DecodeInt16(Field(1, 2));
  d.AmountFormat = d.AmountScale == 100 ? "##########" : "#######.##";
  if (Field(15, 1) != "1") return;

  SetDrawColors(Purple());
  SetTextCursor(11, 6);
  PrintString("  NET SALES", EndLine::Yes);
  SetTextCursor(11, 36);
  PrintString("        TAX", EndLine::Yes);
  SetTextCursor(11, 75);
  PrintString("TOTAL SALES", EndLine::Yes);

  SetDrawColors(Green());
  PrintAmount(17, DecodeInt32(Field(3, 4)));
  PrintAmount(47, DecodeInt32(Field(7, 4)));
  PrintAmount(86, DecodeInt32(Field(11, 4)));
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
  SetTextCursor(1, 38);
  SetDrawColors(Yellow(), Grey());
  PrintString("Press <ESC> to exit to main menu", EndLine::Yes);

  d.TextImage = NewImage(350, 99);
  OpenPoleFile();
  ReadKeyString();  // one key left over from before the display is dropped
  d.TextFormat = "\\" + std::string(18, ' ') + "\\";
}

bool DisplayPass() {
  PoleDisplayState& d = Display();
  d.KeyText = ReadKeyString();
  if (d.KeyText == "\x1b") {
    CloseFiles();
    return false;
  }
  if (!d.FileOpen) RetryOpenPoleFile();
  if (d.FileOpen) {
    DrawSaleLineOnChange();
    DrawTotals();
  }
  DrawClock();
  return true;
}

Next RunPoleDisplay() {
  SetUpPoleDisplay();
  while (DisplayPass()) {
  }
  return Next::Start;
}
