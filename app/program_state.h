// The application's state: all of it is cleared by ClearProgramState at every arrival at Start.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "platform/base/types.h"

struct PoleDisplayState {
  std::string WindowsDir;
  std::string ClockFontFile;
  FontHandle ClockFont = 0;
  ImageHandle TextImage = 0;
  std::string TextFormat;
  std::string KeyText;
  float NewCounter = 0;
  float LastCounter = 0;
  float LineKind = 0;
  float AmountScale = 0;
  std::string AmountFormat;
  float ClockHour = 0;
  std::string AmPm;
  // POLE.DAT could not be opened or read: reopened about once a second, without a dialog.
  // While it reads, it is looked at as often for a new file under its name.
  bool FileReadable = false;
  double NextFileCheck = 0;
  std::string PoleFilePath;   // PosPath + "POLE.DAT", or "POLE.DAT" in the program's folder
  bool FileSwitched = false;  // another file came under the name: its line is drawn next
  ImageHandle Backdrop = 0;   // a copy of the backdrop, to put back what leftovers covered
  // The sale line's area with the label and totals as last printed and no line: put back
  // before a line that reached below its band, or the one after it, is drawn.
  ImageHandle LineUnderlay = 0;
  std::array<std::bitset<128>, 2>
      TotalsCellsToKeep;               // rows 11, 12: printed, not yet in the underlay
  bool SaleLineBelowFirstRow = false;  // the last sale line reached below its band
  int AmountLengths[3] = {};           // characters of the last net, tax and total printed
};

// The About picture's working values, kept with the program state.
struct AboutPictureState {
  std::string HexText;
  std::string ImageBytes;
  int32_t Position = 0;
  ImageHandle Image = 0;
};

struct ProgramState {
  std::string PosPath;  // network path prefix, first line of newtallow.ini
  ItemId MenuChoice = 0;
  PoleDisplayState Display;
  AboutPictureState About;
};

extern ProgramState Program;
