// The main screen: the reset at every arrival, the first page with its menu bar, the menu loop
// and the commands it dispatches to.
#include "app/main_screen.h"

#include <string>

#include "app/chat_page.h"
#include "app/pictures/pictures.h"
#include "app/program_state.h"
#include "app/settings.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "platform/files/files.h"
#include "platform/files/process.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace {

constexpr ItemId kFullScreen = 101;
constexpr ItemId kWindowMode = 102;
constexpr ItemId kExit = 103;
constexpr ItemId kDesktopShortcut = 201;
constexpr ItemId kSetNetworkPath = 202;
constexpr ItemId kCheckForUpdate = 203;
constexpr ItemId kChat = 301;
constexpr ItemId kAbout = 401;
constexpr ItemId kManual = 402;

// Builds the first page with its bar, leaving the window in window mode.
void BuildMainScreen() {
  ShowMousePointer();
  ClearProgramState();
  ClearScreen(PackRgb32(50, 100, 200));

  int16_t fontSize = 15;
  MenuSetFont("cour.ttf", fontSize);
  // The bar takes its width from the picture still on the screen.
  MenuInit();
  ShowFirstPage();

  if (CheckFileExists(kSettingsFile)) ReadPosPath();
  if (!CheckFileExists(Program.PosPath + kPosProgram)) {
    ItemId item = kFullScreen;
    int16_t disabled = 0;
    MenuSetEnabled(item, disabled);
    item = kWindowMode;
    MenuSetEnabled(item, disabled);
  }
  MenuShow();
  SetFullScreenMode(WindowMode::Window);
}

}  // namespace

void ClearProgramState() {
  MenuResetState();
  // Keys pressed on the screen that led here (the display and its Esc, a picture, a tool) are
  // not for the bar: only those pressed from now on reach it.
  DiscardKeyEvents();
  Program = ProgramState{};
  CloseFiles();
  FreeOffscreenImages();
}

Next Start() {
  BuildMainScreen();

  int16_t keys = -1;
  for (;;) {
    Program.MenuChoice = MenuPoll(keys);
    switch (Program.MenuChoice) {
      case kFullScreen:
        ShowMousePointer();
        SetFullScreenMode(WindowMode::FullScreenStretched);
        return Next::PoleDisplay;
      case kWindowMode:
        SetFullScreenMode(WindowMode::Window);
        return Next::PoleDisplay;
      case kExit:
        EndProgram();
      case kDesktopShortcut:
        return Next::MakeShortcut;
      case kSetNetworkPath:
        return Next::SetNetworkPath;
      case kCheckForUpdate:
        PrintString("Not Implemented yet", EndLine::Yes);
        break;
      case kChat:
        RunShellCommandHidden(std::string("start ") + ChatPageAddress);
        break;
      case kAbout:
        return Next::AboutBox;
      case kManual:
        OpenManual();
        break;
      default:
        break;
    }
  }
}

Next MakeShortcut() {
  RunShortcutTool();
  return Next::Start;
}

Next SetNetworkPath() {
  RunPathTool();
  return Next::Start;
}

void OpenManual() { RunShellCommand("start TallowinDisplay.docx, 1"); }
