// The settings file newtallow.ini (its first line is the network path) and the marker file
// that tells the suite's set-up tools they were started from here, and running those tools.
#include "app/settings.h"

#include "app/program_state.h"
#include "platform/files/files.h"
#include "platform/files/process.h"
#include "platform/window/window.h"

void ReadPosPath() {
  OpenFileByModeLetter("I", 9, kSettingsFile);
  ReadLineFromFile(9, Program.PosPath);
  CloseFiles(9);
}

void CreateMarker() {
  OpenFileNumbered(kMarkerFile, FileAccess::Random, 1);
  CloseFiles(1);
}

namespace {

void RunSetupTool(const char* tool, bool hideWindow) {
  CreateMarker();
  if (hideWindow) HideProgramWindow();
  RunShellCommand(tool);
  DeleteMatchingFiles(kMarkerFile);
  if (hideWindow) ShowProgramWindow();
}

}  // namespace

void RunPathTool() { RunSetupTool(kPathTool, true); }

void RunShortcutTool() { RunSetupTool(kShortcutTool, false); }
