// The window's exposures and destruction, noted as Xlib reads them: see x11_window_events.h.
#include "platform/window/x11_window_events.h"

#include <initializer_list>
// The standard headers first: Xlibint.h defines macros that break them.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The window thread's, once per process as the window is: no test reset touches it.
Window window = 0;
WireToEvent originals[LASTEvent] = {};
XErrorHandler originalErrorHandler = nullptr;
bool exposed = false;
bool destroyed = false;

// Called by Xlib, with the connection locked, for each such event it reads: no Xlib call here.
Bool Note(Display* d, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7f;
  const Bool keep = originals[type](d, event, wire);
  if (!keep || window == 0) return keep;
  if (event->type == Expose && event->xexpose.window == window) exposed = true;
  if (event->type == DestroyNotify && event->xdestroywindow.window == window) destroyed = true;
  return keep;
}

// Requests on the window sent before the loop noticed it gone, and freeglut's own
// XDestroyWindow at exit, fail; the errors arrive after the DestroyNotify. Every other error
// goes to the handler there was (Xlib's: a message and the end of the process).
int IgnoreErrorsOnDestroyedWindow(Display* display, XErrorEvent* error) {
  if (destroyed && error->resourceid == window) return 0;
  return originalErrorHandler(display, error);
}

}  // namespace

void XWatchWindowEvents() {
  Display* display = glXGetCurrentDisplay();
  window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0) return;
  // Xlib converts every core event itself, so there is always an original to chain to; freeglut
  // selects exposures and StructureNotifyMask on its windows, so both events come.
  for (const int type : {Expose, DestroyNotify}) {
    originals[type] = XESetWireToEvent(display, type, Note);
  }
  originalErrorHandler = XSetErrorHandler(IgnoreErrorsOnDestroyedWindow);
}

bool XTakeExposure() {
  const bool was = exposed;
  exposed = false;
  return was;
}

bool XWindowDestroyed() { return destroyed; }

void XUnwatchWindow() {
  if (!destroyed) window = 0;
}
