// What the X server says of the window that freeglut does not pass on: an exposure (freeglut
// only redraws, which the presenter cannot tell from a frame of its own) and the window's
// destruction by another client (freeglut passes it over). Both are noted as Xlib reads them
// from the connection, before freeglut handles them. X errors are judged here too, from before
// the window is made, so that none ends the process inside Xlib. Window thread only.
#pragma once

// Before the window is made: from here X errors end the process at once with one line and
// status 1 (Xlib's own exit may wait for ever on a lock that the failed call holds). One saying
// that the window being made is gone ends it as a destroyed window does: freeglut would wait for
// ever for the window to be mapped.
void XCatchWindowErrors();

// Starts watching the current GL context's window, once it is made. From then on errors about
// the window mean its destruction, and once it is destroyed every error is ignored: requests on
// it may have been sent before the loop heard of it, and the program is ending.
void XWatchWindowEvents();

// The line that says another client destroyed the window (any thread, no allocation).
void XSayWindowDestroyed();

// Whether an exposure was read from the connection since the last call.
bool XTakeExposure();

// Whether another client destroyed the window.
bool XWindowDestroyed();

// The program destroys the window itself: that is no destruction to report.
void XUnwatchWindow();
