// Showing the embedded pictures: each is written to a file of a fixed name, loaded, made the
// screen, and its file deleted at the moment its routine gives.
#include "app/pictures/pictures.h"

#include <string>

#include "app/pictures/picture_data.h"
#include "app/program_state.h"
#include "app/settings.h"
#include "platform/base/clock.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace {

using PictureWorkingValues = AboutPictureState;

constexpr const char* kWelcomeFile = "splash_WELCOME480.PNG";
constexpr const char* kDisclaimerFile = "splash_DISCLAIM480.PNG";
constexpr const char* kSecondDisclaimerFile = "splash_disclaim2.png";
constexpr const char* kInvalidPathFile = "splash_Invalid.png";
constexpr const char* kFirstPageFile = "splash_FIRSTPAGE480.PNG";
constexpr const char* kDisplayBackdropFile = "splash_splash1280x1024.png";
constexpr const char* kAboutFile = "splash_about.png";

// The notice shows at most this many characters of the path, then "...".
constexpr std::size_t kShownPathLength = 35;

void Unpack(const std::string& fileName, std::string_view hexText, PictureWorkingValues& values) {
  values.HexText = std::string(hexText);
  const auto byteCount = static_cast<int32_t>(values.HexText.size() / 2);
  values.ImageBytes.assign(static_cast<std::size_t>(byteCount), ' ');
  for (values.Position = 1; values.Position <= byteCount; ++values.Position) {
    const auto at = static_cast<std::size_t>(2 * values.Position - 2);
    const auto value = static_cast<int>(ParseNumber("&H" + values.HexText.substr(at, 2)));
    values.ImageBytes[at / 2] = static_cast<char>(value & 0xFF);
  }

  OpenFileNumbered(fileName, FileAccess::Binary, 1);
  WriteStringToFile(1, values.ImageBytes);
  CloseFiles(1);
  values.Image = LoadImageFile(fileName);
  SetScreenMode(values.Image);
}

}  // namespace

void UnpackPicture(const std::string& fileName, std::string_view hexText) {
  PictureWorkingValues values;
  Unpack(fileName, hexText, values);
}

void ShowWelcome() {
  UnpackPicture(kWelcomeFile, kWelcomePictureHex);
  DeleteMatchingFiles(kWelcomeFile);
  WaitForKeyOrTime();
}

void ShowDisclaimer() {
  UnpackPicture(kDisclaimerFile, kDisclaimerPictureHex);
  DeleteMatchingFiles(kDisclaimerFile);
  WaitForKeyOrTime();
  // A first run: neither the settings file nor the point-of-sale program is here.
  if (!CheckFileExists(kSettingsFile)) {
    if (!CheckFileExists(kPosProgram)) ShowSecondDisclaimer();
  }
}

void ShowSecondDisclaimer() {
  UnpackPicture(kSecondDisclaimerFile, kSecondDisclaimerPictureHex);
  DelaySeconds(5.0);
  DeleteMatchingFiles(kSecondDisclaimerFile);
}

void ShowInvalidPathNotice(const std::string& path) {
  UnpackPicture(kInvalidPathFile, kInvalidPathPictureHex);
  const std::string shown =
      path.size() > kShownPathLength ? path.substr(0, kShownPathLength) + "..." : path;
  // Row 9, column 50 is pixel (392, 128): the grey field of the picture.
  SetTextCursor(9, 50);
  SetDrawColors(MapRgbToColor(255, 165, 0), MapRgbToColor(88, 88, 88));
  PrintString(shown, EndLine::Yes);
  WaitForKeyOrTime();
  DeleteMatchingFiles(kInvalidPathFile);

  RunPathTool();
}

void ShowFirstPage() {
  UnpackPicture(kFirstPageFile, kFirstPagePictureHex);
  DeleteMatchingFiles(kFirstPageFile);
}

void ShowDisplayBackdrop() {
  UnpackPicture(kDisplayBackdropFile, kDisplayBackdropPictureHex);
  DeleteMatchingFiles(kDisplayBackdropFile);
}

Next AboutBox() {
  // The About picture keeps its working values with the program state, cleared at Start.
  Unpack(kAboutFile, kAboutPictureHex, Program.About);
  DeleteMatchingFiles(kAboutFile);
  WaitForKeyOrTime();
  return Next::Start;
}
