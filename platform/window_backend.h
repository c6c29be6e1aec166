// What a window backend gets from the platform's core and what it must do: a new backend is
// written from this header and the public platform headers alone. Backends: freeglut's
// (platform/window/, RunWithWindow) and the tests' headless one (headless_backend.cpp).
// The program thread runs app/ and menu/ and alone draws and reads the input queues; the
// backend thread is the backend's own (freeglut's: the main thread). The core calls a backend
// only through the wake-up given to AttachWindowBackend and an error handler it installs.
//
// The core gives (declared below, each with its thread and what it may wait for):
// - the screen snapshot, with the rectangle changed since the last take (TakeScreenSnapshot);
// - the program's window requests, in order, and a wake-up at each post (TakeWindowRequests);
// - the input feed: keys, mouse, and the loss of the keyboard (Feed*, KeyTranslator's
//   ForgetHeldKeys);
// - the yield point's wake-up and the end of the program (WakeProgramThread, RequestProgramEnd).
//
// A backend must:
// - run the program thread: its entry point (window.h) runs the program on a thread of its own
//   (headless: the caller's), and once it ended returns its ProgramEnded status (0 if it returned);
// - present frames, if it has a window: backend thread, 30 a second or more, show what the
//   snapshot says changed; waits on nothing but the screen's lock;
// - carry out requests: backend thread, after each wake-up, in order; attach before the program
//   starts, detach after it ended;
// - deliver input: any thread, as it arrives, positions in screen image pixels; when the window
//   loses the keyboard (hidden, focus gone) with keys held, forget them and feed the loss;
// - report the window closed or lost: RequestProgramEnd, then serve (dropping requests) until
//   the program thread has unwound; a lost display connection may end the process at once;
// - and, to ask about errors, install an error handler (errors.h) while the program runs: it
//   runs on the program thread, may block until answered, answers End once the window is gone.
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
// posting thread (the program thread) after each: `wake` must not block, the program waits.
void AttachWindowBackend(std::function<void()> wake);
// After the program thread ended: stops the queueing and drops what is queued.
void DetachWindowBackend();
// Backend thread, after a wake-up: every request posted since the last take, in order.
std::vector<WindowRequest> TakeWindowRequests();

// --- Input ---

// KeyTranslator (key_translation.h) makes key codes and typed text of freeglut-style key events
// and forgets the keys still held when the keyboard goes.

// Any thread, at each key press: the code into the key-event queue, the typed text (if any)
// into the typed-key buffer; counts as a press for the waits. Waits only for the queues' lock.
void FeedKeyPress(KeyCode code, const std::string* typed);
// Any thread, at each key release: the code (either sign) into the key-event queue, negative.
void FeedKeyRelease(KeyCode code);
// Any thread, when the window loses the keyboard (hidden, focus gone) with keys held:
// kKeyboardLost into the key-event queue, in place of releases that the window never gets.
void FeedKeyboardLost();
// Any thread, at each move or left-button change: position in pixels of the screen image,
// clamped here to the screen's size.
void FeedMouse(double x, double y, bool leftDown);

// --- The program thread's wake-up and end ---

// Any thread, for a window event that is not input: the program's next yield point returns at
// once instead of sleeping. Waits only for the queues' lock.
void WakeProgramThread();
// Any thread, when the window was closed (or the program must end otherwise): the program
// thread's next yield, wait or queue read throws ProgramEnded{0}. Waits only for the queues' lock.
void RequestProgramEnd();
// Any thread: whether the end was requested (an error dialog then answers End at once).
bool ProgramEndRequested();
