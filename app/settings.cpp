// The settings file newtallow.ini (its first line is the network path) and the marker file
// that tells the suite's set-up tools they were started from here.
#include "app/settings.h"

#include "app/program_state.h"
#include "platform/files.h"

void ReadPosPath() {
  OpenFileByModeLetter("I", 9, kSettingsFile);
  ReadLineFromFile(9, Program.PosPath);
  CloseFiles(9);
}

void CreateMarker() {
  OpenFileNumbered(kMarkerFile, FileAccess::Random, 1);
  CloseFiles(1);
}
