// Exposures noted as Xlib reads them from the connection, before freeglut handles them: see
// x11_exposures.h.
#include "platform/window/x11_exposures.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The window thread's, once per process as the window is: no test reset touches it.
Window window = 0;
WireToEvent original = nullptr;
bool exposed = false;

// Called by Xlib, with the connection locked, for each exposure it reads: no Xlib call here.
Bool Note(Display* d, XEvent* event, xEvent* wire) {
  const Bool keep = original(d, event, wire);
  if (keep && event->xany.window == window) exposed = true;
  return keep;
}

}  // namespace

void XWatchExposures() {
  Display* display = glXGetCurrentDisplay();
  window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0 || original != nullptr) return;
  // Xlib converts every core event itself, so there is always an original to chain to.
  original = XESetWireToEvent(display, Expose, Note);
}

bool XTakeExposure() {
  const bool was = exposed;
  exposed = false;
  return was;
}
