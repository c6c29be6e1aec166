// What a window backend gets from the platform's core and what it must do, in one place: a
// new backend is written from this header and the public platform headers, nothing else.
// Backends: freeglut's (platform/window/, entered by RunWithWindow) and the headless one of
// tests and figures (headless_backend.cpp, RunHeadless).
//
// The program thread runs the program (app/ and menu/); it alone draws and reads the input
// queues. The backend's thread is its own (freeglut's: the main thread). The core never calls
// a backend except through the wake-up given to AttachWindowBackend and the error handler the
// backend installs: the backend drives, the core is driven.
//
// The core gives a backend:
// - the screen snapshot: a copy of the screen image and the rectangle changed since the last
//   take (TakeScreenSnapshot);
// - the program's window requests, queued in order, and a wake-up at each (AttachWindowBackend,
//   TakeWindowRequests);
// - the input feed: key presses and releases (KeyTranslator makes them from window events and
//   gives the releases of the keys still held when the keyboard focus goes), mouse positions
//   (FeedKeyPress, FeedKeyRelease, FeedMouse);
// - the wake-up of the program thread's yield point, and the end of the program
//   (WakeProgramThread, RequestProgramEnd).
//
// A backend must:
// - run the program thread: its entry point (window.h) calls the program on a thread, returns
//   the status of the ProgramEnded that unwound it (0 when it returned) and only after it ended;
// - present frames: on its own thread, 30 times a second or more, take the snapshot and show
//   what changed (stretched to the window in full screen), never waiting for the program;
// - carry out requests: after a wake-up, take the requests on its own thread and carry them out
//   in order; attach before the program starts, detach after it ended;
// - deliver input: feed keys and mouse messages as they arrive, mouse positions in screen image
//   pixels; when the window loses the keyboard (hidden, focus gone), release every held key;
// - report the window closed or lost: closed, RequestProgramEnd and keep serving (requests
//   dropped) until the program thread has unwound; a lost display connection may end the
//   process at once, as the program thread may be drawing;
// - optionally ask about errors: an error handler (errors.h) installed while the program runs,
//   called on the program thread, may block until answered, answers End once the window is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_translation.h"
#include "platform/types.h"
#include "platform/window.h"

// --- The screen snapshot ---

// The backend's copy of the screen image as last presented.
struct ScreenSnapshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
  uint64_t screenSerial = 0;     // which screen image it follows
  // What the last take that returned true changed: the whole image after a new size
  // (`resized`), else the tight rectangle of the pixels that differ, corners included.
  bool resized = false;
  Rect changed;
};
// Backend thread, at each frame: brings the copy up to date, comparing only the rows and
// columns written since the last take and copying only the pixels that differ. Blocks only on
// the screen's lock, which a drawing operation holds while it writes. False: nothing changed.
bool TakeScreenSnapshot(ScreenSnapshot& snapshot);

// --- Window requests ---

// Size: the screen image's new size, which the window takes (in window mode). Caption: the
// window's title. Icon: the program's own icon. Centre: centred on the desktop (in window
// mode). Mode: full screen stretched or window. Hide, Show. Pointer: the mouse pointer shown.
enum class WindowRequestKind { Size, Caption, Icon, Centre, Mode, Hide, Show, Pointer };

struct WindowRequest {
  WindowRequestKind kind = WindowRequestKind::Size;
  int width = 0;
  int height = 0;
  std::string caption;
  WindowMode mode = WindowMode::Window;
};

// Before the program starts: from now on requests are queued, and `wake` is called on the
// posting thread (the program thread) after each; `wake` must neither block nor call the core.
void AttachWindowBackend(std::function<void()> wake);
// After the program thread ended: stops the queueing and drops what is queued.
void DetachWindowBackend();
// Backend thread, after a wake-up: every request posted since the last take, in order.
std::vector<WindowRequest> TakeWindowRequests();

// --- Input ---

// Any thread, at each key press: the code into the key-event queue, the typed text (if any)
// into the typed-key buffer; counts as a press for the waits. Blocks only on the queues' lock.
void FeedKeyPress(KeyCode code, const std::string* typed);
// Any thread, at each key release: the code (either sign) into the key-event queue, negative.
void FeedKeyRelease(KeyCode code);
// Any thread, at each move or left-button change: position in pixels of the screen image,
// clamped here to the screen's size.
void FeedMouse(double x, double y, bool leftDown);

// --- The program thread's wake-up and end ---

// Any thread, for a window event that is not input: the program's next yield point returns at
// once instead of sleeping. Never blocks.
void WakeProgramThread();
// Any thread, when the window was closed (or the program must end otherwise): the program
// thread's next yield, wait or queue read throws ProgramEnded{0}. Never blocks.
void RequestProgramEnd();
// Any thread: whether the end was requested (an error dialog then answers End at once).
bool ProgramEndRequested();
