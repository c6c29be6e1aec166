// The record of the X server's key and focus events for the window: every such event is noted
// as Xlib reads it from the connection (so in arrival order, before freeglut sees it), and
// freeglut's callbacks take their own events out of the record in the same order. What is
// left over between two of them is what freeglut passed over. Left-button presses are only
// numbered: as core events, or as XInput2 ones where freeglut asked for those (it then makes
// the core event itself, which Xlib never reads). The server's list of keys held, sent when the
// window gets the keyboard or the pointer, tells of keys that went down elsewhere.
#include "platform/window/x11_key_events.h"

#include <deque>
#include <initializer_list>
// The standard headers first: Xlibint.h defines macros that break them.
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
using WireToCookie = Bool (*)(Display*, XGenericEventCookie*, xEvent*);

// Far more than arrive between two passes of the window loop; beyond it the oldest go.
constexpr std::size_t kMaxRecorded = 1024;

// The window thread's, once per process as the window is: no test reset touches it.
Display* display = nullptr;
Window window = 0;
WireToEvent originals[LASTEvent] = {};
WireToCookie originalCookie = nullptr;  // XInput's
struct Recorded {
  XEvent event;
  unsigned long long pressedAt;
};
std::deque<Recorded> recorded;
std::deque<unsigned long long> leftPresses;
unsigned long long eventsRead = 0;
// By key code: whether the key is down and the number of the press that began the hold, 0 for
// a key that went down where the record could not see it.
struct Hold {
  bool down = false;
  unsigned long long since = 0;
};
Hold holds[256];

void NumberLeftPress() {
  if (leftPresses.size() >= kMaxRecorded) leftPresses.pop_front();
  leftPresses.push_back(++eventsRead);
}

// The server's list of the keys down as the window gets the keyboard or the pointer: one the
// record did not see go down went down elsewhere, before anything the window shows now.
void NoteKeysDown(const XKeymapEvent& keymap) {
  for (int code = 0; code < 256; ++code) {
    const bool down = (keymap.key_vector[code / 8] & (1 << (code % 8))) != 0;
    if (!down) {
      holds[code] = {};
    } else if (!holds[code].down) {
      holds[code] = {true, 0};
    }
  }
}

// Called by Xlib, with the connection locked, for each event it reads: no Xlib call here.
Bool Record(Display* d, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7f;
  const Bool keep = originals[type](d, event, wire);
  if (!keep) return keep;
  // It names no window: it follows the window's own FocusIn or EnterNotify.
  if (event->type == KeymapNotify) {
    NoteKeysDown(event->xkeymap);
    return keep;
  }
  if (event->xany.window != window) return keep;
  // Focus moving into a child window stays with us (the window has none, but be exact).
  if (event->type == FocusOut && event->xfocus.detail == NotifyInferior) return keep;
  if (event->type == ButtonPress) {
    if (event->xbutton.button == Button1) NumberLeftPress();
    return keep;
  }
  const unsigned long long number = ++eventsRead;
  unsigned long long pressedAt = 0;
  if (event->type == FocusOut) {
    for (auto& hold : holds) hold = {};  // their releases go elsewhere
  } else {
    Hold& hold = holds[event->xkey.keycode & 0xFF];
    if (event->type == KeyPress && !hold.down) hold = {true, number};
    pressedAt = hold.down ? hold.since : number;
    if (event->type == KeyRelease) hold = {};
  }
  if (recorded.size() >= kMaxRecorded) recorded.pop_front();
  recorded.push_back({*event, pressedAt});
  return keep;
}

// The same for XInput's events, of which only the left button's presses in the window count.
Bool RecordInput(Display* d, XGenericEventCookie* cookie, xEvent* wire) {
  const Bool keep = originalCookie(d, cookie, wire);
  if (!keep || cookie->evtype != XI_ButtonPress || cookie->data == nullptr) return keep;
  const auto* press = static_cast<const XIDeviceEvent*>(cookie->data);
  if (press->event == window && press->detail == Button1) NumberLeftPress();
  return keep;
}

ServerKeyEvent Describe(const Recorded& entry) {
  XEvent event = entry.event;
  ServerKeyEvent d;
  d.pressedAt = entry.pressedAt;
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
  for (const int type : {KeyPress, KeyRelease, FocusOut, ButtonPress, KeymapNotify}) {
    originals[type] = XESetWireToEvent(display, type, Record);
  }
  // freeglut has set XInput up by now when it uses it: there is a converter to chain to.
  int inputExtension = 0;
  int firstEvent = 0;
  int firstError = 0;
  if (XQueryExtension(display, "XInputExtension", &inputExtension, &firstEvent, &firstError)) {
    originalCookie = XESetWireToEventCookie(display, inputExtension, RecordInput);
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    XSelectInput(display, window, attributes.your_event_mask | FocusChangeMask | KeymapStateMask);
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

unsigned long long XTakeLeftButtonPress() {
  if (display == nullptr || leftPresses.empty()) return kPressedAtUnknown;
  const unsigned long long number = leftPresses.front();
  leftPresses.pop_front();
  return number;
}

bool XFrameSeen(unsigned long long& lastBefore) {
  lastBefore = 0;
  if (display == nullptr) return true;
  // A round trip: the server handles it after the frame's requests, and every event it sent
  // before its reply is read, and so numbered, on the way. (With a swap that waits for the
  // screen's refresh, the frame may show a little later.)
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return false;
  lastBefore = eventsRead;
  return true;
}

void XTakeUnreportedKeyEvents(std::vector<ServerKeyEvent>& unreported) {
  if (display == nullptr || recorded.empty()) return;
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  for (const Recorded& entry : recorded) unreported.push_back(Describe(entry));
  recorded.clear();
}
