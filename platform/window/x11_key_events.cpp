// The record of the X server's key and focus events for the window: every such event is noted
// as Xlib reads it from the connection (so in arrival order, before freeglut sees it), and
// freeglut's callbacks take their own events out of the record in the same order. What is
// left over between two of them is what freeglut passed over.
#include "platform/window/x11_key_events.h"

#include <deque>
#include <initializer_list>
// The standard headers first: Xlibint.h defines macros that break them.
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Far more than arrive between two passes of the window loop; beyond it the oldest go.
constexpr std::size_t kMaxRecorded = 1024;

// The window thread's, once per process as the window is: no test reset touches it.
Display* display = nullptr;
Window window = 0;
WireToEvent originals[LASTEvent] = {};
std::deque<XEvent> recorded;

// Called by Xlib, with the connection locked, for each event it reads: no Xlib call here.
Bool Record(Display* d, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7f;
  const Bool keep = originals[type](d, event, wire);
  if (!keep || event->xany.window != window) return keep;
  // Focus moving into a child window stays with us (the window has none, but be exact).
  if (event->type == FocusOut && event->xfocus.detail == NotifyInferior) return keep;
  if (recorded.size() >= kMaxRecorded) recorded.pop_front();
  recorded.push_back(*event);
  return keep;
}

ServerKeyEvent Describe(XEvent event) {
  ServerKeyEvent d;
  if (event.type == FocusOut) {
    d.kind = ServerKeyEvent::Kind::FocusLost;
    return d;
  }
  d.kind = event.type == KeyPress ? ServerKeyEvent::Kind::Press : ServerKeyEvent::Kind::Release;
  // The same look-up freeglut makes, so the text is what its callback receives.
  char text[8];
  KeySym symbol = NoSymbol;
  const int length = XLookupString(&event.xkey, text, sizeof text, &symbol, nullptr);
  d.text = length > 0 ? static_cast<unsigned char>(text[0]) : -1;
  const KeySym plain =
      XkbKeycodeToKeysym(display, static_cast<::KeyCode>(event.xkey.keycode), 0, 0);
  d.letterKey = plain >= XK_a && plain <= XK_z;
  if (plain == XK_Caps_Lock) d.lock = ServerKeyEvent::Lock::CapsLock;
  if (plain == XK_Scroll_Lock) d.lock = ServerKeyEvent::Lock::ScrollLock;
  return d;
}

// Whether freeglut reports the event through this callback: a key that types goes to the
// character callback with its first byte, one that does not to the special-key callback; the
// lock keys never.
bool Fits(const ServerKeyEvent& d, bool press, bool special, int key) {
  const auto kind = press ? ServerKeyEvent::Kind::Press : ServerKeyEvent::Kind::Release;
  if (d.kind != kind || d.lock != ServerKeyEvent::Lock::NoLock) return false;
  return special ? d.text < 0 : d.text == key;
}

}  // namespace

void XWatchKeyEvents() {
  display = glXGetCurrentDisplay();
  window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0) return;
  // Xlib converts every core event itself, so there is always an original to chain to.
  for (const int type : {KeyPress, KeyRelease, FocusOut}) {
    originals[type] = XESetWireToEvent(display, type, Record);
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    XSelectInput(display, window, attributes.your_event_mask | FocusChangeMask);
  }
}

bool XTakeKeyEventFor(bool press, bool special, int key, std::vector<ServerKeyEvent>& passedOver,
                      ServerKeyEvent& match) {
  std::vector<ServerKeyEvent> described;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    described.push_back(Describe(recorded[i]));
    if (Fits(described.back(), press, special, key)) {
      match = described.back();
      described.pop_back();
      passedOver.insert(passedOver.end(), described.begin(), described.end());
      recorded.erase(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(i + 1));
      return true;
    }
  }
  return false;
}

void XTakeUnreportedKeyEvents(std::vector<ServerKeyEvent>& unreported) {
  if (display == nullptr || recorded.empty()) return;
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  for (const XEvent& event : recorded) unreported.push_back(Describe(event));
  recorded.clear();
}
