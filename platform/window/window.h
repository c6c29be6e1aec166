// The program's window and the program itself: the image it shows, title, icon, centring, full
// screen, hiding, ending, and the two ways of running the program (real window or headless).
#pragma once

#include <functional>
#include <string>

#include "platform/base/types.h"

// The image becomes the screen and the drawing target; the window takes its size.
void SetScreenMode(ImageHandle image, SourceLine where = SourceLine::current());

void SetWindowCaption(const std::string& caption);
void SetWindowIcon();      // the program's own embedded icon
void MoveProgramWindow();  // centred on the desktop

enum class WindowMode { Window, FullScreenStretched };
void SetFullScreenMode(WindowMode mode);

void HideProgramWindow();
void ShowProgramWindow();

// Ends the program: unwinds the program thread (throws ProgramEnded{0}).
[[noreturn]] void EndProgram();

// Makes the program's folder current, opens the window on the main thread, runs `program` on
// the program thread, and returns the exit status when the program ends or the window closes.
int RunWithWindow(const std::function<void()>& program, int argc, char** argv);

// The same without a window, on the calling thread (tests and headless figures).
int RunHeadless(const std::function<void()>& program);
