// Start-up (window, tool checks, welcome and disclaimer, the network path) and the dispatcher
// that passes control between the application's parts.
#include "app/application.h"

#include <string>

#include "app/main_screen.h"
#include "app/pictures/pictures.h"
#include "app/pole_display.h"
#include "app/program_state.h"
#include "app/settings.h"
#include "platform/files/files.h"
#include "platform/files/process.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace {

// The program ends after saying which set-up tool is missing.
[[noreturn]] void EndForMissingTool(const char* message) {
  PrintString(message, EndLine::Yes);
  WaitForKeyOrTime(10);
  EndProgram();
}

}  // namespace

Next StartUp() {
  SetWindowCaption("Tallowin A Customer Pole Display For ZELPA" + std::string(30, ' ') +
                   "Version 2.10");
  SetWindowIcon();
  SetScreenMode(NewImage(800, 600));
  MoveProgramWindow();

  if (!CheckFileExists(kPathTool)) EndForMissingTool("sharedir.exe is missing");
  if (!CheckFileExists(kShortcutTool)) EndForMissingTool("the file qlnk.exe is missing");

  ShowWelcome();
  ShowDisclaimer();

  // The network path: the point-of-sale program here, no settings yet, or a configured folder.
  if (CheckFileExists(kPosProgram)) {
    RunShellCommandHidden(std::string("Del ") + kSettingsFile);
    return Next::Start;
  }
  if (!CheckFileExists(kSettingsFile)) return Next::SetNetworkPath;
  ReadPosPath();
  if (!CheckFileExists(Program.PosPath + kPosProgram)) ShowInvalidPathNotice(Program.PosPath);
  return Next::Start;
}

Next RunPart(Next where) {
  switch (where) {
    case Next::Start:
      return Start();
    case Next::SetNetworkPath:
      return SetNetworkPath();
    case Next::MakeShortcut:
      return MakeShortcut();
    case Next::PoleDisplay:
      return RunPoleDisplay();
    case Next::AboutBox:
      return AboutBox();
  }
  return Next::Start;
}

void RunApplication() {
  Next next = StartUp();
  for (;;) next = RunPart(next);
}
