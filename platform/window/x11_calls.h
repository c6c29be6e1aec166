// The few X window system calls of the window backend, kept in one file of their own: X11's
// names (KeyCode, Window) clash with ours. They act on the current GL context's window.
#pragma once

#include <cstddef>

int XConnectionFd();    // -1 without a display
bool XEventsPending();  // events read from the connection but not handled yet
unsigned long XCurrentWindowId();
void XSetWindowIconPixels(const unsigned long* data, std::size_t count);  // _NET_WM_ICON
void XMakeKeyRepeatDetectable();

// A lost connection to the X server ends the process at once with one line and status 1: the
// program thread may be drawing, so nothing may be torn down under it.
void XEndProgramOnConnectionLoss();

// One line on standard error after the program's name and ": ", written at once and without
// allocating: for the X library's handlers, after which the process ends.
void XSayLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether a window manager runs that can make a window full screen (_NET_WM_STATE_FULLSCREEN).
bool XWindowManagerDoesFullScreen();

// For figures: sends a key event (by keysym) to a window over a connection of the calling
// thread's own, as the X server would deliver it. False when it could not be sent.
bool XSendKeyToWindow(unsigned long window, unsigned long keysym, bool press);
