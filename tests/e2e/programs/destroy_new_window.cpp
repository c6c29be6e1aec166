// Test tool: destroys the next top-level window that another client makes, a set time after the
// X server tells of its creation or of its mapping, as a hostile or buggy client might. Prints
// "ready" once it listens, and "destroyed" once the server has carried the destruction out.
//   destroy_new_window created|mapped MICROSECONDS
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The next event of the given type about a child of the root; for MapNotify, about `window`.
Window Await(Display* display, int type, Window window) {
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != type) continue;
    if (type == CreateNotify) return event.xcreatewindow.window;
    if (event.xmap.window == window) return window;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "created") != 0 && std::strcmp(argv[1], "mapped") != 0)) {
    std::fprintf(stderr, "usage: destroy_new_window created|mapped MICROSECONDS\n");
    return 2;
  }
  const bool atMap = std::strcmp(argv[1], "mapped") == 0;
  const auto delay = std::chrono::microseconds(std::atol(argv[2]));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::puts("ready");
  std::fflush(stdout);

  Window window = Await(display, CreateNotify, None);
  if (atMap) Await(display, MapNotify, window);
  const auto at = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < at) {
    // Spun, not slept: a sleep may oversleep the fraction of a millisecond that matters here.
  }
  XDestroyWindow(display, window);
  XSync(display, False);
  std::puts("destroyed");
  XCloseDisplay(display);
  return 0;
}
