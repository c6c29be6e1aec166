// The window's exposures and destruction, noted as Xlib reads them, and the X errors: see
// x11_window_events.h.
#include "platform/window/x11_window_events.h"

#include <unistd.h>

#include <initializer_list>

#include "platform/window/x11_calls.h"
// The standard headers first: Xlibint.h defines macros that break them.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The window thread's, once per process as the window is: no test reset touches it.
enum class Watch { Making, Watching, Unwatched };
Watch watch = Watch::Making;
Window window = 0;
WireToEvent originals[LASTEvent] = {};
bool exposed = false;
bool destroyed = false;

// Called by Xlib, with the connection locked, for each such event it reads: no Xlib call here.
Bool Note(Display* d, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7f;
  const Bool keep = originals[type](d, event, wire);
  if (!keep || watch != Watch::Watching) return keep;
  if (event->type == Expose && event->xexpose.window == window) exposed = true;
  if (event->type == DestroyNotify && event->xdestroywindow.window == window) destroyed = true;
  return keep;
}

// A window that is gone: BadWindow or BadDrawable about it.
bool Gone(const XErrorEvent& error, unsigned long id) {
  return error.resourceid == id &&
         (error.error_code == BadWindow || error.error_code == BadDrawable);
}

// Called by Xlib about a request of the program's: no call here that talks to the server. The
// process ends without exit(), whose handlers (freeglut's, GLX's) may wait on a lock that the
// failed call holds.
int OnError(Display* display, XErrorEvent* error) {
  if (destroyed) return 0;
  if (watch == Watch::Watching && Gone(*error, window)) {
    // A request on the window sent before the loop heard of its destruction.
    destroyed = true;
    return 0;
  }
  if (watch == Watch::Making) {
    // The only window the program makes is the one being made; freeglut would wait for ever
    // for its mapping, and nothing of the program has run yet: end here.
    const unsigned long ours = display->resource_base;
    const unsigned long base = error->resourceid & ~display->resource_mask;
    if (base == ours && Gone(*error, error->resourceid)) {
      XSayWindowDestroyed();
      _exit(1);
    }
  }
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  XSayLine("X error %s (request %d.%d, resource 0x%lx)", text, error->request_code,
           error->minor_code, error->resourceid);
  _exit(1);
}

}  // namespace

void XCatchWindowErrors() { XSetErrorHandler(OnError); }

void XWatchWindowEvents() {
  Display* display = glXGetCurrentDisplay();
  window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0) {
    watch = Watch::Unwatched;
    return;
  }
  // Xlib converts every core event itself, so there is always an original to chain to; freeglut
  // selects exposures and StructureNotifyMask on its windows, so both events come.
  for (const int type : {Expose, DestroyNotify}) {
    originals[type] = XESetWireToEvent(display, type, Note);
  }
  watch = Watch::Watching;
  // A round trip: a destruction before it fails it, one after it comes through the hook.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) destroyed = true;
}

void XSayWindowDestroyed() { XSayLine("its window was destroyed"); }

bool XTakeExposure() {
  const bool was = exposed;
  exposed = false;
  return was;
}

bool XWindowDestroyed() { return destroyed; }

void XUnwatchWindow() {
  if (!destroyed) watch = Watch::Unwatched;
}
