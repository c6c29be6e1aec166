// X window system calls on the current GL context's display and window.
#include "platform/window/x11_calls.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// ConnectionNumber gives the socket Xlib reads events from, so a window loop can wait on it with
// poll or select.
int XConnectionFd() {
  Display* display = glXGetCurrentDisplay();
  return display == nullptr ? -1 : ConnectionNumber(display);
}

bool XEventsPending() {
  Display* display = glXGetCurrentDisplay();
  // XPending flushes queued requests and counts events already read from the connection but not
  // yet taken.
  return display != nullptr && XPending(display) > 0;
}

unsigned long XCurrentWindowId() { return static_cast<unsigned long>(glXGetCurrentDrawable()); }

// `count` is in elements, not bytes: width, height, then one pixel each, so 1026 for a 32 x 32
// icon.
void XSetWindowIconPixels(const unsigned long* data, std::size_t count) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0) return;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  // Format 32 data is read as an array of long; PropModeReplace drops any earlier icon.
  XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data), static_cast<int>(count));
  XFlush(display);
}

void XMakeKeyRepeatDetectable() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return;
  Bool supported = False;
  // With detectable auto-repeat a held key repeats as presses without releases between them;
  // whether the server supports it is not checked.
  XkbSetDetectableAutoRepeat(display, True, &supported);
}

void XSayLine(const char* format, ...) {
  char line[320];
  // Nothing is written when the program's name alone fills the line.
  int length = std::snprintf(line, sizeof line, "%s: ", program_invocation_short_name);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof line) return;
  std::va_list arguments;
  va_start(arguments, format);
  const int more = std::vsnprintf(line + length, sizeof line - length, format, arguments);
  va_end(arguments);
  if (more < 0) return;
  // vsnprintf returns the untruncated length, so a long message is cut: with a 7-byte prefix and
  // 400 more, length becomes 318 and the newline lands at index 318.
  length = std::min(length + more, static_cast<int>(sizeof line) - 2);
  line[length++] = '\n';
  // write() goes straight to the descriptor: no stdio buffer, no allocation.
  [[maybe_unused]] const auto ignored =
      write(STDERR_FILENO, line, static_cast<std::size_t>(length));
}

namespace {

int OnConnectionLost(Display* display) {
  XSayLine("lost the connection to the X server %s", DisplayString(display));
  // Xlib ends the process itself if this handler returns; _exit skips static destructors and
  // atexit handlers.
  _exit(1);
}

}  // namespace

void XEndProgramOnConnectionLoss() { XSetIOErrorHandler(OnConnectionLost); }

bool XWindowManagerDoesFullScreen() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return false;
  // With only_if_exists the atom is None when no client ever named it, so no window manager
  // advertised it.
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullScreen == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  bool found = false;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullScreen;
  XFree(data);
  return found;
}

bool XSendKeyToWindow(unsigned long window, unsigned long keysym, bool press) {
  // Xlib connections are not shared between threads: this one belongs to the caller's.
  thread_local Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || window == 0) return false;
  XEvent event{};
  event.xkey.type = press ? KeyPress : KeyRelease;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.subwindow = None;
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  // A keysym on no key of the current map gives key code 0.
  event.xkey.keycode = XKeysymToKeycode(display, keysym);
  event.xkey.state = 0;
  const Status sent =
      XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display);
  return sent != 0;
}
