// A test program on the real window: draws a known picture and logs every key code, typed key
// and mouse message it receives to the file named by its first argument. Keys drive it:
// F2 full screen, F3 window mode, F5 raises error 53 (the dialog), F6 waits for a key, F7 keeps
// changing the screen (so that a frame is always due), F8 hides the window until the file
// named by the second argument exists, F12 ends.
#include <cstdio>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/files/files.h"
#include "platform/images/graphics.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

namespace {

std::FILE* logFile = nullptr;
std::string showFile;

void Log(const std::string& line) {
  std::fprintf(logFile, "%s\n", line.c_str());
  std::fflush(logFile);
}

std::string Hex(const std::string& bytes) {
  std::string text;
  char part[4];
  for (const unsigned char c : bytes) {
    std::snprintf(part, sizeof part, "%s%02X", text.empty() ? "" : " ", c);
    text += part;
  }
  return text;
}

void DrawKnownPicture() {
  ClearScreen(MapRgbToColor(50, 100, 200));
  DrawLineOrBox({0, 0}, {99, 99}, MapRgbToColor(255, 0, 0), LineKind::FilledBox);
  DrawLineOrBox({700, 500}, {799, 599}, MapRgbToColor(0, 255, 0), LineKind::FilledBox);
  DrawLineOrBox({300, 250}, {499, 349}, MapRgbToColor(255, 255, 0), LineKind::Box);
}

void Probe() {
  SetWindowCaption("input probe");
  SetWindowIcon();
  SetScreenMode(NewImage(800, 600));
  MoveProgramWindow();
  ShowMousePointer();
  DrawKnownPicture();
  Log("ready");
  bool animate = false;
  int frame = 0;
  for (;;) {
    for (KeyCode code = NextKeyEvent(); code != 0; code = NextKeyEvent()) {
      Log("key " + std::to_string(code));
      if (code == kKeyF1 + 256) {
        SetFullScreenMode(WindowMode::FullScreenStretched);
        Log("fullscreen");
      } else if (code == kKeyF1 + 512) {
        SetFullScreenMode(WindowMode::Window);
        Log("window");
      } else if (code == kKeyF1 + 4 * 256) {
        RaiseError(kErrFileNotFound);
        Log("continued");
      } else if (code == kKeyF1 + 5 * 256) {
        Log("waiting");
        WaitForKeyOrTime();
        Log("waited");
      } else if (code == kKeyF1 + 6 * 256) {
        animate = true;
        Log("animating");
      } else if (code == kKeyF1 + 7 * 256) {
        HideProgramWindow();
        Log("hidden");
        while (CheckFileExists(showFile) == 0) DelaySeconds(0.01);
        ShowProgramWindow();
        Log("shown");
      } else if (code == kKeyF12) {
        Log("ending");
        EndProgram();
      }
    }
    for (std::string typed = ReadKeyString(); !typed.empty(); typed = ReadKeyString()) {
      Log("typed " + Hex(typed));
    }
    while (NextMouseMessage() != 0) {
      char line[80];
      std::snprintf(line, sizeof line, "mouse %.0f %.0f %d", GetMouseX(), GetMouseY(),
                    GetMouseButton(1));
      Log(line);
    }
    if (animate) {
      frame = (frame + 1) % 200;
      DrawLineOrBox({300 + frame, 250}, {300 + frame, 349}, MapRgbToColor(frame, 0, 0),
                    LineKind::Line);
    }
    DelaySeconds(0.002);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: input_probe LOGFILE SHOWFILE\n");
    return 2;
  }
  showFile = argv[2];
  logFile = std::fopen(argv[1], "w");
  if (logFile == nullptr) return 2;
  const int status = RunWithWindow(Probe, argc, argv);
  Log("status " + std::to_string(status));
  std::fclose(logFile);
  return status;
}
