// Between the files of the freeglut window backend only (its dealings with the core are in
// window_backend.h). Everything here runs on the main thread (the window thread) unless it says
// otherwise.
#pragma once

#include <string>

#include "platform/base/errors.h"
#include "platform/window/window.h"

// The window's own state.
struct GlutWindow {
  int id = 0;       // freeglut's window number; 0 once the window is gone
  int width = 800;  // the window's size as last reshaped
  int height = 600;
  int imageWidth = 800;  // the screen image's size (as last notified)
  int imageHeight = 600;
  int presentedWidth = 0;  // the size of the image on show (0: nothing yet)
  int presentedHeight = 0;
  WindowMode mode = WindowMode::Window;
  bool hidden = false;
  bool closed = false;
};
GlutWindow& TheWindow();

// Presentation: texture, frame timer, display and reshape callbacks.
void InstallPresentation();
unsigned long long PresentedFrameCount();  // any thread

// Window requests from the program thread, carried out here.
void ServeWindowRequests();
void CentreWindow();

// The program's icon on the window (through the X window system).
void ApplyWindowIcon();

// Keyboard and mouse callbacks, and the end of a batch of events.
void InstallInputCallbacks();
void MakeKeyRepeatDetectable();
void WatchServerKeyEvents();  // what freeglut loses of the keyboard, from the X server
void ServeUnreportedKeys();   // after freeglut's events: the keys it did not report
void LoseKeyboard();          // the window lost the keyboard: keys held forgotten, loss fed

// Screen image pixels for a window position (the window's scaling taken out).
void WindowToImage(int x, int y, double& imageX, double& imageY);

// The error dialog: an error handler for the program thread, and the window side of it.
ErrorAnswer AskInErrorDialog(const PlatformError& error);  // program thread
bool ErrorDialogShown();
void DrawErrorDialog();
void ErrorDialogFrameShown();  // after each whole frame: notes when the dialog was first seen
// A press answers only when it came after the dialog was seen (pressedAt: x11_key_events.h).
void ErrorDialogKey(int key, bool special, unsigned long long pressedAt);
void ErrorDialogClick(int x, int y, unsigned long long pressedAt);
void ServeErrorDialog();   // shows a pending dialog
void CancelErrorDialog();  // the window is gone: the dialog answers End

// Wakes the main loop (any thread).
void WakeWindowLoop();

// The X window system's window of the program (0 when there is none); any thread.
unsigned long WindowSystemId();
