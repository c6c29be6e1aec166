// What the X server says of the window that freeglut does not pass on: an exposure (freeglut
// only redraws, which the presenter cannot tell from a frame of its own) and the window's
// destruction by another client (freeglut passes it over). Both are noted as Xlib reads them
// from the connection, before freeglut handles them. Window thread only.
#pragma once

// Starts watching the current GL context's window. Once another client destroyed it, X errors
// about that window are ignored: the window thread may still have sent requests on it, and
// freeglut destroys it again at exit.
void XWatchWindowEvents();

// Whether an exposure was read from the connection since the last call.
bool XTakeExposure();

// Whether another client destroyed the window.
bool XWindowDestroyed();

// The program destroys the window itself: that is no destruction to report, and errors about
// the window are reported as before.
void XUnwatchWindow();
