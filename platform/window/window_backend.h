// What a window backend gets from the platform's core and what it must do: a new backend is
// written from this header and the public platform headers alone. Backends, beside this
// header: freeglut's (RunWithWindow) and the tests' headless one (headless_backend.cpp).
// The program thread runs app/ and menu/ and alone draws and reads the input queues; the
// backend thread is the backend's own (freeglut's: the main thread). The core calls a backend
// only through the wake-up given to AttachWindowBackend and an error handler it installs.
//
// The core gives (declared below or in the headers named, each with its thread and what it may
// wait for):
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

#include "platform/base/types.h"
#include "platform/images/screen_snapshot.h"
#include "platform/input/input_feed.h"
#include "platform/input/key_translation.h"
#include "platform/window/window.h"

// --- The screen snapshot ---

// ScreenSnapshot and TakeScreenSnapshot (images/screen_snapshot.h): the backend's copy of the
// screen image, taken at each frame on the backend thread.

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

// FeedKeyPress, FeedKeyRelease and FeedMouse (input/input_feed.h) put keys and mouse into the
// program thread's queues, from any thread.

// --- The program thread's wake-up and end ---

// WakeProgramThread, RequestProgramEnd and ProgramEndRequested (input/input_feed.h), from any
// thread: the next yield point returns at once; the program thread unwinds; whether it must.
