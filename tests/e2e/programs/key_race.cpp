// Test tool: taps a key, and a set time after it a second key or a click, and says whether a
// pixel of the screen had a given colour just before the second was pressed: the pixel is read
// and the key pressed while the X server listens to this client alone, so the pixel is what the
// screen showed when the key went down. It tells a key pressed before something showed from one
// pressed after it. Prints "not-shown", "shown" when the pixel had the colour 100 ms before the
// key as well (a key pressed after a person could see it), else "just-shown".
//   key_race X Y RRGGBB FIRST SECOND MS      (keysym names; SECOND may be click@CX,CY: the
//                                             pointer goes there first, then the left button)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr long kSeenFor = 100;

bool Shows(Display* display, int x, int y, unsigned long colour) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const bool shows = (XGetPixel(image, 0, 0) & 0xFFFFFF) == colour;
  XDestroyImage(image);
  return shows;
}

bool Tap(Display* display, const char* name) {
  const KeySym sym = XStringToKeysym(name);
  const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
  if (code == 0) return false;
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
  return true;
}

// The second press: a key, or a left click where the pointer was moved beforehand.
struct Second {
  bool click = false;
  int x = 0;
  int y = 0;
};

Second ParseSecond(const char* text) {
  Second second;
  second.click = std::sscanf(text, "click@%d,%d", &second.x, &second.y) == 2;
  return second;
}

void Click(Display* display) {
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: key_race X Y RRGGBB FIRST SECOND MS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) return 1;
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const unsigned long colour = std::strtoul(argv[3], nullptr, 16);
  const Second second = ParseSecond(argv[5]);
  if (second.click) {
    XTestFakeMotionEvent(display, DefaultScreen(display), second.x, second.y, CurrentTime);
    XSync(display, False);
  }
  const auto start = std::chrono::steady_clock::now();
  if (!Tap(display, argv[4])) return 2;
  const long ms = std::atol(argv[6]);
  bool before = false;
  if (ms >= kSeenFor) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(ms - kSeenFor));
    before = Shows(display, x, y, colour);
  }
  std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
  XGrabServer(display);
  const bool shown = Shows(display, x, y, colour);
  bool tapped = true;
  if (second.click) {
    Click(display);
  } else {
    tapped = Tap(display, argv[5]);
  }
  XUngrabServer(display);
  XSync(display, False);
  if (!tapped) return 2;
  XCloseDisplay(display);
  std::puts(!shown ? "not-shown" : before ? "shown" : "just-shown");
  return 0;
}
