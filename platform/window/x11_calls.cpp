// X window system calls on the current GL context's display and window.
#include "platform/window/x11_calls.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>

int XConnectionFd() {
  Display* display = glXGetCurrentDisplay();
  return display == nullptr ? -1 : ConnectionNumber(display);
}

bool XEventsPending() {
  Display* display = glXGetCurrentDisplay();
  return display != nullptr && XPending(display) > 0;
}

unsigned long XCurrentWindowId() { return static_cast<unsigned long>(glXGetCurrentDrawable()); }

void XSetWindowIconPixels(const unsigned long* data, std::size_t count) {
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable window = glXGetCurrentDrawable();
  if (display == nullptr || window == 0) return;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data), static_cast<int>(count));
  XFlush(display);
}

void XMakeKeyRepeatDetectable() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
}

namespace {

int OnConnectionLost(Display* display) {
  char line[256];
  const int length =
      std::snprintf(line, sizeof line, "%s: lost the connection to the X server %s\n",
                    program_invocation_short_name, DisplayString(display));
  if (length > 0) {
    const auto size = static_cast<std::size_t>(length) < sizeof line
                          ? static_cast<std::size_t>(length)
                          : sizeof line - 1;
    [[maybe_unused]] const auto ignored = write(STDERR_FILENO, line, size);
  }
  _exit(1);
}

}  // namespace

void XEndProgramOnConnectionLoss() { XSetIOErrorHandler(OnConnectionLost); }

bool XWindowManagerDoesFullScreen() {
  Display* display = glXGetCurrentDisplay();
  if (display == nullptr) return false;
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
  event.xkey.keycode = XKeysymToKeycode(display, keysym);
  event.xkey.state = 0;
  const Status sent =
      XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display);
  return sent != 0;
}
